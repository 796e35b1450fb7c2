// The ribbon: tabs, contexts, the application button, and the skin that
// paints it (its colour scheme).
#pragma once

#include "platform/dx/ribbon_skin.h"
#include "platform/vcl/controls.h"

#include <memory>
#include <string>
#include <vector>

// A tab of the ribbon.
class TdxRibbonTab {
public:
    const std::wstring& Caption() const { return caption_; }
    void SetCaption(const std::wstring& caption) { caption_ = caption; }

private:
    std::wstring caption_;
};

// A context (a coloured group of tabs) of the ribbon.
class TdxRibbonContext {
public:
    const std::wstring& Caption() const { return caption_; }
    void SetCaption(const std::wstring& caption) { caption_ = caption; }

private:
    std::wstring caption_;
};

// The button at the ribbon's start.
class TdxRibbonApplicationButton {
public:
    const std::wstring& Text() const { return text_; }
    void SetText(const std::wstring& text) { text_ = text; }

private:
    std::wstring text_;
};

class TdxRibbon : public TCustomControl {
public:
    explicit TdxRibbon(TComponent* owner);
    ~TdxRibbon() override;

    int TabCount() const { return static_cast<int>(tabs_.size()); }
    TdxRibbonTab* Tabs(int index) const { return tabs_.at(index).get(); }
    TdxRibbonTab* AddTab(const std::wstring& caption);
    int ContextCount() const { return static_cast<int>(contexts_.size()); }
    TdxRibbonContext* Contexts(int index) const { return contexts_.at(index).get(); }
    TdxRibbonContext* AddContext(const std::wstring& caption);
    TdxRibbonApplicationButton* ApplicationButton() { return &application_button_; }

    // The skin that paints the ribbon, owned by it; none at first.
    TdxCustomRibbonSkin* ColorScheme() const { return color_scheme_.get(); }
    void SetColorScheme(std::unique_ptr<TdxCustomRibbonSkin> skin);

protected:
    void Paint() override;

private:
    std::vector<std::unique_ptr<TdxRibbonTab>> tabs_;
    std::vector<std::unique_ptr<TdxRibbonContext>> contexts_;
    TdxRibbonApplicationButton application_button_;
    std::unique_ptr<TdxCustomRibbonSkin> color_scheme_;
};

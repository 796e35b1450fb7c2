// The bar manager with its bars, the bar items and the screen tips: the
// texts that a window's localisation and design reach.
#pragma once

#include "platform/dx/look_and_feel.h"
#include "platform/vcl/classes.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

// An item that bars and menus show.
class TdxBarItem : public TComponent {
public:
    using TComponent::TComponent;
    const std::wstring& Caption() const { return caption_; }
    void SetCaption(const std::wstring& caption) { caption_ = caption; }
    const std::wstring& Hint() const { return hint_; }
    void SetHint(const std::wstring& hint) { hint_ = hint; }
    TNotifyEvent OnClick;

private:
    std::wstring caption_;
    std::wstring hint_;
};

class TdxBarButton : public TdxBarItem {
public:
    using TdxBarItem::TdxBarItem;
};

class TdxBarLargeButton : public TdxBarButton {
public:
    using TdxBarButton::TdxBarButton;
};

class TdxBarSubItem : public TdxBarItem {
public:
    using TdxBarItem::TdxBarItem;
};

class TdxBarStatic : public TdxBarItem {
public:
    using TdxBarItem::TdxBarItem;
};

class TdxBarSeparator : public TdxBarItem {
public:
    using TdxBarItem::TdxBarItem;
};

// One bar of a bar manager.
class TdxBar {
public:
    const std::wstring& Caption() const { return caption_; }
    void SetCaption(const std::wstring& caption) { caption_ = caption; }

private:
    std::wstring caption_;
};

// The owner of a form's bars, with the look and feel they are drawn in.
class TdxBarManager : public TComponent {
public:
    using TComponent::TComponent;
    int BarCount() const { return static_cast<int>(bars_.size()); }
    TdxBar* Bars(int index) const { return bars_.at(index).get(); }
    // A new bar at the end.
    TdxBar* AddBar(const std::wstring& caption);
    TcxLookAndFeel* LookAndFeel() { return &look_and_feel_; }

private:
    std::vector<std::unique_ptr<TdxBar>> bars_;
    TcxLookAndFeel look_and_feel_;
};

// One text band of a screen tip.
class TdxScreenTipBand {
public:
    const std::wstring& Text() const { return text_; }
    void SetText(const std::wstring& text) { text_ = text; }

private:
    std::wstring text_;
};

// A tip with a header, a description and a footer.
class TdxScreenTip : public TComponent {
public:
    using TComponent::TComponent;
    TdxScreenTipBand* Header() { return &bands_[0]; }
    TdxScreenTipBand* Description() { return &bands_[1]; }
    TdxScreenTipBand* Footer() { return &bands_[2]; }
    // Band 0 header, 1 description, 2 footer.
    TdxScreenTipBand* Band(int index) { return &bands_.at(index); }

private:
    std::array<TdxScreenTipBand, 3> bands_;
};

// The store of a form's screen tips, with the footer they share.
class TdxBarScreenTipRepository : public TComponent {
public:
    using TComponent::TComponent;
    TdxScreenTipBand* StandardFooter() { return &standard_footer_; }

private:
    TdxScreenTipBand standard_footer_;
};

// Page control with its tab sheets, and the plain tab control: both drawn
// with their look and feel, switched by a click on a tab or by Ctrl+Tab.
#pragma once

#include "platform/dx/look_and_feel.h"
#include "platform/vcl/classes.h"
#include "platform/vcl/controls.h"

#include <functional>
#include <memory>
#include <vector>

class TcxPageControl;

// Asked before the tab changes; clearing allowChange keeps the tab.
using TcxTabChangingEvent = std::function<void(TObject* sender, bool& allowChange)>;

// A row of tabs above a client area. A click on a tab, Ctrl+Tab and
// Ctrl+Shift+Tab (while the focus is inside) and the program's own
// changes all ask OnChanging first, then change the tab and fire OnChange.
class TcxCustomTabControl : public TCustomControl {
public:
    TcxLookAndFeel* LookAndFeel() { return &look_and_feel_; }

    TNotifyEvent OnChange;
    TcxTabChangingEvent OnChanging;

    // Height of the row of tabs above the client area.
    static constexpr int TabHeight = 22;

    bool caption_part(const std::wstring& caption, TRect& rect, std::wstring& state) override;

protected:
    explicit TcxCustomTabControl(TComponent* owner);

    virtual std::vector<std::wstring> tab_captions() const = 0;
    virtual int current_tab() const = 0;
    // Makes the tab current; OnChanging has allowed it.
    virtual void show_tab(int index) = 0;

    // Whether OnChanging lets the tab change.
    bool can_change();
    // Changes to the tab when it is another one and OnChanging allows it.
    void change_tab(int index);
    void fire_change();
    // Each tab's rectangle, in client coordinates.
    std::vector<TRect> tab_rects();

    void AdjustClientRect(TRect& rect) override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void WndProc(TMessage& message) override;
    void paint_tabs();

private:
    TcxLookAndFeel look_and_feel_;
};

// A page of a page control; its caption is the tab's text.
class TcxTabSheet : public TWinControl {
public:
    explicit TcxTabSheet(TComponent* owner);
    // Leaves its page control.
    ~TcxTabSheet() override;
    TcxPageControl* PageControl() const { return page_control_; }
    // Moves the sheet into a page control (none: out of it).
    void SetPageControl(TcxPageControl* control);

private:
    friend class TcxPageControl;
    TcxPageControl* page_control_ = nullptr;
};

// Shows one of its tab sheets at a time, below a row of tabs.
class TcxPageControl : public TcxCustomTabControl {
public:
    explicit TcxPageControl(TComponent* owner);
    // Its sheets stay, without a page control.
    ~TcxPageControl() override;

    int PageCount() const { return static_cast<int>(pages_.size()); }
    TcxTabSheet* Pages(int index) const { return pages_.at(index); }
    TcxTabSheet* ActivePage() const { return active_page_; }
    void SetActivePage(TcxTabSheet* page);
    int ActivePageIndex() const;
    void SetActivePageIndex(int index);

protected:
    void Paint() override;
    std::vector<std::wstring> tab_captions() const override;
    int current_tab() const override { return ActivePageIndex(); }
    void show_tab(int index) override;

private:
    friend class TcxTabSheet;
    void insert_page(TcxTabSheet* page);
    void remove_page(TcxTabSheet* page);
    // Shows the page and hides the others; the focus on the old page moves
    // to the first control of the new one.
    void activate(TcxTabSheet* page);

    std::vector<TcxTabSheet*> pages_;
    TcxTabSheet* active_page_ = nullptr;
};

// A row of tabs over one client area; the tabs are texts.
class TcxTabControl : public TcxCustomTabControl {
public:
    explicit TcxTabControl(TComponent* owner);
    TStrings* Tabs() const { return tabs_.get(); }
    int TabIndex() const { return tab_index_; }
    void SetTabIndex(int index);

protected:
    void Paint() override;
    std::vector<std::wstring> tab_captions() const override;
    int current_tab() const override { return tab_index_; }
    void show_tab(int index) override;

private:
    std::unique_ptr<TStringList> tabs_;
    int tab_index_ = -1;
};

// Page control with its tab sheets, and the plain tab control: both drawn
// with their look and feel.
#pragma once

#include "platform/dx/look_and_feel.h"
#include "platform/vcl/classes.h"
#include "platform/vcl/controls.h"

#include <memory>

class TcxPageControl;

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
class TcxPageControl : public TCustomControl {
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
    TcxLookAndFeel* LookAndFeel() { return &look_and_feel_; }

    TNotifyEvent OnChange;

    // Height of the row of tabs above the pages.
    static constexpr int TabHeight = 22;

protected:
    void AdjustClientRect(TRect& rect) override;
    void Paint() override;

private:
    friend class TcxTabSheet;
    void insert_page(TcxTabSheet* page);
    void remove_page(TcxTabSheet* page);

    std::vector<TcxTabSheet*> pages_;
    TcxTabSheet* active_page_ = nullptr;
    TcxLookAndFeel look_and_feel_;
};

// A row of tabs over one client area; the tabs are texts.
class TcxTabControl : public TCustomControl {
public:
    explicit TcxTabControl(TComponent* owner);
    TStrings* Tabs() const { return tabs_.get(); }
    int TabIndex() const { return tab_index_; }
    void SetTabIndex(int index);
    TcxLookAndFeel* LookAndFeel() { return &look_and_feel_; }

    TNotifyEvent OnChange;

protected:
    void AdjustClientRect(TRect& rect) override;
    void Paint() override;

private:
    std::unique_ptr<TStringList> tabs_;
    int tab_index_ = -1;
    TcxLookAndFeel look_and_feel_;
};

// The library's combo edit: a multi-line edit with a drop-down list of its
// own (a library list box in a borderless top-most pop-up), opened by the
// edit button, F4 or on entry, completing the typed text from the list,
// hot-tracking the mouse, navigated by the keys while open, with items of
// several columns, placed above the edit when there is no room below.
#pragma once

#include "platform/vcl/hint_window.h"
#include "qd/list_box.h"
#include "qd/multi_edit.h"

// Sent by the drop-down window to its edit when it is activated.
constexpr UINT QD_MSG_DROP_DOWN_ACTIVATED = 2011;

class QD_drop_down_window : public THintWindow {
public:
    explicit QD_drop_down_window(TComponent* owner);
    TControl* content = nullptr;
    // The content fills the window, then the window shows.
    virtual void Show();

protected:
    void CreateParams(TCreateParams& params) override;
    void WndProc(TMessage& message) override;
};

class QD_combo_edit : public QD_multi_edit {
public:
    static constexpr int DefaultDropDownCount = 14;
    static constexpr int DefaultMinDropWidth = 250;

    explicit QD_combo_edit(TComponent* owner);
    ~QD_combo_edit() override;

    int DropDownCount = DefaultDropDownCount;
    int MinDropWidth = DefaultMinDropWidth;
    // Open the list on entry.
    bool AutoDropDown = false;
    bool AutoComplete = true;
    // Inside a grid, picking an item also ends the cell edit.
    bool ExitAfterCloseUp = false;
    TNotifyEvent OnDropDown;
    TNotifyEvent OnDropUp;

    QD_list_box* List() const { return list_; }
    QD_drop_down_window* DropDownWindow() const { return window_; }
    bool DroppedDown() const { return dropped_; }
    void setDroppedDown(bool open);
    void setDropDownPosition();
    // The first item whose first column starts with the text; -1 for none or an empty text.
    int findItem(const std::wstring& text);
    bool SelectItem(const std::wstring& text);
    // The measured height of a list item.
    int measure_item(int index);

protected:
    void WndProc(TMessage& message) override;
    void DoEnter() override;
    void DoExit() override;
    void KeyDown(WORD& key, TShiftState shift) override;
    void Change() override;
    void KeyPress(wchar_t& key) override;

private:
    std::wstring item_text(int index);
    void list_key(WORD key);
    void draw_item(int index, const TRect& rect, TOwnerDrawState state);
    void list_mouse_down(TMouseButton button, TShiftState shift, int x, int y);
    void list_mouse_move(TShiftState shift, int x, int y);

    bool dropped_ = false;
    int last_x_ = -1;
    int last_y_ = -1;
    QD_list_box* list_ = nullptr;
    QD_drop_down_window* window_ = nullptr;
    WORD last_key_ = 0;
    HPEN dotted_pen_ = nullptr;
    bool swallow_return_ = false;
};

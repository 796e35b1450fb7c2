// The library's list box: focus colours, Enter to the next control, and a
// virtual mode in which the window holds only a count and every item's text
// (per column) and colour come from the owner; column widths for owners
// that draw items in columns.
#pragma once

#include "platform/vcl/stdctrls.h"
#include "qd/edit_behaviour.h"

#include <functional>
#include <string>
#include <vector>

class QD_list_box : public TListBox {
public:
    // Text of an item's column in the library's 8-bit code page; the colour
    // pointer, when given, may receive the item's colour.
    using TGetDataEvent = std::function<void(TObject* sender, int index, int column, std::string& text, TColor* color)>;
    using TTopIndexChangedEvent = std::function<void(TObject* sender, int old_index, int new_index)>;

    explicit QD_list_box(TComponent* owner);

    int get_count() const;
    void set_count(int count);
    bool Virtual() const { return virtual_; }
    void set_virtual(bool value);
    int col_count() const { return static_cast<int>(col_widths_.size()); }
    void set_col_count(int count);
    void set_col_widths(int index, int width);
    int get_col_widths(int index) const;
    // The item's text; valid until the next request.
    const std::string& GetString(int index, int column, TColor* color);
    void ResetContent();
    TColor color(int index) const { return colors_.value[index]; }
    void set_color(int index, TColor value);
    void select_next() { qd_select_next(this); }
    void Update() override;

    TGetDataEvent OnGetData;
    TTopIndexChangedEvent OnTopIndexChanged;

protected:
    void DoEnter() override;
    void DoExit() override;
    void KeyPress(wchar_t& key) override;
    void WndProc(TMessage& message) override;
    void CreateParams(TCreateParams& params) override;
    void CreateWnd() override;
    void DrawItem(int Index, const TRect& Rect, TOwnerDrawState State) override;

private:
    bool reading() const { return (ComponentState() & (csReading | csLoading)) != 0; }
    void check_top_index();

    int count_ = 0;
    bool virtual_ = false;
    std::vector<int> col_widths_{50};
    std::string buffer_;
    QD_edit_colors colors_;
};

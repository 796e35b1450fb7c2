// The part of a library edit control that lets it serve as the in-cell
// editor of an editors grid: the grid adopts and re-parents the control, the
// control hands its navigation keys back to the grid, and its exit finishes
// the edit on the grid's side. A control outside a grid keeps it idle.
#pragma once

#include "platform/vcl/controls.h"

// What an in-cell editor needs of the grid that adopted it. The editors grid
// implements it, so the edit controls do not depend on the grids.
class QD_editor_grid {
public:
    virtual ~QD_editor_grid() = default;
    // The grid's own window: the editor posts its keys there and hands it the focus.
    virtual TWinControl* editor_grid_control() = 0;
    // The editor is going away: the grid forgets it.
    virtual void editor_removed(TWinControl* control) = 0;
    // The editor lost the focus after taking a key: the grid closes the edit
    // and moves on (Up and Down move the current cell).
    virtual void editor_finished(WORD key, TShiftState shift) = 0;
    // The editor's text changed: the grid measures its current row again,
    // so that the row grows with the text.
    virtual void editor_text_changed() = 0;
};

class QD_grid_capability {
public:
    // Posted to the grid's window when an editor takes a navigation key.
    static constexpr UINT MessageEditorKey = WM_USER + 100;
    // A system beep when an Enter character is swallowed; nothing sets it.
    static bool BeepOnEnter;

    explicit QD_grid_capability(TWinControl* control) : control_(control) {}
    ~QD_grid_capability();
    QD_grid_capability(const QD_grid_capability&) = delete;
    QD_grid_capability& operator=(const QD_grid_capability&) = delete;

    QD_editor_grid* grid() const { return grid_; }
    TWinControl* control() const { return control_; }
    WORD key() const { return key_; }

    // Adopts the control for a grid (or, with none, forgets the grid).
    void set_grid(QD_editor_grid* grid);
    static void remove_Ctl3D(TWinControl* control);
    // Takes Tab, Enter, Esc, Up and Down for the grid; true when taken.
    bool key_down(WORD& key, TShiftState shift);
    // Swallows the Enter character, in a grid or not. Always false.
    bool key_press(wchar_t& key);
    // The control lost the focus: the grid closes the edit and moves on.
    void do_exit();
    // Ends the edit with the key as if the editor had taken it: the grid
    // takes the focus, and the editor's exit closes the edit with that key.
    void finish_with(WORD key);

private:
    QD_editor_grid* grid_ = nullptr;
    TWinControl* const control_;
    WORD key_ = 0;
    TShiftState shift_;
};

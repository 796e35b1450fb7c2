// The owner-data grid with in-cell editing through the library's own edit
// controls: each display column may have one editor control, which the grid
// fills from the owner's cell record, places over the cell and focuses; the
// control hands its navigation key back and the grid moves on. The grid
// never stores what was typed: the owner reads it from the control.
#pragma once

#include "qd/grid_capability.h"
#include "qd/grids/standard_grid.h"

#include <functional>
#include <vector>

using TSelectNextCellEvent =
    std::function<void(TObject* Sender, int OldCol, int OldRow, int& NewCol, int& NewRow, wchar_t ExitKey)>;
using TCanActivateEditorEvent = std::function<bool(TObject* sender, wchar_t key)>;

class QD_editors_grid : public QD_standard_grid, public QD_editor_grid {
public:
    explicit QD_editors_grid(TComponent* owner);
    ~QD_editors_grid() override;

    bool DblClickActivateEditor() const { return FDblClickActivateEditor; }
    void SetDblClickActivateEditor(bool value) { FDblClickActivateEditor = value; }
    bool UseKeyPress() const { return FUseKeyPress; }
    void SetUseKeyPress(bool value) { FUseKeyPress = value; }

    TSelectNextCellEvent OnSelectNextCell;
    TCanActivateEditorEvent OnCanActivateEditor;
    TNotifyEvent OnBeforeDblClick;

    // Editors of display columns ------------------------------------------------
    TWinControl* getColEditors(int index) const;
    void setColEditors(int index, TWinControl* control);
    void RemoveEditor(TWinControl* control);
    void clearEditorList();
    void clearGridCapability(TWinControl* control);
    // The adapter the control embeds; none for none; throws for a control
    // that cannot serve as an in-cell editor.
    static QD_grid_capability* getGridCapability(TWinControl* control);
    // Whether the control is a combo box (it lives beside the grid).
    static bool isComboEditor(TWinControl* control);
    TWinControl* getActiveEditor();
    std::uint32_t editorCellFlags() const { return m_editor_cell_flags; }

    // Opening and closing -----------------------------------------------------
    virtual void editor_exit();
    virtual void select_next_cell(wchar_t ExitKey);
    virtual bool showEditor(int ACol, int ARow);
    virtual void setEditorRect(const TRect& rect);
    virtual TWinControl* getEditorForCell(int ACol, int ARow);
    TRect getEditorRect();
    void updateEditorRect();
    void setEditorValues();
    void setEditorMargins();
    void showAndFocusEditor();
    void sendLastPressedKey();
    bool CheckFinishEditing(TWinControl* control);
    static bool isKeyThatActivateEditor(long key) { return key == 8 || (key >= 32 && key <= 255); }
    bool isVisible() const;
    bool IsMouseDown() const { return m_mouse_down; }
    void CancelMouseDown() { m_mouse_down = false; }
    void postEnterEditorMessage();
    static void update_text_format(TWinControl* control, long& format);
    wchar_t lastKey() const { return m_last_key; }
    void setLastKey(wchar_t key) { m_last_key = key; }

    void setValidData(bool value) override;

    // The adopted editors' side of the grid.
    TWinControl* editor_grid_control() override { return this; }
    void editor_removed(TWinControl* control) override { RemoveEditor(control); }
    void editor_finished(WORD key, TShiftState shift) override;
    void editor_text_changed() override { UpdateRowHeight(Row(), true); }
    void WndProc(TMessage& message) override;

protected:

    bool CanEditShow() override;
    bool SelectCell(int ACol, int ARow) override;
    void DblClick() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void ColWidthsChanged() override;
    void RowHeightsChanged() override;
    void TopLeftChanged() override;
    bool initCellDrawing(int column, int row, TGridDrawState drawState, const TRect& rect) override;
    void invokeCellDataEvent() override;

    // The current cell's editor (through getEditorForCell).
    TWinControl* currentEditor() { return getEditorForCell(Col(), Row()); }
    // Makes the grid its form's active control.
    void activateSelf();

    std::vector<TWinControl*> m_editors;
    std::uint32_t m_editor_cell_flags = 0;
    bool m_mouse_down = false;
    wchar_t m_last_key = 0;

private:
    // Prepares the record of the current cell as asked for its editor.
    bool prepareEditorCell(int ACol, int ARow, const TRect& rect);

    bool FDblClickActivateEditor = false;
    bool FUseKeyPress = true;
    TPopupMenu* FSavedPopupMenu = nullptr;
};

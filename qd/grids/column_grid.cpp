/*
 * Gives the editors grid columns that keep a stable id while their display position changes.
 * FDisplayToId and FIdToDisplay are inverses of each other, and FSavedWidths holds widths by id,
 * so a width outlives both a move and a hiding, which the platform sees as width -1. Set-up runs
 * in a fixed order: counts and identity mapping, default widths, the stored layout, then the
 * editors. Changes made by the user come back through the overridden platform events, which update
 * the mapping and widths. Code that sets widths itself first marks the view data invalid, which
 * keeps those events from saving a half-made layout.
 */
#include "qd/grids/column_grid.h"

#include "qd/grids/grid_accessible.h"

#include "qd/code_page.h"
#include "qd/drawing.h"
#include "qd/library_texts.h"

#include <algorithm>
#include <cstring>
#include <utility>

// Columns ---------------------------------------------------------------------------------

void QD_column::SetVisible(bool value)
{
    FVisible = value;
    // True changes only this flag; showing the column in the grid takes a separate
    // setColHidden(id, false).
    if (value)
        return;
    // Either cast gives null when the column sits in another kind of collection or grid, and then
    // only the flag changes. The item's index serves as the column id.
    if (auto* columns = dynamic_cast<QD_columns*>(Collection()))
        if (auto* grid = dynamic_cast<QD_column_grid*>(columns->Grid()))
            grid->setColHidden(Index(), true);
}

std::wstring QD_column::GetDisplayName() const
{
    // Caption "Name", mask "XXX" and an editor named "edit1" give "Name (XXX) = edit1"; without an
    // editor the text ends after the equals sign and a space.
    std::wstring name = Caption + L" (" + Mask + L") = ";
    if (Editor)
        name += Editor->Name();
    return name;
}

void QD_column::Assign(TPersistent* source)
{
    // A source of another class is left to the base. The fields are copied straight, FVisible too,
    // so the grid's own widths do not change here, and both columns then point to the same Editor.
    auto* other = dynamic_cast<QD_column*>(source);
    if (!other) {
        TCollectionItem::Assign(source);
        return;
    }
    Id = other->Id;
    Caption = other->Caption;
    Mask = other->Mask;
    Width = other->Width;
    Hidden = other->Hidden;
    Disabled = other->Disabled;
    Hint = other->Hint;
    Align = other->Align;
    Tag = other->Tag;
    Editor = other->Editor;
    FVisible = other->FVisible;
}

// Class-wide settings ------------------------------------------------------------------------

QD_save_dialog* QD_column_grid::SaveDialog = nullptr;
TCustomImageList* QD_column_grid::Images = nullptr;
bool QD_column_grid::EnableExport = true;
bool QD_column_grid::EnableAccessibility = true;
bool QD_column_grid::EnableColumnLocalization = false;
QD_grids_config* QD_column_grid::GridsConfig = nullptr;
std::wstring QD_column_grid::IniFilename;
HGDIOBJ QD_column_grid::m_pin_icon = nullptr;

QD_column_grid::QD_column_grid(TComponent* owner) : QD_editors_grid(owner)
{
    initColumnMechanism(ColCount());
    FColumns = new QD_columns(this);
    // The order of the four items is fixed: menuItemClick, popupGridMenu and setMenuColsVisible
    // address them by index.
    FMenu = qd_make_grid_menu(this, FMenuItems, [this](TObject* sender) { menuItemClick(sender); });
    // The column chooser stays out of the menu until init_grid has given the grid its columns.
    setMenuColsVisible(false);
    if (!EnableExport)
        qd_disable_menu_item(FMenuItems[1]);
}

QD_column_grid::~QD_column_grid()
{
    // Comes first, while the columns and the mapping still exist.
    WriteColumnsToConfig();
    if (FAccessible) {
        // Clients may hold the object longer than the grid lives.
        FAccessible->disconnect();
        FAccessible->Release();
        FAccessible = nullptr;
    }
    if (m_pin_icon) {
        DeleteObject(m_pin_icon);
        m_pin_icon = nullptr;
    }
    delete FColumns;
    FColumns = nullptr;
}

QD_column* QD_column_grid::column(int id) const
{
    // Null for any id outside the collection, so the -1 and -2 that get_col_id can return may be
    // passed in directly.
    if (id < 0 || id >= FColumns->Count())
        return nullptr;
    return FColumns->Items(id);
}

// Set-up -----------------------------------------------------------------------------------------

void QD_column_grid::init_grid(const INIT_GRID* init, const GRID_COLUMN* columns)
{
    // A second set-up replaces the earlier columns instead of adding to them.
    FColumns->Clear();
    for (int i = 0; i < init->colCount; ++i) {
        const GRID_COLUMN& gc = columns[i];
        QD_column* c = FColumns->Add();
        // Null texts in the static record become empty strings; setDefaultColumnSettings later
        // fills an empty Id.
        c->Id = gc.Id ? gc.Id : "";
        std::wstring caption = gc.Caption ? gc.Caption : L"";
        if (EnableColumnLocalization && !caption.empty())
            caption = qd_translate_text(wide_to_w1250(caption).c_str(), caption.c_str());
        c->Caption = caption;
        c->Mask = gc.Mask ? gc.Mask : L"";
        c->Width = gc.Width;
        c->Hidden = gc.Hidden;
    }
    init_grid(init, false);
}

void QD_column_grid::init_grid(const INIT_GRID* init, bool noUpdate)
{
    // The owner's handler is set aside for the whole set-up, so the SetCol below does not reach it
    // while the grid is half made. It is put back at the end.
    TSelectCellEvent saved = std::move(OnSelectCell);
    OnSelectCell = nullptr;
    DontUpdateView();
    SetAlignColNumber(-1);
    FInit = *init;
    setInitGridDataToGrid();
    setDefaultColumnSettings();
    SetDefaultRowHeight();
    // The mapping is the identity at this point, so id and position agree; -1 (none) and -2 (fill
    // mode) come through unchanged.
    SetAlignColNumber(get_col_nr(FInit.alignColId));
    setUseChecks(true);
    SetUseChecksOptions(TChecksOptions{} << ucDrawCheck << ucDrawSelected);
    SetOptions(goVertLine | goHorzLine | goColSizing | goEditing | goThumbTracking);
    // On a first set-up, get_col_id and get_col_nr have returned their argument until now. The
    // flag must be set before the stored layout is read, because from here on ids and positions
    // may differ.
    FInitialised = true;
    ReadColumnsFromConfig();
    // Follows the reading of the layout because setColEditors puts an editor at the position its
    // column has now.
    assignEditorsFromColumns();
    setMenuColsVisible(true);
    // 0 stands both for column 0 and for no visible column, and in either case the current column
    // is left as it is.
    int first = GetFirstVisibleCol(-1);
    if (first > 0 && first < ColCount())
        SetCol(first);
    if (!noUpdate)
        UpdateView();
    OnSelectCell = std::move(saved);
}

void QD_column_grid::setInitGridDataToGrid()
{
    // strnlen stops at the end of the array, so an id that fills all 128 bytes without a
    // terminating zero is still read within bounds.
    FId = w1250_to_wide(std::string(FInit.gridId, strnlen(FInit.gridId, sizeof FInit.gridId)));
    setColCount(FInit.colCount);
    SetRowCount(FInit.rowCount);
    setFixedCols(FInit.fixedCols);
    SetFixedRows(FInit.fixedRows);
}

int QD_column_grid::FindColWidth(const std::wstring& mask, const std::wstring& caption, int extra)
{
    const QD_FONT& data = getQdFont(textElem(9).fontIndex);
    const QD_FONT& header = getQdFont(textElem(1).fontIndex);
    // The mask is measured in the data font and the caption in the header font, and extra counts
    // for the caption only. With a mask of 50 px, a caption of 45 and an extra of 21 the result is
    // max(50, 66) = 66.
    int byMask = CalcCellWidth(data, mask, !mask.empty(), true);
    int byCaption = CalcCellWidth(header, caption, !caption.empty(), true) + extra;
    return std::max(byMask, byCaption);
}

void QD_column_grid::setDefaultColumnSettings()
{
    // The collection and the platform grid may differ in length, so only ids present in both are
    // handled.
    int count = std::min(FColumns->Count(), ColCount());
    for (int id = 0; id < count; ++id) {
        QD_column* c = FColumns->Items(id);
        // A column without an Id takes its index as text, so the fourth one becomes "3" and
        // getColumnIdFromString can find it.
        if (c->Id.empty())
            c->Id = std::to_string(id);
        // Width 0 asks for a measured width. The first column gets room for the menu button, 15 +
        // 1 = 16 px by default; the others get 21 px when widen is set. The result is stored in
        // the column, so set_to_default can return to it without measuring again.
        if (c->Width == 0) {
            int extra = id == 0 ? FButtonWidth + 1 : (static_cast<std::uint8_t>(FInit.widen) ? 21 : 0);
            c->Width = FindColWidth(c->Mask, c->Caption, extra);
        }
        // The width goes before the hiding: setColHidden saves the width it finds before putting
        // -1 in its place.
        setColWidths(id, c->Width);
        setColHidden(id, c->Hidden);
        if (id == FInit.alignColId)
            SetAlignColMinWidth(c->Width);
    }
}

void QD_column_grid::assignEditorsFromColumns()
{
    int count = std::min(FColumns->Count(), ColCount());
    for (int id = 0; id < count; ++id)
        setColEditors(id, FColumns->Items(id)->Editor);
}

void QD_column_grid::initColumnMechanism(int count)
{
    // Puts id i back at position i and takes the saved widths from the platform, so any earlier
    // column order is lost.
    FDisplayToId.resize(static_cast<std::size_t>(count));
    FIdToDisplay.resize(static_cast<std::size_t>(count));
    FSavedWidths.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        FDisplayToId[static_cast<std::size_t>(i)] = i;
        FIdToDisplay[static_cast<std::size_t>(i)] = i;
        FSavedWidths[static_cast<std::size_t>(i)] = ColWidths(i);
    }
}

void QD_column_grid::setColCount(int count)
{
    // The platform count changes first, since initColumnMechanism reads a width for each of the
    // new columns.
    SetColCount(count);
    initColumnMechanism(count);
}

void QD_column_grid::setButtonWidth(int value)
{
    FButtonWidth = value;
    InvalidateGrid();
}

void QD_column_grid::setShowButtonAndMenu(bool value)
{
    FShowButtonAndMenu = value;
    InvalidateGrid();
}

void QD_column_grid::set_to_default()
{
    bool valid = ViewValid();
    setValidData(false);
    DenyRepaint();
    // Read before the mapping is reset: afterwards the same position could stand for another
    // column.
    int sortId = getSortColId();
    SetAlignColNumber(-1);
    initColumnMechanism(ColCount());
    assignEditorsFromColumns();
    int count = std::min(FColumns->Count(), ColCount());
    for (int id = 0; id < count; ++id) {
        QD_column* c = FColumns->Items(id);
        // After the reset an id is also its position. The saved width is written as well, because
        // initColumnMechanism has just filled it with the widths from before the reset.
        setPlatformWidth(id, c->Width);
        FSavedWidths[static_cast<std::size_t>(id)] = c->Width;
        if (c->Hidden)
            setColHidden(id, true);
    }
    SetSortColNumber(get_col_nr(sortId));
    int alignId = FInit.alignColId;
    // The stretching column starts from its minimum width; stretching is switched on again only
    // after the view data is restored.
    if (column(alignId))
        setPlatformWidth(get_col_nr(alignId), AlignColMinWidth());
    setValidData(valid);
    AllowRepaint();
    SetAlignColNumber(get_col_nr(alignId));
    if (QD_column* align = column(alignId))
        SetAlignColMinWidth(align->Width);
    // The set of hidden columns may have changed, and with it the first visible column that bounds
    // the fixed area.
    setFixedCols(FFixedCols);
}

// Ids and display indices --------------------------------------------------------------------------

int QD_column_grid::get_col_id(int display) const
{
    // Before set-up there is no mapping to apply, and -2 is the fill mode mark rather than a
    // column, so both come back unchanged. Other values out of range give -1.
    if (!FInitialised || display == -2)
        return display;
    if (display < 0 || display >= static_cast<int>(FDisplayToId.size()))
        return -1;
    return FDisplayToId[static_cast<std::size_t>(display)];
}

int QD_column_grid::get_col_nr(int id) const
{
    if (!FInitialised || id == -2)
        return id;
    if (id < 0 || id >= static_cast<int>(FIdToDisplay.size()))
        return -1;
    return FIdToDisplay[static_cast<std::size_t>(id)];
}

void QD_column_grid::setCurrentColId(int id)
{
    int display = get_col_nr(id);
    if (display >= 0 && display < ColCount())
        SetCol(display);
}

int QD_column_grid::get_visible_col_nr(const QD_column_grid* grid, int n)
{
    // Counts from zero over visible columns; the test for hidden comes first, so a hidden column
    // does not use up n. With column 1 hidden, n = 1 passes column 0, skips column 1 and returns
    // 2.
    for (int c = 0; c < grid->ColCount(); ++c)
        if (!grid->displayHidden(c) && n-- == 0)
            return c;
    return -1;
}

int QD_column_grid::getColumnIdFromString(const std::wstring& text) const
{
    // Column ids are narrow strings, so the text is converted to Windows-1250 before comparing.
    // The match is exact, and of duplicate ids the first wins.
    std::string id = wide_to_w1250(text);
    for (int i = 0; i < FColumns->Count(); ++i)
        if (FColumns->Items(i)->Id == id)
            return i;
    return -1;
}

// Widths and visibility -------------------------------------------------------------------------------

int QD_column_grid::savedWidth(int id) const
{
    if (id < 0 || id >= static_cast<int>(FSavedWidths.size()))
        return 0;
    return FSavedWidths[static_cast<std::size_t>(id)];
}

void QD_column_grid::setPlatformWidth(int display, int width)
{
    // Lets callers pass the -1 of get_col_nr for an unknown column without a check of their own.
    if (display < 0 || display >= ColCount())
        return;
    try {
        SetColWidths(display, width);
    } catch (const std::exception&) {
        // The platform refused the width: the saved width stays.
    }
}

void QD_column_grid::setColWidths(int display, int width)
{
    // The parameter is a position but the comparison is by id. An unchanged width ends here, which
    // also spares a write of the layout.
    int id = get_col_id(display);
    if (id < 0 || width == savedWidth(id))
        return;
    set_width(id, width);
    if (ViewValid())
        WriteColumnsToConfig();
}

void QD_column_grid::set_width(int id, int width)
{
    if (id < 0 || id >= static_cast<int>(FSavedWidths.size()))
        return;
    // With the data marked invalid, a width change raised by the platform returns early in
    // ColWidthsChanged instead of storing and writing widths.
    bool valid = ViewValid();
    setValidData(false);
    FSavedWidths[static_cast<std::size_t>(id)] = width;
    // For the stretching column the value becomes its minimum, since its real width follows from
    // the space left over.
    if (id == getAlignColId() && AlignColNumber() >= 0)
        SetAlignColMinWidth(width);
    else
        setPlatformWidth(get_col_nr(id), width);
    setValidData(valid);
}

void QD_column_grid::ColWidthsChanged()
{
    QD_editors_grid::ColWidthsChanged();
    if (!ViewValid())
        return;
    for (int c = 0; c < ColCount(); ++c) {
        int w = ColWidths(c);
        // A hidden column is skipped, so its -1 does not overwrite the width it should get back
        // when shown.
        if (w < 0)
            continue;
        if (w < minColumnWidth) {
            w = minColumnWidth;
            setPlatformWidth(c, w);
        }
        int id = get_col_id(c);
        if (id >= 0 && id < static_cast<int>(FSavedWidths.size()))
            FSavedWidths[static_cast<std::size_t>(id)] = w;
    }
    WriteColumnsToConfig();
}

void QD_column_grid::RowHeightsChanged() { QD_editors_grid::RowHeightsChanged(); }

bool QD_column_grid::getColHidden(int id) const
{
    int display = get_col_nr(id);
    // An unknown id counts as hidden.
    return display < 0 || display >= ColCount() || displayHidden(display);
}

void QD_column_grid::setColHidden(int id, bool hide)
{
    int display = get_col_nr(id);
    if (display < 0 || display >= ColCount())
        return;
    bool valid = ViewValid();
    setValidData(false);
    // A column 80 px wide is hidden by saving 80 and setting -1. On showing, the current width is
    // -1, so the saved 80 stays and is set again.
    int current = ColWidths(display);
    if (current != -1 && id < static_cast<int>(FSavedWidths.size()))
        FSavedWidths[static_cast<std::size_t>(id)] = current;
    setPlatformWidth(display, hide ? -1 : savedWidth(id));
    setFixedCols(FFixedCols);
    setValidData(valid);
    // Calls the base version on purpose: the override of this class would also write the layout,
    // which hiding by itself does not do.
    QD_editors_grid::ColWidthsChanged();
}

void QD_column_grid::setRowHidden(int row, bool hide)
{
    if (row < 0 || row >= RowCount())
        return;
    bool valid = ViewValid();
    setValidData(false);
    // A shown row gets the default height; the height it had before hiding is not kept.
    SetRowHeights(row, hide ? -1 : DefaultRowHeight());
    setValidData(valid);
    RowHeightsChanged();
}

void QD_column_grid::ColDisable(int id, bool hide)
{
    QD_column* c = column(id);
    if (!c)
        return;
    setColHidden(id, hide);
    c->Disabled = hide;
    // Hidden is what set_to_default looks at, so a column hidden here stays hidden after a return
    // to the defaults.
    c->Hidden = hide;
    if (hide)
        c->SetVisible(false);
}

void QD_column_grid::ColEnable(int id, bool hide)
{
    QD_column* c = column(id);
    if (!c)
        return;
    // Only a column that was disabled changes in the grid; one hidden by other means keeps its
    // state there, though its flags are updated.
    if (c->Disabled)
        setColHidden(id, hide);
    c->Disabled = false;
    c->Hidden = hide;
    c->SetVisible(true);
}

void QD_column_grid::AdjustAllColSizes(int margin)
{
    // Fixed, hidden and stretching columns are left out; the stretching one is then recalculated
    // from the new widths.
    for (int c = FFixedCols; c < ColCount(); ++c)
        if (ColWidths(c) > 0 && c != AlignColNumber())
            setColWidths(c, getCellsMaxWidth(c, INT_MAX) + margin);
    recalcAlignColSize(-1);
}

void QD_column_grid::recalcAlignColSize(int width)
{
    if (AlignColNumber() != -2) {
        QD_editors_grid::recalcAlignColSize(width);
        return;
    }
    if (width == -1)
        width = GridClientWidth();
    // Fill mode shares what the other columns leave. At 405 px with four columns, 1 px lines and
    // two plain columns of 100, the rest is 405 - 4 - 200 = 201.
    int rest = width - ColCount() * GridLineWidth();
    std::vector<int> sharing;
    for (int c = 0; c < ColCount(); ++c) {
        QD_column* col = column(get_col_id(c));
        if (col && col->Align) {
            if (!displayHidden(c))
                sharing.push_back(c);
        } else {
            // A hidden column has width -1, so it adds one pixel back to the rest.
            rest -= ColWidths(c);
        }
    }
    if (sharing.empty() || FSharing)
        return;
    // Each width set raises the width change, which would share again.
    FSharing = true;
    // The last sharing column takes the rounding remainder: 201 px over two columns gives 100 and
    // 101. The minimum width goes first, so the sum may exceed the space.
    int each = rest / static_cast<int>(sharing.size());
    int left = rest;
    for (std::size_t i = 0; i < sharing.size(); ++i) {
        int w = i + 1 < sharing.size() ? each : left;
        w = std::max(w, AlignColMinWidth());
        left -= w;
        if (ColWidths(sharing[i]) != w)
            setPlatformWidth(sharing[i], w);
    }
    FSharing = false;
}

// Fixed columns and the stretching column ----------------------------------------------------------------

void QD_column_grid::setFixedCols(int n)
{
    if (!FInitialised) {
        SetFixedCols(n);
    } else {
        // The platform's fixed area is extended over hidden columns up to the first visible one.
        // For n = 1 with column 1 hidden, the platform gets 2. With no visible column from n on,
        // its count stays.
        for (int c = n; c < ColCount(); ++c)
            if (!displayHidden(c)) {
                if (c != FixedCols() && c < ColCount())
                    SetFixedCols(c);
                break;
            }
    }
    // Keeps the requested count, not the extended one, so the area can be worked out anew whenever
    // columns are hidden, shown or moved.
    FFixedCols = n;
}

void QD_column_grid::setAlignColId(int id) { SetAlignColNumber(get_col_nr(id)); }

bool QD_column_grid::getAlignColFixed() const
{
    if (!FInitialised)
        return false;
    int align = get_col_nr(FInit.alignColId);
    // True when the fixed area ends right after the stretching column and a visible column still
    // follows it.
    return align >= 0 && FixedCols() == align + 1 && align != GetLastVisibleCol(-1);
}

void QD_column_grid::setAlignColFixed(bool value)
{
    if (!FInitialised)
        return;
    int fixed = FInit.fixedCols;
    if (value) {
        int align = get_col_nr(FInit.alignColId);
        if (align >= 0 && align + 1 < ColCount())
            fixed = align + 1;
    }
    // Sets the platform count only; FFixedCols keeps its value, so a later
    // setFixedCols(FFixedCols) replaces this setting.
    SetFixedCols(fixed);
}

// Columns by position ---------------------------------------------------------------------------------------

int QD_column_grid::GetFirstVisibleCol(int id) const
{
    // With -1 the search starts at the first column that is not fixed, otherwise just right of the
    // given column. The result 0 can also mean that nothing was found.
    int from = id == -1 ? FFixedCols : get_col_nr(id) + 1;
    for (int c = std::max(from, 0); c < ColCount(); ++c)
        if (!displayHidden(c))
            return c;
    return 0;
}

int QD_column_grid::GetLastVisibleCol(int id) const
{
    // The mirror search: from the right end for -1, otherwise from just left of the given column,
    // with 0 again when none is visible.
    int from = id == -1 ? ColCount() - 1 : get_col_nr(id) - 1;
    for (int c = std::min(from, ColCount() - 1); c >= 0; --c)
        if (!displayHidden(c))
            return c;
    return 0;
}

TRect QD_column_grid::RectBefore(int id, int row, bool fromZero) const
{
    return BoxRect(fromZero ? 0 : FixedCols(), row, GetLastVisibleCol(id), row);
}

TRect QD_column_grid::RectAfter(int id, int row) const
{
    return BoxRect(GetFirstVisibleCol(id), row, ColCount() - 1, row);
}

// Reordering ------------------------------------------------------------------------------------------------

void QD_column_grid::ExchangeColumns(int a, int b, bool moveWidths)
{
    if (a < 0 || b < 0 || a >= ColCount() || b >= ColCount() || a == b)
        return;
    // The stretching and sorting columns are remembered by id, since their positions may change in
    // the exchange.
    int alignId = getAlignColId();
    int sortId = getSortColId();
    bool alignFixed = getAlignColFixed();
    int fixed = FFixedCols;
    bool valid = ViewValid();
    setValidData(false);
    DenyRepaint();
    SetAlignColNumber(-1);
    std::size_t ua = static_cast<std::size_t>(a), ub = static_cast<std::size_t>(b);
    int idA = FDisplayToId[ua], idB = FDisplayToId[ub];
    // Both tables change together to stay inverse. With positions holding ids 0, 2, 1, exchanging
    // positions 0 and 1 gives 2, 0, 1, and the id table goes from 0, 2, 1 to 1, 2, 0. Saved widths
    // are kept by id and need no exchange.
    std::swap(FDisplayToId[ua], FDisplayToId[ub]);
    std::swap(FIdToDisplay[static_cast<std::size_t>(idA)], FIdToDisplay[static_cast<std::size_t>(idB)]);
    // Editors are stored by position in a list that may be shorter than the column count, so it
    // grows before the swap.
    if (static_cast<int>(m_editors.size()) <= std::max(a, b))
        m_editors.resize(static_cast<std::size_t>(std::max(a, b)) + 1, nullptr);
    std::swap(m_editors[ua], m_editors[ub]);
    if (moveWidths) {
        int wa = ColWidths(a), wb = ColWidths(b);
        setPlatformWidth(a, wb);
        setPlatformWidth(b, wa);
        int align = get_col_nr(alignId);
        if (align >= 0)
            setPlatformWidth(align, AlignColMinWidth());
    }
    SetSortColNumber(get_col_nr(sortId));
    setValidData(valid);
    AllowRepaint();
    setFixedCols(fixed);
    SetAlignColNumber(alignId == -2 ? -2 : get_col_nr(alignId));
    // setFixedCols has just put the ordinary fixed area back, so the extension over the stretching
    // column is made again.
    if (alignFixed)
        setAlignColFixed(true);
}

void QD_column_grid::ColumnMoved(int FromIndex, int ToIndex)
{
    // The platform has moved the widths already; only the mapping follows.
    int step = FromIndex < ToIndex ? 1 : -1;
    // A move is a chain of neighbour exchanges: from 1 to 3, ids 0, 1, 2, 3 become 0, 2, 1, 3 and
    // then 0, 2, 3, 1, so the columns in between keep their order.
    for (int c = FromIndex; c != ToIndex; c += step)
        ExchangeColumns(c, c + step, false);
    QD_editors_grid::ColumnMoved(FromIndex, ToIndex);
}

// Editors ----------------------------------------------------------------------------------------------------

TWinControl* QD_column_grid::getEditorForCell(int ACol, int ARow)
{
    TWinControl* editor = QD_editors_grid::getEditorForCell(ACol, ARow);
    if (OnGetEditor) {
        OnGetEditor(this, get_col_id(ACol), ARow, editor);
        // The handler may replace the editor through its reference parameter; one still bound to
        // another grid is bound to this one before use.
        if (QD_grid_capability* capability = getGridCapability(editor); capability && capability->grid() != this)
            capability->set_grid(this);
    }
    return editor;
}

void QD_column_grid::saveColEditors(std::vector<TWinControl*>& list) const
{
    // The list is indexed by id, so it can be restored correctly after columns have been
    // reordered.
    list.assign(static_cast<std::size_t>(ColCount()), nullptr);
    for (int id = 0; id < ColCount(); ++id)
        list[static_cast<std::size_t>(id)] = getColEditors(id);
}

void QD_column_grid::restoreColEditors(const std::vector<TWinControl*>& list)
{
    for (std::size_t id = 0; id < list.size(); ++id)
        setColEditors(static_cast<int>(id), list[id]);
}

// Cells and selection --------------------------------------------------------------------------------------------

bool QD_column_grid::initCellDrawing(int column, int row, TGridDrawState drawState, const TRect& rect)
{
    if (column < 0 || row < 0 || column >= ColCount() || row >= RowCount() || displayHidden(column) ||
        RowHeights(row) == -1)
        return false;
    if (!QD_editors_grid::initCellDrawing(column, row, drawState, rect))
        return false;
    if (FInitialised)
        FCellData.colId = get_col_id(column);
    // Row 0 is drawn as the header, with the caption from the column model. In column 0 the text
    // starts to the right of the menu button.
    if (row == 0) {
        FCellData.cellType = gctHeader;
        FCellData.textFormat |= DT_CENTER | DT_VCENTER;
        if (QD_column* c = this->column(get_col_id(column)))
            FCellData.text = c->Caption;
        if (FShowButtonAndMenu && column == 0)
            FCellData.rect.Left += FButtonWidth + 1;
    }
    return true;
}

bool QD_column_grid::invokeOnSelectCellEvents(int column, int row)
{
    // Col() is still the old column here, since the selection has not moved yet.
    FSelectCell.oldColId = get_col_id(Col());
    FSelectCell.newColId = get_col_id(column);
    return QD_editors_grid::invokeOnSelectCellEvents(column, row);
}

bool QD_column_grid::SelectCell(int ACol, int ARow)
{
    bool rowSelect = Options() & goRowSelect;
    // With row selection on, a hidden column does not matter, so only the row is examined.
    if (ACol < 0 || ACol >= ColCount() || !displayHidden(ACol) || rowSelect) {
        if (ARow >= 0 && ARow < RowCount() && RowHeights(ARow) != -1) {
            notifyWinEvents(ACol, ARow);
            return QD_editors_grid::SelectCell(ACol, ARow);
        }
        // A hidden row is passed over in the direction of travel.
        if (ARow < Row()) {
            if (ARow - 1 >= FixedRows())
                SetRow(ARow - 1);
        } else if (ARow < RowCount() - 1) {
            SetRow(ARow + 1);
        }
        return false;
    }
    // A hidden column: the grid moves on to the next visible cell itself.
    int row = std::min(ARow, RowCount() - 1);
    int target = -1;
    if (ACol < Col()) {
        // Going left, the search wraps from the first scrolling column to the end of the row
        // above. With one fixed column, a step from column 2 to hidden column 1 in row 5 lands on
        // the last visible column of row 4.
        if (ACol > FFixedCols) {
            target = ACol - 1;
        } else if (row > FixedRows()) {
            --row;
            target = GetLastVisibleCol(-1);
        } else {
            target = GetFirstVisibleCol(-1);
        }
    } else {
        // Going right, the end of a row leads to the first visible column of the next row; in the
        // last row the target is the last visible column.
        if (ACol < ColCount() - 1) {
            target = ACol + 1;
        } else if (row < RowCount() - 1) {
            ++row;
            target = GetFirstVisibleCol(-1);
        } else {
            target = GetLastVisibleCol(-1);
        }
    }
    // Hidden columns can make the platform's fixed area larger than FFixedCols. A target inside it
    // is refused, except FFixedCols itself.
    if (target < FixedCols() && target != FFixedCols)
        return false;
    if (target >= 0 && (target != Col() || row != Row()))
        FocusCell(target, row, true);
    return false;
}

void QD_column_grid::handleArrowsChangeRow(WORD& key)
{
    // The arrows wrap at the row ends, and a zero key marks the press as handled. In the last row,
    // or the first scrolling row for the left arrow, the key is left alone.
    if (key == VK_RIGHT && Col() == GetLastVisibleCol(-1) && Row() < RowCount() - 1) {
        FocusCell(GetFirstVisibleCol(-1), Row() + 1, true);
        key = 0;
    } else if (key == VK_LEFT && Col() == GetFirstVisibleCol(-1) && Row() > FixedRows()) {
        FocusCell(GetLastVisibleCol(-1), Row() - 1, true);
        key = 0;
    }
}

// Header menu and row dragging ----------------------------------------------------------------------------------

void QD_column_grid::finishCellDrawing()
{
    // The base finishes the cell first, so the button is painted on top of the header.
    QD_editors_grid::finishCellDrawing();
    if (!FShowButtonAndMenu || FCellData.col != 0 || FCellData.row != 0)
        return;
    TRect cell = CellRect(0, 0);
    draw_menu_glyph_button(Canvas(), TRect(0, 0, FButtonWidth + 1, cell.Bottom + 1), FMenuButtonDown, Colors());
}

bool QD_column_grid::pointInMenuButtonRect(int x, int y) const
{
    if (!FShowButtonAndMenu || ColCount() == 0 || RowCount() == 0 || ColWidths(0) < 0)
        return false;
    TRect cell = CellRect(0, 0);
    // In a narrow first column the button stops 3 px short of the cell's width: a cell of 12 px
    // leaves 9, while a wide one uses FButtonWidth.
    return x >= cell.Left && x <= cell.Left + std::min(cell.Width() - 3, FButtonWidth) && y >= cell.Top &&
           y <= cell.Bottom;
}

void QD_column_grid::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    // The press is recorded before anything else, because MouseMove measures a row drag from it.
    FMouseDownY = Y;
    MouseToCell(X, Y, FMouseDownCol, FMouseDownRow);
    if (FixedRows() > 0 && pointInMenuButtonRect(X, Y)) {
        FMenuButtonDown = true;
        InvalidateCell(0, 0);
        // The base does not see a press on the button, so it starts no selection or column sizing.
        return;
    }
    QD_editors_grid::MouseDown(Button, Shift, X, Y);
}

void QD_column_grid::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (FMenuButtonDown) {
        // The button is released before the menu opens, and letting go outside it cancels the
        // menu.
        FMenuButtonDown = false;
        InvalidateCell(0, 0);
        if (pointInMenuButtonRect(X, Y)) {
            if (Enabled() && CanFocus())
                SetFocus();
            popupGridMenu();
        }
    }
    QD_editors_grid::MouseUp(Button, Shift, X, Y);
}

void QD_column_grid::popupGridMenu()
{
    if (OnBeforePopupGridMenu)
        OnBeforePopupGridMenu(this);
    // Check mark and visibility are refreshed at each opening, since the settings behind them can
    // change in between.
    qd_set_menu_item_checked(FMenuItems[2], OneLineList());
    qd_set_menu_item_visible(FMenuItems[1], SaveDialog != nullptr);
    qd_set_menu_item_visible(FMenuItems[3], DblClickAdjustColumnSize());
    TRect cell = CellRect(0, 0);
    TPoint at = ClientToScreen(TPoint(cell.Left, cell.Bottom));
    qd_popup_grid_menu(FMenu, Images, at.x, at.y);
}

void QD_column_grid::menuItemClick(TObject* sender)
{
    switch (qd_menu_item_position(sender, FMenuItems)) {
    case 0: executeColumnDialog(); break;
    case 1: ExportGridToFile(); break;
    case 2: switchOneLineList(); break;
    case 3: AdjustAllColSizes(0); break;
    default: break;
    }
}

void QD_column_grid::switchOneLineList()
{
    setValidData(false);
    SetOneLineList(!OneLineList());
    // The owner is told before UpdateView runs, with the view data still marked invalid.
    if (OnOneLineListChanged)
        OnOneLineListChanged(this);
    UpdateView();
    WriteColumnsToConfig();
}

void QD_column_grid::MouseMove(TShiftState Shift, int X, int Y)
{
    TWinControl* editor = currentEditor();
    // A row drag needs a press in the scrolling area, no visible editor and more than 10 px of
    // vertical travel: pressed at 100, it starts at 111, not at 110.
    if (IsMouseDown() && (Options() & goRowMoving) && GridState() != gsRowMoving && std::abs(Y - FMouseDownY) > 10 &&
        !(editor && editor->Visible()) && FMouseDownCol >= FixedCols() && FMouseDownRow >= FixedRows()) {
        int origin = FMouseDownRow;
        int destination = FMouseDownRow;
        // The owner can refuse the drag or change origin, and the changed row is the one moved.
        // After a refusal the event goes to the base as an ordinary mouse move.
        if (BeginRowDrag(origin, destination, TPoint(X, Y))) {
            CancelMouseDown();
            BeginRowMove(origin, Y);
            if (HandleAllocated())
                SetTimer(Handle(), 1, 60, nullptr);
            return;
        }
    }
    QD_editors_grid::MouseMove(Shift, X, Y);
}

bool QD_column_grid::BeginRowDrag(int& Origin, int& Destination, const TPoint& MousePt)
{
    // Without a handler the drag is allowed; the same holds for the drop in EndRowDrag.
    bool can = true;
    if (OnCanDragRow)
        OnCanDragRow(this, Origin, Destination, MousePt, can);
    if (can && !IsMouseDown())
        QD_editors_grid::MouseUp(mbLeft, TShiftState(), MousePt.x, MousePt.y);
    return can;
}

bool QD_column_grid::EndRowDrag(int& Origin, int& Destination, const TPoint& MousePt)
{
    bool can = true;
    if (OnCanDropRow)
        OnCanDropRow(this, Origin, Destination, MousePt, can);
    return can;
}

// Names ------------------------------------------------------------------------------------------------------------

void QD_column_grid::SetDocumentNameFromFileName(const std::wstring& path)
{
    // "C:/data/list.v2.csv" gives the folder "C:/data" and the name "list.v2". A path without a
    // slash clears the folder, and a name whose only dot comes first, such as ".profile", is kept
    // whole.
    std::size_t slash = path.find_last_of(L"/\\");
    FExportFolder = slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
    std::wstring name = slash == std::wstring::npos ? path : path.substr(slash + 1);
    std::size_t dot = name.find_last_of(L'.');
    FDocumentName = dot == std::wstring::npos || dot == 0 ? name : name.substr(0, dot);
}

std::wstring QD_column_grid::getGridTitle() const
{
    if (!FDocumentName.empty() && !FId.empty())
        return FDocumentName + L" - " + FId;
    if (!FDocumentName.empty())
        return FDocumentName;
    return FId;
}

// Accessibility ------------------------------------------------------------------------------------------------------

void QD_column_grid::WndProc(TMessage& message)
{
    if (message.Msg == WM_GETOBJECT && EnableAccessibility) {
        message.Result = 0;
        // The object id is a 32-bit value, so LParam is narrowed before comparing. Requests for
        // other objects are answered with 0 and do not reach the base.
        if (static_cast<LONG>(message.LParam) == OBJID_CLIENT) {
            if (!FAccessible)
                FAccessible = new QD::GridAccessible(this);
            message.Result = LresultFromObject(IID_IAccessible, message.WParam, FAccessible);
        }
        return;
    }
    QD_editors_grid::WndProc(message);
}

void QD_column_grid::CreateHandle()
{
    QD_editors_grid::CreateHandle();
    // The object can outlast a window, so it is given the new handle when the window is created
    // again.
    if (FAccessible)
        FAccessible->set_grid_window(Handle());
}

void QD_column_grid::DestroyHandle()
{
    // The handle is taken away before the window is destroyed, so the object does not keep a dead
    // one.
    if (FAccessible)
        FAccessible->set_grid_window(nullptr);
    QD_editors_grid::DestroyHandle();
}

/*
 * Shows the report definition's column list in a grid and turns clicks, keys and dialog answers
 * into direct edits of that list. A grid row becomes a list position by subtracting the fixed
 * rows, and one extra row at the end starts an addition. The cell callbacks read the columns
 * themselves, so an edit changes the column, marks the definition for a rebuild and then refreshes
 * the view. The grouping count is cached and has to be recounted when flags or columns change. The
 * selector is set after construction, and reload then brings the radios and rows in line with it.
 */
#include "gui/columns_page.h"

#include "gui/column_choosers.h"
#include "gui/column_units.h"
#include "gui/action_links.h"
#include "gui/form_parts.h"
#include "gui/pictures.h"
#include "model/object_info.h"
#include "model/scope_objects.h"
#include "platform/vcl/actions.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/stdctrls.h"
#include "base/host_api.h"
#include "base/plugin_base.h"
#include "windows/plugin_services.h"
#include "qd/code_page.h"
#include "qd/combo.h"
#include "qd/custom_button.h"
#include "qd/grids/grid_iterator.h"
#include "qd/grids/tree_grid.h"
#include "qd/panel.h"
#include "report/exporter.h"
#include "report/values_cache.h"

#include <algorithm>

namespace gui {

namespace {

constexpr TColor kGreyText = 0x808080;

// An entry's position here is the colId that the cell callbacks switch on, and setupGrid uses the
// same numbers for alignment and for the unit editor. Moving an entry means changing all of them.
const GRID_COLUMN kColumns[9] = {
    {"", L"", nullptr, 25, false},
    {"Type", L"column.Type", nullptr, 25, false},
    {"PropertyName", L"column.PropertyName", L"88888888888888888", 50, false},
    {"PropertySet", L"column.PropertySet", L"88888888888888888", 50, false},
    {"Group", L"column.Group", nullptr, 0, false},
    {"Summary", L"column.Summary", nullptr, 0, false},
    {"DontDistinct", L"column.DontDistinct", nullptr, 0, false},
    {"Color", L"column.Color", L"88888", 0, false},
    {"Unit", L"column.Unit", L"88888", 0, false},
};

const INIT_GRID kInit{9, 2, -2, 1, 1, "GridColumns", 2, 0};

// The services must exist before the page is constructed, since the pointer is dereferenced as it
// is.
vcl_qd::PluginServices& services() { return *vcl_qd::Services(); }
std::int32_t plugin_id() { return services().Base().PluginId(); }
std::wstring text_of(const char* key) { return services().Base().LocalizedText(key); }

// The picture of a column's kind, -1 for none.
int type_picture(std::int32_t type)
{
    // The results index the page's image list, whose pictures 0 to 4 belong to the actions, so
    // they have to match the order in which MakeColumnsPictures adds them.
    switch (type) {
    case exporter::TypeProperty: return 5;
    case exporter::TypeMaterials:
    case exporter::TypeMaterialByName:
    case exporter::TypeLayerMaterial:
    case exporter::TypeLayerThickness: return 6;
    case exporter::TypeClassification: return 7;
    case exporter::TypeVolume: return 8;
    default: return -1;
    }
}

// A null column, as on the add row, gives a default property, the same start value that
// actionAddOnExecute passes to the chooser.
exporter::Property property_of(const exporter::Column* column)
{
    exporter::Property property;
    if (column) {
        property.Kind = column->Type;
        property.Set = column->Set;
        property.Name = column->Name;
        property.Edition = column->Edition;
    }
    return property;
}

// The panel owns the button and frees it. A separator is a disabled button of fixed width; the
// others size themselves and show their text as a hint only.
QD_custom_button* make_button(QD_Panel* panel, TCustomImageList* images, bool separator = false)
{
    auto* button = new QD_custom_button(panel);
    button->SetParent(panel);
    button->SetAlign(alLeft);
    button->setImageList(images);
    button->SetFlat(true);
    if (separator) {
        button->setSeparator(true);
        button->SetEnabled(false);
        button->SetWidth(8);
    } else {
        button->SetAutoSize(true);
        button->setShowCaption(false);
        button->SetShowHint(true);
    }
    return button;
}

// Without an action the item gets the caption "-", which VCL menus show as a separator line.
TMenuItem* make_item(TComponent* owner, TMenu* menu, TAction* action)
{
    auto* item = new TMenuItem(owner);
    if (action)
        item->SetAction(action);
    else
        item->SetCaption(L"-");
    menu->Items()->Add(item);
    return item;
}

} // namespace

// The caller owns the new column until it puts it into the definition's list; the remove commands
// later delete it from there.
exporter::Column* NewColumnFrom(const exporter::Property& property)
{
    auto* column = new exporter::Column;
    TakeProperty(*column, property);
    return column;
}

void TakeProperty(exporter::Column& column, const exporter::Property& property)
{
    column.Type = property.Kind;
    // Only these three kinds are identified by set and name. For the others both are emptied, so
    // that nothing remains from the kind the column had before.
    const bool named = property.Kind == exporter::TypeProperty || property.Kind == exporter::TypeClassification ||
                       property.Kind == exporter::TypeMaterialByName;
    column.Set = named ? property.Set : std::wstring();
    column.Name = named ? property.Name : std::wstring();
    column.Edition = property.Edition;
    column.Unit.Name = wide_to_w1250(property.Unit);
    // OriginalName keeps the unit the property came with, to which the multiplier 1.0 belongs.
    // comboUnitOnExit computes each later multiplier from it.
    column.Unit.OriginalName = column.Unit.Name;
    column.Unit.TagMultiplier = 1.0;
    column.Index = property.Index;
}

std::vector<std::uint64_t> ScopeObjects(const predicate::Selector& selector)
{
    std::vector<std::uint64_t> ids;
    // When the mode is not one that can be read directly, the selector's rules decide which
    // objects go into the list.
    if (!objects::ReadObjectsOfMode(selector.Mode, ids))
        objects::g_info.Filter(ids, selector);
    return ids;
}

TformColumns::TformColumns()
{
    // Points at the plugin's own report, not at a copy, so edits take effect without an OK step.
    definition = &services().Report();
    SetName(L"formColumns");
    SetCaption(L"formColumns");
    Font()->SetName(L"Tahoma");
    Font()->SetHeight(-11);
    // The order matters: actions, buttons and menus take the image list, buttons and menu items
    // bind to existing actions, the menus attach to the grid and buttons, and setupGrid updates
    // all of these.
    images = MakeColumnsPictures(this);
    buildActions();
    buildControls();
    buildMenus();
    setupGrid();
}

// Controls, actions and menus are freed by their owners; the definition and the selector are only
// borrowed.
TformColumns::~TformColumns() = default;

void TformColumns::buildActions()
{
    actionManager = new TActionManager(this);
    actionManager->SetImages(images);
    // Captures the handler as a member pointer, so one lambda serves all seven actions. Image -1
    // leaves an action without a picture.
    auto make = [this](const wchar_t* caption, const wchar_t* hint, int image, void (TformColumns::*handler)(TObject*)) {
        auto* action = new TAction(this);
        action->SetCaption(caption);
        action->SetHint(hint);
        action->SetImageIndex(image);
        action->SetActionList(actionManager);
        action->OnExecute = [this, handler](TObject* sender) { (this->*handler)(sender); };
        return action;
    };
    // The dialog carries the shortcuts (Ins, Del, Ctrl+Up, Ctrl+Down) and
    // forwards them while this page shows.
    actionAdd = make(L"text.Add", L"text.AddMultiple", 0, &TformColumns::actionAddOnExecute);
    actionRemove = make(L"text.Remove", L"text.Remove", 1, &TformColumns::actionRemoveOnExecute);
    actionMoveUp = make(L"text.MoveUp", L"text.MoveUp", 2, &TformColumns::actionMoveUpOnExecute);
    actionMoveDown = make(L"text.MoveDown", L"text.MoveDown", 3, &TformColumns::actionMoveDownOnExecute);
    actionUpdateColors =
        make(L"text.UpdateColors", L"text.UpdateColorsHint", 4, &TformColumns::actionUpdateColorsOnExecute);
    actionRestoreDefaultColors =
        make(L"text.RestoreDefaultColors", L"", -1, &TformColumns::actionRestoreDefaultColorsOnExecute);
    actionRemoveUnavailable =
        make(L"text.RemoveUnavailableColumns", L"", -1, &TformColumns::actionRemoveUnavailableOnExecute);
}

void TformColumns::buildControls()
{
    panelRadioSelector = new QD_Panel(this);
    panelRadioSelector->SetParent(this);
    panelRadioSelector->SetAlign(alTop);
    panelRadioSelector->SetHeight(35);
    panelRadioSelector->SetBevelOuter(bvNone);
    int left = 8;
    // Each pair holds the address of a member, so the loop can fill it. The radios start at 8, 128
    // and 248, with a gap of 10 between them.
    for (auto [radio, key] : {std::pair{&radioAll, L"text.All"}, std::pair{&radioActive, L"text.Active"},
                              std::pair{&radioSelected, L"text.Selected"}}) {
        *radio = new TRadioButton(panelRadioSelector);
        (*radio)->SetParent(panelRadioSelector);
        (*radio)->SetBounds(left, 9, 110, 17);
        (*radio)->SetCaption(key);
        (*radio)->OnClick = [this](TObject*) { radioOnClick(); };
        left += 120;
    }

    panelTop = new QD_Panel(this);
    panelTop->SetParent(this);
    panelTop->SetAlign(alTop);
    // Controls aligned to the top stack by their Top value, so this keeps the button bar below the
    // radios.
    panelTop->SetTop(panelRadioSelector->Height());
    panelTop->SetHeight(35);
    panelTop->SetBevelOuter(bvNone);
    panelTop->SetBorderWidth(3);
    buttonAdd = make_button(panelTop, images);
    buttonRemove = make_button(panelTop, images);
    separator1 = make_button(panelTop, images, true);
    buttonMoveUp = make_button(panelTop, images);
    buttonMoveDown = make_button(panelTop, images);
    separator2 = make_button(panelTop, images, true);
    buttonUpdateColors = make_button(panelTop, images);
    // Buttons aligned left are ordered by their Left value; the growing x fixes them in the order
    // of this list.
    int x = 0;
    for (QD_custom_button* button :
         {buttonAdd, buttonRemove, separator1, buttonMoveUp, buttonMoveDown, separator2, buttonUpdateColors}) {
        button->SetLeft(x);
        x += button->Width() + 1;
    }
    BindActionButton(buttonAdd, actionAdd);
    BindActionButton(buttonRemove, actionRemove);
    BindActionButton(buttonMoveUp, actionMoveUp);
    BindActionButton(buttonMoveDown, actionMoveDown);
    BindActionButton(buttonUpdateColors, actionUpdateColors);

    grid = new QD_tree_grid(this);
    grid->SetName(L"gridColumns");
    grid->SetParent(this);
    grid->SetAlign(alClient);
    grid->SetShowBorder(false);
    grid->SetDefaultDrawing(false);
    grid->SetDblClickActivateEditor(true);
    grid->OnCellData = [this](TObject*, GridCellData& cell) { gridOnCellData(cell); };
    grid->OnCellFinish = [this](TObject*, TCanvas* canvas, TRect rect, GridCellData& cell) {
        gridOnCellFinish(canvas, rect, cell);
    };
    grid->OnCustomEditor = [this](TObject*, GridEditorCell& cell) { gridOnCustomEditor(cell); };
    grid->OnCheckboxClick = [this](TObject*, const GridCellData& cell) { gridOnCheckboxClick(cell); };
    grid->OnSelectCell = [this](TObject*, int column, int row, bool& can) { gridOnSelectCell(column, row, can); };
    grid->OnCheckChanged = [this](TObject*, TRange) { gridOnCheckChanged(); };
    grid->OnBeforeMouseDown = [this](TObject*, TMouseButton, TShiftState, int, int) { gridOnBeforeMouseDown(); };

    comboUnit = new QD_combo(this);
    comboUnit->SetName(L"comboUnit");
    comboUnit->SetParent(this);
    comboUnit->SetStyle(csDropDownList);
    // Stays hidden here; setupGrid gives it to the grid as the editor of the unit column.
    comboUnit->SetVisible(false);
    comboUnit->OnEnter = [this](TObject*) { comboUnitOnEnter(); };
    comboUnit->OnExit = [this](TObject*) { comboUnitOnExit(); };
}

void TformColumns::buildMenus()
{
    popup = new TPopupMenu(this);
    popup->SetOwnerDraw(true);
    popup->SetImages(images);
    itemAdd = make_item(this, popup, actionAdd);
    itemRemove = make_item(this, popup, actionRemove);
    TMenuItem* separator = make_item(this, popup, nullptr);
    itemMoveUp = make_item(this, popup, actionMoveUp);
    itemMoveDown = make_item(this, popup, actionMoveDown);
    itemUpdateColors = make_item(this, popup, actionUpdateColors);
    // The handler captures the item pointer by value because it runs after the loop has ended.
    // Lines keep their height, the other items grow by two pixels.
    for (TMenuItem* item : {itemAdd, itemRemove, separator, itemMoveUp, itemMoveDown})
        item->OnMeasureItem = [item](TObject*, TCanvas*, int&, int& height) {
            if (!item->IsLine())
                height += 2;
        };
    grid->SetGridPopupMenu(popup);

    // The drop-down parts show these menus as they are: a button's menu
    // item would be copied into its own menu, which clears it first.
    popupRemove = new TPopupMenu(this);
    make_item(this, popupRemove, actionRemoveUnavailable);
    buttonRemove->SetPopupMenu(popupRemove);
    popupUpdateColors = new TPopupMenu(this);
    make_item(this, popupUpdateColors, actionRestoreDefaultColors);
    buttonUpdateColors->SetPopupMenu(popupUpdateColors);
}

void TformColumns::setupGrid()
{
    grid->init_grid(&kInit, kColumns);
    grid->column(2)->Align = true;
    grid->column(3)->Align = true;
    grid->setShowButtonAndMenu(false);
    refreshRows();
    updateButtons(-1);
    grid->setColEditors(8, comboUnit);
}

void TformColumns::reload()
{
    // Before setSelector there is no mode to show. Checking a radio can fire its OnClick, but
    // radioOnClick then finds the mode unchanged and marks nothing.
    if (selector) {
        switch (selector->Mode) {
        case 0: radioAll->SetChecked(true); break;
        case 1: radioActive->SetChecked(true); break;
        case 2: radioSelected->SetChecked(true); break;
        default: break;
        }
    }
    recountGrouping();
    refreshRows();
}

void TformColumns::refreshRows()
{
    // With one fixed row, four columns give 4 + 1 + 1 = 6 rows: the header, rows 1 to 4 for the
    // columns, and row 5 for adding.
    grid->SetRowCount(static_cast<int>(definition->Columns.Count()) + grid->FixedRows() + 1);
    // Marks belong to row numbers, which may stand for other columns once the list has changed.
    grid->ClearChecks();
    grid->UpdateView();
    grid->InvalidateGrid();
    updateButtons(-1);
}

void TformColumns::recountGrouping()
{
    // gridOnCellData compares this count with the limit of seven. Call this after flipping a
    // Grouping flag or removing columns, or the wrong boxes are locked.
    groupingCount = static_cast<int>(std::count_if(definition->Columns.Items.begin(), definition->Columns.Items.end(),
                                                   [](const exporter::Column* c) { return c->Grouping; }));
}

// Sets the flag only; refreshing the grid is left to the caller.
void TformColumns::markChanged() { definition->NeedsRebuild = true; }

exporter::Column* TformColumns::columnAt(int row)
{
    if (row == -1)
        row = grid->Row();
    // With one fixed row, row 3 is item 2. The header gives -1 and the add row gives the column
    // count, and both answer null, so callers have to test the result.
    const int index = row - grid->FixedRows();
    if (index < 0 || index >= static_cast<int>(definition->Columns.Count()))
        return nullptr;
    return definition->Columns[static_cast<std::size_t>(index)];
}

bool TformColumns::isColumnAvailable(const exporter::Column& column)
{
    vcl_qd::PluginServices& plugin = services();
    // A layer index counts from zero: index 2 needs a largest layer count of at least 3. Kinds not
    // listed count as available.
    switch (column.Type) {
    case exporter::TypeProperty: return plugin.IsPropertyKnown(column.Set, column.Name);
    case exporter::TypeMaterials: return plugin.Materials().LargestCount > 0;
    case exporter::TypeClassification: return plugin.IsClassificationKnown(column.Name, column.Edition);
    case exporter::TypeMaterialByName: return plugin.IsMaterialKnown(column.Name);
    case exporter::TypeLayerMaterial:
    case exporter::TypeLayerThickness: return column.Index < plugin.Materials().LargestCount;
    default: return true;
    }
}

void TformColumns::updateButtons(int row)
{
    if (row == -1)
        row = grid->Row();
    // This number includes the add row. With four columns and one fixed row it is 5, so Up is
    // enabled on rows 2 to 4, and Down goes off at row 4, the last column.
    const int rows = grid->RowCount() - grid->FixedRows();
    buttonMoveUp->SetEnabled(1 < row && row < rows);
    buttonMoveDown->SetEnabled(row < rows - 1);
    // Marked rows can be removed even while the add row is the current one.
    buttonRemove->SetEnabled(columnAt(row) != nullptr || grid->IsChecked());
    itemMoveUp->SetEnabled(buttonMoveUp->Enabled());
    itemMoveDown->SetEnabled(buttonMoveDown->Enabled());
    itemRemove->SetEnabled(buttonRemove->Enabled());
}

void TformColumns::markEditable(GridCellData& cell)
{
    // A cell fetched for editing asks for the custom editor, which leads to gridOnCustomEditor; a
    // cell fetched for display is only marked as editable.
    if (cell.forEditor)
        cell.invoke_custom_editor();
    else
        cell.set_editable();
}

void TformColumns::gridOnCellData(GridCellData& cell)
{
    if (cell.row == 0) {
        // The header cell arrives holding its key from kColumns, such as column.Type, and leaves
        // with the localized text.
        cell.text = services().Base().LocalizedText(wide_to_w1250(cell.text).c_str());
    } else if (cell.colId == 0) {
        cell.cellType = gctFixed;
        return;
    } else if (exporter::Column* column = columnAt(cell.row)) {
        switch (cell.colId) {
        case 2:
            cell.text = column->Title();
            markEditable(cell);
            break;
        case 3:
            // Material and classification columns show a fixed source name; for several of these
            // kinds TakeProperty has left Set empty.
            switch (column->Type) {
            case exporter::TypeMaterials:
            case exporter::TypeMaterialByName:
            case exporter::TypeLayerMaterial:
            case exporter::TypeLayerThickness: cell.text = text_of("text.Materials"); break;
            case exporter::TypeClassification: cell.text = text_of("text.Classifications"); break;
            default: cell.text = column->Set; break;
            }
            markEditable(cell);
            break;
        case 7: markEditable(cell); break;
        case 4:
            cell.set_state(gcsCheckbox);
            cell.checkState = column->Grouping ? 1 : 0;
            // Once seven columns are grouped, the boxes of the others are locked, while those of
            // the grouped ones stay enabled so that one can be released.
            if (groupingCount >= 7 && !column->Grouping)
                cell.checkEnabled = false;
            break;
        case 5:
            cell.set_state(gcsCheckbox);
            cell.checkState = column->Aggregation ? 1 : 0;
            break;
        case 6:
            cell.set_state(gcsCheckbox);
            cell.checkState = column->DontDistinct ? 1 : 0;
            // The distinct flag can be changed only while the column is summed up; its value is
            // kept when the summary is switched off.
            cell.checkEnabled = column->Aggregation;
            break;
        case 8:
            cell.text = column->Unit.DisplayName();
            // Only a unit that UnitIndex knows has a family to choose from, so any other is shown
            // read-only.
            if (UnitIndex(column->Unit.Name) >= 0)
                cell.set_editable();
            else
                cell.set_read_only();
            break;
        default: break;
        }
        if (!isColumnAvailable(*column))
            cell.textColor = kGreyText;
    } else if (cell.colId == 2) {
        cell.text = text_of("text.PlusAdd");
        cell.textColor = kGreyText;
        markEditable(cell);
    } else if (cell.colId == 8) {
        // The add row has no column whose unit could be changed.
        cell.set_read_only();
    }
    if (!grid->Enabled())
        cell.textColor = kGreyText;
    if (cell.row == grid->Row())
        cell.set_state(gcsHighlighted);
}

void TformColumns::gridOnCellFinish(TCanvas* canvas, const TRect& rect, GridCellData& cell)
{
    exporter::Column* column = columnAt(cell.row);
    if (!column)
        return;
    if (cell.colId == 7) {
        // A cell of 80 by 24 gets a bar of 74 by 16, set in by 3 at the left and 4 at the top; in
        // taller cells the height stays 16.
        const int width = rect.Width() - 6;
        const int height = std::min(rect.Height(), 20) - 4;
        const int left = rect.Left + (rect.Width() - width) / 2;
        const int top = rect.Top + (rect.Height() - height) / 2;
        // Calling an empty std::function throws, so a table without this entry just leaves the
        // cell unpainted.
        if (Choosers().DrawGradientBar)
            Choosers().DrawGradientBar(canvas, TRect(left, top, left + width, top + height), column->Gradient);
    } else if (cell.colId == 1) {
        const int picture = type_picture(column->Type);
        if (picture >= 0)
            images->Draw(canvas, rect.Left, rect.Top, picture, isColumnAvailable(*column));
    }
}

void TformColumns::gridOnCustomEditor(GridEditorCell& cell)
{
    exporter::Column* column = columnAt(cell.row);
    if (cell.colId == 7) {
        if (!column || !Choosers().EditGradient)
            return;
        // The editor works on the column's values within the report's own scope, fetched before
        // the dialog opens.
        objects::Values& values = services().ValuesCache().Get(*column, definition->Selector);
        if (Choosers().EditGradient(*column, values, definition->Selector)) {
            markChanged();
            grid->UpdateView();
            grid->InvalidateGrid();
        }
        return;
    }
    // On the add row the index equals the column count; editColumn does not use it when the column
    // is null.
    editColumn(column, cell.row - grid->FixedRows(), cell.colId);
}

void TformColumns::editColumn(exporter::Column* column, int index, int colId)
{
    // The choosers work on this copy, so cancelling leaves the column as it was.
    exporter::Property property = property_of(column);
    // Only a character that types text starts the chooser's filter: the
    // Enter that opened the editor (pressed, or posted by a double-click)
    // or a Backspace is no filter.
    wchar_t typed = grid->lastKey();
    if (typed < L' ' || typed == 127)
        typed = 0;
    auto move_down = [this] {
        if (grid->Row() + 1 < grid->RowCount())
            grid->setRow(grid->Row() + 1);
    };
    if (colId == 3) {
        if (Choosers().ChoosePropertySet && Choosers().ChoosePropertySet(property, typed) && column) {
            TakeProperty(*column, property);
            markChanged();
            grid->UpdateView();
            grid->InvalidateGrid();
            move_down();
        }
        return;
    }
    std::vector<exporter::Property> chosen;
    if (!Choosers().ChooseProperties || !Choosers().ChooseProperties(chosen, property, typed) || chosen.empty())
        return;
    auto& items = definition->Columns.Items;
    if (column) {
        // If A, B and C are chosen for the column at index 2, that column becomes C and keeps its
        // grouping and gradient. B and then A are inserted at index 2, so the list reads A, B, C
        // from there.
        TakeProperty(*column, chosen.back());
        for (std::size_t i = chosen.size() - 1; i-- > 0;)
            items.insert(items.begin() + index, NewColumnFrom(chosen[i]));
    } else {
        for (const exporter::Property& each : chosen)
            definition->Columns.Add(NewColumnFrom(each));
    }
    markChanged();
    recountGrouping();
    // Read before refreshRows, which may move the current row. After a single choice the next row
    // becomes current: with four columns, adding on row 5 leads to row 6, the new add row.
    const int row = grid->Row();
    refreshRows();
    if (chosen.size() == 1 && row + 1 < grid->RowCount())
        grid->setRow(row + 1);
}

// Appends at the end whatever row is current, and starts the chooser without a property or a typed
// character.
void TformColumns::actionAddOnExecute(TObject*)
{
    std::vector<exporter::Property> chosen;
    if (!Choosers().ChooseProperties || !Choosers().ChooseProperties(chosen, exporter::Property(), 0))
        return;
    for (const exporter::Property& each : chosen)
        definition->Columns.Add(NewColumnFrom(each));
    markChanged();
    refreshRows();
}

void TformColumns::actionRemoveOnExecute(TObject*)
{
    // Rows have to come from the bottom up: if row 2 were removed before row 4, the column of row
    // 4 would already have moved to row 3.
    GridReverseIterator rows(grid);
    auto& items = definition->Columns.Items;
    for (int row = rows.first(); row != -1; row = rows.next()) {
        const int index = row - grid->FixedRows();
        // The add row can be among the rows, and its index lies just past the list.
        if (index >= 0 && index < static_cast<int>(items.size())) {
            // The list holds plain pointers, so erasing an entry does not free the column.
            delete items[static_cast<std::size_t>(index)];
            items.erase(items.begin() + index);
        }
        markChanged();
    }
    recountGrouping();
    refreshRows();
}

void TformColumns::actionMoveUpOnExecute(TObject*)
{
    auto& items = definition->Columns.Items;
    const int index = grid->Row() - grid->FixedRows();
    // The dialog's shortcut can call this directly, so the bounds are tested here too. Below 1 are
    // the header and the first column; the add row equals the size.
    if (index < 1 || index >= static_cast<int>(items.size()))
        return;
    std::swap(items[static_cast<std::size_t>(index)], items[static_cast<std::size_t>(index - 1)]);
    markChanged();
    grid->UpdateView();
    grid->InvalidateGrid();
    // Follows the moved column, so that repeating the command carries it further.
    grid->setRow(grid->Row() - 1);
}

void TformColumns::actionMoveDownOnExecute(TObject*)
{
    auto& items = definition->Columns.Items;
    const int index = grid->Row() - grid->FixedRows();
    // Rejects the header, the last column, the add row and an empty list.
    if (index < 0 || index + 1 >= static_cast<int>(items.size()))
        return;
    std::swap(items[static_cast<std::size_t>(index)], items[static_cast<std::size_t>(index + 1)]);
    markChanged();
    grid->UpdateView();
    grid->InvalidateGrid();
    grid->setRow(grid->Row() + 1);
}

void TformColumns::actionRemoveUnavailableOnExecute(TObject*)
{
    auto& items = definition->Columns.Items;
    // Going backwards keeps the positions still to be visited valid, and the test before the
    // decrement stops the unsigned index at 0.
    for (std::size_t i = items.size(); i-- > 0;)
        if (!isColumnAvailable(*items[i])) {
            delete items[i];
            items.erase(items.begin() + static_cast<std::ptrdiff_t>(i));
            markChanged();
        }
    recountGrouping();
    refreshRows();
}

void TformColumns::actionUpdateColorsOnExecute(TObject*)
{
    objects::ColorUpdateScope outer(objects::g_info);
    {
        // Default colours are restored first, in a scope of their own; done later, this would wipe
        // out the colours the columns set below.
        objects::ColorUpdateScope inner(objects::g_info);
        set_object_default_color(plugin_id(), get_all_objects_id(plugin_id()), 0);
    }
    // Until setSelector has been called, the definition's own selector gives the scope.
    const std::vector<std::uint64_t> ids = ScopeObjects(selector ? *selector : definition->Selector);
    GridIterator rows(grid);
    for (int row = rows.first(); row != -1; row = rows.next())
        if (exporter::Column* column = columnAt(row))
            column->ColorObjects(ids);
}

void TformColumns::actionRestoreDefaultColorsOnExecute(TObject*)
{
    // Only the objects' colours are reset; the gradients stored in the columns remain.
    objects::ColorUpdateScope bracket(objects::g_info);
    set_object_default_color(plugin_id(), get_all_objects_id(plugin_id()), 0);
}

void TformColumns::gridOnCheckboxClick(const GridCellData& cell)
{
    exporter::Column* column = columnAt(cell.row);
    if (!column)
        return;
    // Only columns 4, 5 and 6 are given checkboxes in gridOnCellData, so the last branch stands
    // for 6.
    if (cell.colId == 4)
        column->Grouping = !column->Grouping;
    else if (cell.colId == 5)
        column->Aggregation = !column->Aggregation;
    else
        column->DontDistinct = !column->DontDistinct;
    markChanged();
    // Reaching or leaving the limit of seven locks or frees the grouping boxes of other rows, so
    // the whole grid is redrawn.
    recountGrouping();
    grid->UpdateView();
    grid->InvalidateGrid();
}

void TformColumns::gridOnSelectCell(int, int row, bool&)
{
    // The grid asks before it moves, so grid->Row() can still be the old row. Both rows are
    // redrawn because the highlight covers the whole current row.
    updateButtons(row);
    grid->InvalidateRow(row);
    grid->InvalidateRow(grid->Row());
}

void TformColumns::gridOnCheckChanged() { updateButtons(-1); }

// editColumn takes the last key as the chooser's filter; clearing it keeps an earlier keystroke
// out of an editor opened with the mouse.
void TformColumns::gridOnBeforeMouseDown() { grid->setLastKey(0); }

void TformColumns::fillUnitList(const std::string& unit)
{
    comboUnit->Items()->Clear();
    for (const std::string& name : UnitFamily(unit))
        comboUnit->Items()->Add(w1250_to_wide(name));
}

void TformColumns::comboUnitOnEnter()
{
    exporter::Column* column = columnAt(-1);
    if (!column)
        return;
    // The list is refilled on each entry because the current column may belong to another family
    // than the one edited before.
    fillUnitList(column->Unit.Name);
    comboUnit->SetItemIndex(comboUnit->Items()->IndexOf(column->Unit.DisplayName()));
    comboUnit->SetDroppedDown(true);
}

void TformColumns::comboUnitOnExit()
{
    exporter::Column* column = columnAt(-1);
    if (!column)
        return;
    column->Unit.Name = wide_to_w1250(comboUnit->Text());
    // Computed from the original unit, so changes do not add up: from mm, choosing m gives 0.001,
    // and choosing cm afterwards gives 0.1.
    column->Unit.TagMultiplier = UnitFactor(column->Unit.OriginalName, column->Unit.Name);
    markChanged();
}

void TformColumns::radioOnClick()
{
    if (!selector)
        return;
    const int mode = radioActive->Checked() ? 1 : radioSelected->Checked() ? 2 : 0;
    // A click on the radio already in force must not mark the report for a rebuild.
    if (mode == selector->Mode)
        return;
    selector->Mode = mode;
    markChanged();
    // Emptied so that properties gathered under the previous mode are not offered for the new one.
    definition->AvailableProperties.clear();
}

} // namespace gui

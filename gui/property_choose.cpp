/*
 * Runs the dialog in which the user picks report columns or a property set from the properties the
 * report has gathered. A tree of groups and entries is built from that list through the filter,
 * sorted, and handed to the grid, which asks for its cells one by one. A change of filter, sort or
 * property set option discards the nodes and builds them again, while the checked properties are
 * kept by value in a separate set and so outlive the nodes. The mode decides the rest: 0 picks one
 * column, 1 a property set for a given property, 2 several columns with check boxes. The options
 * live in the shared settings, so handlers store a value there before they rebuild or repaint.
 */
#include "gui/property_choose.h"

#include "gui/form_parts.h"
#include "model/object_info.h"
#include "platform/vcl/actions.h"
#include "platform/vcl/imglist.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/stdctrls.h"
#include "platform/win/keyboard.h"
#include "platform/win/locale.h"
#include "base/plugin_base.h"
#include "data/settings.h"
#include "windows/plugin_services.h"
#include "windows/update_design.h"
#include "windows/window_layer.h"
#include "qd/code_page.h"
#include "qd/custom_button.h"
#include "qd/drawing.h"
#include "qd/grids/tree_grid.h"
#include "qd/panel.h"
#include "report/exporter.h"

#include <algorithm>

namespace gui {

namespace {

// Column ids, in the order of gridColumns below. The handlers compare against these ids, so a new
// column has to be added in both places.
constexpr int colTree = 0, colCheck = 1, colName = 2, colSet = 3, colValue = 4, colUnit = 5;
constexpr TColor filterColor = 0xB6F7FC; // #FCF7B6
constexpr TColor groupColor = 0x800000;
constexpr TColor greyText = 0x808080;
constexpr wchar_t zeroWidthSpace = L'\u200B';

const INIT_GRID gridInit = {6, 2, -2, 1, 1, "GridPropertyChoose", 2, 0};
const GRID_COLUMN gridColumns[] = {
    {"None", nullptr, nullptr, 25, false},
    {"Check", L"column.Check", nullptr, 25, false},
    {"Name", L"column.PropertyName", L"88888888888888888", 50, false},
    {"Set", L"column.PropertySet", L"88888888888888888", 50, false},
    {"Value", L"column.SampleValue", L"88888888888888888", 50, false},
    {"Unit", L"column.Unit", L"mmmmm", 0, false},
};

// Locale-aware, case-sensitive; an empty text first.
int collate(const std::wstring& a, const std::wstring& b)
{
    // Two empty texts are equal; otherwise the empty one gets -1 or 1 by its side.
    if (a.empty() || b.empty())
        return a.empty() == b.empty() ? 0 : (a.empty() ? -1 : 1);
    // CompareStringW answers 1, 2 or 3 and CSTR_EQUAL is 2, so the difference is -1, 0 or 1 like
    // that of other compare functions.
    return CompareStringW(LOCALE_USER_DEFAULT, 0, a.c_str(), -1, b.c_str(), -1) - CSTR_EQUAL;
}

// A '<' of the text cannot start a tag once a zero-width space follows it.
std::wstring escape_markup(const std::wstring& text)
{
    std::wstring out;
    out.reserve(text.size());
    for (wchar_t c : text) {
        out += c;
        if (c == L'<')
            out += zeroWidthSpace;
    }
    return out;
}

// Two editions of one classification share a name, so the edition is added to tell their rows
// apart, as in "Name - Edition".
std::wstring display_name(const exporter::Property& p)
{
    if (p.Kind == exporter::TypeClassification && !p.Edition.empty())
        return p.Name + L" - " + p.Edition;
    return p.Name;
}

// Reorders the direct children of one node. Children that compare equal keep their previous order.
void stable_sort_children(Smp_Node* parent, const std::function<bool(const Node*, const Node*)>& less)
{
    // The pointers are collected first because unlinking a node breaks the sibling chain the loop
    // walks along. The nodes themselves are moved, not copied, so pointers to them stay valid.
    std::vector<Node*> children;
    for (Smp_Node* c = parent->first_child; c; c = c->next_sibling)
        children.push_back(static_cast<Node*>(c));
    std::stable_sort(children.begin(), children.end(), less);
    for (Node* c : children)
        c->unlink();
    for (Node* c : children)
        parent->append_child(c);
}

// A 13 x 13 check box: ticked for state 1, a filled square for state 2.
void draw_check_box(TCanvas* canvas, int x, int y, int state)
{
    HDC dc = canvas->Handle();
    // One pixel in from the given corner: at x = 0 the box covers the pixels 1 to 13.
    TRect box(x + 1, y + 1, x + 14, y + 14);
    fill_device_trect(dc, box, clWhite);
    draw_frame(dc, box, 0x808080);
    if (state == 2) {
        // Three pixels are left free on each side, which makes a 7 x 7 square inside the 13 x 13
        // box.
        fill_device_rect(dc, box.Left + 3, box.Top + 3, box.Right - 3, box.Bottom - 3, 0x404040);
    } else if (state == 1) {
        // A tick three pixels thick: down to the bottom, then up to the right.
        for (int i = 0; i < 3; ++i) {
            // For i = 0, 1, 2 the columns 3, 4, 5 start at 5, 6, 7 and go down, then the columns
            // 6, 7, 8 start at 7, 5, 3 and go up. The single line after the loop ends the stroke
            // at column 9.
            draw_vline(dc, box.Left + 3 + i, box.Top + 5 + i, box.Top + 8 + i, 0x202020);
            draw_vline(dc, box.Left + 6 + i, box.Top + 7 - 2 * i, box.Top + 10 - i, 0x202020);
        }
        draw_vline(dc, box.Left + 9, box.Top + 3, box.Top + 6, 0x202020);
    }
}

} // namespace

// Shows the dialog modally and returns it only after OK, so the caller can still read the choice
// from its tree. The caller owns the result. Null means that the services are not there or that
// the user cancelled.
std::unique_ptr<TformPropertyChoose> TformPropertyChoose::Run(int mode, const exporter::Property& property,
                                                              wchar_t initialFilter)
{
    if (!vcl_qd::Services())
        return nullptr;
    std::unique_ptr<TformPropertyChoose> dialog(NewObject<TformPropertyChoose>(mode, property));
    // Set before the dialog is shown: the text change runs the filter, so the tree is already
    // narrowed when it appears. This lets a key typed elsewhere become the first letter of the
    // filter.
    if (initialFilter)
        dialog->SetFilterText(std::wstring(1, initialFilter));
    if (dialog->ShowModal() != mrOk)
        return nullptr;
    return dialog;
}

// Picks several columns in mode 2. On cancel it returns false and leaves the output list as it
// was.
bool TformPropertyChoose::ChooseProperties(std::vector<exporter::Property>& out, const exporter::Property& property,
                                           wchar_t initialFilter)
{
    std::unique_ptr<TformPropertyChoose> dialog = Run(2, property, initialFilter);
    if (!dialog)
        return false;
    dialog->GetResult(out);
    return true;
}

// Picks another set for the given property in mode 1, and replaces the whole property with the
// chosen row, including its unit and sample value. On cancel, or without a current row, the
// property is unchanged.
bool TformPropertyChoose::ChoosePropertySet(exporter::Property& property, wchar_t initialFilter)
{
    std::unique_ptr<TformPropertyChoose> dialog = Run(1, property, initialFilter);
    if (!dialog)
        return false;
    // The pointer leads into a tree node owned by the dialog, so the property is copied while the
    // dialog is still alive.
    const exporter::Property* chosenRow = dialog->CurrentRowProperty();
    if (!chosenRow)
        return false;
    property = *chosenRow;
    // With property sets off, a row stands for the name alone, and the set of the entry that
    // happened to come first must not get into the result.
    if (!dialog->settings->usePropertySets)
        property.Set.clear();
    return true;
}

// The order of the calls matters: the properties are gathered before buildTree reads them, the
// grid is created in buildForm before buildTree clears it, and setupGrid needs the first group as
// its root.
TformPropertyChoose::TformPropertyChoose(int mode_, const exporter::Property& property)
    : vcl_qd::Dialog(&vcl_qd::Services()->Base(), nullptr), mode(mode_), current(property),
      settings(&vcl_qd::Services()->GetSettings())
{
    // The holder is the hidden root. Groups are its children at depth 1 and the entries that can
    // be chosen are at depth 2; the depth tests throughout the dialog rely on this.
    holder.property.Kind = exporter::TypeGroup;
    holder.set_expanded(true);
    vcl_qd::Services()->Report().GatherAvailableProperties();
    buildForm();
    LocalizeAll();
    ApplyDesign();
    headerCheckState = 0;
    buildTree();
    setupGrid();
    showTree();
    loadOptions();
    // In mode 0 an empty current name means a new column; with a name, an existing column is being
    // changed and the caption shows which.
    if (mode == 0)
        SetCaption(current.Name.empty() ? LocalizeText(L"text.AddColumn")
                                        : LocalizeText(L"text.ChangeColumn") + L": " + current.Name);
    else if (mode == 1)
        SetCaption(LocalizeText(L"text.ChangePropertySet") + L": " + current.Name);
    else
        SetCaption(LocalizeText(L"text.AddColumns"));
    // Measured after LocalizeAll, because the width depends on the final text. The second box is
    // then placed where the first one ends.
    FitControlToText(checkUsePropertySets);
    FitControlToText(checkShowAvailableProp);
    checkShowAvailableProp->SetLeft(checkUsePropertySets->Left() + checkUsePropertySets->Width());
}

TformPropertyChoose::~TformPropertyChoose()
{
    // The grid outlives the tree for a moment: it must not keep its rows.
    grid->ClearRoots();
    holder.delete_children();
}

// Draws the icons in code. The order of the add calls gives the image index that buildForm passes
// to MakeAction, so a new picture belongs at the end.
void TformPropertyChoose::buildImages()
{
    images = new TCustomImageList(this, 16, 16);
    // Each picture starts as solid fuchsia, the mask colour, so whatever the painter leaves
    // untouched becomes transparent.
    auto add = [this](auto paint) {
        TBitmap picture(16, 16);
        TCanvas* c = picture.Canvas();
        c->Brush()->SetColor(clFuchsia);
        c->FillRect(TRect(0, 0, 16, 16));
        paint(c);
        images->AddMasked(&picture, clFuchsia);
    };
    auto box = [](TCanvas* c, int l, int t, int r, int b, TColor color) {
        c->Brush()->SetColor(color);
        c->FillRect(TRect(l, t, r, b));
    };
    add([&](TCanvas* c) { // 0 clear filter
        // Two diagonals of 2 x 2 squares form a cross: the first runs from (3, 3) to (11, 11), the
        // second from (11, 3) to (3, 11).
        for (int i = 0; i < 9; ++i) {
            box(c, 3 + i, 3 + i, 5 + i, 5 + i, 0x0000C0);
            box(c, 11 - i, 3 + i, 13 - i, 5 + i, 0x0000C0);
        }
    });
    add([&](TCanvas* c) { // 1 case sensitive: "Aa"
        c->Font()->SetHeight(-11);
        c->Font()->SetStyle(TFontStyles{fsBold});
        c->Brush()->SetStyle(bsClear);
        c->TextOut(0, 1, L"Aa");
    });
    add([&](TCanvas* c) { // 2 whole words: a bracketed word
        box(c, 1, 3, 2, 13, 0x404040);
        box(c, 14, 3, 15, 13, 0x404040);
        box(c, 4, 7, 12, 9, 0x404040);
    });
    add([&](TCanvas* c) { // 3 highlight
        box(c, 2, 5, 14, 11, 0x40E0F0);
        box(c, 4, 7, 12, 9, 0x404040);
    });
    add([&](TCanvas* c) { // 4 single line
        for (int i = 0; i < 4; ++i)
            box(c, 2, 3 + 3 * i, 14, 4 + 3 * i, 0x404040);
    });
}

// Creates the actions first, then the filter bar, the bottom bar, the popup menu and the grid,
// since the buttons and menu items take their actions as they are made. Captions are set as text
// keys, and the constructor localizes them afterwards.
void TformPropertyChoose::buildForm()
{
    SetName(L"formPropertyChoose");
    SetCaption(L"Choose property");
    SetClientSize(670, 468);
    Constraints()->SetMinWidth(400);
    Constraints()->SetMinHeight(400);
    SetPosition(poOwnerFormCenter);
    buildImages();
    actionManager = new TActionManager(this);
    actionManager->SetImages(images);
    actionClearFilter = MakeAction(actionManager, L"text.ClearFilter", 0, ShortCut(VK_BACK, {ssCtrl}),
                                   [this](TObject* s) { buttonClearFilterClick(s); });
    actionCaseSensitive = MakeAction(actionManager, L"text.CaseSensitive", 1, scNone,
                                     [this](TObject* s) { actionCaseSensitiveOnExecute(s); });
    actionWholeWords = MakeAction(actionManager, L"text.WholeWords", 2, scNone,
                                  [this](TObject* s) { actionWholeWordsOnExecute(s); });
    actionHighlightFilter = MakeAction(actionManager, L"text.HighlightFilterResults", 3, scNone,
                                       [this](TObject* s) { actionHighlightFilterOnExecute(s); });
    actionSingleLine = MakeAction(actionManager, L"text.SingleLine", 4, scNone,
                                  [this](TObject* s) { actionSingleLineOnExecute(s); });
    // An auto-check action flips its Checked state before its handler runs, so the handlers read
    // the new value and store it.
    for (TAction* a : {actionCaseSensitive, actionWholeWords, actionHighlightFilter, actionSingleLine})
        a->SetAutoCheck(true);

    panelFilter = MakePanel(this, alTop, 30, 2);
    panelFilter->SetBorderWidth(3);
    panelFilter->Font()->SetSize(13);
    panelFilterLabel = MakePanel(panelFilter, alLeft, 65, -1);
    panelFilterLabel->SetShowCaption(true);
    panelFilterLabel->SetCaption(L"text.Filter");
    panelFilterLabel->SetAlignment(taRightJustify);
    panelFilterLabel->Font()->SetSize(9);
    buttonClearFilter = MakeActionButton(panelFilter, actionClearFilter, images);
    // The three toggles are made from the right edge inwards, and BP_RIGHT, BP_CENTER and BP_LEFT
    // follow that order. The edit box with alClient takes what is left between them and the clear
    // button.
    buttonHighlightFilter = MakeActionButton(panelFilter, actionHighlightFilter, images, alRight);
    buttonHighlightFilter->SetPosition(BP_RIGHT);
    buttonWholeWords = MakeActionButton(panelFilter, actionWholeWords, images, alRight);
    buttonWholeWords->SetPosition(BP_CENTER);
    buttonCaseSensitive = MakeActionButton(panelFilter, actionCaseSensitive, images, alRight);
    buttonCaseSensitive->SetPosition(BP_LEFT);
    filterEdit = new TEdit(panelFilter);
    filterEdit->SetParent(panelFilter);
    filterEdit->SetAlign(alClient);
    filterEdit->Font()->SetSize(10);
    filterEdit->OnChange = [this](TObject* s) { filterEditOnChange(s); };
    filterEdit->OnKeyDown = [this](TObject* s, WORD& key, TShiftState shift) { filterEditOnKeyDown(s, key, shift); };
    filterEdit->OnKeyPress = [this](TObject* s, wchar_t& key) { filterEditOnKeyPress(s, key); };

    panelBottom = MakePanel(this, alBottom, 37, 2);
    panelBottom->SetBorderWidth(5);
    buttonSingleLine = MakeActionButton(panelBottom, actionSingleLine, images);
    for (auto [button, action] : {std::pair{buttonCaseSensitive, actionCaseSensitive},
                                  std::pair{buttonWholeWords, actionWholeWords},
                                  std::pair{buttonHighlightFilter, actionHighlightFilter},
                                  std::pair{buttonSingleLine, actionSingleLine}})
        MakeToggleButton(button, action);
    checkUsePropertySets = new TCheckBox(panelBottom);
    checkUsePropertySets->SetParent(panelBottom);
    checkUsePropertySets->SetCaption(L"text.UsePropertySets");
    checkUsePropertySets->SetBounds(40, 8, 150, 21);
    checkShowAvailableProp = new TCheckBox(panelBottom);
    checkShowAvailableProp->SetParent(panelBottom);
    checkShowAvailableProp->SetCaption(L"text.ShowOnlyAvailableProperties");
    checkShowAvailableProp->SetBounds(200, 8, 200, 21);
    const OkCancelButtons buttons = MakeOkCancelButtons(panelBottom, 670, 6);
    buttonOk = buttons.ok;
    buttonCancel = buttons.cancel;
    buttonOk->OnClick = [this](TObject* s) { buttonOkOnClick(s); };
    panelLine = MakeLine(this, alBottom);

    popup = new TPopupMenu(this);
    // Adds one menu item; a null action gives a separator line.
    auto item = [this](TAction* action) {
        auto* i = new TMenuItem(popup);
        if (action)
            i->SetAction(action);
        else
            i->SetCaption(L"-");
        popup->Items()->Add(i);
    };
    item(actionClearFilter);
    item(nullptr);
    item(actionCaseSensitive);
    item(actionWholeWords);
    item(actionHighlightFilter);
    item(nullptr);
    item(actionSingleLine);

    grid = new QD_tree_grid(this);
    grid->SetParent(this);
    grid->SetAlign(alClient);
    grid->SetShowBorder(false);
    grid->SetHighlightCurrentRow(true);
    grid->SetGridPopupMenu(popup);
    grid->OnCellData = [this](TObject* s, GridCellData& cell) { gridOnCellData(s, cell); };
    grid->OnClickHead = [this](TObject* s, int column, int row) { gridOnClickHead(s, column, row); };
    grid->OnCheckboxClick = [this](TObject* s, const GridCellData& cell) { gridOnCheckboxClick(s, cell); };
    grid->OnSelectCellEx = [this](TObject* s, GridSelectCell& select) { gridOnSelectCell(s, select); };
    grid->OnBeforeDblClick = [this](TObject* s) { gridOnBeforeDblClick(s); };
    grid->OnKeyPress = [this](TObject* s, wchar_t& key) { gridOnKeyPress(s, key); };
    // The grid must not sort by itself: gridOnClickHead changes the sort settings and builds the
    // tree anew in that order.
    grid->OnCanSortCol = [](TObject*, int) { return false; };
    // Replaces the grid's own check box. A state above 2 draws nothing at all, since the default
    // drawing is turned off in either case.
    grid->OnDrawCheckbox = [](TObject*, TCanvas* canvas, int x, int y, const GridCellData& cell, bool& defaultDrawing) {
        if (cell.checkState <= 2)
            draw_check_box(canvas, x, y, cell.checkState);
        defaultDrawing = false;
    };
    OnShow = [this](TObject* s) { formOnShow(s); };
}

void TformPropertyChoose::setupGrid()
{
    grid->init_grid(&gridInit, gridColumns, holder.first_child, false);
    for (int id : {colName, colSet, colValue})
        grid->column(id)->Align = true;
    // Check boxes belong to mode 2 alone. In the other modes one row is the answer, so the check
    // column is hidden and whole rows are selected.
    if (mode != 2) {
        grid->setColHidden(colCheck, true);
        grid->setUseChecks(false);
        grid->SetOptions(grid->Options() | goRowSelect);
    }
    grid->setShowButtonAndMenu(false);
}

// Brings the controls in line with the settings. For the two check boxes the handlers are taken
// off meanwhile, as each would store its value and rebuild the tree.
void TformPropertyChoose::loadOptions()
{
    actionCaseSensitive->SetChecked(settings->filterCaseSensitive);
    actionWholeWords->SetChecked(settings->filterWholeWords);
    actionHighlightFilter->SetChecked(settings->filterHighlightResults);
    actionSingleLine->SetChecked(settings->singleLineProperty);
    // Setting Checked fires OnClick: the handlers come after the values.
    checkUsePropertySets->OnClick = nullptr;
    checkShowAvailableProp->OnClick = nullptr;
    checkUsePropertySets->SetChecked(settings->usePropertySets);
    checkShowAvailableProp->SetChecked(settings->showAvailableProperties);
    checkUsePropertySets->OnClick = [this](TObject* s) { checkUsePropertySetsOnClick(s); };
    checkShowAvailableProp->OnClick = [this](TObject* s) { checkShowAvailablePropOnClick(s); };
    grid->SetOneLineList(settings->singleLineProperty);
}

// Decides whether the filter keeps a property. Without a filter everything passes. The set name is
// searched only when asked for, so a row is not kept because of a text in a hidden column.
bool TformPropertyChoose::passes(const exporter::Property& property, bool searchSet) const
{
    if (!filter)
        return true;
    return MaskSearch(property.Name, *filter) || (searchSet && MaskSearch(property.Set, *filter));
}

// Builds the groups and their entries from the gathered properties, with the filter applied. Nodes
// from before the call are deleted, so no node pointer may be kept across it; the checked
// properties are held by value and stay.
void TformPropertyChoose::buildTree()
{
    // The grid lets go of its rows before they are deleted.
    grid->ClearRoots();
    holder.delete_children();
    const bool sets = settings->usePropertySets;
    // An object link has no property set, so the group that holds it is left out when a set is
    // being chosen.
    if (mode != 1) {
        auto* misc = new Node;
        misc->property.Kind = exporter::TypeGroup;
        misc->property.Name = LocalizeText(L"text.Misc");
        misc->set_expanded(true);
        holder.append_child(misc);
        SmartNode<Node> guard(misc);
        exporter::Property link;
        link.Kind = exporter::TypeObjectLink;
        link.Name = LocalizeText(L"text.ObjectLink");
        if (passes(link, sets)) {
            auto* entry = new Node;
            entry->property = link;
            misc->append_child(entry);
        }
    }
    auto* group = new Node;
    group->property.Kind = exporter::TypeGroup;
    group->property.Name = LocalizeText(L"text.Properties");
    group->set_expanded(true);
    holder.append_child(group);
    SmartNode<Node> guard(group);
    // The last name seen, for merging when property sets are off. Only neighbours are compared, so
    // the merging relies on the map keeping equal names next to each other.
    std::wstring lastName;
    bool haveLast = false;
    for (const auto& [key, available] : vcl_qd::Services()->Report().AvailableProperties) {
        // The gathered texts may be null pointers, which become empty strings here and below.
        std::wstring set = available.SetName ? available.SetName : L"";
        std::wstring name = available.PropertyName ? available.PropertyName : L"";
        if (set != L"Lumora" && name != L"IfcEntity" && name != L"Name")
            continue;
        // When a set is being chosen, the rows are the sets in which the current property name
        // occurs.
        if (mode == 1 && name != current.Name)
            continue;
        if (!sets) {
            // Merged by name: the first entry of a name in map order wins.
            if (haveLast && name == lastName)
                continue;
            lastName = name;
            haveLast = true;
        }
        exporter::Property p;
        p.Kind = exporter::TypeProperty;
        p.Set = set;
        p.Name = name;
        // The unit is a narrow Windows-1250 text, unlike the other texts of the entry, and needs
        // converting.
        p.Unit = available.Unit ? w1250_to_wide(available.Unit) : std::wstring();
        p.Value = available.Value.Text ? available.Value.Text : L"";
        if (!passes(p, sets))
            continue;
        auto* entry = new Node;
        entry->property = p;
        group->append_child(entry);
    }
    sortTree();
}

// Sorts the entries inside each group and leaves the groups in their order. A sort column other
// than the name sorts by property set.
void TformPropertyChoose::sortTree()
{
    const bool byName = settings->propertyWindowSortColumn == colName;
    const bool ascending = settings->propertyWindowSortAscending;
    auto less = [byName, ascending](const Node* a, const Node* b) {
        // Names compare with their digits as numbers, so "Layer 2" comes before "Layer 10". Sets
        // compare by the plain rules of the user's locale.
        int order = byName ? StrCmpLogicalW(a->property.Name.c_str(), b->property.Name.c_str())
                           : collate(a->property.Set, b->property.Set);
        // Descending tests for greater instead of negating the ascending test. Equal entries must
        // give false both ways, or the sort would have no valid order to work with.
        return ascending ? order < 0 : order > 0;
    };
    for (Smp_Node* group = holder.first_child; group; group = group->next_sibling)
        stable_sort_children(group, less);
}

// Hands the built tree to the grid and brings the sort mark, the set column, the check states and
// the OK button up to date with it.
void TformPropertyChoose::showTree()
{
    if (holder.first_child)
        grid->setRoot(holder.first_child);
    else
        grid->ClearRoots();
    grid->setSortColId(settings->propertyWindowSortColumn);
    grid->SetSortColType(settings->propertyWindowSortAscending ? sctUp : sctDown);
    grid->setColHidden(colSet, !settings->usePropertySets);
    // A rebuild can leave the current row on a group, which cannot be chosen. Moving to the
    // group's first entry lets Enter accept a match right after typing a filter.
    if (Node* node = nodeOfRow(grid->Row()); node && node->depth == 1 && node->first_child)
        grid->setRow(grid->getRowFromNodesMap(node->first_child));
    updateCheckStates();
    updateOk();
    grid->UpdateView();
}

void TformPropertyChoose::rebuild()
{
    buildTree();
    showTree();
}

Node* TformPropertyChoose::nodeOfRow(int row) const
{
    return static_cast<Node*>(grid->getNode(row));
}

// The property of the current row, or null when the row has no node. The pointer is valid until
// the next rebuild; a group row gives the group's own property.
const exporter::Property* TformPropertyChoose::CurrentRowProperty() const
{
    Node* node = nodeOfRow(grid->Row());
    return node ? &node->property : nullptr;
}

// Tells whether OK may close the dialog on this row: it has to be an entry, not a group. In mode 2
// any row will do once something is checked, because the checked properties are then the answer.
bool TformPropertyChoose::rowAccepts(int row) const
{
    Node* node = nodeOfRow(row);
    return (node && node->depth == 2) || (mode == 2 && !chosen.empty());
}

void TformPropertyChoose::updateOk()
{
    buttonOk->SetEnabled(rowAccepts(grid->Row()));
}

// Derives the state of each group and of the header from the chosen set: 0 for none, 1 for all, 2
// for some. Only entries now in the tree count, so the states have to be worked out again after
// each rebuild.
void TformPropertyChoose::updateCheckStates()
{
    int all = 0, none = 0, groups = 0;
    for (Smp_Node* g = holder.first_child; g; g = g->next_sibling) {
        auto* group = static_cast<Node*>(g);
        int in = 0, count = 0;
        for (Smp_Node* e = group->first_child; e; e = e->next_sibling, ++count)
            in += chosen.count(static_cast<Node*>(e)->property) ? 1 : 0;
        // With 3 entries and 1 chosen the state is 2, with 3 chosen it is 1. An empty group has
        // none chosen and gets 0, because that test comes first.
        group->checkState = in == 0 ? 0 : (in == count ? 1 : 2);
        ++groups;
        all += group->checkState == 1;
        none += group->checkState == 0;
    }
    // One full and one empty group give all = 1 and none = 1 of 2 groups, so the header shows 2.
    headerCheckState = groups == 0 || none == groups ? 0 : (all == groups ? 1 : 2);
}

// Whether a property is the one the dialog was opened for. Its set counts only while property sets
// are in use, and the edition counts only for classifications.
bool TformPropertyChoose::isCurrent(const exporter::Property& p) const
{
    if (p.Kind != current.Kind || p.Name != current.Name)
        return false;
    if (p.Kind == exporter::TypeClassification)
        return p.Edition == current.Edition;
    return !settings->usePropertySets || p.Set == current.Set;
}

// Whether the report already has a column for this property; such rows are highlighted. What has
// to match besides the kind depends on the kind.
bool TformPropertyChoose::isReportColumn(const exporter::Property& p) const
{
    for (const exporter::Column* c : vcl_qd::Services()->Report().Columns.Items) {
        if (c->Type != p.Kind)
            continue;
        switch (p.Kind) {
        // The report can tell these kinds apart by nothing but the kind, so one such column is
        // enough.
        case exporter::TypeMaterials:
        case exporter::TypeVolume:
        case exporter::TypeObjectLink: return true;
        case exporter::TypeClassification:
            if (c->Name == p.Name && c->Edition == p.Edition)
                return true;
            break;
        case exporter::TypeLayerMaterial:
        case exporter::TypeLayerThickness:
            if (c->Index == p.Index)
                return true;
            break;
        default:
            // A property without a set matches a column of the same name from any set.
            if (c->Name == p.Name && (p.Set.empty() || c->Set == p.Set))
                return true;
            break;
        }
    }
    return false;
}

// Wraps each match of the filter in tags: with the filter "b", the text "abc" becomes the mark,
// then a, the tagged b, and c. A text without matches comes back unchanged and without the mark.
std::wstring TformPropertyChoose::Highlight(const std::wstring& text) const
{
    if (!filter)
        return text;
    std::vector<std::pair<std::size_t, std::size_t>> matches;
    // The regex search can throw both when it starts and when it moves on, so the whole loop is
    // inside the try block.
    try {
        boost::regex_iterator<std::wstring::const_iterator, wchar_t, MaskRegexTraits> it(text.begin(), text.end(),
                                                                                          *filter),
            end;
        for (; it != end; ++it) {
            // An empty match has nothing to highlight and would only add an empty pair of tags.
            if ((*it)[0].length() == 0)
                continue;
            std::size_t start = static_cast<std::size_t>((*it)[0].first - text.begin());
            matches.emplace_back(start, static_cast<std::size_t>((*it)[0].length()));
        }
    } catch (const std::exception&) {
        // A search that gives up highlights nothing.
        matches.clear();
    }
    if (matches.empty())
        return text;
    // Positions were taken in the original text and each piece is escaped on its own, so the added
    // zero-width spaces do not shift the later matches.
    std::wstring out(1, UTF_TEXT_MARK);
    std::size_t at = 0;
    for (auto [start, length] : matches) {
        out += escape_markup(text.substr(at, start - at));
        out += L"<sl>" + escape_markup(text.substr(start, length)) + L"</sl>";
        at = start + length;
    }
    out += escape_markup(text.substr(at));
    return out;
}

// Fills one cell as the grid asks for it. Row 0 is the header, a row without a node shows that
// there is no data, and the others are groups or entries by their depth.
void TformPropertyChoose::gridOnCellData(TObject*, GridCellData& cell)
{
    if (cell.row == 0) {
        if (cell.colId == colCheck) {
            cell.text.clear();
            cell.set_state(gcsCheckbox);
            cell.checkState = static_cast<std::uint8_t>(headerCheckState);
        } else if (!cell.text.empty()) {
            // The header text arrives as a text key from gridColumns. If there is no translation
            // the key stays visible.
            std::wstring text = Plugin()->LocalizedText(wide_to_w1250(cell.text).c_str());
            if (!text.empty())
                cell.text = text;
        }
        return;
    }
    auto* node = static_cast<Node*>(cell.item);
    if (!node) {
        cell.set_whole_row_text(LocalizeText(L"text.NoData"));
        return;
    }
    const exporter::Property& p = node->property;
    const bool highlight = filter && settings->filterHighlightResults;
    if (cell.colId != colTree)
        cell.set_state(gcsEditable);
    switch (cell.colId) {
    case colTree:
        cell.cellType = gctFixed;
        cell.text.clear();
        break;
    case colCheck:
        cell.set_state(gcsCheckbox);
        // A group shows the state worked out by updateCheckStates, an entry is looked up in the
        // chosen set directly.
        cell.checkState = static_cast<std::uint8_t>(node->depth == 1 ? node->checkState : (chosen.count(p) ? 1 : 0));
        break;
    case colName:
        cell.text = highlight ? Highlight(display_name(p)) : display_name(p);
        if (node->depth == 1) {
            cell.set_state(gcsBold);
            cell.textColor = groupColor;
        }
        break;
    case colSet:
        cell.text = highlight ? Highlight(p.Set) : p.Set;
        break;
    case colValue:
        cell.text = p.Value;
        cell.textColor = greyText;
        break;
    case colUnit:
        cell.text = p.Unit;
        cell.textColor = greyText;
        break;
    default:
        break;
    }
    // Bold marks the property the dialog was opened for, and the highlight marks those already in
    // the report. Both may apply to one row.
    if (node->depth == 2) {
        if (cell.colId >= colName && cell.colId <= colUnit && isCurrent(p))
            cell.set_state(gcsBold);
        if (isReportColumn(p))
            cell.set_state(gcsHighlighted);
    }
}

void TformPropertyChoose::gridOnClickHead(TObject*, int column, int)
{
    int id = grid->get_col_id(column);
    if (id != colName && id != colSet)
        return;
    // A second click on the same column turns the direction round; a click on the other column
    // keeps the direction and changes the column.
    if (settings->propertyWindowSortColumn == id)
        settings->propertyWindowSortAscending = !settings->propertyWindowSortAscending;
    else
        settings->propertyWindowSortColumn = id;
    rebuild();
}

// Checks or clears one entry, a group or, from the header, the whole tree. The header has no node
// of its own and is represented by the holder.
void TformPropertyChoose::gridOnCheckboxClick(TObject*, const GridCellData& cell)
{
    if (mode != 2)
        return;
    Node* node = cell.row == 0 ? &holder : static_cast<Node*>(cell.item);
    if (!node)
        return;
    int state = node == &holder ? headerCheckState
                                : (node->depth == 1 ? node->checkState : (chosen.count(node->property) ? 1 : 0));
    // A partly checked group counts as not checked: states 0 and 2 choose everything below, and
    // state 1 clears it.
    const bool choose = state != 1;
    auto apply = [&](Node* entry) {
        if (choose)
            chosen.insert(entry->property);
        else
            chosen.erase(entry->property);
    };
    if (node->depth == 2) {
        apply(node);
    } else {
        // Every entry below a group, or below the holder for the header.
        Smp_Node* end = node->next_after_subtree();
        // The walk goes on in tree order past the group, so it stops at the first node after the
        // subtree. For the last group that node is null and the end of the tree stops it.
        for (Smp_Node* n = node->first_child; n && n != end; n = n->next())
            if (n->depth == 2)
                apply(static_cast<Node*>(n));
    }
    updateCheckStates();
    updateOk();
    grid->InvalidateGrid();
}

void TformPropertyChoose::gridOnSelectCell(TObject*, GridSelectCell& select)
{
    // Uses the row being moved to, since the handler is asked about a selection that is still to
    // be made.
    buttonOk->SetEnabled(rowAccepts(select.newRow));
}

void TformPropertyChoose::gridOnBeforeDblClick(TObject*)
{
    int col = 0, row = 0;
    // The cell comes from the mouse position, so a double click on the header or a fixed column
    // does not accept the current row. In the check column two quick clicks are meant for the box.
    grid->GetCellFromCursor(col, row);
    if (row < grid->FixedRows() || col < grid->FixedCols() || grid->get_col_id(col) == colCheck)
        return;
    if (rowAccepts(row))
        SetModalResult(mrOk);
}

void TformPropertyChoose::buttonOkOnClick(TObject*)
{
    if (rowAccepts(grid->Row()))
        SetModalResult(mrOk);
}

// Typing in the grid edits the filter, so the focus can stay on the rows. Handled keys are set to
// 0 to keep them from the grid.
void TformPropertyChoose::gridOnKeyPress(TObject*, wchar_t& key)
{
    std::wstring text = filterEdit->Text();
    switch (key) {
    case L'\r':
        buttonOkOnClick(this);
        key = 0;
        return;
    case L' ':
        // In the check column the space is left to the grid, which uses it for the box; elsewhere
        // it is part of the filter text.
        if (grid->getCurrentColId() == colCheck)
            return;
        text += key;
        break;
    case L'\b':
        if (text.empty())
            return;
        text.pop_back();
        break;
    // Ctrl+Backspace arrives as character 127 and clears the whole filter.
    case 127:
        text.clear();
        break;
    default:
        if (key < 32)
            return;
        text += key;
        break;
    }
    SetFilterText(text);
    key = 0;
}

// The one way by which code changes the filter: the edit's change event runs it. An unchanged text
// returns early and saves a rebuild.
void TformPropertyChoose::SetFilterText(const std::wstring& text)
{
    if (filterEdit->Text() == text)
        return;
    filterEdit->SetText(text);
}

void TformPropertyChoose::filterEditOnChange(TObject*)
{
    runFilter();
}

// Compiles the filter text and rebuilds the tree. Case and whole words are built into the
// expression, so a change of either has to come through here too.
void TformPropertyChoose::runFilter()
{
    filter.reset();
    std::wstring text = filterEdit->Text();
    if (!text.empty())
        filter = MakeMaskRegex(text, settings->filterCaseSensitive, settings->filterWholeWords, false, 3);
    rebuild();
    // The coloured bar shows that rows may be hidden; without a filter the panel goes back to the
    // colours of the design.
    if (filter)
        panelFilter->SetColor(filterColor);
    else if (vcl_qd::g_updateDesign)
        vcl_qd::g_updateDesign->ApplyPanel(panelFilter);
    panelFilter->Invalidate();
}

void TformPropertyChoose::filterEditOnKeyDown(TObject*, WORD& key, TShiftState shift)
{
    if (key == VK_BACK && shift.Contains(ssCtrl)) {
        SetFilterText(L"");
        key = 0;
    }
}

void TformPropertyChoose::filterEditOnKeyPress(TObject*, wchar_t& key)
{
    // Ctrl+Backspace also sends character 127 after the key-down handler has cleared the text, and
    // the edit would insert it as a stray character.
    if (key == 127)
        key = 0;
}

void TformPropertyChoose::buttonClearFilterClick(TObject*)
{
    SetFilterText(L"");
}

void TformPropertyChoose::actionCaseSensitiveOnExecute(TObject*)
{
    settings->filterCaseSensitive = actionCaseSensitive->Checked();
    runFilter();
}

void TformPropertyChoose::actionWholeWordsOnExecute(TObject*)
{
    settings->filterWholeWords = actionWholeWords->Checked();
    runFilter();
}

void TformPropertyChoose::actionHighlightFilterOnExecute(TObject*)
{
    settings->filterHighlightResults = actionHighlightFilter->Checked();
    // Highlighting changes how the cells look and not which rows there are, so a repaint is
    // enough.
    grid->InvalidateGrid();
}

void TformPropertyChoose::actionSingleLineOnExecute(TObject*)
{
    settings->singleLineProperty = actionSingleLine->Checked();
    grid->SetOneLineList(settings->singleLineProperty);
    grid->InvalidateGrid();
}

void TformPropertyChoose::checkUsePropertySetsOnClick(TObject*)
{
    settings->usePropertySets = checkUsePropertySets->Checked();
    // A rebuild is needed because entries of the same name are merged or split by this option, and
    // the filter starts or stops searching the sets.
    rebuild();
}

void TformPropertyChoose::checkShowAvailablePropOnClick(TObject*)
{
    settings->showAvailableProperties = checkShowAvailableProp->Checked();
    // The list is gathered again once the setting is stored, and before the rebuild that reads it.
    vcl_qd::Services()->Report().GatherAvailableProperties();
    rebuild();
}

// Moves to the row of the property being changed, the first that matches. If the filter hides it,
// or there is no current name, the row stays where it is.
void TformPropertyChoose::formOnShow(TObject*)
{
    if (!current.Name.empty()) {
        for (int row = grid->FixedRows(); row < grid->RowCount(); ++row) {
            Node* node = nodeOfRow(row);
            if (node && node->depth == 2 && isCurrent(node->property)) {
                grid->setRow(row);
                break;
            }
        }
    }
    updateOk();
    FocusControl(grid);
}

// Collects the answer after OK: the current row in mode 1, otherwise the checked entries in the
// order of the tree, or the current row when nothing is checked.
void TformPropertyChoose::GetResult(std::vector<exporter::Property>& out) const
{
    out.clear();
    if (mode == 1) {
        if (const exporter::Property* p = CurrentRowProperty())
            out.push_back(*p);
    } else if (!chosen.empty()) {
        for (Smp_Node* n = holder.first_child; n; n = n->next())
            if (n->depth == 2 && chosen.count(static_cast<Node*>(n)->property))
                out.push_back(static_cast<Node*>(n)->property);
    } else if (const exporter::Property* p = CurrentRowProperty(); p && !p->Name.empty()) {
        out.push_back(*p);
    }
    // Without property sets the choice is by name only, so the set carried along from the merged
    // entry is removed.
    if (!settings->usePropertySets)
        for (exporter::Property& p : out)
            p.Set.clear();
}

// The tree as one line of Windows-1250 text: groups in brackets, entries as name|set, with a star
// after the checked ones, as in "[Group] Width|Size* ".
std::string TformPropertyChoose::DumpTree() const
{
    std::string out;
    for (Smp_Node* n = holder.first_child; n; n = n->next()) {
        const exporter::Property& p = static_cast<Node*>(n)->property;
        std::string name = wide_to_w1250(p.Name);
        if (n->depth == 1)
            out += "[" + name + "] ";
        else
            out += name + "|" + wide_to_w1250(p.Set) + (chosen.count(p) ? "*" : "") + " ";
    }
    return out;
}

} // namespace gui

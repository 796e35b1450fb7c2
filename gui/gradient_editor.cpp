/*
 * Edits a colour gradient in a modal dialog with a grid of points, a preview bar and commands that
 * fill, order and recolour the points. Edit works on a copy and writes it back only after OK.
 * Handlers change gradient.Points directly, then bring dependent data into line: spreadValues for
 * numbers, RebuildIndex for list texts, refreshRows for the grid and repaintBar for the preview,
 * both of which read the points through callbacks. gradient.Type decides which values can be
 * edited and which editor is used. Updating colours is different: it recolours the model at once,
 * whatever button closes the dialog.
 */
#include "gui/gradient_editor.h"

#include "gui/color_cells.h"
#include "gui/form_parts.h"
#include "model/object_info.h"
#include "model/object_values.h"
#include "model/predicate_selector.h"
#include "model/scope_objects.h"
#include "platform/vcl/actions.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/imglist.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/stdctrls.h"
#include "platform/vcl/sysutils.h"
#include "platform/win/keyboard.h"
#include "platform/win/locale.h"
#include "base/host_api.h"
#include "base/plugin_base.h"
#include "data/settings.h"
#include "windows/plugin_services.h"
#include "qd/code_page.h"
#include "qd/custom_button.h"
#include "qd/drawing.h"
#include "qd/grids/grid_iterator.h"
#include "qd/grids/tree_grid.h"
#include "qd/number_edit.h"
#include "qd/panel.h"
#include "qd/rounding.h"
#include "qd/standard_edit.h"
#include "report/column.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>

namespace {

using predicate::Gradient;
using GPoint = predicate::Point;

// The header row. Grid row 1 is Points[0], and the row after the last point is the one that adds a
// new point.
constexpr int fixedRows = 1;
constexpr TColor greyText = 0x808080;

const INIT_GRID gridInit = {3, 2, 1, 1, 1, "GridGradient", 1, 0};
// The callbacks address these columns by position: 0 for the marker, 1 for the value or text, 2
// for the colour.
const GRID_COLUMN gridColumns[] = {
    {"", nullptr, nullptr, 30, false},
    {"Value", L"column.Value", L"8888888888", 0, false},
    {"Color", L"column.Color", nullptr, 40, false},
};

// A point colour from #RRGGBB, opaque.
std::uint32_t opaque(std::uint32_t rrggbb)
{
    // Swaps red and blue, since a COLORREF keeps red in the low byte: 0xFF8000 becomes 0xFF0080FF,
    // with the top byte set to opaque.
    return 0xFF000000u | (rrggbb >> 16 & 0xFF) | (rrggbb & 0xFF00) | (rrggbb & 0xFF) << 16;
}

// Written as RRGGBB and converted by opaque() in buildPresets. The position in this list becomes
// the tag of the menu item.
const std::vector<std::vector<std::uint32_t>> presetColors = {
    {0xFFFF00, 0xFF8000, 0xFF0000},
    {0xFFFFFF, 0xFFFF00, 0xFF8000, 0xFF0000},
    {0x0000FF, 0x00FFFF, 0x00FF00, 0xFFFF00, 0xFF8000, 0xFF0000},
    {0x9E04FF, 0x0000FF, 0x00FFFF, 0x00FF00, 0x00C800, 0xFFFF00, 0xFF8000, 0xFF0000, 0x804000},
};

// Gives one colour channel for hue position t, between the low value p and the high value q.
// Callers shift the hue by a third at most, so wrapping once is enough. With p = 0 and q = 1, t =
// 1/12 lies on the rising edge and gives 0.5.
double hue_to_rgb(double p, double q, double t)
{
    if (t < 0)
        t += 1;
    if (t > 1)
        t -= 1;
    if (t < 1.0 / 6)
        return p + (q - p) * 6 * t;
    if (t < 1.0 / 2)
        return q;
    if (t < 2.0 / 3)
        return p + (q - p) * (2.0 / 3 - t) * 6;
    return p;
}

// The standard HSL to RGB conversion (h, s, l in 0..1) as a COLORREF.
COLORREF hsl_to_rgb(double h, double s, double l)
{
    double r = l, g = l, b = l;
    // Without saturation the three channels stay at l, a grey. For pure red, h = 0, s = 1 and l =
    // 0.5 give q = 1 and p = 0, so red becomes 1 and green and blue 0.
    if (s != 0) {
        double q = l < 0.5 ? l * (1 + s) : l + s - l * s;
        double p = 2 * l - q;
        r = hue_to_rgb(p, q, h + 1.0 / 3);
        g = hue_to_rgb(p, q, h);
        b = hue_to_rgb(p, q, h - 1.0 / 3);
    }
    // The clamp takes up rounding errors just outside 0..1 before scaling; 0.5 becomes 128.
    auto byte = [](double v) { return static_cast<int>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
    return RGB(byte(r), byte(g), byte(b));
}

// Lightness for point i of n. From 9 to 14 points it alternates between 0.52 and 0.4, from 15 to
// 24 it cycles through three values, otherwise it is 0.5. With 12 points the hues lie only 30
// degrees apart, and the change in lightness helps to tell neighbours apart.
double random_lightness(std::size_t i, std::size_t n)
{
    if (n <= 8 || n >= 25)
        return 0.5;
    if (n <= 14)
        return i % 2 ? 0.4 : 0.52;
    static const double cycle[3] = {0.4, 0.5, 0.75};
    return cycle[i % 3];
}

// Tells initFromModel whether the Number of a value can be used as a gradient value.
bool is_number(const objects::Value& value)
{
    return value.Kind == 1 || value.Kind == 2;
}

// A 16 x 16 picture drawn by the painter on a magenta (transparent) ground.
template <class Paint>
void add_picture(TCustomImageList* list, Paint paint)
{
    // A local bitmap is enough because the image list keeps its own copy. A painter must not draw
    // in magenta, which would turn transparent.
    TBitmap picture(16, 16);
    TCanvas* c = picture.Canvas();
    c->Brush()->SetColor(clFuchsia);
    c->FillRect(TRect(0, 0, 16, 16));
    paint(c);
    list->AddMasked(&picture, clFuchsia);
}

// Right and bottom are exclusive: 7, 3, 9, 13 fills 2 x 10 pixels.
void box(TCanvas* c, int l, int t, int r, int b, TColor color)
{
    c->Brush()->SetColor(color);
    c->FillRect(TRect(l, t, r, b));
}

void arrow(TCanvas* c, bool up, TColor color)
{
    // Draws the head row by row from the tip: i = 0 is empty, i = 1 is 2 pixels wide and i = 5 is
    // 10. For a down arrow the rows run upwards from y = 12.
    for (int i = 0; i < 6; ++i) {
        int y = up ? 3 + i : 12 - i;
        box(c, 8 - i, y, 8 + i, y + 1, color);
    }
    box(c, 6, up ? 9 : 4, 10, up ? 14 : 7, color);
}

} // namespace

// Returns true only when the column was changed through OK. The services are tested first because
// the constructor dereferences them.
bool TformGradient::Edit(exporter::Column& column, objects::Values& values, const predicate::Selector& selector)
{
    if (!vcl_qd::Services())
        return false;
    // The dialog holds a reference to this copy, so it is declared first and destroyed after the
    // dialog.
    Gradient copy = column.Gradient;
    auto dialog = std::unique_ptr<TformGradient>(NewObject<TformGradient>(copy, column.Type, selector, values));
    if (dialog->ShowModal() != mrOk)
        return false;
    // Takes over just the three fields the dialog edits; the rest of the column's gradient is left
    // as it was.
    column.Gradient.Points = copy.Points;
    column.Gradient.TextIndex = copy.TextIndex;
    column.Gradient.Type = copy.Type;
    return true;
}

// The order counts: buildForm sets text keys as captions, which LocalizeAll then translates, and
// the grid must exist before loadGradient sizes it. A gradient that already has points is shown as
// it is; only an empty one is filled from the model.
TformGradient::TformGradient(Gradient& gradient_, int columnType_, const predicate::Selector& selector_,
                             objects::Values& values_)
    : vcl_qd::Dialog(&vcl_qd::Services()->Base(), nullptr), gradient(gradient_), columnType(columnType_),
      values(values_), selector(selector_)
{
    buildForm();
    LocalizeAll();
    ApplyDesign();
    setupGrid();
    if (gradient.Points.empty())
        initFromModel();
    loadGradient();
}

TformGradient::~TformGradient() = default;

// A picture's index is the number of pictures added before it. buildActions and buildForm refer to
// these indexes, so a new picture belongs at the end.
void TformGradient::buildImages()
{
    images = new TCustomImageList(this, 16, 16);
    add_picture(images, [](TCanvas* c) { // 0 insert
        box(c, 7, 3, 9, 13, 0x00A000);
        box(c, 3, 7, 13, 9, 0x00A000);
    });
    add_picture(images, [](TCanvas* c) { box(c, 3, 7, 13, 9, 0x0000C0); }); // 1 remove
    add_picture(images, [](TCanvas* c) { arrow(c, true, 0xA05000); });      // 2 move up
    add_picture(images, [](TCanvas* c) { arrow(c, false, 0xA05000); });     // 3 move down
    add_picture(images, [](TCanvas* c) {                                    // 4 update from model
        box(c, 2, 5, 11, 14, 0x808080);
        box(c, 3, 6, 10, 13, 0xE0E0E0);
        box(c, 6, 2, 14, 10, 0x404040);
        box(c, 7, 3, 13, 9, 0xFFFFFF);
    });
    add_picture(images, [](TCanvas* c) { // 5 generate
        box(c, 1, 4, 6, 12, 0x00FFFF);
        box(c, 6, 4, 11, 12, 0x0080FF);
        box(c, 11, 4, 15, 12, 0x0000FF);
    });
    add_picture(images, [](TCanvas* c) { // 6 update colours
        box(c, 2, 2, 8, 8, 0x0000FF);
        box(c, 8, 2, 14, 8, 0x00C000);
        box(c, 2, 8, 8, 14, 0xFF0000);
        box(c, 8, 8, 14, 14, 0x00FFFF);
    });
    add_picture(images, [](TCanvas* c) { // 7 sort
        for (int i = 0; i < 4; ++i)
            box(c, 2, 3 + 3 * i, 6 + 2 * i, 5 + 3 * i, 0x404040);
    });
    // Two diagonals of 2 x 2 boxes, one running right and one left, form a cross.
    add_picture(images, [](TCanvas* c) { // 8 clear
        for (int i = 0; i < 10; ++i) {
            box(c, 3 + i, 3 + i, 5 + i, 5 + i, 0x0000C0);
            box(c, 11 - i, 3 + i, 13 - i, 5 + i, 0x0000C0);
        }
    });
}

// Runs after buildImages, since the action manager takes the image list.
void TformGradient::buildActions()
{
    actionManager = new TActionManager(this);
    actionManager->SetImages(images);
    // Turns a member function into an event handler bound to this dialog, so that each action
    // needs only the method's name.
    auto handler = [this](void (TformGradient::*method)(TObject*)) {
        return [this, method](TObject* sender) { (this->*method)(sender); };
    };
    actionInsert = gui::MakeAction(actionManager, L"text.Insert", 0, ShortCut(VK_INSERT, {}),
                                   handler(&TformGradient::actionInsertOnClick));
    actionRemove = gui::MakeAction(actionManager, L"text.Remove", 1, ShortCut(VK_DELETE, {}),
                                   handler(&TformGradient::actionRemoveOnClick));
    actionRemove->OnUpdate = handler(&TformGradient::actionRemoveOnUpdate);
    actionMoveUp = gui::MakeAction(actionManager, L"text.MoveUp", 2, ShortCut(VK_UP, {ssCtrl}),
                                   handler(&TformGradient::actionMoveUpOnClick));
    actionMoveDown = gui::MakeAction(actionManager, L"text.MoveDown", 3, ShortCut(VK_DOWN, {ssCtrl}),
                                     handler(&TformGradient::actionMoveDownOnClick));
    actionUpdateFromModel = gui::MakeAction(actionManager, L"text.UpdateFromModel", 4, ShortCut('M', {ssCtrl}),
                                            handler(&TformGradient::actionUpdateFromModelOnClick));
    actionUpdateColors = gui::MakeAction(actionManager, L"text.UpdateColors", 6, ShortCut('U', {ssCtrl}),
                                         handler(&TformGradient::actionUpdateColorsOnExecute));
    actionSort = gui::MakeAction(actionManager, L"text.SortValues", 7, ShortCut('1', {ssAlt}),
                                 handler(&TformGradient::actionSortOnExecute));
    actionClear = gui::MakeAction(actionManager, L"text.ClearGradient", 8, ShortCut(VK_DELETE, {ssCtrl}),
                                  handler(&TformGradient::actionClearOnExecute));
    // One update handler governs every editing action, as the shortcut of
    // any of them runs it first.
    for (TAction* a : {actionMoveUp, actionMoveDown, actionSort, actionClear})
        a->OnUpdate = handler(&TformGradient::actionRemoveOnUpdate);
}

// Pictures come first, then actions, then controls, because the tool buttons take both as
// arguments when they are made.
void TformGradient::buildForm()
{
    SetName(L"formGradient");
    SetCaption(L"text.GradientEditor");
    SetPosition(poOwnerFormCenter);
    Font()->SetName(L"Tahoma");
    Font()->SetHeight(-11);
    SetClientSize(445, 331);
    Constraints()->SetMinWidth(387);
    Constraints()->SetMinHeight(240);
    buildImages();
    buildActions();

    panelBottom = gui::MakePanel(this, alBottom, 39, 2);
    panelBottom->SetBorderWidth(5);
    // 445 is the client width set above, which the button positions are calculated from.
    const gui::OkCancelButtons buttons = gui::MakeOkCancelButtons(panelBottom, 445, 7);
    buttonOk = buttons.ok;
    buttonCancel = buttons.cancel;
    // MakeOkCancelButtons leaves OK without a modal result; this makes it close the dialog with
    // the value Edit waits for.
    buttonOk->SetModalResult(mrOk);
    panelLine = gui::MakeLine(this, alBottom);

    panelColorType = gui::MakePanel(this, alTop, 35, 2);
    labelGradientType = new TLabel(panelColorType);
    labelGradientType->SetParent(panelColorType);
    labelGradientType->SetAutoSize(false);
    labelGradientType->SetAlignment(taRightJustify);
    labelGradientType->SetCaption(L"text.GradientType");
    labelGradientType->SetBounds(8, 11, 110, 16);
    comboType = new TComboBox(panelColorType);
    comboType->SetParent(panelColorType);
    comboType->SetStyle(csDropDownList);
    comboType->SetBounds(126, 7, 180, 21);
    // The item index is stored as gradient.Type and read back from it, so the order of these keys
    // must match the numbers of the gradient types.
    for (const wchar_t* key : {L"text.Continuous", L"text.Discreet", L"text.List"})
        comboType->Items()->Add(LocalizeText(key));
    comboType->OnChange = [this](TObject* sender) { comboTypeOnClick(sender); };
    panelTopLine = gui::MakeLine(this, alTop);

    panelGradient = gui::MakePanel(this, alClient, 0, 2);
    panelButtons = gui::MakePanel(panelGradient, alTop, 33, 2);
    panelButtons->SetBorderWidth(2);
    auto separator = [this] {
        auto* s = new QD_custom_button(panelButtons);
        s->SetParent(panelButtons);
        s->setSeparator(true);
        s->SetEnabled(false);
        // Places the separator to the right of the existing controls, as MakeActionButton does, so
        // that left alignment keeps the order of creation.
        int after = 0;
        for (int i = 0; i < panelButtons->ControlCount(); ++i)
            after = std::max(after, panelButtons->Controls(i)->Left() + panelButtons->Controls(i)->Width());
        s->SetBounds(after + 1, 0, 8, 26);
        s->SetAlign(alLeft);
        return s;
    };
    // Left-aligned controls line up in the order they are made.
    gui::MakeActionButton(panelButtons, actionInsert, images);
    gui::MakeActionButton(panelButtons, actionRemove, images);
    gui::MakeActionButton(panelButtons, actionClear, images);
    separator();
    gui::MakeActionButton(panelButtons, actionMoveUp, images);
    gui::MakeActionButton(panelButtons, actionMoveDown, images);
    separator();
    popupGradient = new TPopupMenu(this);
    // Owner drawing lets the presets appear as colour bars instead of text.
    popupGradient->SetOwnerDraw(true);
    itemRandom = new TMenuItem(popupGradient);
    itemRandom->SetCaption(L"text.RandomColor");
    itemRandom->OnClick = [this](TObject* sender) { itemRandomOnClick(sender); };
    itemRandomPastel = new TMenuItem(popupGradient);
    itemRandomPastel->SetCaption(L"text.RandomPastel");
    itemRandomPastel->OnClick = [this](TObject* sender) { itemRandomOnClick(sender); };
    auto* line = new TMenuItem(popupGradient);
    line->SetCaption(L"-");
    // The two random items and a line come first; buildPresets later appends the presets below
    // them.
    for (TMenuItem* item : {itemRandom, itemRandomPastel, line})
        popupGradient->Items()->Add(item);
    // This button opens a menu and has no action, so its picture and hint are set by hand.
    buttonGradientMenu = gui::MakeActionButton(panelButtons, nullptr, images);
    buttonGradientMenu->setImageIndex(5);
    buttonGradientMenu->SetHint(L"text.GenerateGradient");
    buttonGradientMenu->SetShowHint(true);
    buttonGradientMenu->SetPopupMenu(popupGradient);
    buttonGradientMenu->SetWholeBtnDropDown(true);
    buttonGradientMenu->SetDropDownWidth(12);
    buttonGradientMenu->SetWidth(38);
    gui::MakeActionButton(panelButtons, actionUpdateFromModel, images);
    gui::MakeActionButton(panelButtons, actionSort, images);
    buttonUpdateColors = gui::MakeActionButton(panelButtons, actionUpdateColors, images, alRight);
    buttonUpdateColors->SetCaption(L"text.UpdateColors");
    buttonUpdateColors->setShowCaption(true);
    buttonUpdateColors->SetAutoSize(true);

    gradientBox = new TPaintBox(panelGradient);
    gradientBox->SetParent(panelGradient);
    gradientBox->SetAlign(alBottom);
    // 18 pixels for the bar and 3 above and below, the margin that gradientBoxOnPaint leaves.
    gradientBox->SetHeight(18 + 6);
    gradientBox->OnPaint = [this](TObject* sender) { gradientBoxOnPaint(sender); };

    grid = new QD_tree_grid(panelGradient);
    grid->SetParent(panelGradient);
    grid->SetAlign(alClient);
    grid->SetShowBorder(false);
    grid->SetDblClickActivateEditor(true);
    grid->SetOptions(grid->Options() | goEditing);
    grid->OnCellData = [this](TObject* sender, GridCellData& cell) { gridOnCellData(sender, cell); };
    grid->OnCellFinish = [this](TObject* sender, TCanvas* canvas, TRect rect, GridCellData& cell) {
        gridOnCellFinish(sender, canvas, rect, cell);
    };
    grid->OnCustomEditor = [this](TObject* sender, GridEditorCell& cell) { gridOnCustomEditor(sender, cell); };
    // Row numbers index Points directly, so the grid must not reorder its rows itself; sorting
    // goes through actionSort.
    grid->OnCanSortCol = [](TObject*, int) { return false; };
    // The grid asks before its current row moves: the commands follow the
    // row being selected.
    grid->OnSelectCellEx = [this](TObject*, GridSelectCell& select) { updateActions(select.newRow); };

    // Both editors start hidden; the grid gets one of them for its value column from
    // setValueEditor. Their exit handlers store what was typed.
    editNumber = new QD_number_edit(panelGradient);
    editNumber->SetParent(panelGradient);
    editNumber->SetVisible(false);
    editNumber->set_char_range(L"0123456789-,.");
    editNumber->set_alignment(taLeftJustify);
    editNumber->OnEnter = [this](TObject* sender) { editOnEnter(sender); };
    editNumber->OnExit = [this](TObject* sender, bool& allow) { editNumberOnExit(sender, allow); };
    editText = new QD_line_edit(this);
    editText->SetParent(this);
    editText->SetVisible(false);
    editText->OnEnter = [this](TObject* sender) { editOnEnter(sender); };
    editText->OnExit = [this](TObject* sender, bool& allow) { editTextOnExit(sender, allow); };

    // The tab order runs down the form, OK before Cancel, so that the type
    // list takes the focus when the dialog opens (the bottom panel and its
    // Cancel button were made first).
    panelColorType->SetTabOrder(0);
    panelGradient->SetTabOrder(1);
    buttonOk->SetTabOrder(0);
}

void TformGradient::setupGrid()
{
    grid->init_grid(&gridInit, gridColumns, nullptr, false);
    grid->setShowButtonAndMenu(false);
    grid->setUseChecks(true);
    setValueEditor();
}

// List points are identified by text and the other types by number, so the value column needs a
// different editor for each.
void TformGradient::setValueEditor()
{
    grid->setColEditors(1, gradient.Type == predicate::gtList ? static_cast<TWinControl*>(editText)
                                                               : static_cast<TWinControl*>(editNumber));
}

// Brings the controls into line with the gradient. The caption is composed here because the name
// of the values is data and not a text key.
void TformGradient::loadGradient()
{
    comboType->SetItemIndex(gradient.Type);
    gradientBox->SetVisible(gradient.Type != predicate::gtList);
    refreshRows();
    SetCaption(LocalizeText(L"text.GradientEditor") + L" - " + values.Name);
    buildPresets();
}

void TformGradient::refreshRows()
{
    // Header, points and the adding row: three points make five rows, with the points in rows 1 to
    // 3 and the adding row at 4.
    grid->SetRowCount(static_cast<int>(gradient.Points.size()) + fixedRows + 1);
    // Checks belong to row positions, which may now hold other points.
    grid->ClearChecks();
    grid->UpdateView();
    actionRemoveOnUpdate(nullptr);
}

void TformGradient::repaintBar()
{
    gradientBox->Invalidate();
}

void TformGradient::spreadValues(bool force)
{
    const std::vector<GPoint>& points = gradient.Points;
    // Inner values are derived from the two ends, so without both end values there is no range to
    // spread over.
    if (points.empty() || points.front().Value == predicate::NoValue || points.back().Value == predicate::NoValue)
        return;
    gradient.SpreadValues(force);
}

void TformGradient::initFromModel()
{
    bool numbers = false;
    if (!values.Items.empty())
        numbers = is_number(*values.Items.begin()) && is_number(*values.Items.rbegin());
    // Layer thickness is treated as a list even when its values are numbers.
    if (columnType != exporter::TypeLayerThickness && numbers) {
        gradient.Type = predicate::gtContinuous;
        fillFromNumbers();
    } else {
        gradient.Type = predicate::gtList;
        fillFromTexts();
    }
}

// Relies on the values being in ascending order, with the smallest first and the largest last.
// Points that exist keep their colours; only values change.
void TformGradient::fillFromNumbers()
{
    double min = values.Items.empty() ? 0.0 : values.Items.begin()->Number;
    double max = values.Items.empty() ? 0.0 : values.Items.rbegin()->Number;
    std::vector<GPoint>& points = gradient.Points;
    // Equal ends, or no values at all (0 and 0), need just one point. A range from 2 to 10 needs
    // at least two, the first at 2 and the last at 10, and spreadValues deals with those between.
    if (min == max) {
        if (points.empty())
            points.emplace_back();
        points.front().Value = min;
    } else {
        while (points.size() < 2)
            points.emplace_back();
        points.front().Value = min;
        points.back().Value = max;
    }
    spreadValues(true);
}

void TformGradient::fillFromTexts()
{
    std::size_t i = 0;
    for (const objects::Value& value : values.Items) {
        // Adds points only where there are too few. With five points and three values, the first
        // three get new texts and the last two stay as they are; colours are kept.
        while (gradient.Points.size() <= i)
            gradient.Points.emplace_back();
        gradient.Points[i].Text = value.Text;
        ++i;
    }
    // The texts have changed, so the index over them is out of date.
    gradient.RebuildIndex();
}

void TformGradient::buildPresets()
{
    // The menu is filled once; loading again must not append the presets a second time.
    if (!presets.empty())
        return;
    for (std::size_t i = 0; i < presetColors.size(); ++i) {
        Gradient preset;
        for (std::uint32_t c : presetColors[i]) {
            GPoint point;
            point.Color = opaque(c);
            preset.Points.push_back(point);
        }
        presets.push_back(preset);
        auto* item = new TMenuItem(popupGradient);
        // The tag is the position in presets, which the click and drawing handlers use to find the
        // colours.
        item->SetTag(static_cast<int>(i));
        item->OnClick = [this](TObject* sender) { menuItemOnClick(sender); };
        item->OnDrawItem = [this](TObject* sender, TCanvas* canvas, TRect rect, bool selected) {
            menuItemOnDrawItem(sender, canvas, rect, selected);
        };
        item->OnMeasureItem = [this](TObject* sender, TCanvas* canvas, int& width, int& height) {
            menuItemOnMeasureItem(sender, canvas, width, height);
        };
        popupGradient->Items()->Add(item);
    }
}

// Gives null for the header and for the adding row. The pointer holds only until Points is next
// resized.
predicate::Point* TformGradient::pointOfRow(int row)
{
    int index = row - fixedRows;
    if (index < 0 || index >= static_cast<int>(gradient.Points.size()))
        return nullptr;
    return &gradient.Points[static_cast<std::size_t>(index)];
}

// Makes the missing points, which is how an entry in the adding row becomes a point: with three
// points, row 4 is index 3 and the list grows to four. The reference is good only until the next
// resize.
predicate::Point& TformGradient::ensurePoint(int row)
{
    std::size_t index = static_cast<std::size_t>(std::max(0, row - fixedRows));
    while (gradient.Points.size() <= index)
        gradient.Points.emplace_back();
    return gradient.Points[index];
}

// Used to switch off the commands while typing, so that Delete, for instance, edits the text and
// does not remove the point.
bool TformGradient::editorFocused() const
{
    return editNumber->Focused() || editText->Focused();
}

void TformGradient::gridOnCellData(TObject*, GridCellData& cell)
{
    if (cell.row < fixedRows) {
        if (!cell.text.empty()) {
            // The column's text serves as the key for the translation, converted because
            // LocalizedText takes a narrow string here. An empty result leaves the text unchanged.
            std::wstring text = Plugin()->LocalizedText(wide_to_w1250(cell.text).c_str());
            if (!text.empty())
                cell.text = text;
        }
        return;
    }
    const GPoint* p = pointOfRow(cell.row);
    const std::size_t n = gradient.Points.size();
    switch (cell.colId) {
    case 0:
        cell.cellType = gctFixed;
        // In a discrete gradient a point's value is an upper limit, hence the sign in front of it.
        if (gradient.Type == predicate::gtDiscreet && p) {
            cell.text = L"<=";
            cell.textColor = greyText;
        }
        break;
    case 1:
        if (!p)
            break;
        if (gradient.Type == predicate::gtList) {
            cell.text = p->Text;
        } else {
            std::size_t index = static_cast<std::size_t>(cell.row - fixedRows);
            // Inner values of a continuous gradient are calculated from the ends, so they are grey
            // and read-only. With four points, indexes 1 and 2 are locked and 0 and 3 can be
            // edited.
            if (gradient.Type == predicate::gtContinuous && index != 0 && index + 1 != n) {
                cell.set_read_only();
                cell.textColor = greyText;
            } else {
                cell.set_editable();
            }
            // Rounds for display only; the point keeps its full precision. A point without a value
            // shows an empty cell.
            if (p->Value != predicate::NoValue)
                cell.text = FloatToStr(round_to_decimals(p->Value, 6));
        }
        break;
    case 2:
        // When the grid asks on behalf of an editor, the request is passed on to
        // gridOnCustomEditor, which opens the colour choice.
        if (cell.forEditor)
            cell.invoke_custom_editor();
        else
            cell.set_editable();
        if (!p) {
            cell.text = LocalizeText(L"text.PlusAdd");
            cell.textColor = greyText;
        }
        break;
    default:
        break;
    }
}

void TformGradient::gridOnCellFinish(TObject*, TCanvas* canvas, TRect rect, GridCellData& cell)
{
    if (cell.colId != 2 || cell.row < fixedRows)
        return;
    const GPoint* p = pointOfRow(cell.row);
    if (!p)
        return;
    // At most 16 pixels, less in low rows: a cell 18 high gives a square of 14, centred in the
    // cell.
    int side = std::min(rect.Height(), 20) - 4;
    int left = rect.Left + (rect.Width() - side) / 2;
    int top = rect.Top + (rect.Height() - side) / 2;
    gui::DrawColorCell(canvas, TRect(left, top, left + side, top + side), p->Color, true);
}

void TformGradient::gridOnCustomEditor(TObject*, GridEditorCell& cell)
{
    const GPoint* p = pointOfRow(cell.row);
    // The adding row has no point yet, so the choice starts from opaque black.
    std::uint32_t color = p ? p->Color : 0xFF000000u;
    TStrings* custom = vcl_qd::Services() ? vcl_qd::Services()->GetSettings().customColors() : nullptr;
    if (!gui::PickColor(color, custom, this))
        return;
    // The point is made only after a colour was chosen, so cancelling in the adding row leaves no
    // new point behind.
    ensurePoint(cell.row).Color = color;
    refreshRows();
    repaintBar();
}

void TformGradient::gradientBoxOnPaint(TObject*)
{
    TRect r(3, 3, gradientBox->Width() - 3, gradientBox->Height() - 3);
    gui::DrawGradientBar(gradientBox->Canvas(), r, gradient);
}

void TformGradient::comboTypeOnClick(TObject*)
{
    // The item index is -1 when nothing is selected; that counts as type 0.
    gradient.Type = std::max(0, comboType->ItemIndex());
    if (gradient.Type == predicate::gtList)
        gradient.RebuildIndex();
    gradientBox->SetVisible(gradient.Type != predicate::gtList);
    // A change to or from the list type swaps the text and number editors. The number of points
    // stays the same, so updating the view is enough and the rows are not counted again.
    setValueEditor();
    repaintBar();
    grid->UpdateView();
    actionRemoveOnUpdate(nullptr);
}

void TformGradient::editOnEnter(TObject*)
{
    // While an editor has the focus, Enter and Escape should act on the cell and not close the
    // dialog. The two exit handlers restore both buttons.
    buttonOk->SetDefault(false);
    buttonCancel->SetCancel(false);
    actionRemoveOnUpdate(nullptr);
}

void TformGradient::editNumberOnExit(TObject*, bool&)
{
    // An unchanged editor stores nothing, so passing through the adding row does not make a point.
    if (editNumber->Modified()) {
        ensurePoint(grid->Row()).Value = editNumber->get_value();
        // A changed end value moves the range, so the values between are worked out again before
        // the grid is redrawn.
        spreadValues(false);
        refreshRows();
        repaintBar();
    }
    // Outside the test, because editOnEnter has cleared both settings whether or not anything was
    // typed.
    buttonOk->SetDefault(true);
    buttonCancel->SetCancel(true);
}

// Stores a list text and renews the index. The bar is not repainted, as it is hidden for lists.
void TformGradient::editTextOnExit(TObject*, bool&)
{
    if (editText->Modified()) {
        ensurePoint(grid->Row()).Text = editText->Text();
        gradient.RebuildIndex();
        refreshRows();
    }
    buttonOk->SetDefault(true);
    buttonCancel->SetCancel(true);
}

void TformGradient::itemRandomOnClick(TObject* sender)
{
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    std::vector<GPoint>& points = gradient.Points;
    if (points.empty())
        return;
    const std::size_t n = points.size();
    // A random first hue, then even steps around the colour circle. Four points starting at 300
    // degrees get 300, 30, 120 and 210.
    double start = std::rand() % 360;
    double step = 360.0 / static_cast<double>(n);
    for (std::size_t i = 0; i < n; ++i) {
        double hue = start + static_cast<double>(i) * step;
        // Start and offset are each below 360, so subtracting once is enough.
        if (hue > 360)
            hue -= 360;
        COLORREF rgb = hsl_to_rgb(hue / 360, 1.0, random_lightness(i, n));
        // Both random items share this handler; the sender decides whether the colour is mixed
        // with white.
        if (sender == itemRandomPastel)
            rgb = mix_colors(static_cast<TColor>(rgb), clWhite, 0);
        // Clears the top byte and sets it to opaque, the form that opaque() gives the presets.
        points[i].Color = (rgb & 0xFFFFFF) | 0xFF000000u;
    }
    repaintBar();
    grid->InvalidateGrid();
}

void TformGradient::menuItemOnClick(TObject* sender)
{
    auto* item = dynamic_cast<TMenuItem*>(sender);
    // The tag is used as an index below, so an item without a matching preset is ignored.
    if (!item || item->Tag() < 0 || item->Tag() >= static_cast<NativeInt>(presets.size()))
        return;
    gradient.TakeColorsFrom(presets[static_cast<std::size_t>(item->Tag())]);
    // Values, index and rows are all renewed, so nothing here depends on the number of points
    // staying the same.
    spreadValues(false);
    gradient.RebuildIndex();
    refreshRows();
    repaintBar();
}

void TformGradient::menuItemOnDrawItem(TObject* sender, TCanvas* canvas, const TRect& rect, bool)
{
    auto* item = dynamic_cast<TMenuItem*>(sender);
    if (!item || item->Tag() < 0 || item->Tag() >= static_cast<NativeInt>(presets.size()))
        return;
    TRect r = rect;
    // Two one-pixel frames in the canvas's brush colour, each one further in, leave a margin of 2
    // pixels around the bar.
    for (int i = 0; i < 2; ++i) {
        draw_frame(canvas->Handle(), r, canvas->Brush()->Color());
        r.Inflate(-1, -1);
    }
    gui::DrawGradientBar(canvas, r, presets[static_cast<std::size_t>(item->Tag())]);
}

void TformGradient::menuItemOnMeasureItem(TObject*, TCanvas*, int& width, int&)
{
    // Sets the width alone; the height stays as the menu proposed it.
    width = 150;
}

void TformGradient::actionInsertOnClick(TObject*)
{
    // The new point goes before the current one. With three points, row 2 inserts at index 1, the
    // adding row 4 at index 3, which is the end, and the header at 0.
    int index = std::clamp(grid->Row() - fixedRows, 0, static_cast<int>(gradient.Points.size()));
    gradient.Points.insert(gradient.Points.begin() + index, GPoint());
    spreadValues(true);
    refreshRows();
    repaintBar();
}

void TformGradient::actionRemoveOnClick(TObject*)
{
    // Runs from the bottom up, because erasing a point shifts those after it. For rows 4 and 2,
    // index 3 goes first and index 1 is still right. The header and the adding row are passed over
    // by the pointOfRow test.
    GridReverseIterator rows(grid);
    for (int row = rows.first(); row >= 0; row = rows.next())
        if (pointOfRow(row))
            gradient.Points.erase(gradient.Points.begin() + (row - fixedRows));
    if (gradient.Type == predicate::gtList)
        gradient.RebuildIndex();
    refreshRows();
    repaintBar();
}

void TformGradient::actionRemoveOnUpdate(TObject*) { updateActions(grid->Row()); }

// Takes the row as an argument because, during a selection, the grid's current row is still the
// old one. With three points, row 1 allows removing and moving down but not up, and the adding row
// allows none of these.
void TformGradient::updateActions(int row)
{
    const bool editing = editorFocused();
    const int n = static_cast<int>(gradient.Points.size());
    const int index = row - fixedRows;
    const bool onPoint = index >= 0 && index < n;
    actionRemove->SetEnabled(!editing && onPoint);
    actionMoveUp->SetEnabled(!editing && onPoint && n >= 2 && index > 0);
    actionMoveDown->SetEnabled(!editing && onPoint && n >= 2 && index < n - 1);
    // Sorting makes no sense for a continuous gradient, whose inner values follow from its ends.
    actionSort->SetEnabled(!editing && gradient.Type != predicate::gtContinuous);
    actionClear->SetEnabled(!editing && n > 0);
}

void TformGradient::actionMoveUpOnClick(TObject*)
{
    const int index = grid->Row() - fixedRows;
    const int n = static_cast<int>(gradient.Points.size());
    // The first point cannot go up, and the header and the adding row hold no point to move.
    if (n < 2 || index <= 0 || index >= n)
        return;
    std::swap(gradient.Points[static_cast<std::size_t>(index)], gradient.Points[static_cast<std::size_t>(index - 1)]);
    if (gradient.Type == predicate::gtList)
        gradient.RebuildIndex();
    else
        spreadValues(false);
    grid->UpdateView();
    // The current row follows the moved point, so repeated calls carry the same point further up.
    grid->SetRow(grid->Row() - 1);
    repaintBar();
}

void TformGradient::actionMoveDownOnClick(TObject*)
{
    const int index = grid->Row() - fixedRows;
    const int n = static_cast<int>(gradient.Points.size());
    // Mirror of moving up: here the last point is the one that has to stay.
    if (n < 2 || index < 0 || index >= n - 1)
        return;
    std::swap(gradient.Points[static_cast<std::size_t>(index)], gradient.Points[static_cast<std::size_t>(index + 1)]);
    if (gradient.Type == predicate::gtList)
        gradient.RebuildIndex();
    else
        spreadValues(false);
    grid->UpdateView();
    grid->SetRow(grid->Row() + 1);
    repaintBar();
}

void TformGradient::actionUpdateFromModelOnClick(TObject*)
{
    // Keeps the type the user chose and refills the points to suit it, whereas initFromModel picks
    // the type from the values.
    if (gradient.Type == predicate::gtList)
        fillFromTexts();
    else
        fillFromNumbers();
    refreshRows();
    repaintBar();
}

void TformGradient::actionUpdateColorsOnExecute(TObject*)
{
    objects::Info& info = objects::g_info;
    objects::ColorUpdateScope outer(info);
    {
        // The inner scope covers only the reset and ends before objects are read; the outer one
        // lasts until the new colours are set.
        objects::ColorUpdateScope inner(info);
        // Goes over all objects and not just the selected ones, so that objects the selector no
        // longer covers do not keep an earlier colour.
        set_object_default_color(PluginId(), get_all_objects_id(PluginId()), 0);
    }
    std::vector<std::uint64_t> ids;
    // A true result means ids is already complete; otherwise the selector filters the objects into
    // it.
    if (!objects::ReadObjectsOfMode(selector.Mode, ids))
        info.Filter(ids, selector);
    // The column type decides how objects are matched to points. The gradient used is the one
    // being edited, including changes not yet confirmed with OK.
    switch (columnType) {
    case exporter::TypeMaterials:
    case exporter::TypeLayerMaterial:
    case exporter::TypeLayerThickness:
        info.ColorByMaterials(ids, gradient);
        break;
    case exporter::TypeClassification:
        info.ColorByClassification(ids, gradient, values.Name);
        break;
    default:
        info.ColorByProperty(ids, gradient, values.Name);
        break;
    }
}

void TformGradient::actionSortOnExecute(TObject*)
{
    std::vector<GPoint>& points = gradient.Points;
    if (gradient.Type == predicate::gtList) {
        std::sort(points.begin(), points.end(), [](const GPoint& a, const GPoint& b) {
            // Empty texts come first. Two empty ones compare as equal, which std::sort needs for a
            // consistent order.
            if (a.Text.empty() || b.Text.empty())
                return a.Text.empty() && !b.Text.empty();
            // Compares by the user's language rules and not by character codes; -1 marks the
            // strings as null-terminated.
            return CompareStringW(LOCALE_USER_DEFAULT, 0, a.Text.c_str(), -1, b.Text.c_str(), -1) == CSTR_LESS_THAN;
        });
        gradient.RebuildIndex();
    } else {
        // Whole points are sorted, so each colour moves along with its value.
        std::sort(points.begin(), points.end(), [](const GPoint& a, const GPoint& b) { return a.Value < b.Value; });
    }
    refreshRows();
    repaintBar();
}

void TformGradient::actionClearOnExecute(TObject*)
{
    gradient.Points.clear();
    // The index refers to the points just removed, so it is emptied with them. The type stays, and
    // the grid is left with its header and the adding row.
    gradient.TextIndex.clear();
    refreshRows();
    repaintBar();
}

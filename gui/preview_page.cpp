// The preview page: layout, construction, the build and the cells.
#include "gui/preview_page.h"

#include "gui/action_links.h"
#include "gui/form_parts.h"
#include "gui/pictures.h"
#include "platform/dx/page_control.h"
#include "platform/dx/spin_edit.h"
#include "platform/vcl/actions.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/stdctrls.h"
#include "platform/win/messages.h"
#include "base/host_api.h"
#include "base/plugin_base.h"
#include "data/settings.h"
#include "windows/plugin_services.h"
#include "qd/custom_button.h"
#include "qd/grids/common_grid.h"
#include "qd/grids/tree_grid.h"
#include "qd/panel.h"
#include "qd/splitter.h"
#include "report/exporter.h"

#include <algorithm>
#include <map>

namespace gui {

namespace {

// Builds the preview page, runs the report build and draws the result in a tree grid. The
// constructor makes pictures, actions, buttons, options and grid in an order where each step uses
// the ones before it. generate detaches the old rows, builds, expands, sorts and numbers the new
// ones, then hands them to the grid and fits the widths. From then on the grid asks for each
// cell's text and colours through gridOnCellData and has its borders painted by gridOnCellFinish.
// Grid column 0 is fixed, column 1 shows the row number, report columns start at 2 and an optional
// count column comes last.
constexpr TColor kWhite = 0xFFFFFF;
constexpr TColor kGreyText = 0x808080;
// TColor keeps red in the lowest byte, so 0x0000FF is red and not blue.
constexpr TColor kRedText = 0x0000FF;
// Rows measured when widths are fitted.
constexpr int kMeasuredRows = 1000;
// The number column has its own, lower limit. Both limits keep the fitting time bounded on long
// reports, at the price that a wider text further down is not seen.
constexpr int kMeasuredNumberRows = 300;

vcl_qd::PluginServices& services() { return *vcl_qd::Services(); }
std::int32_t plugin_id() { return services().Base().PluginId(); }

// The top byte is dropped because TColor uses it for system and palette colours. 0xFF336699
// becomes 0x336699.
TColor sheet_color(std::uint32_t color) { return static_cast<TColor>(color & 0xFFFFFF); }

// The widest line of a text that may hold several.
int widest_line(QD_standard_grid* grid, GRID_CELL_TYPE type, const std::wstring& text)
{
    int widest = 0;
    std::size_t start = 0;
    // The <= lets an empty text or an empty last line still be measured once. For "ab\ncd", of
    // size 5, start goes 0, 3, 6 and the loop ends.
    while (start <= text.size()) {
        std::size_t end = text.find(L'\n', start);
        if (end == std::wstring::npos)
            end = text.size();
        widest = std::max(widest, grid->CalcCellWidth(type, text.substr(start, end - start), false, true));
        start = end + 1;
    }
    return widest;
}

} // namespace

TformPreview::TformPreview()
{
    // Report, sheet and settings belong to the plugin's services. The page only points at them and
    // must not delete them.
    report = &services().Report();
    sheet = &report->Sheet;
    settings = &services().GetSettings();
    SetName(L"formPreview");
    SetCaption(L"formPreview");
    SetBounds(0, 0, 999, 664);
    Font()->SetName(L"Tahoma");
    Font()->SetSize(8);
    // The pictures come first because the action manager, the buttons and the menus all take this
    // list. The actions come next because the top bar and the options panel bind to them.
    images = MakePreviewPictures(this);
    buildActions();
    buildTopBar();
    grid = new QD_tree_grid(this);
    grid->SetName(L"gridPreview");
    // The splitter has to exist before buildOptionsPanel, which gives it its parent and alignment.
    splitter = new QD_splitter(this);
    buildOptionsPanel();
    grid->SetParent(this);
    grid->SetAlign(alClient);
    buildMenus();
    setupFonts();
    setupGrid();
    setupColumns();
    showOptionsPanel();
    fillViews();
    grid->SetOneLineList(settings->singleLine);
    actionSingleLine->SetChecked(settings->singleLine);
    actionAutoSelect->SetChecked(settings->autoSelect);
    // The value is set before the handler is attached, so construction neither rewrites the
    // setting nor expands rows.
    spinExpandLevel->SetValue(settings->expandLevel + 1);
    spinExpandLevel->OnChange = [this](TObject*) { spinExpandLevelOnChange(); };
    pageOptions->SetActivePage(sheetReport);
    // The panel is fitted when the page is shown, not here, because the fit measures captions and
    // control sizes.
    OnShow = [this](TObject*) { fitOptionsPanel(); };
}

TformPreview::~TformPreview()
{
    // The grid goes with the form; its font table must outlive it.
    delete grid;
    grid = nullptr;
    // These are the fonts that setupFonts had made for entries 0 and 2. The other entries were
    // copied from the grid's table and are not deleted here.
    for (TFont* font : ownFonts)
        delete font;
}

void TformPreview::buildActions()
{
    actionManager = new TActionManager(this);
    actionManager->SetImages(images);
    // Captions and hints are given as text keys. The image is an index into the preview pictures,
    // and -1 gives the action none. The form owns each action, and the handler holds its own copy
    // of the function to run.
    auto make = [this](const wchar_t* caption, const wchar_t* hint, int image, std::function<void()> run) {
        auto* action = new TAction(this);
        action->SetCaption(caption);
        action->SetHint(hint);
        action->SetImageIndex(image);
        action->SetActionList(actionManager);
        action->OnExecute = [run](TObject*) { run(); };
        return action;
    };
    // The dialog carries the shortcuts (Ctrl+R, Ctrl+E, Ctrl+O, Ctrl+W,
    // Ctrl+Shift+E, Ctrl+Shift+C) and forwards them while this page shows.
    actionRegenerate = make(L"text.RefreshPreview", L"text.RefreshPreview", 0, [this] { generate(); });
    actionSave = make(L"text.SaveToFile", L"text.SaveToFile", 1, [this] { buttonSaveOnClick(actionSave); });
    actionOptions =
        make(L"text.AdditionalOptions", L"text.AdditionalOptions", 2, [this] { actionOptionsOnExecute(actionOptions); });
    actionAdjustColWidths = make(L"text.AdjustColWidths", L"text.AdjustColWidths", 3,
                                 [this] { actionAdjustColWidthsOnExecute(actionAdjustColWidths); });
    actionSingleLine = make(L"text.SingleLine", L"text.SingleLine", 4, [this] { actionSingleLineOnExecute(); });
    actionExpand = make(L"text.ExpandAll", L"text.ExpandAll", 5, [this] { actionExpandOnExecute(actionExpand); });
    actionCollapse =
        make(L"text.CollapseAll", L"text.CollapseAll", 6, [this] { actionCollapseOnExecute(actionCollapse); });
    actionAutoSelect = make(L"text.AutoSelect", L"text.AutoSelect", 7, [this] { actionAutoSelectOnExecute(); });
    actionUpdateColors = make(L"text.UpdateModel", L"text.UpdateModelHint", 9,
                              [this] { actionUpdateColorsOnExecute(actionUpdateColors); });
    actionRestoreDefaultColors = make(L"text.RestoreDefaultColors", L"", -1,
                                      [this] { actionRestoreDefaultColorsOnExecute(actionRestoreDefaultColors); });
    actionRestoreDefault =
        make(L"text.RestoreDefaultSettings", L"text.RestoreDefaultSettings", 10, [this] { actionRestoreDefaultOnExecute(); });
}

void TformPreview::buildTopBar()
{
    panelTop = new QD_Panel(this);
    panelTop->SetParent(this);
    panelTop->SetAlign(alTop);
    panelTop->SetHeight(35);
    panelTop->SetBevelOuter(bvNone);
    panelTop->SetBorderWidth(3);
    // The new button belongs to panelTop and sizes itself to its content. The flag decides whether
    // the caption is shown next to the picture.
    auto make = [this](TAlign align, bool caption) {
        auto* button = new QD_custom_button(panelTop);
        button->SetParent(panelTop);
        button->SetAlign(align);
        button->setImageList(images);
        button->SetFlat(true);
        button->setShowCaption(caption);
        button->SetShowHint(true);
        button->SetAutoSize(true);
        return button;
    };
    // A separator is a disabled button of fixed width, so it lines up with the real buttons but
    // cannot be clicked.
    auto separator = [this] {
        auto* button = new QD_custom_button(panelTop);
        button->SetParent(panelTop);
        button->SetAlign(alLeft);
        button->setSeparator(true);
        button->SetEnabled(false);
        button->SetWidth(8);
        return button;
    };
    buttonRegenerate = make(alLeft, true);
    buttonUpdateColors = make(alLeft, true);
    buttonAutoSelect = make(alLeft, true);
    separator1 = separator();
    buttonSave = make(alLeft, false);
    separator2 = separator();
    buttonGridOptions = make(alLeft, false);
    // This button has no action to take a picture from, so the index is set by hand. A click
    // anywhere on it opens the menu that buildMenus attaches.
    buttonGridOptions->setImageIndex(8);
    buttonGridOptions->SetWholeBtnDropDown(true);
    labelExpandToLevel = new TLabel(panelTop);
    labelExpandToLevel->SetParent(panelTop);
    labelExpandToLevel->SetCaption(L"text.ExpandToLevelColon");
    labelExpandToLevel->SetAlignment(taRightJustify);
    labelExpandToLevel->SetLayout(tlCenter);
    spinExpandLevel = new TcxSpinEdit(panelTop);
    spinExpandLevel->SetParent(panelTop);
    // The range 1 to 8 matches stored levels 0 to 7, since the setting is one less than the shown
    // value.
    spinExpandLevel->SetRange(1, 8);
    spinExpandLevel->SetWidth(41);
    buttonDefault = make(alRight, false);
    buttonOptions = make(alRight, false);
    for (auto [button, name] : {std::pair{buttonRegenerate, L"buttonRegenerate"},
                                std::pair{buttonUpdateColors, L"buttonUpdateColors"},
                                std::pair{buttonAutoSelect, L"buttonAutoSelect"}, std::pair{buttonSave, L"buttonSave"},
                                std::pair{buttonGridOptions, L"buttonGridOptions"},
                                std::pair{buttonOptions, L"buttonOptions"}, std::pair{buttonDefault, L"buttonDefault"}})
        button->SetName(name);
    // Left-aligned controls line up in the order of their positions; the
    // label and the spin edit follow the buttons, whose widths follow their
    // translated captions.
    int x = 0;
    for (TControl* control : std::initializer_list<TControl*>{buttonRegenerate, buttonUpdateColors, buttonAutoSelect,
                                                              separator1, buttonSave, separator2, buttonGridOptions,
                                                              labelExpandToLevel, spinExpandLevel}) {
        // Each control starts past the end of the one before. The extra 1 keeps the positions
        // strictly rising even if a control has no width, so two never tie for the same place.
        control->SetLeft(x);
        x += control->Width() + 1;
    }
    // Automatic sizing goes off first, otherwise the label would shrink or grow to its caption
    // instead of keeping 120.
    labelExpandToLevel->SetAutoSize(false);
    labelExpandToLevel->SetWidth(120);
    labelExpandToLevel->SetAlign(alLeft);
    spinExpandLevel->SetAlign(alLeft);
    for (auto [button, action] : {std::pair{buttonRegenerate, actionRegenerate},
                                  std::pair{buttonUpdateColors, actionUpdateColors},
                                  std::pair{buttonAutoSelect, actionAutoSelect}})
        ShowActionCaption(button, action);
    BindActionButton(buttonRegenerate, actionRegenerate);
    BindActionButton(buttonUpdateColors, actionUpdateColors);
    BindActionButton(buttonAutoSelect, actionAutoSelect);
    BindActionButton(buttonSave, actionSave);
    BindActionButton(buttonOptions, actionOptions);
    BindActionButton(buttonDefault, actionRestoreDefault);
    // These two actions carry a checked state, kept by actionAutoSelectOnExecute and
    // showOptionsPanel, so their buttons are set up as toggles.
    MakeToggleButton(buttonAutoSelect, actionAutoSelect);
    MakeToggleButton(buttonOptions, actionOptions);
}

void TformPreview::buildOptionsPanel()
{
    splitter->SetParent(this);
    // Splitter and panel share the right edge. showOptionsPanel puts the splitter back on the
    // panel's left side whenever they are shown.
    splitter->SetAlign(alRight);
    splitter->SetWidth(6);
    splitter->setBevelType(bvtDots);
    panelOptions = new QD_Panel(this);
    panelOptions->SetParent(this);
    panelOptions->SetAlign(alRight);
    panelOptions->SetWidth(255);
    panelOptions->SetBevelOuter(bvNone);
    pageOptions = new TcxPageControl(panelOptions);
    pageOptions->SetParent(panelOptions);
    pageOptions->SetAlign(alClient);
    pageOptions->Constraints()->SetMinWidth(251);
    pageOptions->LookAndFeel()->SetSkinName(L"Office2013LightGray");
    sheetReport = new TcxTabSheet(panelOptions);
    sheetReport->SetCaption(L"text.Report");
    sheetReport->SetPageControl(pageOptions);

    // Both helpers below place a control at y and move y on, so the order of the calls is the
    // layout. The first heading sits at 8 and its line at 25, the first box at 33 and the next at
    // 55.
    int y = 8;
    auto label = [this, &y](const wchar_t* key) {
        auto* text = new TLabel(sheetReport);
        text->SetParent(sheetReport);
        text->SetCaption(key);
        text->SetBounds(8, y, 230, 15);
        text->Font()->SetStyle(TFontStyles{fsBold});
        y += 17;
        auto* line = new QD_Panel(sheetReport);
        line->SetParent(sheetReport);
        line->SetBevelOuter(bvLowered);
        line->SetBounds(8, y, 230, 2);
        y += 8;
    };
    auto check = [this, &y](const wchar_t* key) {
        auto* box = new TCheckBox(sheetReport);
        box->SetParent(sheetReport);
        box->SetCaption(key);
        box->SetBounds(12, y, 226, 19);
        y += 22;
        return box;
    };
    label(L"text.AdditionalOptionsColon");
    checkDistinct = check(L"text.Distinct");
    checkColumnCount = check(L"text.AddCountColumn");
    checkSpacing = check(L"text.SpacingBetweenGroups");
    checkSummaryOnTop = check(L"text.SummaryOnTop");
    y += 8;
    label(L"text.ColorOptionsColon");
    checkUseUserColors = check(L"text.UseColors");
    checkUseThemeColors = check(L"text.UseThemeColors");
    panelTheme = new QD_Panel(sheetReport);
    panelTheme->SetParent(sheetReport);
    panelTheme->SetBevelOuter(bvNone);
    panelTheme->SetBorderWidth(2);
    // These bounds are starting values. fitOptionsPanel later moves the list behind the wider
    // label and widens the panel until it holds the list whole.
    panelTheme->SetBounds(8, y, 230, 28);
    labelTheme = new TLabel(panelTheme);
    labelTheme->SetParent(panelTheme);
    labelTheme->SetCaption(L"text.ThemeColon");
    labelTheme->SetBounds(4, 6, 60, 15);
    comboTheme = new TColorBox(panelTheme);
    comboTheme->SetName(L"comboTheme");
    comboTheme->SetParent(panelTheme);
    comboTheme->SetBounds(70, 2, 180, 22);
    comboTheme->SetItemHeight(20);
    // The position in this list is the theme number: comboThemeOnChange stores the ItemIndex as
    // report->Theme. Names and swatches must therefore keep the same order, and that order must
    // match the report's themes.
    comboTheme->OnGetColors = [](TObject*, TStrings* items) {
        static const TColor swatches[5] = {0x9BD7C4, 0xD7B395, 0x9496DA, 0x8FBFFA, 0xDCCD92};
        static const char* keys[5] = {"text.Green", "text.Blue", "text.Red", "text.Orange", "text.Teal"};
        for (int i = 0; i < 5; ++i)
            items->AddObject(services().Base().LocalizedText(keys[i]), ColorObject(swatches[i]));
    };
    // cbCustomColors makes the box fill its list through OnGetColors, so the handler is in place
    // before the style is set.
    comboTheme->SetColorStyle(TColorBoxStyle{cbCustomColors, cbPrettyNames});
    comboTheme->OnDrawItem = [this](TWinControl*, int index, const TRect& rect, TOwnerDrawState) {
        TCanvas* canvas = comboTheme->Canvas();
        canvas->FillRect(rect);
        // The background is already filled at this point, so an index without an item, such as -1
        // for no choice, leaves a clean empty field.
        if (index < 0 || index >= comboTheme->Items()->Count())
            return;
        // The swatch is a square with a margin of 2. In a row 20 high it runs from 2 to 18 both
        // ways, 16 on each side.
        const TRect swatch(rect.Left + 2, rect.Top + 2, rect.Left + rect.Height() - 2, rect.Bottom - 2);
        canvas->Brush()->SetColor(comboTheme->Colors(index));
        canvas->FillRect(swatch);
        canvas->Brush()->SetColor(clBlack);
        canvas->FrameRect(swatch);
        // With a clear brush the text is drawn over the background already there; the brush would
        // otherwise put black behind the letters.
        canvas->Brush()->SetStyle(bsClear);
        const std::wstring text = comboTheme->Items()->Get(index);
        canvas->TextOut(swatch.Right + 5, rect.Top + (rect.Height() - canvas->TextHeight(text)) / 2, text);
    };
    y += 32;
    label(L"text.Views");
    checkAddViews = check(L"text.AddViews");
    labelView = new TLabel(sheetReport);
    labelView->SetParent(sheetReport);
    labelView->SetCaption(L"text.Type");
    labelView->SetBounds(12, y + 4, 60, 15);
    comboView = new TComboBox(sheetReport);
    comboView->SetName(L"comboView");
    comboView->SetParent(sheetReport);
    comboView->SetStyle(csOwnerDrawFixed);
    comboView->SetItemHeight(20);
    comboView->SetBounds(78, y, 180, 22);
    comboView->OnDrawItem = [this](TWinControl*, int index, const TRect& rect, TOwnerDrawState) {
        TCanvas* canvas = comboView->Canvas();
        canvas->FillRect(rect);
        // As in the theme list, an index without an item draws just the background.
        if (index < 0 || index >= comboView->Items()->Count())
            return;
        const std::wstring text = comboView->Items()->Get(index);
        canvas->TextOut(rect.Left + 5, rect.Top + (rect.Height() - canvas->TextHeight(text)) / 2, text);
    };
    y += 28;
    checkViewsOnSeparateSheet = check(L"text.ViewsOnSeparateSheet");
    y += 16;
    buttonSaveToFile = new TcxButton(sheetReport);
    buttonSaveToFile->SetParent(sheetReport);
    buttonSaveToFile->SetBounds(12, y, 150, 25);
    BindPushButton(buttonSaveToFile, actionSave);

    // The last argument sets what a click leads to. The first four options go through
    // afterRebuild. The two colour flags are read each time a cell is drawn, so a repaint is
    // enough for them. A new option needs the same decision: does it change the rows or just their
    // look?
    bindOption(checkDistinct, &exporter::Exporter::Distinct, &Settings::previewDistinct, &TformPreview::afterRebuild);
    bindOption(checkColumnCount, &exporter::Exporter::AddColumnCount, &Settings::previewAddColumnCount,
               &TformPreview::afterRebuild);
    bindOption(checkSpacing, &exporter::Exporter::ExtraSpacing, &Settings::previewExtraSpacing,
               &TformPreview::afterRebuild);
    bindOption(checkSummaryOnTop, &exporter::Exporter::SummaryOnTop, &Settings::previewSummaryOnTop,
               &TformPreview::afterRebuild);
    bindOption(checkUseUserColors, &exporter::Exporter::UseUserColors, &Settings::previewUseUserColors,
               &TformPreview::afterRepaint);
    bindOption(checkUseThemeColors, &exporter::Exporter::UseColors, &Settings::previewUseThemeColors,
               &TformPreview::afterRepaint);
    bindOption(checkAddViews, &exporter::Exporter::AddView, &Settings::previewAddView, &TformPreview::afterEnable);
    bindOption(checkViewsOnSeparateSheet, &exporter::Exporter::ViewsOnSeparateSheet,
               &Settings::previewViewsOnSeparateSheet, &TformPreview::afterNothing);
}

void TformPreview::buildMenus()
{
    auto add = [this](TPopupMenu* menu, TAction* action) {
        auto* item = new TMenuItem(this);
        // A null action makes a separator, because a menu item with the caption "-" is drawn as a
        // line. Separators also keep their height, while other items grow by 2.
        if (action)
            item->SetAction(action);
        else
            item->SetCaption(L"-");
        item->OnMeasureItem = [item](TObject*, TCanvas*, int&, int& height) {
            if (!item->IsLine())
                height += 2;
        };
        menu->Items()->Add(item);
    };
    popupMenu = new TPopupMenu(this);
    popupMenu->SetImages(images);
    // The null entry is the separator. It needs the cast because all elements of the braced list
    // must have the same type.
    for (TAction* action : {actionRegenerate, actionSave, static_cast<TAction*>(nullptr), actionAdjustColWidths,
                            actionSingleLine, actionExpand, actionCollapse})
        add(popupMenu, action);
    popupGrid = new TPopupMenu(this);
    popupGrid->SetImages(images);
    for (TAction* action : {actionAdjustColWidths, actionSingleLine, actionExpand, actionCollapse})
        add(popupGrid, action);
    popupGrid->OnPopup = [this](TObject*) { buttonGridOptions->Invalidate(); };
    // The buttons show these menus as they are: a button's menu item would
    // be copied into its own menu, which clears it first.
    buttonGridOptions->SetPopupMenu(popupGrid);
    popupUpdateColors = new TPopupMenu(this);
    add(popupUpdateColors, actionRestoreDefaultColors);
    buttonUpdateColors->SetPopupMenu(popupUpdateColors);
    grid->SetGridPopupMenu(popupMenu);
}

void TformPreview::setupFonts()
{
    QD_FONT* shared = grid->FontTable();
    // The table starts as a copy of the grid's own, or as empty entries if the grid has none, so
    // replacing two fonts leaves the rest as they were.
    for (int i = 0; i < QD_common_grid::fontCount; ++i)
        fonts[i] = shared ? shared[i] : QD_FONT{};
    const FONTS_ELEM calibri{"Calibri", 11, DEFAULT_CHARSET, 0, 0};
    // Only the entries replaced here are remembered in ownFonts, which the destructor empties
    // after deleting the grid.
    for (int index : {0, 2}) {
        QD_common_grid::SetQdFont(fonts, calibri, index);
        ownFonts.push_back(fonts[index].font);
    }
    grid->SetFontTable(fonts);
}

void TformPreview::setupGrid()
{
    grid->SetShowBorder(false);
    grid->setShowButtonAndMenu(false);
    // Before the first build the grid has just the fixed column and the number column.
    // setupColumns adds the others.
    grid->setColCount(2);
    grid->SetFixedCols(1);
    grid->SetOptions(goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goColSizing | goThumbTracking);
    grid->SetDblClickAdjustColumnSize(true);
    grid->SetHighlightCurrentRow(true);
    grid->setUseChecks(false);
    grid->SetDefaultRowHeight();
    // The tree lines and indents are drawn in the number column. That is why fitColumnWidths adds
    // the node offset to the width of each number.
    grid->setTreeColumnId(1);
    grid->OnCellData = [this](TObject*, GridCellData& cell) { gridOnCellData(cell); };
    grid->OnCellFinish = [this](TObject*, TCanvas* canvas, TRect rect, GridCellData& cell) {
        gridOnCellFinish(canvas, rect, cell);
    };
    grid->OnClickHead = [this](TObject*, int column, int) { gridOnClickHead(column); };
    grid->OnBeforeDblClick = [this](TObject*) { gridOnBeforeDblClick(); };
    grid->OnSelectCell = [this](TObject*, int column, int row, bool& can) { gridOnSelectCell(column, row, can); };
}

void TformPreview::ApplyDesign()
{
    QD_Colors* colors = grid->Colors();
    colors->set_color(QD_BACKGROUND, kWhite);
    colors->set_color(QD_LINE_COLOR, 0xDADADA);
    // Equal high and low values turn the gradient into one flat shade.
    colors->set_color(QD_GRADIENT_HI, 0xF0F0F0);
    colors->set_color(QD_GRADIENT_LO, 0xF0F0F0);
    colors->set_color(QD_HEADER_BORDER_HI, 0xF0F0F0);
    colors->set_color(QD_HEADER_BORDER_LO, 0xDADADA);
}

// Building ---------------------------------------------------------------------------------------

void TformPreview::postRegenerate() { PostMessageW(Handle(), MessageRegenerate, 0, 0); }

void TformPreview::WndProc(TMessage& message)
{
    // A message that arrives when the report needs no rebuild any more does nothing, so several
    // posted in a row need not cause several builds. It is still passed on to the base class.
    if (message.Msg == MessageRegenerate && report->NeedsRebuild)
        generate();
    vcl::Frame::WndProc(message);
}

bool TformPreview::progressCallback(void*, int percent)
{
    // The host's answer goes back to the build as a bool. The first argument is not needed because
    // the plugin id comes from the services.
    return update_progress_bar(plugin_id(), percent, nullptr, 0, 0) != 0;
}

bool TformPreview::showProgressBar(const char* key)
{
    viewer::PluginInfo info;
    services().Base().get_plugin_info(&info);
    show_progress_bar(plugin_id(), 1, 0, info.name ? info.name : L"");
    const std::wstring text = services().Base().LocalizedText(key);
    // If there is no text for the key, the bar stays without a caption and the result counts as
    // success.
    return text.empty() || update_progress_bar(plugin_id(), 0, text.c_str(), 0, 0) != 0;
}

void TformPreview::generate()
{
    // The grid lets go of the rows before the build replaces them, so that
    // nothing reads a deleted row while the build runs; its view is
    // updated once, by setupColumns, when the new rows are in.
    grid->DenyRepaint();
    grid->ClearRoots(false);
    try {
        // The bar and the callback are used for heavy reports alone. The call that hides the bar
        // after the build runs in both cases.
        if (report->IsHeavy()) {
            showProgressBar("text.GeneratingPreview");
            report->Build(progressCallback, this);
        } else {
            report->Build(nullptr, nullptr);
        }
    } catch (...) {
        // The failure path hides the bar, drops the report columns and undoes the DenyRepaint
        // above before the exception goes on. On success setupColumns allows repainting instead,
        // so both ways out leave the grid able to draw.
        show_progress_bar(plugin_id(), 0, 0, nullptr);
        // A failed build shows nothing rather than rows it may have freed.
        grid->setColCount(2);
        grid->AllowRepaint();
        grid->UpdateView();
        throw;
    }
    show_progress_bar(plugin_id(), 0, 0, nullptr);
    expandToLevel(settings->expandLevel);
    // The answer is kept because showRowColour needs it for every cell it colours.
    hasGradientColours = report->Columns.HasColors();
    // Sorting also renumbers the rows, and setupColumns measures those numbers, so this order must
    // stay. The expansion state belongs to the nodes and is set before the grid gets them.
    sortRows();
    setupColumns();
    updateEnabled();
}

void TformPreview::expandToLevel(int level)
{
    // The walk starts at the root and covers the whole tree. With level 2, nodes at depth 0 and 1
    // open and deeper ones close. Nodes that cannot expand are left alone.
    for (Smp_Node* node = &sheet->root; node; node = node->next())
        if (!node->is_not_expandable())
            node->set_expanded(node->depth < level);
}

void TformPreview::setupColumns()
{
    const int n = static_cast<int>(report->Columns.Count());
    if (n > 0) {
        // Three report columns and a count column give 3 + 2 + 1 = 6 grid columns: 0 fixed, 1
        // number, 2 to 4 from the report and 5 for the count.
        grid->setColCount(n + 2 + (report->AddColumnCount ? 1 : 0));
        grid->setRoot(&sheet->root, false);
        fitColumnWidths();
    } else {
        grid->setColCount(2);
        // Without report columns there is nothing to show, so the grid holds no rows even if the
        // sheet does.
        grid->ClearRoots(false);
    }
    // generate leaves repainting denied and relies on this call to turn it on again.
    grid->AllowRepaint();
    grid->UpdateView();
}

void TformPreview::fitColumnWidths()
{
    grid->setColWidths(0, 25);
    const Smp_Node* end = sheet->root.next_after_subtree();
    // The cells of a column repeat their texts; each text is measured once.
    std::map<std::wstring, int> widths;
    // Returns the width of a value's text, measuring it on first sight. try_emplace enters 0 and
    // reports whether the text was new; a known text returns its stored width. The cache can serve
    // all columns because every entry is measured with the same cell type.
    auto width_of = [&](const xls::Value& value) {
        auto [found, added] = widths.try_emplace(value.kind == xls::Value::Text ? value.text : value.ToString(), 0);
        if (added)
            found->second = grid->CalcCellWidth(gctNormal, found->first, false, true);
        return found->second;
    };
    for (std::size_t k = 0; k < report->Columns.Count(); ++k) {
        exporter::Column& column = *report->Columns[k];
        const int header = widest_line(grid, gctHeader, column.Caption());
        // A width that is already set is kept, whether it was given or came from an earlier fit.
        // Cells are measured only while it is 0.
        if (column.Width == 0) {
            int widest = 0;
            int measured = 0;
            for (Smp_Node* node = sheet->root.first_child; node && node != end && measured < kMeasuredRows;
                 node = node->next(), ++measured) {
                const auto* row = static_cast<const xls::Row*>(node);
                // A row may hold fewer cells than the report has columns; such a row counts
                // towards the limit but adds no width.
                if (k < row->cells.size())
                    widest = std::max(widest, width_of(row->cells[k].value));
            }
            // With cells 80 wide and a header of 120, an ordinary column gets 130, while the two
            // types named here ignore the header and get 90. If no cell has any width,
            // column.Width stays 0 and the next fit measures again.
            if (widest > 0)
                column.Width = (column.Type == exporter::TypeMaterialByName ||
                                        column.Type == exporter::TypeLayerThickness
                                    ? widest
                                    : std::max(widest, header)) +
                               10;
        }
        // The floor of 50 applies to the grid alone and is not written to column.Width. A column
        // still at 0 takes the width of its header.
        grid->setColWidths(static_cast<int>(k) + 2, std::max(column.Width != 0 ? column.Width : header, 50));
    }
    const int header = grid->CalcCellWidth(gctHeader, services().Base().LocalizedText("column.Number"), false, true);
    int widest = 0;
    int measured = 0;
    for (Smp_Node* node = sheet->root.first_child; node && node != end && measured < kMeasuredNumberRows;
         node = node->next(), ++measured) {
        const auto* row = static_cast<const xls::Row*>(node);
        // A number 20 wide at an offset of 36 needs 56. If that is the widest and the header needs
        // 40, the column gets 66.
        widest = std::max(widest, width_of(row->number.value) + grid->GetNodeOffset(node, true));
    }
    // With nothing to measure, the width from the previous fit stays.
    if (widest > 0)
        report->NumberColumnWidth = std::max(widest, header) + 10;
    grid->setColWidths(1, std::max(report->NumberColumnWidth, 50));
    if (report->AddColumnCount) {
        const int count = grid->CalcCellWidth(gctHeader, services().Base().LocalizedText("column.Count"), false, true);
        // The count column is always the last one, and its header alone sets the width, with the
        // same floor of 50.
        grid->setColWidths(grid->ColCount() - 1, std::max(count, 50));
    }
}

// Cells ----------------------------------------------------------------------------------------------

bool TformPreview::isCountColumn(int gridColumn) const
{
    // Being last is not enough: the column must also lie past the report's columns. If the count
    // option is switched on while the grid still has five columns for three report columns, the
    // last one is still a data column and is treated as such.
    return report->AddColumnCount && gridColumn >= 2 && gridColumn == grid->ColCount() - 1 &&
           reportColumn(gridColumn) >= static_cast<int>(report->Columns.Count());
}

// Maps a grid column to the row's number, count or data cell. The pointer leads into the row
// itself, so it must not be kept past the next build. The result is null for column 0 and for a
// column the row has no cell for; callers check for that.
const xls::Cell* TformPreview::cellOf(const xls::Row& row, int gridColumn) const
{
    if (gridColumn == 1)
        return &row.number;
    if (isCountColumn(gridColumn))
        return &row.count;
    const int k = reportColumn(gridColumn);
    if (k >= 0 && k < static_cast<int>(row.cells.size()))
        return &row.cells[static_cast<std::size_t>(k)];
    return nullptr;
}

void TformPreview::gridOnCellData(GridCellData& cell)
{
    // The fixed column is tested before the header row, so the corner cell counts as fixed and
    // gets no header text.
    if (cell.col == 0) {
        cell.cellType = gctFixed;
        return;
    }
    if (cell.row == 0) {
        cell.cellType = gctHeader;
        const int k = reportColumn(cell.col);
        if (cell.col == 1)
            cell.text = services().Base().LocalizedText("column.Number");
        else if (isCountColumn(cell.col))
            cell.text = services().Base().LocalizedText("column.Count");
        else if (k >= 0 && k < static_cast<int>(report->Columns.Count()))
            cell.text = report->Columns[static_cast<std::size_t>(k)]->Caption();
        cell.set_text_format(DT_CENTER | DT_VCENTER);
        return;
    }
    auto* row = static_cast<xls::Row*>(cell.item);
    if (!row)
        return;
    // The row's colour goes in first, because showCell may then replace it with the colours of the
    // cell itself.
    showRowColour(cell, row->object_color, cell.col == 1);
    const xls::Cell* own = cellOf(*row, cell.col);
    if (!own)
        return;
    showCell(cell, *own);
    const int k = reportColumn(cell.col);
    const bool data_column = cell.col >= 2 && !isCountColumn(cell.col);
    // A collapsed group hides its summary row, so its empty cells borrow the summary's values.
    // Once the group is expanded they are empty again, and the value is seen in the summary row.
    // The number and count columns do not take part.
    if (data_column && own->value.kind == xls::Value::Empty && !row->is_expanded() && row->summary_row &&
        k < static_cast<int>(row->summary_row->cells.size())) {
        const xls::Cell& summary = row->summary_row->cells[static_cast<std::size_t>(k)];
        if (summary.value.kind != xls::Value::Empty) {
            showCell(cell, summary);
            // The grey is set after showCell, so it replaces whatever text colour the summary cell
            // asked for, the warning red included.
            cell.textColor = kGreyText;
        }
    }
}

void TformPreview::showRowColour(GridCellData& cell, std::uint32_t colour, bool numberColumn)
{
    if (colour == xls::NotSet) {
        cell.backColor = kWhite;
        return;
    }
    // When columns bring colours of their own, the row's colour is confined to the number column
    // so that it does not mix with them.
    if (!report->UseUserColors || (hasGradientColours && !numberColumn))
        return;
    cell.backColor = sheet_color(colour);
    const double r = colour & 0xFF, g = (colour >> 8) & 0xFF, b = (colour >> 16) & 0xFF;
    // The weighted sum is the brightness on a scale of 0 to 1. Yellow, 0x00FFFF, gives 0.886 and
    // gets black text; blue, 0xFF0000, gives 0.114 and gets white.
    cell.textColor = (0.299 * r + 0.587 * g + 0.114 * b) / 255 > 0.5 ? clBlack : kWhite;
}

// Later steps win: theme colours, then user colours, then the warning red for the text. A fill
// that is NotSet leaves the background from the step before.
void TformPreview::showCell(GridCellData& cell, const xls::Cell& shown)
{
    cell.text = shown.value.ToString();
    if (report->UseColors && shown.theme_fill_color != xls::NotSet) {
        cell.backColor = sheet_color(shown.theme_fill_color);
        // Without a font colour of its own the cell goes back to unset, since the text colour
        // chosen for the row was meant for a different background.
        cell.textColor = shown.theme_font_color == xls::NotSet ? gridColorUnset : sheet_color(shown.theme_font_color);
    }
    if (report->UseUserColors && shown.user_fill_color != xls::NotSet) {
        cell.backColor = sheet_color(shown.user_fill_color);
        cell.textColor = shown.user_font_color == xls::NotSet ? gridColorUnset : sheet_color(shown.user_font_color);
    }
    // Numbers are aligned right by default. This has to come before the switch below, which can
    // replace it with the cell's own alignment.
    if (shown.value.kind == xls::Value::Number)
        cell.set_text_format(DT_RIGHT);
    if (shown.bold)
        cell.set_state(gcsBold);
    if (shown.warning)
        cell.textColor = kRedText;
    switch (shown.alignment) {
    // Left alignment has no flag of its own, DT_LEFT being 0, so it is reached by clearing the
    // other two. Any value but 1, 2 or 3 keeps the default.
    case 1: cell.clear_text_format(DT_CENTER | DT_RIGHT); break;
    case 2: cell.clear_text_format(DT_RIGHT), cell.set_text_format(DT_CENTER); break;
    case 3: cell.clear_text_format(DT_CENTER), cell.set_text_format(DT_RIGHT); break;
    default: break;
    }
}

// Paints the right and bottom edges of a cell. Its left and top edges are painted when the
// neighbours there are drawn, so each shared edge is settled from both cells' borders in one
// place.
void TformPreview::gridOnCellFinish(TCanvas* canvas, const TRect& rect, GridCellData& cell)
{
    if (!report->UseColors || cell.row == 0 || cell.col == 0)
        return;
    auto* row = static_cast<xls::Row*>(cell.item);
    if (!row)
        return;
    const xls::Cell* own = cellOf(*row, cell.col);
    if (!own)
        return;
    const xls::Cell* right = nullptr;
    // The number cell's neighbour is the first data cell, or none if the row has no cells.
    if (cell.col == 1)
        right = row->cells.empty() ? nullptr : &row->cells[0];
    else if (!isCountColumn(cell.col)) {
        const std::size_t next = static_cast<std::size_t>(reportColumn(cell.col)) + 1;
        // After the last data cell comes the count cell, if that column is shown. In a row of
        // three cells, column index 2 gives next = 3, which is past the end. The count cell itself
        // has no right neighbour.
        right = next < row->cells.size() ? &row->cells[next] : report->AddColumnCount ? &row->count : nullptr;
    }
    const xls::Cell* below = nullptr;
    // The neighbour is looked up by grid row, so it is the row shown below and not the next node
    // of the tree, which may be hidden in a collapsed group.
    if (auto* next_row = static_cast<xls::Row*>(grid->getNode(cell.row + 1)))
        below = cellOf(*next_row, cell.col);
    // The side with the stronger style decides; this cell first.
    auto decide = [](const xls::Border& mine, const xls::Border* theirs) {
        if (mine.style == 2 || !theirs)
            return mine;
        if (theirs->style == 2)
            return *theirs;
        if (mine.style == 1)
            return mine;
        // Here this cell has neither style, so the neighbour's border is taken even if it has
        // none; paint then draws nothing.
        return *theirs;
    };
    auto paint = [canvas](const xls::Border& border, const TRect& thin, const TRect& medium) {
        if (border.style != 1 && border.style != 2)
            return;
        canvas->Brush()->SetColor(border.color == xls::NotSet ? clBlack : sheet_color(border.color));
        canvas->FillRect(border.style == 2 ? medium : thin);
    };
    const xls::Border r = decide(own->borders.right, right ? &right->borders.left : nullptr);
    // FillRect leaves out the right and bottom edges of its rectangle. With rect.Right at 100, a
    // thin line fills pixel column 100 and a medium one fills 99 and 100.
    paint(r, TRect(rect.Right, rect.Top, rect.Right + 1, rect.Bottom),
          TRect(rect.Right - 1, rect.Top, rect.Right + 1, rect.Bottom));
    const xls::Border b = decide(own->borders.bottom, below ? &below->borders.top : nullptr);
    paint(b, TRect(rect.Left, rect.Bottom + 1, rect.Right, rect.Bottom + 2),
          TRect(rect.Left, rect.Bottom - 1, rect.Right, rect.Bottom + 1));
}

} // namespace gui

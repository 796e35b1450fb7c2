// The preview page: sorting by a header click, the report options and
// themes, the options panel, expansion, single-line mode, width fitting.
#include "gui/preview_page.h"

#include "gui/form_parts.h"
#include "gui/report_row_sort.h"
#include "platform/dx/page_control.h"
#include "platform/dx/spin_edit.h"
#include "platform/vcl/actions.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/stdctrls.h"
#include "base/plugin_base.h"
#include "data/settings.h"
#include "windows/plugin_services.h"
#include "qd/custom_button.h"
#include "qd/grids/tree_grid.h"
#include "qd/panel.h"
#include "qd/splitter.h"
#include "report/exporter.h"

#include <algorithm>
#include <cstdint>

namespace gui {

namespace {

// The object of a view list item for a view value.
TObject* view_object(int view) { return reinterpret_cast<TObject*>(static_cast<std::intptr_t>(view)); }
// The item's object pointer carries the view number itself, so view 3 is stored as the pointer
// value 3. It must not be dereferenced or freed.
int view_of(TObject* object) { return static_cast<int>(reinterpret_cast<std::intptr_t>(object)); }

} // namespace

// Ties a box to one report flag, one setting and a follow-up step. The height at this moment is
// kept because fitOptionsPanel starts every fit from it.
void TformPreview::bindOption(TCheckBox* box, bool exporter::Exporter::*option, bool Settings::*setting,
                              void (TformPreview::*after)())
{
    optionBoxes.push_back({box, option, setting, after, box->Height()});
    // The user-colours box waits for loadOptions to get its handler.
    if (box != checkUseUserColors)
        box->OnClick = [this, box, option, setting, after](TObject*) {
            report->*option = box->Checked();
            settings->*setting = box->Checked();
            (this->*after)();
        };
}

void TformPreview::afterRepaint()
{
    grid->InvalidateGrid();
    updateEnabled();
}

void TformPreview::loadOptions(bool regenerate)
{
    for (const OptionBox& each : optionBoxes) {
        // The handler is off while the box takes the report's value, otherwise loading would run
        // the follow-up step of each changed box. The new handler captures a copy of the entry, so
        // it does not depend on the vector's storage.
        each.box->OnClick = nullptr;
        each.box->SetChecked(report->*each.option);
        each.box->OnClick = [this, each](TObject*) {
            report->*each.option = each.box->Checked();
            settings->*each.setting = each.box->Checked();
            (this->*each.after)();
        };
    }
    // Both lists are filled in the same way, with no handler attached, so loading does not count
    // as a choice by the user.
    comboTheme->OnChange = nullptr;
    comboTheme->SetItemIndex(report->Theme);
    comboTheme->OnChange = [this](TObject*) { comboThemeOnChange(); };
    comboView->OnChange = nullptr;
    comboView->SetItemIndex(viewIndex(report->View));
    comboView->OnChange = [this](TObject*) { comboViewOnChange(); };
    updateEnabled();
    if (regenerate)
        postRegenerate();
}

void TformPreview::updateEnabled()
{
    actionRegenerate->SetEnabled(report->NeedsRebuild);
    comboTheme->SetEnabled(report->UseColors);
    labelTheme->SetEnabled(report->UseColors);
    comboView->SetEnabled(report->AddView);
    labelView->SetEnabled(report->AddView);
    checkViewsOnSeparateSheet->SetEnabled(report->AddView);
}

void TformPreview::comboThemeOnChange()
{
    // ItemIndex is -1 when nothing is chosen; that falls back to theme 0.
    const int theme = std::max(comboTheme->ItemIndex(), 0);
    report->Theme = theme;
    settings->previewTheme = static_cast<::Theme>(theme);
    // This builds at once and whatever NeedsRebuild says, unlike the posted message, which WndProc
    // drops when no rebuild is needed.
    generate();
}

void TformPreview::fillViews()
{
    // The position in this array becomes the view value stored with the item, so reordering the
    // keys changes what a saved setting means.
    static const char* keys[5] = {"text.Current", "text.Default", "text.Isometric", "text.Facades", "text.Oblique"};
    TStrings* items = comboView->Items();
    items->BeginUpdate();
    items->Clear();
    for (int view = 0; view < 5; ++view)
        items->AddObject(vcl_qd::Services()->Base().LocalizedText(keys[view]), view_object(view));
    items->EndUpdate();
}

int TformPreview::viewIndex(int view) const
{
    // The search compares stored view values, not positions, so it still works if the items are
    // ordered differently. An unknown view gives the first item.
    TStrings* items = comboView->Items();
    for (int i = 0; i < items->Count(); ++i)
        if (view_of(items->Objects(i)) == view)
            return i;
    return 0;
}

void TformPreview::comboViewOnChange()
{
    const int index = comboView->ItemIndex();
    if (index < 0)
        return;
    const int view = view_of(comboView->Items()->Objects(index));
    report->View = view;
    settings->previewViewType = static_cast<::View>(view);
}

void TformPreview::sortRows()
{
    // Grid columns 0 and 1 hold no report data, so grid column 2 is report column 0. A sort column
    // below 2 leaves the rows as built.
    const int k = grid->SortColNumber() - 2;
    if (k < 0)
        return;
    const bool ascending = grid->SortColType() == sctUp;
    // An index past the sheet's columns is passed as -1. With three columns, the count column is
    // grid column 5, so k is 3 and becomes -1.
    SortReportRows(&sheet->root, k < static_cast<int>(sheet->columns.size()) ? k : -1, ascending);
    // The numbers follow the new order, so this has to come after the sort.
    exporter::NumberRows(&sheet->root, std::wstring());
}

void TformPreview::gridOnClickHead(int column)
{
    if (column <= 1)
        return;
    if (column != grid->SortColNumber())
        grid->SetSortColNumber(column);
    else
        grid->SetSortColType(grid->SortColType() == sctUp ? sctDown : sctUp);
    sortRows();
    grid->ForceRedraw(true);
}

void TformPreview::showOptionsPanel()
{
    const bool visible = settings->panelOptionsVisible;
    actionOptions->SetChecked(visible);
    panelOptions->SetVisible(visible);
    splitter->SetVisible(visible);
    // Panel and splitter are both aligned right and line up by position. Placing the splitter just
    // left of the panel keeps it on the panel's inner edge when both reappear.
    if (visible)
        splitter->SetLeft(panelOptions->Left() - splitter->Width());
}

void TformPreview::actionOptionsOnExecute(TObject*)
{
    settings->panelOptionsVisible = !settings->panelOptionsVisible;
    showOptionsPanel();
}

void TformPreview::fitOptionsPanel()
{
    // The boxes as wide as their translated captions, so that a click on
    // the box lands on its text or mark. The fit leaves a box shorter, and
    // its width counts the height: each fit starts from the built height.
    for (const OptionBox& each : optionBoxes) {
        each.box->SetHeight(each.height);
        FitControlToText(each.box);
    }
    const int labels = std::max(labelTheme->Width(), labelView->Width());
    // The lists start right after the wider label, and the panel holds
    // them whole: no narrower than its page's frame and margins need.
    comboTheme->SetLeft(labelTheme->Left() + labels + 6);
    // With labelView at 12 and a wider label of 60, the list starts at 12 + 60 + 6 = 78.
    comboView->SetLeft(labelView->Left() + labels + 6);
    panelTheme->SetWidth(comboTheme->Left() + comboTheme->Width() + panelTheme->BorderWidth());
    // The frame is what the panel loses to borders and page edges before the sheet's client area
    // begins.
    const int frame = std::max(0, panelOptions->Width() - sheetReport->ClientWidth());
    // The largest of three needs wins: the theme row, the theme panel and the view list. A view
    // list at 78 that is 180 wide, with a frame of 10, needs 268.
    const int width = std::max({labels + comboTheme->Width() + 2 * panelTheme->BorderWidth() + 2 * panelOptions->BorderWidth(),
                                panelTheme->Left() + panelTheme->Width() + frame,
                                comboView->Left() + comboView->Width() + frame});
    panelOptions->Constraints()->SetMinWidth(width);
    panelOptions->SetWidth(width);
}

void TformPreview::spinExpandLevelOnChange()
{
    // The spin edit counts from 1 and the setting from 0, so a shown 3 is stored as 2. The
    // constructor adds the 1 back.
    settings->expandLevel = spinExpandLevel->Value() - 1;
    expandToLevel(settings->expandLevel);
    grid->ForceRedraw(true);
}

void TformPreview::actionExpandOnExecute(TObject*)
{
    sheet->root.set_expanded(true);
    // next() also descends into children, so this reaches groups at every depth, not just the top
    // rows.
    for (Smp_Node* node = sheet->root.first_child; node; node = node->next())
        if (node->first_child)
            node->set_expanded(true);
    grid->ForceRedraw(true);
}

void TformPreview::actionCollapseOnExecute(TObject*)
{
    // The root is left out, so its own expanded state does not change while the groups below it
    // close.
    for (Smp_Node* node = sheet->root.first_child; node; node = node->next())
        if (node->first_child)
            node->set_expanded(false);
    grid->ForceRedraw(true);
}

void TformPreview::actionSingleLineOnExecute()
{
    settings->singleLine = !settings->singleLine;
    actionSingleLine->SetChecked(settings->singleLine);
    grid->SetOneLineList(settings->singleLine);
    grid->UpdateView();
}

void TformPreview::actionAutoSelectOnExecute()
{
    settings->autoSelect = !settings->autoSelect;
    actionAutoSelect->SetChecked(settings->autoSelect);
}

void TformPreview::actionAdjustColWidthsOnExecute(TObject*) { grid->AdjustAllColSizes(0); }

void TformPreview::actionRestoreDefaultOnExecute()
{
    report->ResetOptions();
    // The controls take the reset values without running their handlers, and the rebuild is posted
    // rather than run here.
    loadOptions(true);
}

} // namespace gui

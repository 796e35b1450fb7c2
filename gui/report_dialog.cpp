/*
 * Builds the report dialog around two embedded pages, one for choosing columns and one for the
 * preview, and passes keyboard actions, model changes and selection changes to them. Both pages
 * work on one report definition that belongs to the plugin services, so the dialog holds only a
 * pointer to it. Outside changes set the definition's rebuild flag, and the preview is asked to
 * regenerate when its sheet is opened or the dialog is shown on it. An action runs its page
 * handler only while that page's sheet is active.
 */
#include "gui/report_dialog.h"

#include "gui/columns_page.h"
#include "gui/pictures.h"
#include "gui/preview_page.h"
#include "platform/dx/page_control.h"
#include "platform/vcl/actions.h"
#include "platform/win/keyboard.h"
#include "windows/plugin_services.h"
#include "qd/combo.h"
#include "qd/grids/standard_grid.h"
#include "report/exporter.h"

#include <typeinfo>

namespace {

// The page becomes a borderless child filling its sheet. It is made visible last, once parent and
// alignment are set, which happens during construction and so before the dialog itself is shown.
void embed(vcl::Frame* page, TcxTabSheet* sheet)
{
    page->SetBorderStyle(bsNone);
    page->SetParent(sheet);
    page->SetAlign(alClient);
    page->SetVisible(true);
}

} // namespace

// The plugin services must exist before construction, because they are dereferenced for the base
// class already.
TformExport::TformExport() : vcl_qd::Dialog(&vcl_qd::Services()->Base(), nullptr)
{
    SetName(L"formExport");
    SetCaption(L"text.Report");
    SetClientSize(658, 553);
    Constraints()->SetMinWidth(600);
    Constraints()->SetMinHeight(450);
    SetPosition(poOwnerFormCenter);
    Font()->SetName(L"Tahoma");
    Font()->SetHeight(-11);
    definition = &vcl_qd::Services()->Report();

    imagesPredicate = gui::MakeDialogPictures(this);
    pageControl = new TcxPageControl(this);
    pageControl->SetParent(this);
    pageControl->SetAlign(alClient);
    pageControl->SetTabStop(false);
    pageControl->LookAndFeel()->SetSkinName(L"Office2013LightGray");
    pageControl->LookAndFeel()->SetNativeStyle(false);
    // The report has no object page: the scope is chosen on the Columns page.
    sheetColumns = new TcxTabSheet(this);
    sheetColumns->SetCaption(L"text.Columns");
    sheetColumns->SetPageControl(pageControl);
    sheetPreview = new TcxTabSheet(this);
    sheetPreview->SetCaption(L"text.Preview");
    sheetPreview->SetPageControl(pageControl);
    pageControl->SetActivePageIndex(0);
    // Attached after the first sheet is selected, so that selection runs no handler. Until the
    // pages are created below, the Columns sheet is the active one and previewShowing() keeps the
    // handler off the still null preview.
    pageControl->OnChange = [this](TObject*) {
        if (previewShowing())
            sheetPreviewOnShow();
    };

    columns.reset(NewObject<gui::TformColumns>());
    preview.reset(NewObject<gui::TformPreview>());
    embed(columns.get(), sheetColumns);
    embed(preview.get(), sheetPreview);

    // This setting is static and thus shared by the standard grids of other windows too, which is
    // why the destructor withdraws it.
    QD_standard_grid::CheckboxImages = {imagesPredicate, 9, 8, 10};
    buildActions();
    OnShow = [this](TObject*) { formOnShow(); };
    // Must follow the creation of pages and actions, whose captions are set as text keys.
    LocalizeAll();
    // The option boxes take the width of their translated captions; a page
    // shown before the texts were translated measured the text keys.
    preview->fitOptionsPanel();
}

TformExport::~TformExport()
{
    // The base destroys the tab sheets, and a destroyed active sheet makes
    // the page control change pages: by then this dialog is no longer one.
    pageControl->OnChange = nullptr;
    OnShow = nullptr;
    // The pages go while the sheets that are their parents still exist.
    preview.reset();
    columns.reset();
    // The check-box pictures lie in this dialog's image list.
    if (QD_standard_grid::CheckboxImages.images == imagesPredicate)
        QD_standard_grid::CheckboxImages = {};
}

void TformExport::buildActions()
{
    actionManager = new TActionManager(this);
    auto make = [this](const wchar_t* caption, TShortCut shortcut, std::function<void(TObject*)> run) {
        auto* action = new TAction(this);
        action->SetCaption(caption);
        action->SetShortCut(shortcut);
        action->SetActionList(actionManager);
        action->OnExecute = std::move(run);
        return action;
    };
    const TShortCut ctrl = scCtrl;
    const TShortCut ctrl_shift = scCtrl | scShift;
    actionNextTab = make(L"text.NextTab", ctrl_shift | VK_RIGHT, [this](TObject*) {
        const int index = pageControl->ActivePageIndex() + 1;
        // Wraps around: with two sheets, going on from index 1 gives 2, which is not below the
        // count, so index 0 is selected.
        pageControl->SetActivePageIndex(index >= pageControl->PageCount() ? 0 : index);
    });
    actionPrevTab = make(L"text.PreviousTab", ctrl_shift | VK_LEFT, [this](TObject*) {
        const int index = pageControl->ActivePageIndex() - 1;
        pageControl->SetActivePageIndex(index < 0 ? pageControl->PageCount() - 1 : index);
    });
    // The active sheet is checked when the action runs, not when it is built. Ctrl+E on the
    // Columns page therefore does nothing.
    auto on_preview = [this](void (gui::TformPreview::*handler)(TObject*)) {
        return [this, handler](TObject* sender) {
            if (previewShowing())
                (preview.get()->*handler)(sender);
        };
    };
    auto on_columns = [this](void (gui::TformColumns::*handler)(TObject*)) {
        return [this, handler](TObject* sender) {
            if (columnsShowing())
                (columns.get()->*handler)(sender);
        };
    };
    actionExport = make(L"text.SaveToFile", ctrl | 'E', on_preview(&gui::TformPreview::buttonSaveOnClick));
    actionRefresh = make(L"text.RefreshPreview", ctrl | 'R', on_preview(&gui::TformPreview::buttonRegenerateOnClick));
    actionAdd = make(L"text.Add", VK_INSERT, on_columns(&gui::TformColumns::actionAddOnExecute));
    actionRemove = make(L"text.Remove", VK_DELETE, on_columns(&gui::TformColumns::actionRemoveOnExecute));
    // A combo box of exactly the library's class keeps its Del key.
    actionRemove->OnUpdate = [this](TObject*) {
        TWinControl* focused = Screen->ActiveControl();
        // With no focused control the action is enabled. typeid compares the exact dynamic type,
        // so a class derived from QD_combo does not disable it.
        actionRemove->SetEnabled(!focused || typeid(*focused) != typeid(QD_combo));
    };
    actionMoveUp = make(L"text.MoveUp", ctrl | VK_UP, on_columns(&gui::TformColumns::actionMoveUpOnExecute));
    actionMoveDown = make(L"text.MoveDown", ctrl | VK_DOWN, on_columns(&gui::TformColumns::actionMoveDownOnExecute));
    actionAdjustWidth = make(L"text.AdjustColWidths", ctrl | 'W',
                             on_preview(&gui::TformPreview::actionAdjustColWidthsOnExecute));
    actionExpand = make(L"text.ExpandAll", ctrl_shift | 'E', on_preview(&gui::TformPreview::actionExpandOnExecute));
    actionCollapse =
        make(L"text.CollapseAll", ctrl_shift | 'C', on_preview(&gui::TformPreview::actionCollapseOnExecute));
    actionOptions = make(L"text.AdditionalOptions", ctrl | 'O', on_preview(&gui::TformPreview::actionOptionsOnExecute));
}

bool TformExport::previewShowing() const { return pageControl->ActivePage() == sheetPreview; }
bool TformExport::columnsShowing() const { return pageControl->ActivePage() == sheetColumns; }

void TformExport::ApplyDesign()
{
    vcl_qd::Dialog::ApplyDesign();
    // The design can be applied while no preview exists, as before the constructor creates it.
    if (preview)
        preview->ApplyDesign();
}

void TformExport::formOnShow()
{
    // The selector is handed over before reload() makes the page use the report's data.
    columns->setSelector(&definition->Selector);
    ApplyDesign();
    reload(false);
    // A dialog shown again on the Preview page shows that page anew, as
    // opening the page does: a report changed meanwhile is rebuilt.
    if (previewShowing())
        sheetPreviewOnShow();
}

void TformExport::sheetPreviewOnShow() { preview->postRegenerate(); }

void TformExport::reload(bool regenerate)
{
    columns->reload();
    preview->loadOptions(regenerate);
}

void TformExport::modelChanged()
{
    // Set whichever sheet is active, so a change made while the Columns page shows is remembered.
    definition->NeedsRebuild = true;
    if (!previewShowing())
        return;
    // Only an empty sheet is regenerated at once. Rows already shown stay in place, and just the
    // enabled states are updated.
    if (!definition->Sheet.root.first_child)
        preview->postRegenerate();
    preview->updateEnabled();
}

void TformExport::selectionChanged()
{
    const int mode = definition->Selector.Mode;
    // In modes 1 and 2 a new selection counts as a change of the report itself. In other modes the
    // report stays valid, and a visible preview only moves to the current object's row.
    if (mode == 1 || mode == 2)
        modelChanged();
    else if (previewShowing())
        preview->selectCurrentObjectRow();
}

// The report dialog: a modeless top-level window around the Columns page
// and the Preview page, which it owns and shows in its page control. The
// dialog carries the pages' keyboard commands as its own actions and
// forwards each to the page showing; the plugin object tells it of model
// loads, model changes and host selection changes.
#pragma once

#include "windows/qd_window.h"

#include <memory>

class TAction;
class TActionManager;
class TCustomImageList;
class TcxPageControl;
class TcxTabSheet;
namespace exporter {
class Exporter;
}
namespace gui {
class TformColumns;
class TformPreview;
}

class TformExport : public vcl_qd::Dialog {
public:
    // Made with NewObject, so that the placement and design follow.
    TformExport();
    // The preview page, then the columns page, then the base (which stores
    // the placement).
    ~TformExport() override;

    // After a model was loaded: the columns page's reload, then the
    // preview's options (regenerate posts a rebuild).
    void reload(bool regenerate);
    // The report needs a rebuild; on the Preview page an empty report is
    // rebuilt through the posted request and the refresh command enabled.
    void modelChanged();
    // A selection-dependent report changes with the selection; otherwise
    // the Preview page follows the host's current object.
    void selectionChanged();
    // The plugin's design, then the preview's own grid colours.
    void ApplyDesign() override;

    gui::TformColumns* Columns() const { return columns.get(); }
    gui::TformPreview* Preview() const { return preview.get(); }

    TcxPageControl* pageControl = nullptr;
    TcxTabSheet* sheetColumns = nullptr;
    TcxTabSheet* sheetPreview = nullptr;
    TCustomImageList* imagesPredicate = nullptr;
    TActionManager* actionManager = nullptr;
    TAction* actionNextTab = nullptr;
    TAction* actionPrevTab = nullptr;
    TAction* actionExport = nullptr;
    TAction* actionRefresh = nullptr;
    TAction* actionAdd = nullptr;
    TAction* actionRemove = nullptr;
    TAction* actionMoveUp = nullptr;
    TAction* actionMoveDown = nullptr;
    TAction* actionAdjustWidth = nullptr;
    TAction* actionExpand = nullptr;
    TAction* actionCollapse = nullptr;
    TAction* actionOptions = nullptr;

private:
    void buildActions();
    void formOnShow();
    void sheetPreviewOnShow();
    bool previewShowing() const;
    bool columnsShowing() const;

    exporter::Exporter* definition = nullptr;
    std::unique_ptr<gui::TformColumns> columns;
    std::unique_ptr<gui::TformPreview> preview;
};

// The Preview page of the report dialog: the built report as a tree of
// rows in a tree grid, filled cell by cell from the report's sheet; the
// rebuild (now, or later through a message the page posts to itself), the
// sort by a header click, the report options and themes, the workbook
// export, and the model colouring and selection that link rows to objects.
#pragma once

#include "windows/frame.h"
#include "qd/grids/grid_cell_data.h"

#include <cstdint>
#include <string>
#include <vector>

class Settings;
class TAction;
class TActionManager;
class TCheckBox;
class TColorBox;
class TComboBox;
class TCustomImageList;
class TLabel;
class TMenuItem;
class TPopupMenu;
class TcxButton;
class TcxPageControl;
class TcxSpinEdit;
class TcxTabSheet;
class QD_Panel;
class QD_custom_button;
class QD_splitter;
class QD_tree_grid;
class Smp_Node;
namespace exporter {
class Exporter;
}
namespace xls {
struct Cell;
class Row;
class Sheet;
}

namespace gui {

class TformPreview : public vcl::Frame {
public:
    // The regenerate request the page posts to itself.
    static constexpr UINT MessageRegenerate = WM_USER + 1;

    TformPreview();
    ~TformPreview() override;

    // Building and showing ------------------------------------------------
    // Posts the regenerate request; a changed report is rebuilt once the
    // current event has returned.
    void postRegenerate();
    // Builds the report now and shows it.
    void generate();
    void buttonRegenerateOnClick(TObject* sender) { generate(); }
    // The refresh command and the theme and view controls from the report.
    void updateEnabled();
    // The host's colour set replaced by the preview's own six colours.
    void ApplyDesign() override;
    void WndProc(TMessage& message) override;
    // Progress of a build or a save on the host's progress bar.
    static bool progressCallback(void* page, int percent);
    // Shows the host's progress bar captioned with the plugin's name, with
    // the translated text of the key when there is one; false when the user
    // cancelled at that first step.
    static bool showProgressBar(const char* key);
    void expandToLevel(int level);
    void setupColumns();
    // Widths of the grid's columns from the report's stored widths, or
    // measured over the first rows (1000 per report column, 300 for the
    // number column) when a column has none.
    void fitColumnWidths();

    // Options, sort, expansion ---------------------------------------------
    // Controls from the report's options, no handler run; regenerate posts
    // the regenerate request afterwards.
    void loadOptions(bool regenerate);
    void sortRows();
    void showOptionsPanel();
    void fitOptionsPanel();
    int viewIndex(int view) const;
    void actionOptionsOnExecute(TObject* sender);
    void actionAdjustColWidthsOnExecute(TObject* sender);
    void actionExpandOnExecute(TObject* sender);
    void actionCollapseOnExecute(TObject* sender);

    // Workbook ---------------------------------------------------------------
    void buttonSaveOnClick(TObject* sender);
    void storeColumnWidths();
    std::wstring workbookFilter();
    // The loaded model file's name, with or without its extension.
    std::wstring defaultFileName(bool withExtension);

    // Model ------------------------------------------------------------------
    void actionUpdateColorsOnExecute(TObject* sender);
    void actionRestoreDefaultColorsOnExecute(TObject* sender);
    void selectRowObjects(int row);
    Smp_Node* nodeOfRow(int row);
    // Moves the current row to the host's current object (auto-select on).
    void selectCurrentObjectRow();

    bool HasGradientColours() const { return hasGradientColours; }

    // Controls.
    QD_Panel* panelTop = nullptr;
    QD_custom_button* buttonRegenerate = nullptr;
    QD_custom_button* buttonUpdateColors = nullptr;
    QD_custom_button* buttonAutoSelect = nullptr;
    QD_custom_button* separator1 = nullptr;
    QD_custom_button* buttonSave = nullptr;
    QD_custom_button* separator2 = nullptr;
    QD_custom_button* buttonGridOptions = nullptr;
    TLabel* labelExpandToLevel = nullptr;
    TcxSpinEdit* spinExpandLevel = nullptr;
    QD_custom_button* buttonOptions = nullptr;
    QD_custom_button* buttonDefault = nullptr;
    QD_tree_grid* grid = nullptr;
    QD_splitter* splitter = nullptr;
    QD_Panel* panelOptions = nullptr;
    TcxPageControl* pageOptions = nullptr;
    TcxTabSheet* sheetReport = nullptr;
    TCheckBox* checkDistinct = nullptr;
    TCheckBox* checkColumnCount = nullptr;
    TCheckBox* checkSpacing = nullptr;
    TCheckBox* checkSummaryOnTop = nullptr;
    TCheckBox* checkUseUserColors = nullptr;
    TCheckBox* checkUseThemeColors = nullptr;
    QD_Panel* panelTheme = nullptr;
    TLabel* labelTheme = nullptr;
    TColorBox* comboTheme = nullptr;
    TCheckBox* checkAddViews = nullptr;
    TLabel* labelView = nullptr;
    TComboBox* comboView = nullptr;
    TCheckBox* checkViewsOnSeparateSheet = nullptr;
    TcxButton* buttonSaveToFile = nullptr;
    TCustomImageList* images = nullptr;
    TPopupMenu* popupMenu = nullptr;
    TPopupMenu* popupGrid = nullptr;
    TPopupMenu* popupUpdateColors = nullptr;
    TActionManager* actionManager = nullptr;
    TAction* actionRegenerate = nullptr;
    TAction* actionSave = nullptr;
    TAction* actionOptions = nullptr;
    TAction* actionAdjustColWidths = nullptr;
    TAction* actionSingleLine = nullptr;
    TAction* actionExpand = nullptr;
    TAction* actionCollapse = nullptr;
    TAction* actionAutoSelect = nullptr;
    TAction* actionUpdateColors = nullptr;
    TAction* actionRestoreDefaultColors = nullptr;
    TAction* actionRestoreDefault = nullptr;

private:
    void buildActions();
    void buildTopBar();
    void buildOptionsPanel();
    void buildMenus();
    void setupFonts();
    void setupGrid();
    void fillViews();
    // The report columns as grid columns: 0 row header, 1 number, then the
    // report's, then the count column when it is on.
    int reportColumn(int gridColumn) const { return gridColumn - 2; }
    bool isCountColumn(int gridColumn) const;
    const xls::Cell* cellOf(const xls::Row& row, int gridColumn) const;

    void gridOnCellData(GridCellData& cell);
    void gridOnCellFinish(TCanvas* canvas, const TRect& rect, GridCellData& cell);
    void gridOnClickHead(int column);
    void gridOnBeforeDblClick();
    void gridOnSelectCell(int column, int row, bool& canSelect);
    void showRowColour(GridCellData& cell, std::uint32_t colour, bool numberColumn);
    void showCell(GridCellData& cell, const xls::Cell& shown);

    // Binds a check box to a report option and its setting.
    void bindOption(TCheckBox* box, bool exporter::Exporter::*option, bool Settings::*setting, void (TformPreview::*after)());
    void afterRebuild() { generate(); }
    void afterRepaint();
    void afterEnable() { updateEnabled(); }
    void afterNothing() {}
    void comboThemeOnChange();
    void comboViewOnChange();
    void spinExpandLevelOnChange();
    void actionSingleLineOnExecute();
    void actionAutoSelectOnExecute();
    void actionRestoreDefaultOnExecute();

    Settings* settings = nullptr;
    exporter::Exporter* report = nullptr;
    xls::Sheet* sheet = nullptr;
    bool hasGradientColours = false;
    QD_FONT fonts[12] = {};
    std::vector<TFont*> ownFonts;
    // The check boxes with the option each shows.
    struct OptionBox {
        TCheckBox* box;
        bool exporter::Exporter::*option;
        bool Settings::*setting;
        void (TformPreview::*after)();
        // As built: every fit starts from it, so the width stays the same.
        int height;
    };
    std::vector<OptionBox> optionBoxes;
    bool selectFollowsHost = true;
};

} // namespace gui

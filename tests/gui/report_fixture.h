// The report dialog over the in-process host: the plugin object's services
// (report definition, caches, settings, model knowledge) as a small test
// class, the sample model or a JSON model, and helpers that read the two
// grids as text and drive the dialog with keys and clicks.
#pragma once

#include "gui/column_choosers.h"
#include "gui/report_dialog.h"
#include "tests/gui/gui_fixture.h"
#include "tests/support/ui_support.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QD_tree_grid;
class QTimer;

namespace lumora_test {

// The dialogs' services that also know what the loaded model holds, so
// that columns of missing properties show as unavailable.
class ModelServices : public TestServices {
public:
    using TestServices::TestServices;

    bool IsPropertyKnown(const std::wstring& set, const std::wstring& name) override;
    const objects::MaterialSet& Materials() override;
    bool IsMaterialKnown(const std::wstring& name) override;
    bool IsClassificationKnown(const std::wstring&, const std::wstring&) override { return false; }
    // Forgets what was gathered of the old model.
    void ModelLoaded();

    objects::PropertyMap properties;
    bool propertiesGathered = false;
    bool materialsGathered = false;
};

class ReportFixture : public WindowFixture {
protected:
    ReportFixture();
    ~ReportFixture() override;

    // A model and the object-query layer over it, the default columns.
    void UseSampleModel();
    // The sample model with the sample database's first row attributed to
    // two walls, so that their "Lumora" set stands beside the model's own.
    void UseAttributedSampleModel();
    void UseModel(const std::string& json, const std::string& path = "test.ifc");
    // The object-query layer over the loaded model, the default columns.
    void ModelReady();
    // The dialog, shown and active, with the Columns grid focused.
    TformExport& OpenDialog();
    // Ctrl+Shift+Right from the Columns page, with the posted build run.
    void ShowPreview();
    QD_tree_grid& ColumnsGrid();
    QD_tree_grid& PreviewGrid();
    // One line per grid row: the cell texts joined by " | " (columns from
    // first), with the empty trailing cells kept.
    std::string Dump(QD_tree_grid& grid, int first = 1);
    // A column of the report.
    exporter::Column* AddColumn(const std::wstring& name, const std::wstring& set = L"");
    // The chooser answers these properties (nothing: it is cancelled).
    void ChooserAnswers(std::vector<exporter::Property> answer);
    int ChooserCalls() const { return chooserCalls; }
    // The plugin's own property chooser in place of the answers.
    void RealChooser();
    // Runs answer in the modal window that opens next, however late its
    // loop starts (a dialog opened through a posted message opens later).
    void WhenModalOpens(std::function<void(TCustomForm&)> answer);
    // Presses a key on the focused control and lets posted messages run.
    void Press(int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Clicks the middle of a grid cell.
    void ClickCell(QD_tree_grid& grid, int column, int row);

    std::unique_ptr<ModelServices> services;
    TformExport* dialog = nullptr;
    std::unique_ptr<QTimer> modalWatch;
    int chooserCalls = 0;
    exporter::Property lastChooserStart;
    wchar_t lastChooserKey = 0;
};

exporter::Property PropertyOf(const std::wstring& set, const std::wstring& name, const std::wstring& unit = L"");

} // namespace lumora_test

/*
 * Builds the surroundings the report dialog needs, then opens it and drives it. The constructor
 * loads the texts and registers the services, a model call fills objects::g_info and resets the
 * report, and OpenDialog shows the window that the grid helpers reach into. Model knowledge is
 * gathered at the first question and kept until the next model. The services pointer, the choosers
 * and objects::g_info are shared beyond one fixture, so the constructor and destructor set or
 * clear them around each test. Load the model before opening the dialog.
 */
#include "tests/gui/report_fixture.h"

#include "model/classification_iterator.h"
#include "data/import.h"
#include "gui/columns_page.h"
#include "gui/property_choose.h"
#include "gui/preview_page.h"
#include "model/object_info.h"
#include "platform/vcl/sysutils.h"
#include "platform/win/locale.h"
#include "base/host_api.h"
#include "qd/grids/tree_grid.h"
#include "tests/support/source_tree.h"
#include "tests/support/ui_support.h"

#include <QApplication>
#include <QTimer>

#include <filesystem>

namespace lumora_test {

namespace {

// Keeps a dumped grid row on one line of plain ASCII: a line break inside a cell becomes '/', and
// a character from 0x80 up becomes '?'. So "CO²" reads as "CO?".
std::string narrow(const std::wstring& text)
{
    std::string out;
    for (wchar_t c : text)
        out += c == L'\n' ? '/' : c < 0x80 ? static_cast<char>(c) : '?';
    return out;
}

} // namespace

// The name has to match exactly, but the set is looser: an empty set in the question, or a
// gathered property without a set, matches any set. The map's key plays no part, so this is a
// linear search.
bool ModelServices::IsPropertyKnown(const std::wstring& set, const std::wstring& name)
{
    if (!propertiesGathered) {
        objects::g_info.GatherProperties(objects::g_info.ModelObjects, properties);
        propertiesGathered = true;
    }
    for (const auto& [key, property] : properties)
        if (name == property.PropertyName && (set.empty() || !*property.SetName || set == property.SetName))
            return true;
    return false;
}

const objects::MaterialSet& ModelServices::Materials()
{
    if (!materialsGathered) {
        objects::g_info.GatherMaterials(objects::g_info.ModelObjects, materials);
        materialsGathered = true;
    }
    return materials;
}

bool ModelServices::IsMaterialKnown(const std::wstring& name) { return Materials().Names.count(name) != 0; }

// The flags must fall together with the data. If one stayed true, the next question would be
// answered from an emptied collection instead of gathering again.
void ModelServices::ModelLoaded()
{
    properties.clear();
    propertiesGathered = false;
    materials = objects::MaterialSet();
    materialsGathered = false;
    values.Clear();
}

ReportFixture::ReportFixture()
{
    SetUserLocale("en_US");
    host.LoadTexts(pluginId, UTF8ToString(SourceFile("plugin/lumora_data/lang.en")));
    vcl_qd::PluginBase& layerBase = LoadedBase();
    host.LoadTexts(pluginId, UTF8ToString(SourceFile("plugin/lumora_data/lang.en")));
    services = std::make_unique<ModelServices>(layerBase, (folder.Path() / "settings.xml").wstring());
    // Registered as a bare pointer while the fixture keeps ownership, so the destructor withdraws
    // it before the member is freed.
    vcl_qd::SetServices(services.get());
    // Clears choosers that an earlier test may have left. A test that needs one installs it with
    // ChooserAnswers or RealChooser.
    gui::Choosers().ChooseProperties = nullptr;
    gui::Choosers().ChoosePropertySet = nullptr;
    gui::Choosers().EditGradient = nullptr;
}

// The order matters. The watch goes first so its timer cannot fire while events run below; the
// dialog is deleted and its remaining events run while the services are still registered. The
// chooser is cleared because the one from ChooserAnswers holds this fixture's pointer. Deleting a
// null dialog is harmless when a test never opened one.
ReportFixture::~ReportFixture()
{
    modalWatch.reset();
    delete dialog;
    ui_test::process_events();
    vcl_qd::SetServices(nullptr);
    gui::Choosers().ChooseProperties = nullptr;
    objects::g_info.ClearModel();
}

void ReportFixture::UseModel(const std::string& json, const std::string& path)
{
    LoadModelJson(json, path);
    ModelReady();
}

void ReportFixture::ModelReady()
{
    objects::Info& info = objects::g_info;
    info.ClearModel();
    info.SetPluginId(pluginId);
    // The first call, with no buffer, only asks for the count; the second fills the list once it
    // has that size.
    const int count = get_all_objects(pluginId, nullptr, 0);
    info.ModelObjects.resize(static_cast<std::size_t>(count));
    if (count > 0)
        get_all_objects(pluginId, info.ModelObjects.data(), count);
    predicate::ClassificationIterator.reset();
    services->ModelLoaded();
    services->report.SetDefaultColumns();
    services->report.NeedsRebuild = true;
    // Drops what loading the model logged, so a test reads only the entries of its own steps.
    host.log.Clear();
}

void ReportFixture::UseSampleModel()
{
    LoadSampleModel();
    ModelReady();
}

void ReportFixture::UseAttributedSampleModel()
{
    LoadSampleModel();
    Import(services->base, services->database)
        .Load(std::filesystem::path(SourceFile("samples/lumora_database.xlsx")).wstring());
    // The walls get their properties before ModelReady, so the object layer and the later
    // gathering start from a model that already holds them.
    for (std::uint64_t wall : {1005u, 1006u}) {
        services->dataMap->Assign(wall, services->database.rows.at(0));
        services->dataMap->WriteProperties(wall);
    }
    ModelReady();
}

void ReportFixture::RealChooser()
{
    gui::Choosers().ChooseProperties = gui::TformPropertyChoose::ChooseProperties;
    gui::Choosers().ChoosePropertySet = gui::TformPropertyChoose::ChoosePropertySet;
}

// Call this before the step that opens the window, since a modal call does not return until it is
// closed; the timer fires inside that modal loop. A second call replaces the earlier watch.
void ReportFixture::WhenModalOpens(std::function<void(TCustomForm&)> answer)
{
    // Looks again every few milliseconds, for ten seconds at most; the
    // fixture ends the watch with the test.
    modalWatch = std::make_unique<QTimer>();
    QTimer* timer = modalWatch.get();
    // Shared, because the count must live on in the callback after this function has returned.
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, tries, answer] {
        for (int i = 0; i < Screen->FormCount(); ++i)
            if (TCustomForm* form = Screen->Forms(i); form->Modal() && form->Visible()) {
                // Stopped before answering: the answer may run events itself, and a further tick
                // would then answer the same window again.
                timer->stop();
                answer(*form);
                return;
            }
        if (++*tries > 1000)
            timer->stop();
    });
    timer->start(10);
}

TformExport& ReportFixture::OpenDialog()
{
    dialog = NewObject<TformExport>();
    dialog->Show();
    ui_test::process_events();
    ColumnsGrid().SetFocus();
    ui_test::process_events();
    return *dialog;
}

// Expects the Columns page to be active, as the same key pressed on the preview cycles back to
// Columns.
void ReportFixture::ShowPreview()
{
    Press(Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier);
    PreviewGrid().SetFocus();
    ui_test::process_events();
}

// Both grid accessors go through the dialog pointer, which is null until OpenDialog has run.
QD_tree_grid& ReportFixture::ColumnsGrid() { return *dialog->Columns()->grid; }
QD_tree_grid& ReportFixture::PreviewGrid() { return *dialog->Preview()->grid; }

// The separator is written before each cell but the first one, so seven cells always give six
// separators, even when they are all empty.
std::string ReportFixture::Dump(QD_tree_grid& grid, int first)
{
    std::string out;
    for (int r = 0; r < grid.RowCount(); ++r) {
        for (int c = first; c < grid.ColCount(); ++c) {
            if (c > first)
                out += " | ";
            out += narrow(grid.GetCellText(c, r));
        }
        out += "\n";
    }
    return out;
}

exporter::Column* ReportFixture::AddColumn(const std::wstring& name, const std::wstring& set)
{
    auto* column = services->report.Columns.Add(new exporter::Column);
    column->Name = name;
    column->Set = set;
    // The column goes straight into the report without passing through the dialog, so the rebuild
    // mark is set here.
    services->report.NeedsRebuild = true;
    return column;
}

// The answer is copied into the callback and serves every later call. Each call also records the
// start property and the typed key, so a test can check what the chooser was opened with.
void ReportFixture::ChooserAnswers(std::vector<exporter::Property> answer)
{
    gui::Choosers().ChooseProperties = [this, answer](std::vector<exporter::Property>& chosen,
                                                      const exporter::Property& start, wchar_t typed) {
        ++chooserCalls;
        lastChooserStart = start;
        lastChooserKey = typed;
        chosen = answer;
        return !answer.empty();
    };
}

void ReportFixture::Press(int qtKey, Qt::KeyboardModifiers modifiers)
{
    ui_test::key(qtKey, modifiers);
    ui_test::process_events();
}

void ReportFixture::ClickCell(QD_tree_grid& grid, int column, int row)
{
    const TRect r = grid.CellRect(column, row);
    ui_test::click(&grid, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    ui_test::process_events();
}

exporter::Property PropertyOf(const std::wstring& set, const std::wstring& name, const std::wstring& unit)
{
    exporter::Property property;
    property.Set = set;
    property.Name = name;
    property.Unit = unit;
    return property;
}

} // namespace lumora_test

// The plugin object's commands and caches: import, manual attribution and
// measurement as the user runs them from the ribbon, what a model load keeps
// and empties, and what the model's caches answer the dialogs.
#include "tests/plugin/plugin_fixture.h"

#include "tests/gui/data_forms_support.h"

#include "gui/form_manual_add.h"
#include "gui/form_properties.h"
#include "platform/vcl/stdctrls.h"
#include "platform/vcl/sysutils.h"
#include "platform/win/locale.h"
#include "base/host_api.h"
#include "data/lumora_data_tab.h"
#include "tests/support/source_tree.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using Strings = std::vector<std::string>;

const char* const kModel = R"({
  "source": "small.ifc",
  "classifications": [{"name": "Uniclass", "edition": "2015", "references": [
      {"identification": "EF_25", "name": "Walls"}]}],
  "objects": [
    {"id": 11, "entity": "IfcWall", "name": "South wall",
     "properties": {"Pset_WallCommon": {"IsExternal": true}, "Qto_WallBaseQuantities": {"NetSideArea": {"value": 18.0, "unit": "m2"}}},
     "materials": [{"name": "Clay brick", "thickness": 0.24}], "classification": ["EF_25"]},
    {"id": 12, "entity": "IfcWall", "name": "East wall",
     "properties": {"Pset_WallCommon": {"FireRating": "REI 90"}}},
    {"id": 13, "entity": "IfcSlab", "name": "Slab"}
  ]})";

class PluginCommands : public lumora_test::PluginFixture {
protected:
    PluginCommands()
    {
        SetUserLocale("en_US");
        Load();
    }
    ~PluginCommands() override { SetUserLocale(saved); }

    // The user picks the row (a display row of the grid) and presses OK.
    void AnswerAttribution(int row)
    {
        ui_test::answer_modal([row](TCustomForm* form) {
            auto* dialog = dynamic_cast<TFormManualAdd*>(form);
            ASSERT_NE(dialog, nullptr);
            ui_test::process_events();
            QD_tree_grid* grid = dialog->gridManualAdd;
            const TRect cell = grid->CellRect(3, row);
            ui_test::click(grid, (cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2);
            ui_test::click(dialog->buttonOk, 10, 10);
        });
    }
    // The "Lumora" properties the host holds for an object, "name=value unit".
    Strings LumoraProperties(std::uint64_t id)
    {
        Strings lines;
        for (const std::string& call : CallTexts("add_or_change_object_property"))
            if (call.find("(1, " + std::to_string(id) + ", \"Lumora\"") != std::string::npos)
                lines.push_back(call);
        return lines;
    }
    TFormProperties& Panel() { return *plugin().PropertiesPanel(); }
    bool PanelShows(std::uint64_t id) { return Panel().Current() && Panel().Current() == plugin().DataMap().Find(id); }

    UserLocale saved = GetUserLocale();
};

TEST_F(PluginCommands, AttributionWithoutDatabaseOffersTheImport)
{
    const std::string question = "lumora | " + Text("txt_noExcelDataQuestionYesNo") + " | 36";
    // No: nothing more.
    host.QueueMessageBoxAnswer(teskar::MessageBoxNo);
    host.ClickButton(plugin().LumoraButton());
    EXPECT_EQ(Messages(), Strings{question});
    EXPECT_EQ(host.log.Count("open_file_dialog"), 0u);
    EXPECT_EQ(plugin().ManualAddDialog(), nullptr);

    // Yes, then a cancelled file dialog: the command ends after the dialog.
    host.log.Clear();
    host.QueueMessageBoxAnswer(teskar::MessageBoxYes);
    host.QueueOpenFileCancel();
    host.ClickButton(plugin().LumoraButton());
    EXPECT_EQ(host.log.Count("open_file_dialog"), 1u);
    EXPECT_EQ(host.log.Count("get_selected"), 0u);
    EXPECT_EQ(plugin().ManualAddDialog(), nullptr);

    // Yes and a workbook: the dialog lists what was imported.
    host.QueueMessageBoxAnswer(teskar::MessageBoxYes);
    host.QueueOpenFile({std::filesystem::path(lumora_test::SourceFile("samples/lumora_database.xlsx")).wstring()});
    int rows = 0;
    ui_test::answer_modal([&rows](TCustomForm* form) {
        rows = static_cast<TFormManualAdd*>(form)->gridManualAdd->RowCount();
        form->SetModalResult(mrCancel);
    });
    host.ClickButton(plugin().LumoraButton());
    EXPECT_GT(rows, 5);
    EXPECT_EQ(rows, static_cast<int>(plugin().Database().rows.size()) + 1);
}

TEST_F(PluginCommands, AttributionWithNothingSelectedRedrawsAndKeepsThePanel)
{
    LoadModelJson(kModel);
    SmallDatabase();
    host.log.Clear();
    AnswerAttribution(1);
    host.ClickButton(plugin().LumoraButton());
    EXPECT_EQ(Panel().Current(), nullptr);
    EXPECT_EQ(host.log.Count("add_or_change_object_property"), 0u);
    EXPECT_EQ(Calls({"need_save_tkf", "invalidate"}), (Strings{"need_save_tkf(1, 1)", "invalidate(1)"}));
}

// The main road: import the sample database, select two walls, attribute a
// row; measure one of them and transfer the measure.
TEST_F(PluginCommands, ImportAttributeAndMeasureTwoWalls)
{
    LoadSampleModel();
    host.QueueOpenFile({std::filesystem::path(lumora_test::SourceFile("samples/lumora_database.xlsx")).wstring()});
    host.ClickButton(plugin().ImportButton());
    ASSERT_FALSE(plugin().Database().rows.empty());
    EXPECT_EQ(plugin().Database().rows[0].classLumora, L"Exterior wall");

    host.SetSelection({1005, 1006});
    host.log.Clear();
    AnswerAttribution(1);
    host.ClickButton(plugin().LumoraButton());
    for (std::uint64_t wall : {1005u, 1006u}) {
        const Strings properties = LumoraProperties(wall);
        ASSERT_EQ(properties.size(), 15u) << wall;
        EXPECT_NE(properties[1].find("\"Element IFC\""), std::string::npos) << properties[1];
        EXPECT_NE(properties[2].find("\"Exterior wall\""), std::string::npos) << properties[2];
    }
    EXPECT_EQ(CallTexts("need_save_tkf"), Strings{"need_save_tkf(1, 1)"});
    EXPECT_TRUE(PanelShows(1005)) << "the first selected wall";

    // One wall measured: its quantity and totals change, the panel shows it
    // even though the tab sheet is not in front.
    host.ribbon.activeTabSheet = 0;
    host.SetSelection({1006});
    host.AddMeasure(1, 24.0, 1006);
    host.SetCurrent(1006);
    host.log.Clear();
    host.ClickButton(plugin().MeasureButton());
    const LumoraDataTab* tab = plugin().DataMap().Find(1006);
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(tab->quantity, 24.0);
    EXPECT_EQ(plugin().DataMap().Find(1005)->quantity, 0.0);
    EXPECT_TRUE(PanelShows(1006));
    const std::string tree = lumora_test::TreeDump(Panel().Root());
    EXPECT_NE(tree.find("  Quantity = 24 [m2]\n"), std::string::npos) << tree;
    EXPECT_NE(tree.find("      Total = 2.28 [t]\n"), std::string::npos) << tree;
    EXPECT_NE(tree.find("    Total = 3960 [EUR]\n"), std::string::npos) << tree;
    const Strings rewritten = LumoraProperties(1006);
    ASSERT_EQ(rewritten.size(), 15u);
    EXPECT_NE(rewritten[0].find("24"), std::string::npos) << rewritten[0];
}

// One measure on a wall that has no data yet: the measurement asks for its
// row through the attribution dialog first, then gives it the measured
// quantity; cancelled, the wall stays without data and nothing is said.
TEST_F(PluginCommands, OneMeasureOnAnObjectWithoutDataAsksForItsRowFirst)
{
    LoadSampleModel();
    host.QueueOpenFile({std::filesystem::path(lumora_test::SourceFile("samples/lumora_database.xlsx")).wstring()});
    host.ClickButton(plugin().ImportButton());
    ASSERT_FALSE(plugin().Database().rows.empty());
    ASSERT_EQ(plugin().DataMap().Find(1007), nullptr);
    host.SetSelection({1007});
    host.SetCurrent(1007);
    host.AddMeasure(1, 12.5, 1007);

    ui_test::answer_modal([](TCustomForm* form) { form->SetModalResult(mrCancel); });
    host.ClickButton(plugin().MeasureButton());
    EXPECT_EQ(plugin().DataMap().Find(1007), nullptr);
    EXPECT_TRUE(Messages().empty()) << Messages()[0];

    host.log.Clear();
    AnswerAttribution(1);
    host.ClickButton(plugin().MeasureButton());
    const LumoraDataTab* tab = plugin().DataMap().Find(1007);
    ASSERT_NE(tab, nullptr) << "the row chosen in the dialog";
    EXPECT_EQ(tab->quantity, 12.5);
    EXPECT_EQ(tab->classLumora, L"Exterior wall");
    const Strings properties = LumoraProperties(1007);
    ASSERT_EQ(properties.size(), 30u) << "written by the attribution, then by the measurement";
    EXPECT_NE(properties[15].find("12.5"), std::string::npos) << properties[15];
    EXPECT_TRUE(Messages().empty()) << Messages()[0];
}

// A model from an IFC file (or without a path) empties the panel; a project
// file keeps it, whatever the case of its extension.
TEST_F(PluginCommands, ModelLoadEmptiesThePanelUnlessAProjectComes)
{
    SmallDatabase();
    const struct {
        const char* path;
        bool keeps;
    } cases[] = {{"house.ifc", false}, {"house.TKF", true}, {"a.b/house.tkf", true}, {"house.Tkf", true},
                 {"house.tkf.ifc", false}, {"tkf", false}, {"folder.tkf/house", false}};
    for (const auto& c : cases) {
        plugin().DataMap().Assign(11, plugin().Database().rows[0]);
        Panel().setObject(11);
        ASSERT_TRUE(PanelShows(11));
        LoadModelJson(R"({"objects": [{"id": 11, "entity": "IfcWall"}]})", c.path);
        EXPECT_EQ(PanelShows(11), c.keeps) << c.path;
        EXPECT_NE(plugin().DataMap().Find(11), nullptr) << "the data stays: " << c.path;
        EXPECT_FALSE(plugin().Database().rows.empty());
    }
}

TEST_F(PluginCommands, PanelFollowsTheCurrentObjectOnlyWithItsTabInFront)
{
    LoadModelJson(kModel);
    SmallDatabase();
    plugin().DataMap().Assign(11, plugin().Database().rows[0]);
    plugin().DataMap().Assign(12, plugin().Database().rows[1]);

    host.ribbon.activeTabSheet = plugin().TabSheetId() + 1;  // another tab in front
    host.SetSelection({11});
    EXPECT_EQ(Panel().Current(), nullptr);
    host.ActivateTabSheet(plugin().TabSheetId());
    EXPECT_TRUE(PanelShows(11)) << "bringing the tab to the front refreshes it";
    host.SetSelection({12});
    EXPECT_TRUE(PanelShows(12));
    // No current object leaves the panel as it is.
    host.SetSelection({});
    host.SetCurrent(0);
    host.Fire(teskar::Api::on_selection_change);
    EXPECT_TRUE(PanelShows(12));
    // A tab change of another tab does nothing.
    host.SetCurrent(11);
    host.FireTabSheetChange(plugin().TabSheetId() + 1);
    EXPECT_TRUE(PanelShows(12));
}

TEST_F(PluginCommands, PropertyQuestionsFollowTheModelAndItsChanges)
{
    LoadModelJson(kModel);
    Plugin& p = plugin();
    const struct {
        const wchar_t* set;
        const wchar_t* name;
        bool known;
    } cases[] = {{L"Pset_WallCommon", L"IsExternal", true}, {L"", L"IsExternal", true}, {L"", L"FireRating", true},
                 {L"Qto_WallBaseQuantities", L"IsExternal", false}, {L"", L"NoSuchProperty", false},
                 {L"Pset_WallCommon", L"NetSideArea", false}, {L"", L"", false}};
    for (const auto& c : cases)
        EXPECT_EQ(p.IsPropertyKnown(c.set, c.name), c.known) << UTF8Encode(c.set) << "/" << UTF8Encode(c.name);

    // Written properties become known at the host's property change,
    // without a model load.
    SmallDatabase();
    p.DataMap().Assign(13, p.Database().rows[0]);
    p.DataMap().WriteProperties(13);
    EXPECT_FALSE(p.IsPropertyKnown(L"Lumora", L"CO2 Total"));
    host.Fire(teskar::Api::on_property_change);
    EXPECT_TRUE(p.IsPropertyKnown(L"Lumora", L"CO2 Total"));
    EXPECT_TRUE(p.IsPropertyKnown(L"", L"CO2 Total"));
    EXPECT_TRUE(p.IsPropertyKnown(L"Pset_WallCommon", L"IsExternal")) << "the rest stays known";
}

TEST_F(PluginCommands, MaterialAndClassificationQuestionsAnswerFromTheLoadedModel)
{
    LoadModelJson(kModel);
    Plugin& p = plugin();
    EXPECT_TRUE(p.IsMaterialKnown(L"Clay brick"));
    EXPECT_FALSE(p.IsMaterialKnown(L"clay brick")) << "exact text";
    EXPECT_EQ(p.Materials().LargestCount, 1);
    EXPECT_TRUE(p.IsClassificationKnown(L"Uniclass", L"2015"));
    EXPECT_FALSE(p.IsClassificationKnown(L"Uniclass", L"2016")) << "another edition";
    EXPECT_FALSE(p.IsClassificationKnown(L"Uniclass", L""));
    EXPECT_EQ(host.log.Count("get_classifications"), 2u) << "counted, then read, once";

    LoadModelJson(R"({"classifications": [{"name": "OmniClass", "references": []}],
                      "objects": [{"id": 19, "materials": [{"name": "Oak", "thickness": 0.04}]}]})");
    EXPECT_FALSE(p.IsMaterialKnown(L"Clay brick"));
    EXPECT_TRUE(p.IsMaterialKnown(L"Oak"));
    EXPECT_FALSE(p.IsClassificationKnown(L"Uniclass", L"2015"));
    EXPECT_TRUE(p.IsClassificationKnown(L"OmniClass", L"")) << "no edition matches the empty one";
    EXPECT_FALSE(p.IsPropertyKnown(L"", L"IsExternal"));
}

} // namespace

// The plugin object's load and unload: the ribbon it builds, the information
// it gives, the panel in the tab sheet, and what a second load makes anew.
#include "tests/plugin/plugin_fixture.h"

#include "gui/form_manual_add.h"
#include "gui/form_properties.h"
#include "platform/vcl/sysutils.h"
#include "data/settings.h"
#include "windows/update_design.h"
#include "windows/window_layer.h"
#include "qd/module_init.h"
#include "report/column.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Strings = std::vector<std::string>;

class PluginLoad : public lumora_test::PluginFixture {
protected:
    // The folder's text already ends in a separator, so the file name is appended directly.
    std::string Data(const char* file) { return UTF8Encode(plugin().DataFolder()) + file; }
    // Index of the first call with the name in the log, or -1.
    int FirstIndex(const std::string& name) const
    {
        const auto& calls = host.log.Calls();
        for (size_t i = 0; i < calls.size(); ++i)
            if (calls[i].name == name)
                return static_cast<int>(i);
        return -1;
    }
    int LastIndex(const std::string& name) const
    {
        const auto& calls = host.log.Calls();
        // The test reads i before the decrement, so index 0 is still visited and the unsigned
        // counter does not wrap into the loop. With an empty log the body is skipped and the
        // result is -1.
        for (size_t i = calls.size(); i-- > 0;)
            if (calls[i].name == name)
                return static_cast<int>(i);
        return -1;
    }
};

TEST_F(PluginLoad, BuildsTheRibbonAfterTheEventsAndTheLanguage)
{
    // The log has to be kept here, because the calls under test are made during the load itself.
    Load(true);
    const Strings ribbon = Calls({"create_group", "create_button", "set_button_text", "set_button_image",
                                  "set_button_small_image", "create_tab_sheet", "activate_tab_sheet"});
    // The button ids in the later calls are those the host gave out, 1 to 4 in order of creation,
    // so swapping two buttons in the plugin changes the numbers as well as the order. The third
    // button differs from the others: it is created with -1 and gets a small picture only.
    const Strings expected = {
        "create_group(1, 0, \"Lumora\")",
        "create_button(1, 1, callback)",
        "set_button_text(1, 1, \"Import\", \"Import the classification database from an Excel workbook\")",
        "set_button_image(1, 1, \"" + Data("import_32.png") + "\")",
        "set_button_small_image(1, 1, \"" + Data("import_16.png") + "\")",
        "create_button(1, 1, callback)",
        "set_button_text(1, 2, \"Measure\", \"Transfer the measured quantities to the selected objects\")",
        "set_button_image(1, 2, \"" + Data("measure_32.png") + "\")",
        "set_button_small_image(1, 2, \"" + Data("measure_16.png") + "\")",
        "create_button(1, -1, callback)",
        "set_button_text(1, 3, \"Lumora data\", \"Attribute a database row to the selected objects\")",
        "set_button_small_image(1, 3, \"" + Data("Lumora_16.png") + "\")",
        "create_button(1, 1, callback)",
        "set_button_text(1, 4, \"Report\", \"Build a report of the model and save it as a workbook\")",
        "set_button_image(1, 4, \"" + Data("report_32.png") + "\")",
        "set_button_small_image(1, 4, \"" + Data("report_16.png") + "\")",
        "create_tab_sheet(1, \"Lumora\", 0)",
        "activate_tab_sheet(1, 1)",
    };
    EXPECT_EQ(ribbon, expected);
    // After the sixteen registrations and the language; before the
    // model-load and project-save registrations.
    EXPECT_GT(FirstIndex("create_group"), LastIndex("on_object_list_changed"));
    // A name that is not in the log gives -1, which any found index exceeds; the count of
    // load_texts below makes sure that it was there.
    EXPECT_GT(FirstIndex("create_group"), LastIndex("load_texts"));
    // Here a missing activate_tab_sheet would also pass as -1, but the comparison of the whole
    // ribbon above has already required the call.
    EXPECT_LT(LastIndex("activate_tab_sheet"), FirstIndex("on_model_load"));
    EXPECT_EQ(host.log.Count("load_texts"), 1u);

    Plugin& p = plugin();
    // Groups, buttons and tab sheets are numbered separately, so 1 is the id of the group, of the
    // Import button and of the tab sheet at once.
    EXPECT_EQ((std::vector<int>{p.GroupId(), p.ImportButton(), p.MeasureButton(), p.LumoraButton(), p.ReportButton(),
                                p.TabSheetId()}),
              (std::vector<int>{1, 1, 2, 3, 4, 1}));
    // The pictures the ribbon is given are in the data folder.
    for (const char* file : {"import_32.png", "import_16.png", "measure_32.png", "measure_16.png", "report_32.png",
                             "report_16.png", "Lumora_16.png"})
        EXPECT_TRUE(std::filesystem::is_regular_file(Data(file))) << file;
}

TEST_F(PluginLoad, LoadMakesPanelDesignAndSettingsAndTheDefaultColumns)
{
    Load();
    Plugin& p = plugin();
    ASSERT_NE(p.PropertiesPanel(), nullptr);
    EXPECT_NE(p.Design(), nullptr);
    EXPECT_TRUE(p.HasSettings());
    // The window layer must work on the geometry held by the plugin's settings, so that what
    // windows store there belongs to what the settings save.
    EXPECT_EQ(vcl_qd::windowsConfig, p.GetSettings().windowsGeometry());
    EXPECT_EQ(p.GetSettings().expandLevel, 8);
    // The plugin object itself serves as the window layer's services.
    EXPECT_EQ(vcl_qd::Services(), &p);
    EXPECT_EQ(objects::g_info.PluginId, pluginId);
    // The object-link column is named in the plugin's language.
    ASSERT_EQ(p.Report().Columns.Count(), 3);
    // Index 2 is the last of the three default columns; the count is asserted first so that this
    // access is in range.
    EXPECT_EQ(p.Report().Columns[2]->Name, p.LocalizedText("text.ObjectLink"));
    // The attribution dialog is not part of the load: it stays null until its button is first
    // clicked.
    EXPECT_EQ(p.ManualAddDialog(), nullptr);
}

TEST_F(PluginLoad, InformationNamesTheMakerAndHasAnEmptyFifthText)
{
    Load();
    const teskar::PluginDescription& info = host.Plugin(pluginId)->description;
    EXPECT_EQ(info.name, L"Lumora");
    EXPECT_EQ(info.author, L"Quendal Software s.r.o.");
    EXPECT_EQ(info.web, L"https://www.quendal.com/plugins");
    EXPECT_EQ(info.contact, L"plugins@quendal.com");
    // The flag tells an empty fifth text from none at all. The plain test plugin in the entry
    // tests has it false.
    EXPECT_TRUE(info.hasReserved) << "an empty text, not null";
    EXPECT_EQ(info.reserved, L"");
    EXPECT_EQ(info.folder, plugin().DataFolder());
}

TEST_F(PluginLoad, ContextMenuOffersAttributionThenMeasure)
{
    Load();
    // The order counts, and it is not that of the ids: attribution has id 3 and comes before
    // measure with id 2.
    EXPECT_EQ(host.OpenContextMenu(), (std::vector<std::int32_t>{plugin().LumoraButton(), plugin().MeasureButton()}));
}

TEST_F(PluginLoad, ClickOnAnotherPluginsButtonDoesNothing)
{
    Load();
    // The plugin's own buttons are 1 to 4, so 5 is the first id past them, while 0 and -1 lie
    // below. An empty log means that the click led to no host call.
    for (std::int32_t id : {0, 5, 77, -1}) {
        host.log.Clear();
        plugin().on_button_click(id);
        EXPECT_TRUE(host.log.Calls().empty()) << id;
    }
}

TEST_F(PluginLoad, PlacementPutsThePanelIntoOurPageOnly)
{
    Load();
    TFormProperties* panel = plugin().PropertiesPanel();
    QWidget page;
    // The page is 400 by 300 while the accepted placement says 380 by 260, so the checks below
    // show that the panel takes its size from the placement and not from the page widget.
    page.resize(400, 300);
    // Only the sheet id is wrong here, the page is the same, so the id alone must keep the panel
    // hidden.
    host.FireTabSheetPlacement(viewer::TabSheetPlacement{plugin().TabSheetId() + 1, &page, 400, 300});
    EXPECT_FALSE(panel->Visible()) << "another plugin's tab sheet";
    host.FireTabSheetPlacement(viewer::TabSheetPlacement{plugin().TabSheetId(), &page, 380, 260});
    EXPECT_TRUE(panel->Visible());
    EXPECT_EQ(panel->ParentWindow(), &page);
    EXPECT_EQ(panel->ClientWidth(), 380);
    EXPECT_EQ(panel->ClientHeight(), 260);
    EXPECT_EQ(panel->gridProperties->Width(), 380) << "the grid fills the panel";
}

// Unload keeps the panel and settings, deletes the attribution dialog; a
// new load of the same object makes the dialogs again on first use.
TEST_F(PluginLoad, UnloadThenLoadMakesTheDialogsAnew)
{
    Load();
    SmallDatabase();
    // The answer is set up before the click because the dialog is modal: the click does not return
    // until something closes it.
    ui_test::answer_modal([](TCustomForm* form) { form->SetModalResult(mrCancel); });
    host.ClickButton(plugin().LumoraButton());
    ASSERT_NE(plugin().ManualAddDialog(), nullptr);

    // Called on the object and not through the host, whose unload would also detach the library
    // and delete the object that the checks below still use.
    plugin().on_plugin_unload();
    EXPECT_EQ(plugin().ManualAddDialog(), nullptr);
    EXPECT_NE(plugin().PropertiesPanel(), nullptr);
    EXPECT_TRUE(plugin().HasSettings());

    // The same object is loaded again under its old id. The dialog must still be null afterwards,
    // as only a click makes it.
    plugin().on_plugin_load(pluginId, 0, nullptr);
    EXPECT_EQ(plugin().ManualAddDialog(), nullptr);
    TFormManualAdd* seen = nullptr;
    ui_test::answer_modal([&seen](TCustomForm* form) {
        // Gives null if some other form opened, which the assertion after the click then reports.
        seen = dynamic_cast<TFormManualAdd*>(form);
        form->SetModalResult(mrCancel);
    });
    host.ClickButton(plugin().LumoraButton());
    ASSERT_NE(seen, nullptr);
    // Cancelling closes the dialog but does not delete it: the form seen while modal is the one
    // the plugin still holds.
    EXPECT_EQ(seen, plugin().ManualAddDialog());
    EXPECT_EQ(UTF8Encode(seen->Caption()), Text("text.ManualAttribution"));
}

} // namespace

namespace {

// The control library's shared state starts with the plugin object, which
// the library's attach makes, and ends with it at detach.
TEST(PluginLifetime, TheControlLibraryStartsWithThePluginObjectAndEndsWithIt)
{
    // Compared with a starting value instead of zero, since other code in this program may already
    // hold the library.
    const int before = qd_library_init_count();
    {
        // Made directly, with no host and no module, so the constructor alone must raise the count
        // by one. The inner scope destroys the object before the last check, which expects the
        // count back at its start.
        Plugin plugin(nullptr);
        EXPECT_EQ(qd_library_init_count(), before + 1);
    }
    EXPECT_EQ(qd_library_init_count(), before);
}

} // namespace

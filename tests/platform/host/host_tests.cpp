// The host stand-in seen through its exported functions, as a plugin sees it.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/host_api.h"
#include "tests/support/host_fixture.h"

namespace {

using lumora_test::HostFixture;

// The plugin number passed where a test does not use one from LoadPlugin. It shows up as the
// leading 7 in the logged calls.
constexpr std::int32_t kPlugin = 7;

// A small model: a project with one wall and one window below a storey.
const char* kSmallModel = R"({
  "source": "C:/models/small.ifc",
  "classifications": [
    {"name": "Uniclass", "edition": "2015", "references": [
      {"identification": "EF", "name": "Elements", "references": [
        {"identification": "EF_25", "name": "Walls", "references": [
          {"identification": "EF_25_10", "name": "External walls"}]}]}]},
    {"name": "Local", "references": [{"identification": "L1", "name": "Local one"}]}
  ],
  "objects": [
    {"id": 10, "entity": "IfcProject", "name": "Small", "children": [
      {"id": 11, "entity": "IfcBuildingStorey", "name": "Level 0", "children": [
        {"id": 12, "entity": "IfcWall", "name": "Wall", "description": "Brick", "guid": "G12",
         "volume": 2.5, "geometry": {"boxes": [[0, 0, 0, 5, 0.2, 2.5]]},
         "classification": ["EF_25_10", "L1"],
         "materials": [{"name": "Brick", "thickness": 0.24}, {"name": "Plaster", "thickness": 0.015}],
         "properties": {
           " Element Specific": {"IfcEntity": "IfcWall", "Name": "Wall"},
           "Qto": {"Length": {"value": 5.0, "unit": "m"}, "Count": 3, "External": true, "Rating": null}}},
        {"id": 13, "entity": "IfcWindow", "name": "Window", "link": "window-13"}]}]}]})";

// Each test starts with the exported functions bound and the small model loaded. The helpers read
// properties as a plugin would, through the exported function alone.
class HostExports : public HostFixture {
protected:
    HostExports()
    {
        BindPluginSide();
        LoadModelJson(kSmallModel);
        // Emptied last, so that the log holds only what the test itself calls and nothing from the
        // setup.
        host.log.Clear();
    }

    std::vector<viewer::PropertySetData> Properties(std::uint64_t id)
    {
        // The usual pair of calls: a null buffer asks for the number of records, and the second
        // call fills a vector of that size. An object without properties gives an empty vector.
        std::vector<viewer::PropertySetData> records(static_cast<std::size_t>(get_object_properties(kPlugin, id, 0, nullptr, 0)));
        get_object_properties(kPlugin, id, 0, records.data(), static_cast<std::int32_t>(records.size()));
        return records;
    }

    // One line per property record: "[set]" or "name=kind:value unit".
    std::string PropertyDump(std::uint64_t id)
    {
        std::string text;
        for (const viewer::PropertySetData& r : Properties(id)) {
            // Wide characters are narrowed one by one, which keeps the text intact only for plain
            // ASCII, as the names in these models are.
            std::string name = r.name ? std::string(r.name, r.name + std::wcslen(r.name)) : "?";
            // A set record is only a heading for the values that follow it and carries no value
            // itself, so the rest of the loop is skipped.
            if (r.kind == viewer::RecordPropertySet) {
                text += "[" + name + "]";
                continue;
            }
            text += " " + name + "=" + std::to_string(r.valueKind) + ":";
            // The kind decides which field counts: text for ValueText, number for the others. A
            // length of 5 m thus reads "Length=1:5 m", and a true value reads as the number 1.
            if (r.valueKind == viewer::ValueText)
                text += std::string(r.text, r.text + std::wcslen(r.text));
            else
                text += teskar::Arg(r.number);
            if (r.unit)
                text += std::string(" ") + r.unit;
        }
        return text;
    }
};

TEST_F(HostExports, ExportsEveryCalledFunction)
{
    // The index serves both as the Api value and as the position in BoundNames, so the two must
    // keep the same order, counted from zero without gaps.
    for (std::size_t i = 0; i < teskar::CalledFunctionCount; ++i)
        EXPECT_NE(host_api::Bound(static_cast<teskar::Api>(i)), nullptr) << teskar::BoundNames[i];
}

TEST_F(HostExports, ListsAnswerTheCountThenAtMostTheCapacity)
{
    // Without a buffer the answer is the full count, here the objects 10 to 13.
    EXPECT_EQ(get_all_objects(kPlugin, nullptr, 0), 4);
    std::uint64_t ids[3] = {};
    // With a buffer the answer is the number of ids written, 3, and not the 4 there are. A caller
    // that needs them all must ask for the count first.
    EXPECT_EQ(get_all_objects(kPlugin, ids, 3), 3);
    EXPECT_EQ(std::vector<std::uint64_t>(ids, ids + 3), (std::vector<std::uint64_t>{10, 11, 12}));
    std::uint64_t children[4] = {};
    EXPECT_EQ(get_childs(kPlugin, 11, children, 4), 2);
    EXPECT_EQ(children[1], 13u);
    // The id for all objects also works as the parent of the top level, so its only child is the
    // project, 10.
    EXPECT_EQ(get_childs(kPlugin, get_all_objects_id(kPlugin), children, 4), 1);
    EXPECT_EQ(children[0], 10u);
    // An id the model does not have counts as an object without children, not as an error.
    EXPECT_EQ(get_childs(kPlugin, 999, children, 4), 0);
    // Pointers are logged only as null or buffer, since real addresses would differ from run to
    // run. CallTexts keeps just the calls of the named function, so get_childs is not listed.
    EXPECT_EQ(CallTexts("get_all_objects"),
              (std::vector<std::string>{"get_all_objects(7, null, 0)", "get_all_objects(7, buffer, 3)"}));
}

TEST_F(HostExports, InformationRecordsPointAtModelTexts)
{
    // Records answer the ids position by position. The unknown 999 takes up its own record and
    // does not shift the project after it.
    std::uint64_t ids[] = {12, 13, 999, 10};
    viewer::ObjectInfo2 records[4];
    get_object_info2(kPlugin, ids, records, 4);
    EXPECT_STREQ(records[0].name, L"Wall");
    EXPECT_STREQ(records[0].description, L"Brick");
    EXPECT_STREQ(records[0].entity, "IfcWall");
    EXPECT_STREQ(records[0].linkText, L"G12");     // the GUID unless a link is given
    EXPECT_STREQ(records[1].linkText, L"window-13");
    EXPECT_EQ(records[2].name, nullptr);           // unknown id: a zeroed record
    // The project is marked by its type, while an ordinary element such as the wall has 0.
    EXPECT_EQ(records[3].type, viewer::ObjectProject);
    EXPECT_EQ(records[0].type, 0);
    // The wall has a box in the model and answers 1; the window has no geometry and answers 0.
    EXPECT_EQ(first_geometry(kPlugin, 12), 1);
    EXPECT_EQ(first_geometry(kPlugin, 13), 0);
    EXPECT_EQ(get_volume(kPlugin, 12), 2.5);
    EXPECT_STREQ(get_loaded_ifc_path(kPlugin), L"C:/models/small.ifc");
}

TEST_F(HostExports, PropertiesComeAsSetRecordsFollowedByTypedValues)
{
    // The number before the colon is the value's kind: 0 for text, 1 for a decimal number, 2 for a
    // whole number, 3 for true or false and -1 for null. So 5.0 and 3 differ in kind though both
    // are numbers. The space leading the first set's name is part of the name and must survive.
    EXPECT_EQ(PropertyDump(12), "[ Element Specific] IfcEntity=0:IfcWall Name=0:Wall"
                                "[Qto] Length=1:5 m Count=2:3 External=3:1 Rating=-1:0");
    EXPECT_EQ(PropertyDump(13), "");
}

TEST_F(HostExports, ChangedPropertiesAreLoggedAndKeptWhileEarlierTextsStay)
{
    // These records hold pointers to texts kept by the host. They are fetched before the changes
    // so that the last check can see whether the pointers outlive them.
    std::vector<viewer::PropertySetData> before = Properties(12);
    viewer::PropertyKey key{12, L"Lumora", L"CO2 Total"};
    viewer::PropertyValue value{L"CO2 Total", 0, viewer::PropertyValueNumber, nullptr, 1.5, "t"};
    add_or_change_object_property(kPlugin, &key, &value);
    value.number = 2.25;
    // The same object, set and name again: the value is replaced, so the dump below shows one CO2
    // Total with 2.25 and not two.
    add_or_change_object_property(kPlugin, &key, &value);
    viewer::PropertyKey textKey{12, L"Qto", L"Length"};
    viewer::PropertyValue text{L"Length", 0, viewer::PropertyValueText, L"", 0.0, nullptr};
    // Replaces a number by an empty text. The property keeps its place in the set, its kind goes
    // from 1 to 0, and its unit goes as well because none is given.
    add_or_change_object_property(kPlugin, &textKey, &text);

    EXPECT_EQ(PropertyDump(12), "[ Element Specific] IfcEntity=0:IfcWall Name=0:Wall"
                                "[Qto] Length=0: Count=2:3 External=3:1 Rating=-1:0"
                                "[Lumora] CO2 Total=1:2.25 t");
    // The log keeps each call, the overwritten 1.5 included. An empty text is written as quotes
    // and a missing unit as null, so the two can be told apart.
    EXPECT_EQ(CallTexts("add_or_change_object_property"),
              (std::vector<std::string>{
                  "add_or_change_object_property(7, 12, \"Lumora\", \"CO2 Total\", 1.5, \"t\")",
                  "add_or_change_object_property(7, 12, \"Lumora\", \"CO2 Total\", 2.25, \"t\")",
                  "add_or_change_object_property(7, 12, \"Qto\", \"Length\", \"\", null)"}));
    // Index 2 because the set's heading is record 0 and IfcEntity is record 1.
    EXPECT_STREQ(before[2].name, L"Name"); // texts handed out earlier stay valid
}

TEST_F(HostExports, MoreThanAThousandPropertiesOnOneObject)
{
    std::string json = R"({"objects": [{"id": 5, "properties": {"Big": {)";
    // Builds the members P0 to P1499, each with its own number as value; the comma is left out
    // before the first.
    for (int i = 0; i < 1500; ++i)
        json += (i ? "," : "") + ("\"P" + std::to_string(i) + "\": " + std::to_string(i));
    json += "}}}]}";
    LoadModelJson(json);
    std::vector<viewer::PropertySetData> buffer(1000);
    // A full buffer cuts the answer to its capacity, while the count call below still gives the
    // full number.
    EXPECT_EQ(get_object_properties(kPlugin, 5, 0, buffer.data(), 1000), 1000);
    // 1500 values and one heading for the set make 1501 records.
    EXPECT_EQ(get_object_properties(kPlugin, 5, 0, nullptr, 0), 1501);
    std::vector<viewer::PropertySetData> all = Properties(5);
    ASSERT_EQ(all.size(), 1501u);
    // The heading takes index 0, so the value Pn is at n + 1 and the last one, P1499, at 1500.
    EXPECT_STREQ(all[1500].name, L"P1499");
    EXPECT_EQ(all[1500].number, 1499.0);
}

TEST_F(HostExports, MaterialLayersInOrder)
{
    viewer::Material3 layers[2];
    ASSERT_EQ(get_object_materials3(kPlugin, 12, nullptr, 0), 2);
    // The layers come in the order the model lists them, brick before plaster, each with its own
    // thickness.
    ASSERT_EQ(get_object_materials3(kPlugin, 12, layers, 2), 2);
    EXPECT_STREQ(layers[0].name, L"Brick");
    EXPECT_EQ(layers[0].thickness, 0.24);
    EXPECT_STREQ(layers[1].name, L"Plaster");
}

TEST_F(HostExports, ClassificationHandlesLeadFromAReferenceUpToItsSystem)
{
    viewer::ClassificationReference refs[2];
    // References come in the order the object lists them: the Uniclass one first, then the local
    // one, which serves as the counterexample below.
    ASSERT_EQ(get_object_classification_references(kPlugin, 12, refs, 2), 2);
    EXPECT_STREQ(refs[0].Identification, L"EF_25_10");
    EXPECT_STREQ(refs[0].Name, L"External walls");
    std::vector<std::wstring> chain;
    void* handle = refs[0].Parent;
    viewer::ClassificationReference parent;
    // Climbs one parent at a time until the handle is no longer a reference. The failed call
    // leaves handle as it was, so after the loop it is the handle of the system. From EF_25_10 the
    // chain is EF_25, then EF; the starting reference is not in it.
    while (get_classification_reference_data(kPlugin, handle, &parent)) {
        chain.push_back(parent.Identification);
        handle = parent.Parent;
    }
    viewer::Classification system;
    ASSERT_EQ(get_classification_data(kPlugin, handle, &system), 1);
    EXPECT_EQ(chain, (std::vector<std::wstring>{L"EF_25", L"EF"}));
    EXPECT_STREQ(system.Name, L"Uniclass");
    EXPECT_STREQ(system.Edition, L"2015");

    // A reference handle is no system and the other way round; a stray one is neither.
    EXPECT_EQ(get_classification_data(kPlugin, refs[1].Handle, &system), 0);
    // After the loop above, handle stands for the system, so asking for it as a reference must
    // fail.
    EXPECT_EQ(get_classification_reference_data(kPlugin, handle, &parent), 0);
    // The address of a local variable is a handle the host never gave out. It has to be turned
    // down with 0, just like a handle of the wrong kind.
    int stray = 0;
    EXPECT_EQ(get_classification_reference_data(kPlugin, &stray, &parent), 0);

    EXPECT_EQ(get_classifications(kPlugin, nullptr, 0), 2);
    // References are counted at all depths, not just the top one: EF, EF_25 and EF_25_10 make 3.
    EXPECT_EQ(get_classification_references(kPlugin, L"Uniclass", nullptr, 0), 3);
    EXPECT_EQ(get_classification_references(kPlugin, L"Local", nullptr, 0), 1);
    // No system name means no references, rather than those of all systems together.
    EXPECT_EQ(get_classification_references(kPlugin, nullptr, nullptr, 0), 0);
}

TEST_F(HostExports, SelectionColoursAndVisibility)
{
    std::uint64_t all = get_all_objects_id(kPlugin);
    select(kPlugin, 12, 1);
    select(kPlugin, 13, 1);
    // Selecting 12 again adds no second entry, so the count stays 2, but it makes 12 the latest
    // selected and so the current product.
    select(kPlugin, 12, 1);
    EXPECT_EQ(get_selected(kPlugin, nullptr, 0), 2);
    EXPECT_EQ(get_current_product(kPlugin), 12u); // the object selected last
    // The id for all objects stands for the whole model here too, so one call with 0 empties the
    // selection.
    select(kPlugin, all, 0);
    EXPECT_EQ(get_selected(kPlugin, nullptr, 0), 0);
    std::uint64_t many[] = {13, 999, 12};
    select_many(kPlugin, many, 3, 2);
    // The unknown 999 is dropped, and the others stay in the order given, not in model order.
    EXPECT_EQ(host.display.selected, (std::vector<std::uint64_t>{13, 12}));

    set_object_color(kPlugin, 12, 0x0000FF, 0);
    // Colouring all objects also overrides the colour set for 12 just before.
    set_object_color(kPlugin, all, 0x00FF00, 0);
    // Going back to the default removes the object's entry altogether, which is why 13 is looked
    // for with count and not by colour.
    set_default_color(kPlugin, 13);
    EXPECT_EQ(host.display.colors.at(12), 0x00FF00u);
    EXPECT_FALSE(host.display.colors.count(13));
    set_object_default_color(kPlugin, all, 0);
    EXPECT_TRUE(host.display.colors.empty());

    set_object_visible(kPlugin, all, 0, 0);
    // The order matters: all are hidden first and then one is shown, so just 12 is left visible.
    set_object_visible(kPlugin, 12, 1, 0);
    std::uint64_t visible[4] = {};
    ASSERT_EQ(get_visible(kPlugin, visible, 4), 1);
    EXPECT_EQ(visible[0], 12u);
    host.SetActive({13, 10});
    std::uint64_t active[4] = {};
    ASSERT_EQ(get_active(kPlugin, active, 4), 2);
    EXPECT_EQ(active[0], 10u); // in model order
    invalidate(kPlugin);
    // Exactly one: the changes of selection, colour and visibility above do not count as
    // invalidations by themselves.
    EXPECT_EQ(host.display.invalidations, 1);
}

TEST_F(HostExports, TextsOfUnknownKeysAreTheKeysAndStayPut)
{
    std::int32_t plugin = host.LoadPlugin(nullptr, {});
    lumora_test::TempFolder folder;
    // The file holds a comment, an escaped line break, a key with spaces round it, a line ending
    // in a carriage return and a line without an equals sign. That last one does not make the load
    // fail.
    auto path = folder.Write("lang.en", "# comment\nbtn_import=Import\\ndata\n  spaced = Text \r\nbroken line\n");
    EXPECT_EQ(load_texts(plugin, (folder.Path() / "missing").wstring().c_str()), 0);
    ASSERT_EQ(load_texts(plugin, path.wstring().c_str()), 1);
    const wchar_t* import = get_text(plugin, "btn_import");
    const wchar_t* unknown = get_text(plugin, "no.such.key");
    EXPECT_STREQ(import, L"Import\ndata");
    // Spaces are cut from round the key but kept in the text, so " Text " still has both of its
    // own.
    EXPECT_STREQ(get_text(plugin, "spaced"), L" Text "); // the text as written, without the line end
    EXPECT_STREQ(unknown, L"no.such.key");
    // The pointers themselves are compared, not the texts: a plugin may hold on to a text, so
    // asking again has to give the same address, for unknown keys as well.
    EXPECT_EQ(get_text(plugin, "btn_import"), import);
    EXPECT_EQ(get_text(plugin, "no.such.key"), unknown);
    EXPECT_EQ(get_text(plugin, nullptr), nullptr);
    EXPECT_STREQ(get_language(plugin), L"en");
}

TEST_F(HostExports, DialogsAnswerFromTheQueueThenByDefault)
{
    // One answer is queued for two equal questions: the first takes it and the second gets the
    // default, No. An error box defaults to Ok.
    host.QueueMessageBoxAnswer(teskar::MessageBoxYes);
    EXPECT_EQ(message_box(kPlugin, L"Lumora", L"Go?", teskar::MessageBoxQuestion), teskar::MessageBoxYes);
    EXPECT_EQ(message_box(kPlugin, L"Lumora", L"Go?", teskar::MessageBoxQuestion), teskar::MessageBoxNo);
    EXPECT_EQ(message_box(kPlugin, L"Lumora", L"Failed", teskar::MessageBoxError), teskar::MessageBoxOk);
    // Each box is recorded, whether its answer came from the queue or by default.
    ASSERT_EQ(host.dialogs.messages.size(), 3u);
    EXPECT_EQ(host.dialogs.messages[2].text, L"Failed");

    host.QueueOpenFile({L"/data/db.xlsx"});
    host.QueueOpenFileCancel();
    set_open_dialog_params(kPlugin, L"Excel|*.xlsx", 0);
    EXPECT_EQ(open_file_dialog(kPlugin, 0), 1);
    EXPECT_STREQ(get_open_dialog_file_nr(kPlugin, 0), L"/data/db.xlsx");
    // Only one file was chosen, so number 1 is past the end and gives an empty text, not null.
    EXPECT_STREQ(get_open_dialog_file_nr(kPlugin, 1), L"");
    EXPECT_EQ(open_file_dialog(kPlugin, 0), 0);
    // The queued cancel is used up by the call before. With nothing queued the dialog also counts
    // as cancelled.
    EXPECT_EQ(open_file_dialog(kPlugin, 0), 0);
    EXPECT_EQ(host.dialogs.openFilter, L"Excel|*.xlsx");

    // Two updates are answered with 1 and the third with 0, the cancel. After that the queue is
    // empty and the default, 1, returns.
    host.QueueProgressAnswers(2, true);
    show_progress_bar(kPlugin, 1, 0, L"Working");
    std::vector<int> answers;
    for (int i = 0; i < 4; ++i)
        answers.push_back(update_progress_bar(kPlugin, i * 10, nullptr, 100, 0));
    show_progress_bar(kPlugin, 0, 0, nullptr);
    EXPECT_EQ(answers, (std::vector<int>{1, 1, 0, 1}));
    EXPECT_FALSE(host.dialogs.progressVisible);
    // The loop goes on past the cancel, so the last position is 3 * 10 = 30. Hiding the bar does
    // not reset it.
    EXPECT_EQ(host.dialogs.progressPosition, 30);
}

TEST_F(HostExports, MeasuresAnswerTheirStateInTwoCalls)
{
    host.AddMeasure(1, 12.5, 12);
    host.AddMeasure(1, 3.0, 13, 12);
    viewer::MeasureInfo info;
    get_measure(kPlugin, &info);
    EXPECT_EQ(info.type, 1);
    EXPECT_EQ(get_measure_count(kPlugin), 2);
    // Measures are counted from zero, so 1 is the second one added. The call without a buffer
    // gives the size in bytes that the next call needs.
    std::int32_t size = get_detailed_measure_state(kPlugin, 1, nullptr, 0, nullptr);
    ASSERT_GT(size, 0);
    std::vector<std::uint8_t> data(static_cast<std::size_t>(size));
    viewer::MeasureRecord record;
    EXPECT_EQ(get_detailed_measure_state(kPlugin, 1, data.data(), size, &record), size);
    EXPECT_EQ(record.value, 3.0);
    EXPECT_EQ(record.objectId, 13u);
    EXPECT_EQ(record.secondObjectId, 12u);
    // Two measures have the indexes 0 and 1, so 2 is past the end and answers size 0.
    EXPECT_EQ(get_detailed_measure_state(kPlugin, 2, nullptr, 0, &record), 0);
}

// Callbacks that note what the host asked while delivering.
std::vector<std::string> g_seen;
// Callbacks are plain function pointers and cannot capture anything, so they write to a global
// list that each test using it clears first. The button is asked for inside the callback because
// the answer is 0 once the click is over.
void NoteClick() { g_seen.push_back("click " + std::to_string(clicked_button(kPlugin))); }
void NoteSelection() { g_seen.push_back("selection " + std::to_string(get_selected(kPlugin, nullptr, 0))); }
void NoteChange(viewer::TabSheet* sheet) { g_seen.push_back("sheet " + std::to_string(sheet->tabSheet)); }
void NotePlacement(viewer::TabSheetPlacement* p) { g_seen.push_back("placed " + std::to_string(p->tabSheet) + " " + std::to_string(p->clientWidth)); }
std::uint8_t NoteMessage(std::int32_t a, std::int32_t b) { g_seen.push_back("message " + std::to_string(a) + " " + std::to_string(b)); return 1; }

TEST_F(HostExports, EventsReachTheRegisteredCallbacks)
{
    g_seen.clear();
    std::int32_t plugin = host.LoadPlugin(nullptr, {});
    // Registered before the host fires anything, so the list checked below holds each event from
    // the first one on.
    on_selection_change(plugin, NoteSelection);
    on_tab_sheet_change(plugin, NoteChange);
    on_tab_sheet_placement(plugin, NotePlacement);
    on_plugin_message(plugin, NoteMessage);
    std::int32_t group = create_group(plugin, 0, L"Tools");
    std::int32_t button = create_button(plugin, group, NoteClick);
    set_button_text(plugin, button, L"Import", L"Reads a workbook");
    std::int32_t sheet = create_tab_sheet(plugin, L"Lumora", 0);
    // Activated by the plugin itself, which adds no entry: the one sheet entry expected below
    // comes from the host's activation.
    activate_tab_sheet(plugin, sheet);
    EXPECT_EQ(is_active_tab_sheet(plugin, sheet), 1);

    // The callback runs after the selection is in place, so it already counts 2.
    host.SetSelection({12, 13});
    EXPECT_TRUE(host.ClickButton(button));
    // No button has this number: the click is turned down and no callback runs.
    EXPECT_FALSE(host.ClickButton(button + 100));
    EXPECT_EQ(clicked_button(plugin), 0); // only during the click
    host.ActivateTabSheet(sheet);
    host.FirePluginMessage(3, 4);
    // Activating a sheet brings two events, the change first and then the placement with the
    // client width.
    EXPECT_EQ(g_seen, (std::vector<std::string>{"selection 2", "click " + std::to_string(button),
                                                "sheet " + std::to_string(sheet), "placed " + std::to_string(sheet) + " 800",
                                                "message 3 4"}));
    EXPECT_EQ(host.FindButtonByKey("Import"), &host.ribbon.buttons[0]);
    // Groups, buttons and tab sheets are each numbered from 1 on their own, so all three are
    // number 1 here.
    EXPECT_EQ(host.RibbonText(), "group 1 \"Tools\"\n  button 1 \"Import\" hint \"Reads a workbook\"\n"
                                 "tab sheet 1 \"Lumora\" (active)\n");
}

// A zero answer refuses the clearing of the model.
std::uint8_t Refuse() { g_seen.push_back("asked"); return 0; }
void NoteClear() { g_seen.push_back("cleared"); }
// Counts the objects during the event, which shows that the new model is already in place when
// plugins hear of the load.
void NoteLoad() { g_seen.push_back("loaded " + std::to_string(get_all_objects(kPlugin, nullptr, 0))); }

TEST_F(HostExports, ANewModelClearsTheOldOneUnlessAPluginRefuses)
{
    g_seen.clear();
    std::int32_t plugin = host.LoadPlugin(nullptr, {});
    on_model_clear(plugin, NoteClear);
    on_model_load(plugin, NoteLoad);
    LoadModelJson(R"({"objects": [{"id": 5}]})");
    // Registered only after the first load, so that load goes through and the next one is the
    // first to be asked about.
    can_clear_model(plugin, Refuse);
    EXPECT_THROW(LoadModelJson(R"({"objects": []})"), std::runtime_error);
    // After "asked" there is neither a clear nor a load: the refusal comes before anything is
    // touched.
    EXPECT_EQ(g_seen, (std::vector<std::string>{"cleared", "loaded 1", "asked"}));
    EXPECT_EQ(get_all_objects(kPlugin, nullptr, 0), 1); // the model stays
}

TEST(LanguageFile, RandomBytesNeverBreakTheReader)
{
    // A fixed seed, and plain remainders instead of a distribution, give the same texts on each
    // run and platform, so a failure can be repeated.
    std::mt19937 random(7);
    for (int round = 0; round < 500; ++round) {
        std::string text;
        std::size_t size = random() % 200;
        // The bytes that matter to the reader: key letters, the equals sign, the backslash and n
        // of an escape, a carriage return, the comment mark, the two bytes of a UTF-8 letter that
        // may be torn apart, and 0xff, which is never valid in UTF-8.
        static const std::string alphabet = "ab=\\n\r#\xc3\xa9 \xff";
        for (std::size_t i = 0; i < size; ++i)
            text += alphabet[random() % alphabet.size()];
        teskar::Language language;
        language.Parse(text);
        // Whether or not the random text defined the key "a", a lookup must give a text and not
        // null; the same holds for the empty key.
        ASSERT_NE(language.Text("a"), nullptr);
        ASSERT_NE(language.Text(""), nullptr);
    }
}

TEST(LanguageFile, AFolderIsNoLanguageFile)
{
    lumora_test::TempFolder folder;
    teskar::Language language;
    // On Linux a folder can be opened for reading and fails only once it is read, so a successful
    // open alone does not prove that there is a file.
    EXPECT_FALSE(language.Load(folder.Path().string()));
    EXPECT_FALSE(language.Load((folder.Path() / "missing.en").string()));
    EXPECT_TRUE(language.Load(folder.Write("lang.en", "a=b\n").string()));
}

TEST_F(HostExports, ViewCommandsMoveTheCamera)
{
    viewer::Camera camera;
    get_direction_camera(kPlugin, &camera);
    EXPECT_EQ(camera.up.z, 1.0);
    EXPECT_EQ(item_command(kPlugin, L"btn_view_front", L"click"), 1);
    get_direction_camera(kPlugin, &camera);
    // The front view looks along the positive y axis, so the camera has to stand at a negative y
    // to have the wall before it.
    EXPECT_EQ(camera.direction.y, 1.0);
    EXPECT_LT(camera.position.y, 0.0); // in front of the wall, looking at it
    // An unknown item is answered with 0, where a command that was carried out gives 1.
    EXPECT_EQ(item_command(kPlugin, L"btn_unknown", L"click"), 0);
    viewer::ViewRect rect;
    get_view_rect(kPlugin, &rect);
    EXPECT_EQ(rect.right - rect.left, 800);
    // Three bytes a pixel without padding at the end of a row: 800 * 600 * 3 = 1,440,000 bytes.
    // The call is given no buffer size, so the caller must provide enough room.
    std::vector<std::uint8_t> pixels(800 * 600 * 3);
    EXPECT_EQ(render_screenshot(kPlugin, 800, 600, pixels.data()), 1);
    // A width of zero leaves no picture to draw, and the call reports that with 0.
    EXPECT_EQ(render_screenshot(kPlugin, 0, 600, pixels.data()), 0);
}

} // namespace

// The classification walk over the test host: systems, then their
// references, broader before narrower, with each handle asked once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/classification_iterator.h"
#include "tests/model/model_fixture.h"

namespace {

using lumora_test::ModelFixture;

const char* const Model = R"({
  "classifications": [
    {"name": "Uniclass", "edition": "2015", "references": [
      {"identification": "EF", "name": "Elements", "references": [
        {"identification": "EF_25", "name": "Walls and barriers", "references": [
          {"identification": "EF_25_10", "name": "Walls"}]},
        {"identification": "EF_30", "name": "Floors"}]}]},
    {"name": "OmniClass", "references": [
      {"identification": "21-02", "name": "Enclosures"}]}],
  "objects": [
    {"id": 10, "classification": ["EF_25_10"]},
    {"id": 11, "classification": ["21-02", "EF_30"]},
    {"id": 12},
    {"id": 13, "classification": ["EF_25_10", "EF_25"]}]})";

// One line per visited node: "system" or "  reference in system".
std::string Walk(classification::Iterator& walk, std::uint64_t id)
{
    std::string out;
    auto narrow = [](const std::wstring& text) { return std::string(text.begin(), text.end()); };
    for (walk.Begin(id); !walk.Done(); walk.Next()) {
        const viewer::Classification* system = walk.CurrentClassification();
        std::string systemText = system ? narrow(classification::ClassificationText(*system)) : "none";
        if (const viewer::ClassificationReference* reference = walk.Reference())
            out += "  " + narrow(classification::ReferenceText(*reference)) + " in " + systemText + "\n";
        else
            out += systemText + "\n";
    }
    return out;
}

class ClassificationWalk : public ModelFixture {};

TEST_F(ClassificationWalk, VisitsSystemsThenReferencesBroaderFirst)
{
    LoadJson(Model);
    classification::Iterator walk(PluginId);
    EXPECT_EQ(Walk(walk, 10),
              "Uniclass - 2015\n"
              "  EF Elements in Uniclass - 2015\n"
              "  EF_25 Walls and barriers in Uniclass - 2015\n"
              "  EF_25_10 Walls in Uniclass - 2015\n");
    EXPECT_EQ(Calls("get_object_classification_references"), 2u);
    EXPECT_EQ(Calls("get_classification_reference_data"), 3u) << "EF_25, EF and the system";
    EXPECT_EQ(Calls("get_classification_data"), 1u);

    host.log.Clear();
    EXPECT_EQ(Walk(walk, 11),
              "Uniclass - 2015\n"
              "  EF Elements in Uniclass - 2015\n"
              "  EF_30 Floors in Uniclass - 2015\n"
              "OmniClass\n"
              "  21-02 Enclosures in OmniClass\n")
        << "systems in the order first met; the first object's walls are not visited";
    EXPECT_EQ(Calls("get_classification_reference_data"), 1u) << "only the new system is asked";
    EXPECT_EQ(Calls("get_classification_data"), 1u);

    host.log.Clear();
    EXPECT_EQ(Walk(walk, 13),
              "Uniclass - 2015\n"
              "  EF Elements in Uniclass - 2015\n"
              "  EF_25 Walls and barriers in Uniclass - 2015\n"
              "  EF_25_10 Walls in Uniclass - 2015\n");
    EXPECT_EQ(Calls("get_classification_reference_data") + Calls("get_classification_data"), 0u)
        << "everything of this object was met before";

    host.log.Clear();
    walk.Begin(12);
    EXPECT_TRUE(walk.Done()) << "an object without references after one with references";
    EXPECT_EQ(walk.CurrentClassification(), nullptr);
    EXPECT_EQ(CallTexts("get_object_classification_references"),
              std::vector<std::string>{"get_object_classification_references(7, 12, null, 0)"});

    walk.Begin(999);
    EXPECT_TRUE(walk.Done()) << "an object the host does not know";
}

TEST(ClassificationTexts, SystemAndReferenceTexts)
{
    viewer::Classification system;
    system.Name = L"X";
    EXPECT_EQ(classification::ClassificationText(system), L"X");
    system.Edition = L"";
    EXPECT_EQ(classification::ClassificationText(system), L"X");
    system.Edition = L"2015";
    EXPECT_EQ(classification::ClassificationText(system), L"X - 2015");

    viewer::ClassificationReference reference;
    reference.Identification = L"Ss_25";
    reference.Name = L"Walls";
    EXPECT_EQ(classification::ReferenceText(reference), L"Ss_25 Walls");
    reference.Name = nullptr;
    EXPECT_EQ(classification::ReferenceText(reference), L"Ss_25 ");
}

} // namespace

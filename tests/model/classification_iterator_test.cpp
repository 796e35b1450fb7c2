// The classification walk over the test host: systems, then their
// references, broader before narrower, with each handle asked once.
#include <gtest/gtest.h>

#include <cwchar>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "model/classification_iterator.h"
#include "tests/model/model_fixture.h"

namespace {

using lumora_test::ModelFixture;

// Object 12 carries no reference, and object 13 carries EF_25_10 together with the broader EF_25,
// which its walk must still visit once. Object 11 names its OmniClass reference first, although
// that system is second in the list.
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
    // Begin collects the object's nodes, and Next moves on until Done. The iterator belongs to the
    // caller because it keeps what earlier objects brought in, which the call counts of the tests
    // rely on.
    std::string out;
    auto narrow = [](const std::wstring& text) { return std::string(text.begin(), text.end()); };
    for (walk.Begin(id); !walk.Done(); walk.Next()) {
        const viewer::Classification* system = walk.CurrentClassification();
        std::string systemText = system ? narrow(classification::ClassificationText(*system)) : "none";
        // At a system's own node Reference() is null, while CurrentClassification() also answers
        // at the references below it.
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
    // The first call passes a null buffer to learn the count and the second fetches the
    // references; an object with none needs just the first, as object 12 shows below.
    EXPECT_EQ(Calls("get_object_classification_references"), 2u);
    // Only EF_25_10 comes from the object, so the climb asks for each parent in turn until it
    // reaches the system, whose data then takes one more call of its own kind.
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
    // EF_30 needs no query, since its parent EF is known from object 10; 21-02 leads to the one
    // new parent.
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
    // Begin must drop the nodes of the previous object, or this walk would show those of object 13
    // again.
    walk.Begin(12);
    EXPECT_TRUE(walk.Done()) << "an object without references after one with references";
    EXPECT_EQ(walk.CurrentClassification(), nullptr);
    EXPECT_EQ(CallTexts("get_object_classification_references"),
              std::vector<std::string>{"get_object_classification_references(7, 12, null, 0)"});

    walk.Begin(999);
    EXPECT_TRUE(walk.Done()) << "an object the host does not know";
}

// A generated model: three systems, each with four top references of three
// children of two grandchildren, and objects that carry a pseudo-random pick
// of them, so that the forest gets built in an order unlike the file's.
struct GeneratedClassifications {
    std::string json;
    // Identification -> the parent's identification, or "#" + system name.
    std::map<std::string, std::string> parents;
    // Entry i lists the codes of the object with id FirstGeneratedId + i. A list can be empty and
    // can name a code twice.
    std::vector<std::vector<std::string>> objects;
};

constexpr int FirstGeneratedId = 100;

// Builds the JSON for the host and, beside it, the same facts as plain containers, so the test can
// work out its expectations without the iterator. The nesting gives 12 top, 36 middle and 72 low
// references, 120 codes in all.
GeneratedClassifications Generate()
{
    GeneratedClassifications model;
    std::vector<std::string> codes;
    model.json = R"({"classifications": [)";
    for (int s = 0; s < 3; ++s) {
        std::string system = "S" + std::to_string(s);
        model.json += (s ? "," : "") + std::string(R"({"name": ")") + system + R"(", "references": [)";
        for (int a = 0; a < 4; ++a) {
            std::string top = system + "." + std::to_string(a);
            // The mark tells a system from a reference when a test climbs through parents. Systems
            // have no entry of their own there, so the climb has to stop at one or at() throws.
            model.parents[top] = "#" + system;
            model.json += (a ? "," : "") + std::string(R"({"identification": ")") + top + R"(", "name": "n", "references": [)";
            for (int b = 0; b < 3; ++b) {
                std::string middle = top + "." + std::to_string(b);
                model.parents[middle] = top;
                model.json += (b ? "," : "") + std::string(R"({"identification": ")") + middle + R"(", "name": "n", "references": [)";
                for (int c = 0; c < 2; ++c) {
                    std::string low = middle + "." + std::to_string(c);
                    model.parents[low] = middle;
                    model.json += (c ? "," : "") + std::string(R"({"identification": ")") + low + R"(", "name": "n"})";
                }
                model.json += "]}";
            }
            model.json += "]}";
        }
        model.json += "]}";
    }
    for (const auto& entry : model.parents)
        codes.push_back(entry.first);
    model.json += R"(], "objects": [)";
    std::uint32_t seed = 12345;
    auto random = [&seed](std::uint32_t below) {
        // Unsigned arithmetic wraps at 32 bits by definition, and the upper half is taken as the
        // result. With the fixed seed the first draw is 54236, and 54236 % 5 is 1, so object 100
        // carries one reference. below must not be zero.
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % below;
    };
    for (int id = FirstGeneratedId; id < FirstGeneratedId + 150; ++id) {
        std::vector<std::string> carried;
        for (std::uint32_t n = random(5); n > 0; --n)
            carried.push_back(codes[random(static_cast<std::uint32_t>(codes.size()))]);
        model.objects.push_back(carried);
        model.json += (id > FirstGeneratedId ? "," : "") + std::string(R"({"id": )") + std::to_string(id) + R"(, "classification": [)";
        for (std::size_t i = 0; i < carried.size(); ++i)
            model.json += (i ? ",\"" : "\"") + carried[i] + "\"";
        model.json += "]}";
    }
    model.json += "]}";
    return model;
}

TEST_F(ClassificationWalk, WalkIsThePreorderOfTheObjectsNodesAndAsksEachParentOnce)
{
    const GeneratedClassifications model = Generate();
    LoadJson(model.json);
    classification::Iterator walk(PluginId);
    // Mirrors what the iterator remembers, codes and #-marked systems alike, so it has to live
    // across all objects just as walk does.
    std::set<std::string> met;
    for (std::size_t object = 0; object < model.objects.size(); ++object) {
        const std::uint64_t id = FirstGeneratedId + object;
        host.log.Clear();
        walk.Begin(id);

        // The host calls of this object: the two reference queries, then one
        // query for each parent never met before, the system's own last.
        std::vector<std::string> expectedCalls{"get_object_classification_references"};
        if (!model.objects[object].empty())
            expectedCalls.push_back("get_object_classification_references");
        for (const std::string& code : model.objects[object]) {
            // A code met before had all its parents entered at that time, so there is nothing left
            // to ask.
            if (!met.insert(code).second)
                continue;
            for (std::string up = model.parents.at(code); met.insert(up).second; up = model.parents.at(up)) {
                expectedCalls.push_back("get_classification_reference_data");
                if (up[0] == '#') {
                    expectedCalls.push_back("get_classification_data");
                    break;
                }
            }
        }
        EXPECT_EQ(CallNames(), expectedCalls) << "object " << id;

        std::vector<const classification::Iterator::ClassificationNode*> visited;
        std::vector<const viewer::Classification*> systems;
        for (; !walk.Done(); walk.Next()) {
            visited.push_back(walk.Current);
            systems.push_back(walk.CurrentClassification());
        }
        EXPECT_EQ(CallNames(), expectedCalls) << "the walk itself asks the host nothing";

        // What a pre-order walk over the whole forest meets of the used nodes.
        std::vector<const classification::Iterator::ClassificationNode*> preorder;
        std::vector<const viewer::Classification*> preorderSystems;
        const viewer::Classification* system = nullptr;
        // The forest also holds nodes of earlier objects; Used tells which belong to the current
        // one, and its marks have to outlast the finished walk for this comparison.
        for (Smp_Node* node = walk.Root; node; node = node->next()) {
            auto* payload = static_cast<classification::Iterator::ClassificationNode*>(node);
            if (!payload->Used)
                continue;
            // Carries the last used system forward, which is right as long as a used reference
            // follows its own used system in preorder.
            if (payload->IsClassification)
                system = &payload->Data.Classification;
            preorder.push_back(payload);
            preorderSystems.push_back(system);
        }
        // The vectors hold addresses, so this compares the very nodes and not just their texts. It
        // stops the test on a difference, since the systems are then matched position by position.
        ASSERT_EQ(visited, preorder) << "object " << id;
        EXPECT_EQ(systems, preorderSystems) << "object " << id;

        std::set<std::string> expectedCodes;
        // Climbs from each carried code to just below the system; the set takes up codes reached
        // more than once.
        for (const std::string& code : model.objects[object])
            for (std::string up = code; up[0] != '#'; up = model.parents.at(up))
                expectedCodes.insert(up);
        std::set<std::string> visitedCodes;
        for (const auto* node : visited)
            if (!node->IsClassification)
                visitedCodes.insert(std::string(node->Data.Reference.Identification,
                                                node->Data.Reference.Identification +
                                                    std::wcslen(node->Data.Reference.Identification)));
        EXPECT_EQ(visitedCodes, expectedCodes) << "the object's references and the broader ones above them";
    }
}

TEST_F(ClassificationWalk, ChildrenComeInTheOrderTheyWereFirstMet)
{
    LoadJson(Model);
    classification::Iterator walk(PluginId);
    // The text is dropped, as this call is here for its effect on the iterator: object 11 names
    // 21-02 before EF_30, so OmniClass becomes the first system.
    Walk(walk, 11);  // meets OmniClass, then Uniclass through its floors
    EXPECT_EQ(Walk(walk, 13),
              "Uniclass - 2015\n"
              "  EF Elements in Uniclass - 2015\n"
              "  EF_25 Walls and barriers in Uniclass - 2015\n"
              "  EF_25_10 Walls in Uniclass - 2015\n");
    EXPECT_EQ(Walk(walk, 11),
              "OmniClass\n"
              "  21-02 Enclosures in OmniClass\n"
              "Uniclass - 2015\n"
              "  EF Elements in Uniclass - 2015\n"
              "  EF_30 Floors in Uniclass - 2015\n")
        << "systems and siblings follow the iterator's first meeting, not the file";
    EXPECT_EQ(Walk(walk, 10),
              "Uniclass - 2015\n"
              "  EF Elements in Uniclass - 2015\n"
              "  EF_25 Walls and barriers in Uniclass - 2015\n"
              "  EF_25_10 Walls in Uniclass - 2015\n");
}

TEST(ClassificationTexts, SystemAndReferenceTexts)
{
    viewer::Classification system;
    // Edition is left unset here, then made empty, then filled; only the last adds the dash.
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
    // A null name leaves the blank after the identification in place.
    reference.Name = nullptr;
    EXPECT_EQ(classification::ReferenceText(reference), L"Ss_25 ");
}

} // namespace

// Reading model files: the sample, the errors a broken file gives, and
// mutated files that must never crash the reader.
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>

#include "platform/host/model.h"
#include "tests/support/host_fixture.h"

namespace {

using teskar::Model;
using teskar::ModelError;

// Reads in binary, so the bytes come back as they are in the file. A file that cannot be opened
// gives an empty string rather than an error.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(ModelFile, TheSampleIsABuildingWithStoreysAndElements)
{
    Model model = Model::Load(lumora_test::SampleModelPath());
    std::map<std::string, int> entities;
    for (const teskar::Object& object : model.Objects())
        ++entities[object.entity];
    // A name that no object has gives 0 through operator[], so a missing kind of element fails
    // here as a wrong count.
    EXPECT_EQ(entities["IfcProject"], 1);
    EXPECT_EQ(entities["IfcBuildingStorey"], 2);
    EXPECT_EQ(entities["IfcWall"], 10);
    EXPECT_EQ(entities["IfcSlab"], 3);
    EXPECT_GE(entities["IfcDoor"], 3);
    EXPECT_GE(entities["IfcWindow"], 8);
    EXPECT_GE(entities["IfcBeam"], 4);
    EXPECT_EQ(model.RootIds().size(), 1u);
    for (const teskar::Object& object : model.Objects()) {
        // The std::string on one side makes this a comparison of the text and not of two pointers.
        if (object.entity == std::string("IfcWall")) {
            // ASSERT leaves the test at once, so the [0] below is not reached on an empty list.
            ASSERT_FALSE(object.propertySets.empty());
            EXPECT_STREQ(object.propertySets[0].name, L" Element Specific");
            EXPECT_STREQ(object.propertySets[0].properties[0].name, L"IfcEntity");
            EXPECT_STREQ(object.propertySets[0].properties[1].name, L"Name");
            EXPECT_GE(object.materials.size(), 3u);
            EXPECT_FALSE(object.references.empty());
            EXPECT_TRUE(object.HasGeometry());
        }
    }
    EXPECT_EQ(model.SourcePath(), L"Riverside Terrace.ifc");
}

TEST(ModelFile, BrokenFilesNameThePlaceOfTheFault)
{
    // Each case pairs a broken text with a piece of the message it must give. The type cases try
    // 1e300, far outside 32 bits, -2147483649, one below the smallest 32-bit number, and 2.5, a
    // fraction; all three expect the same message.
    struct Case {
        const char* json;
        const char* expected;
    } cases[] = {
        {"{", "not valid JSON"},
        {"[]", "is not a JSON object"},
        {R"({"objects": 3})", "objects is missing"},
        {R"({"objects": [{"name": "no id"}]})", "objects[0] needs an id"},
        {R"({"objects": [{"id": 1}]})", "reserved id 1"},
        {R"({"objects": [{"id": 5}, {"id": 6, "children": [{"id": 5}]}]})", "objects[1].children[0] repeats the id 5"},
        {R"({"objects": [{"id": 5, "classification": ["X"]}]})", "unknown reference \"X\""},
        {R"({"objects": [{"id": 5, "properties": {"S": {"P": [1]}}}]})", "objects[0].properties.S.P has a value"},
        {R"({"objects": [{"id": 5, "properties": {"S": {"P": {"value": "x", "type": "real"}}}}]})", "P.value must be a number"},
        {R"({"objects": [{"id": 5, "geometry": {"boxes": [[1, 2]]}}]})", "boxes[0] needs six numbers"},
        {R"({"objects": [{"id": 5, "color": "red"}]})", "color must be a colour"},
        {R"({"classifications": [{"name": "C", "references": [{"identification": "A"}, {"identification": "A"}]}], "objects": []})",
         "repeats the identification \"A\""},
        {R"({"objects": [{"id": 5, "type": 1e300}]})", "objects[0].type must be a whole number"},
        {R"({"objects": [{"id": 5, "type": -2147483649}]})", "objects[0].type must be a whole number"},
        {R"({"objects": [{"id": 5, "type": 2.5}]})", "objects[0].type must be a whole number"},
    };
    for (const Case& c : cases) {
        try {
            Model::Parse(c.json, "bad.json");
            // ADD_FAILURE does not end the test, so the remaining cases still run.
            ADD_FAILURE() << c.json << ": no error";
        } catch (const ModelError& error) {
            EXPECT_NE(std::string(error.what()).find(c.expected), std::string::npos) << c.json << ": " << error.what();
            // rfind from position 0 can match only at the start: the message must begin with the
            // name given to Parse.
            EXPECT_EQ(std::string(error.what()).rfind("bad.json: ", 0), 0u) << error.what();
        }
    }
}

// Nesting builds on the reader's stack and on the JSON library's copies: a
// file nested past the bound fails at its place instead of overflowing.
TEST(ModelFile, DeepNestingFailsTheLoadAtItsPlace)
{
    std::string children = R"({"objects": [)";
    // The ids run from 10 to 10009, without repeats and clear of the reserved id 1, so neither of
    // those errors can come in place of the nesting one.
    for (int i = 0; i < 10000; ++i)
        children += R"({"id": )" + std::to_string(i + 10) + R"(, "children": [)";
    children += std::string(10000, ']') + "]}";  // shape only: the bound stops the read first
    std::string references = R"({"classifications": [{"name": "C", "references": [)";
    // Each round opens an object and an array, so the brackets pass 512 within the first few
    // hundred of the 100000 rounds.
    for (int i = 0; i < 100000; ++i)
        references += R"({"identification": "r)" + std::to_string(i) + R"(", "references": [)";
    references += "]}]}], \"objects\": []}";
    for (const std::string& json : {children, references}) {
        try {
            Model::Parse(json, "deep.json");
            ADD_FAILURE() << "no error";
        } catch (const ModelError& error) {
            EXPECT_NE(std::string(error.what()).find("deep.json: line 1, column "), std::string::npos) << error.what();
            EXPECT_NE(std::string(error.what()).find("nested deeper than 512 levels"), std::string::npos) << error.what();
        }
    }
    // Brackets inside texts are no nesting.
    std::string name(2000, '[');
    // The name is 2000 brackets, well past 512, then an escaped quote and an x. A depth count that
    // took the escaped quote for the end of the text would go wrong here.
    Model model = Model::Parse(R"({"objects": [{"id": 5, "name": ")" + name + R"(\"x"}]})", "texts.json");
    EXPECT_EQ(model.Objects().size(), 1u);
}

TEST(ModelFile, AFolderIsNoModelFile)
{
    lumora_test::TempFolder folder;
    try {
        Model::Load(folder.Path().string());
        ADD_FAILURE() << "no error";
    } catch (const ModelError& error) {
        // The folder's path differs from run to run, so only the end of the message is compared.
        EXPECT_NE(std::string(error.what()).find(": is a folder, not a model file"), std::string::npos) << error.what();
    }
}

TEST(ModelFile, MutatedFilesGiveAModelOrAnError)
{
    std::string sample = ReadFile(lumora_test::SampleModelPath());
    std::string small = sample.substr(0, 6000);
    // The fixed seed gives the same edits in every run, so a round that fails can be repeated.
    std::mt19937 random(42);
    for (int round = 0; round < 300; ++round) {
        // Every third round edits the whole sample, the others only its first 6000 bytes, which
        // keeps them quick.
        std::string text = round % 3 == 0 ? sample : small;
        int edits = 1 + static_cast<int>(random() % 8);
        for (int i = 0; i < edits; ++i) {
            // The modulo needs a text that is not empty. Eight edits erase at most 8 * 19 = 152
            // bytes, so the 6000 bytes cannot run out.
            std::size_t at = random() % text.size();
            switch (random() % 3) {
            case 0: text[at] = static_cast<char>(random()); break;
            case 1: text.erase(at, random() % 20); break;
            // Inserts one of ten characters that JSON gives a meaning, to break the structure more
            // often than a random byte would.
            default: text.insert(at, 1, "{}[]\",:0-e"[random() % 10]); break;
            }
        }
        // Every fifth round also cuts the text short, possibly to nothing.
        if (round % 5 == 0)
            text.resize(random() % text.size());
        // Both a model and a ModelError pass; any other exception leaves the test and fails it.
        try {
            Model::Parse(text, "fuzz.json");
        } catch (const ModelError&) {
        }
    }
}

} // namespace

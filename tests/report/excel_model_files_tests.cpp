// The workbook's header block names every loaded model file, and object
// links keep their whole target whatever the model's path holds; both read
// back with an independent reader (openpyxl).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "report/excel_writer.h"
#include "tests/model/model_fixture.h"
#include "tests/support/workbook_readback.h"

namespace {

using lumora_test::Field;
using lumora_test::ReadBack;
using lumora_test::Workbook;

// Two project files; the path of the loaded model has spaces, brackets,
// parentheses, a hash and a percent sign, and one object's link text has
// spaces and brackets.
const char* const Model = R"({
  "source": "/home/ann/My Models [2024] #2/house (final) 100% v2.ifc",
  "objects": [
    {"id": 100, "entity": "IfcProject", "name": "House",
     "properties": {"File": {"FileName": "house (final) v2.ifc", "Time Stamp": "2024-05-01T10:00:00"}},
     "children": [
       {"id": 101, "entity": "IfcWall", "name": "South wall", "link": "wall [south] 1",
        "properties": {" Element Specific": {"Name": "South wall"}}},
       {"id": 102, "entity": "IfcWall", "name": "North wall", "link": "2O2Fr$t4X7Zf8NOew3FNr2",
        "properties": {" Element Specific": {"Name": "North wall"}}}]},
    {"id": 200, "entity": "IfcProject", "name": "Site",
     "properties": {"Header": {"FileName": "site.ifc", "Time Stamp": "2023-12-24T08:30:00"}}}]})";

// Undoes percent escapes, so a target compares with the text it came from.
std::string Unescaped(const std::string& url)
{
    std::string out;
    for (std::size_t i = 0; i < url.size(); ++i) {
        if (url[i] == '%' && i + 2 < url.size()) {
            out += static_cast<char>(std::stoi(url.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += url[i];
        }
    }
    return out;
}

class WorkbookModelFiles : public lumora_test::ModelFixture {
protected:
    void SetUp() override
    {
        LoadJson(Model);
        UseShippedTexts();
        report.SetDefaultColumns();
        report.Build(nullptr, nullptr);
    }

    Workbook SaveAndRead()
    {
        exporter::Excel writer(report);
        EXPECT_TRUE(writer.Save(path.wstring()));
        return ReadBack(path.string());
    }

    lumora_test::TempFolder folder;
    std::filesystem::path path = folder.Path() / "report.xlsx";
    exporter::Exporter report;
};

TEST_F(WorkbookModelFiles, EachProjectFileGetsItsNameAndTimeStamp)
{
    const Workbook book = SaveAndRead();
    const std::vector<std::pair<std::string, std::string>> rows = {
        {"File name", "house (final) v2.ifc"}, {"Time stamp", "2024-05-01T10:00:00"},
        {"File name", "site.ifc"}, {"Time stamp", "2023-12-24T08:30:00"}};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int row = 3 + static_cast<int>(i);  // below title, date and author
        SCOPED_TRACE("header block row " + std::to_string(row));
        EXPECT_EQ(book.Value(0, row, 0), rows[i].first);
        EXPECT_EQ(book.Value(0, row, 1), rows[i].second);
    }
    EXPECT_EQ(book.Value(0, 7, 0), "(none)") << "one empty row ends the block";
    EXPECT_EQ(book.Value(0, 8, 0), "No.");
}

TEST_F(WorkbookModelFiles, ObjectLinksKeepTheWholeTarget)
{
    const Workbook book = SaveAndRead();
    std::vector<std::string> targets;
    for (int row = 9; row < 20; ++row) {
        const std::string cell = book.Cell(0, row, 3);
        if (cell != "(none)" && Field(cell, 5) != "-")
            targets.push_back(Field(cell, 5));
    }
    // The project objects come first and last, with empty link texts.
    const std::string path = "teskar:///home/ann/My Models [2024] #2/house (final) 100% v2.ifc?";
    const std::vector<std::string> expected = {path, path + "wall [south] 1", path + "2O2Fr$t4X7Zf8NOew3FNr2", path};
    ASSERT_EQ(targets.size(), expected.size());
    for (std::size_t i = 0; i < targets.size(); ++i) {
        EXPECT_EQ(Unescaped(targets[i]), expected[i]);
        EXPECT_EQ(targets[i].find(' '), std::string::npos) << "a target is one URL: " << targets[i];
    }
}

} // namespace

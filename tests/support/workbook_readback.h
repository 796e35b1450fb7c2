// Reading a written workbook back with an independent reader (openpyxl,
// through tests/support/read_workbook.py), as facts by sheet, row and column.
#pragma once

#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "tests/support/source_tree.h"

namespace lumora_test {

// What openpyxl reads from a workbook, by kind of fact.
struct Workbook {
    std::vector<std::string> sheets;
    std::map<int, std::string> summary_below;
    std::vector<std::string> merges;                          // "<sheet> <range>"
    std::map<std::pair<int, int>, int> levels;                // (sheet, row) -> outline level
    std::map<std::pair<int, int>, double> heights;            // (sheet, row) -> points
    std::map<std::tuple<int, int, int>, std::string> cells;   // (sheet, row, col) -> facts
    std::map<std::tuple<int, int, int>, std::string> styles;  // (sheet, row, col) -> style facts
    std::vector<std::string> images;                          // "<sheet> <row> <col> <w> <h>"

    // "<type> <fill> <font> <bold> <borders> <link> | <value>", or "(none)".
    std::string Cell(int sheet, int row, int col) const;
    // The value part of a cell.
    std::string Value(int sheet, int row, int col) const;
    int Level(int sheet, int row) const;
    // "<vertical> <horizontal> <wrap> <size> <charset> <italic> <underline>
    // <strike> | <font name>", or "(none)".
    std::string Style(int sheet, int row, int col) const;
};

// Reads the workbook file; a reader failure fails the test.
Workbook ReadBack(const std::string& path);

// Field i of a cell's facts (0 type, 1 fill, 2 font, 3 bold, 4 borders, 5 link).
std::string Field(const std::string& cell, int index);
// The fill of a cell ("-" when none).
std::string Fill(const std::string& cell);

}  // namespace lumora_test

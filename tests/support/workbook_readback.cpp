/*
 * Runs a Python script on a workbook file and turns the lines it prints into maps keyed by sheet,
 * row and column. A line starts with its kind and a sheet number, and the kind decides how the
 * rest is split. The lookup methods then answer from those maps, with a fixed result for what was
 * not reported. Field and Fill take apart the text that Cell returns.
 */
#include "tests/support/workbook_readback.h"

#include "tests/support/source_tree.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace lumora_test {

std::string Workbook::Cell(int sheet, int row, int col) const
{
    auto found = cells.find({sheet, row, col});
    return found == cells.end() ? "(none)" : found->second;
}

std::string Workbook::Value(int sheet, int row, int col) const
{
    // Cuts at the first bar, so "x | a | b" gives "a | b". An absent cell has no bar and comes
    // back as "(none)".
    const std::string cell = Cell(sheet, row, col);
    const std::size_t bar = cell.find(" | ");
    return bar == std::string::npos ? cell : cell.substr(bar + 3);
}

std::string Workbook::Style(int sheet, int row, int col) const
{
    auto found = styles.find({sheet, row, col});
    return found == styles.end() ? "(none)" : found->second;
}

int Workbook::Level(int sheet, int row) const
{
    // A row that was not reported counts as level 0, so the two cannot be told apart here.
    auto found = levels.find({sheet, row});
    return found == levels.end() ? 0 : found->second;
}

Workbook ReadBack(const std::string& path)
{
    // The quotes let the path hold spaces, but it must not hold a single quote. Error output joins
    // the text, so that a failure shows the reader's message.
    const std::string command = "/usr/bin/python3 " + SourceDir() + "/tests/support/read_workbook.py '" + path + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    std::string text;
    char buffer[4096];
    while (pipe && std::fgets(buffer, sizeof buffer, pipe))
        text += buffer;
    const int status = pipe ? pclose(pipe) : -1;
    // The expectation does not stop the function: lines that did arrive are still parsed. A pipe
    // that never opened counts as status -1.
    EXPECT_EQ(status, 0) << text;
    Workbook book;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream in(line);
        std::string kind;
        int sheet = 0;
        in >> kind >> sheet;
        std::string rest;
        std::getline(in, rest);
        // Drops just the one separating space, so further leading spaces stay part of the text.
        if (!rest.empty() && rest[0] == ' ')
            rest.erase(0, 1);
        // Lines of another kind, such as stray error output, match no branch and are skipped.
        if (kind == "sheet") {
            book.sheets.push_back(rest);
        } else if (kind == "summaryBelow") {
            book.summary_below[sheet] = rest;
        } else if (kind == "merge") {
            book.merges.push_back(std::to_string(sheet) + " " + rest);
        } else if (kind == "row") {
            int row = 0, level = 0;
            std::istringstream(rest) >> row >> level;
            book.levels[{sheet, row}] = level;
        } else if (kind == "height") {
            int row = 0;
            double points = 0;
            std::istringstream(rest) >> row >> points;
            book.heights[{sheet, row}] = points;
        } else if (kind == "cell" || kind == "style") {
            int row = 0, col = 0;
            std::istringstream cell(rest);
            cell >> row >> col;
            std::string facts;
            // The facts still begin with the separating space, which substr(1) removes; on an
            // empty string that call would throw, hence the test.
            std::getline(cell, facts);
            (kind == "cell" ? book.cells : book.styles)[{sheet, row, col}] = facts.empty() ? facts : facts.substr(1);
        } else if (kind == "image") {
            book.images.push_back(std::to_string(sheet) + " " + rest);
        }
    }
    return book;
}

std::string Fill(const std::string& cell)
{
    // For "(none)" there is no second word and the result is empty.
    std::istringstream in(cell);
    std::string type, fill;
    in >> type >> fill;
    return fill;
}

std::string Field(const std::string& cell, int index)
{
    // Cutting at the bar keeps words of the value from being taken for facts. An index past the
    // last fact returns the last one, since a failed read leaves the string as it was.
    std::istringstream in(cell.substr(0, cell.find(" | ")));
    std::string field;
    for (int i = 0; i <= index; ++i)
        in >> field;
    return field;
}

}  // namespace lumora_test

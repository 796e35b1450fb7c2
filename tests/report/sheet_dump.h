// A one-line-per-row text form of a report sheet, for readable test failures.
//   <indent by depth><number> (<count>) [<cell>|<cell>...] <marks>
// Marks: H holds merged rows, S summary row, P spacing row, ! warning cells.
#pragma once

#include "report/xls_sheet.h"

#include <string>

inline std::string Narrow(const std::wstring& text)
{
    std::string out;
    for (wchar_t c : text)
        out += c < 0x80 ? static_cast<char>(c) : '?';
    return out;
}

inline std::string DumpRow(const xls::Row& row, const xls::Row* holder)
{
    std::string line(row.depth > 0 ? static_cast<std::size_t>(row.depth - 1) * 2 : 0, ' ');
    line += Narrow(row.number.value.ToString());
    if (row.count.value.kind != xls::Value::Empty)
        line += " (" + Narrow(row.count.value.ToString()) + ")";
    line += " [";
    for (std::size_t i = 0; i < row.cells.size(); ++i) {
        if (i)
            line += "|";
        line += Narrow(row.cells[i].value.ToString());
        if (row.cells[i].warning)
            line += "!";
    }
    line += "]";
    if (row.is_not_expandable())
        line += " H";
    if (holder && &row == holder->summary_row)
        line += " S";
    if (holder && &row == holder->spacing_row)
        line += " P";
    return line;
}

// Every row below the root in preorder, one per line.
inline std::string DumpSheet(const xls::Sheet& sheet)
{
    std::string out;
    for (const Smp_Node* node = sheet.root.first_child; node; node = node->next()) {
        const auto* row = static_cast<const xls::Row*>(node);
        out += DumpRow(*row, row->Parent()) + "\n";
    }
    return out;
}

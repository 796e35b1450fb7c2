// Import of the classification database from an .xlsx workbook.
#pragma once

#include "data/data_sheet.h"

#include <cstdint>
#include <string>

class TXLSWorksheet;

namespace cpp {
class PluginBase;
}

// Where the columns of the database workbook are: zero-based column indices
// found by their titles in the header row (the second row).
struct ColumnNamesPosition {
    std::int32_t headerRow = 1;
    std::int32_t elementIFC = 0;
    std::int32_t classLumora = 0;
    std::int32_t BCCA = 0;
    std::int32_t uniclass = 0;
    std::int32_t unitOfRef = 0;
    std::int32_t description = 0;
    std::int32_t CO2ref = 0;
    std::int32_t H2Oref = 0;
    std::int32_t energyRef = 0;
    std::int32_t budgetRef = 0;
};

// One import command: asks for a workbook and reads it into the database.
// The database changes only when a workbook was read completely and gave at
// least one line; a cancelled dialog or question, an unreadable file, a bad
// line, a workbook without lines or running out of memory leave it as it
// was, and failures are shown to the user, not thrown.
class Import : public ColumnNamesPosition {
public:
    Import(cpp::PluginBase& plugin, DataSheet& database);

    // The whole command: file dialog, then Load; reports failures.
    void Run();
    // Reads the workbook; on success its rows and path replace the
    // database's, and a workbook without lines is reported and changes
    // nothing. Throws the reader's EXLSReadError for a file it cannot read
    // and an Exception with the text of "import.invalid_format" for a line
    // without element kind.
    void Load(const std::wstring& file);
    // Finds the columns in the header row; false when the element title is
    // missing (after offering a new import).
    bool CheckHeader(const TXLSWorksheet& sheet);
    // Whether a header cell names the title, ignoring white space and case.
    static bool CompareHeader(const std::wstring& cell, const std::wstring& title);

private:
    void ShowError(const std::wstring& text);

    cpp::PluginBase& plugin_;
    DataSheet& database_;
};

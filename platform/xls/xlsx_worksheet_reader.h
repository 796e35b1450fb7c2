// Reading one worksheet part and the shared strings its cells use, each as a
// stream, into a sheet's cells.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

class TXLSWorksheet;

namespace xlsx {

class PartStream;

// The most cell elements one sheet may hold, empty ones included: four
// times a database of a hundred thousand lines of ten columns.
constexpr std::size_t kMaxSheetCells = 4u * 1024u * 1024u;
// The texts of a sheet's cells, each shared string counted in every cell
// that uses it, may come to this many UTF-16 units, or to as many as the
// sheet and shared-string parts hold bytes when that is more.
constexpr std::size_t kMinTextBudget = 64u * 1024u * 1024u;

// Opens the shared-string part, or gives null when the workbook has none.
using SharedStringsOpener = std::function<std::unique_ptr<PartStream>()>;

// Reads the worksheet part sheetPart (named sheetName) into sheet's cells,
// then the shared strings they use. Throws EXLSReadError on anything it
// cannot read.
void ReadWorksheetPart(PartStream& sheetPart, const std::string& sheetName, const SharedStringsOpener& openShared,
                       const std::string& sharedName, bool date1904, TXLSWorksheet& sheet);

}  // namespace xlsx

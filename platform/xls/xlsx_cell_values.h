// The values of worksheet cells as their XML writes them: references,
// numbers and dates.
#pragma once

#include <string>
#include <string_view>

namespace xlsx {

// A cell reference "B3" as zero-based (column, row); false when malformed.
bool ParseCellRef(std::string_view ref, int& col, int& row);
// The reference of a zero-based (column, row): "B3".
std::string CellName(int col, int row);
// A number written in the invariant form ("1E-007"), finite.
bool ParseNumber(std::string_view text, double& value);
// An ISO 8601 date ("2024-03-01", "2024-03-01T12:30:00Z") as its serial
// number in the workbook's date system.
bool IsoDateToSerial(std::string_view text, bool date1904, double& serial);

}  // namespace xlsx

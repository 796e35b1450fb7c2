// One part of a written workbook file, as the ZIP archive holds it.
#pragma once

#include <string>

namespace lumora_test {

// The bytes of the named part ("xl/worksheets/sheet1.xml"); "" when the
// file or the part is missing.
std::string WorkbookPart(const std::string& path, const std::string& name);

}  // namespace lumora_test

// The imported classification database.
#pragma once

#include "data/data_row.h"

#include <string>
#include <vector>

// The rows of the workbook in the order of its lines, and the workbook's
// full path. No rows means that no database is loaded.
struct DataSheet {
    std::vector<DataRow> rows;
    std::wstring fileName;
};

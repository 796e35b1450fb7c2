// The in-memory report sheet: a root row with the report rows below it.
#pragma once

#include "report/xls_row.h"

#include <string>
#include <vector>

namespace xls {

// One entry per report column; readers use only the count.
struct Column {};

class Sheet {
public:
    Sheet() = default;
    Sheet(const Sheet&) = delete;
    Sheet& operator=(const Sheet&) = delete;
    ~Sheet();

    // Names the report worksheet when not empty.
    std::wstring name;
    std::vector<Column> columns;
    Row root;

    // Rows below the root in preorder, hidden and closing rows included;
    // cached once non-zero until Clear.
    int RowCount();
    // Deletes every row below the root and resets the root.
    void Clear();

private:
    int row_count = 0;
};

}  // namespace xls

/*
 * Counts the report rows on demand and empties the sheet for reuse or destruction.
 */
#include "report/xls_sheet.h"

namespace xls {

Sheet::~Sheet() { Clear(); }

int Sheet::RowCount()
{
    if (row_count == 0) {
        for (const Smp_Node* node = root.first_child; node; node = node->next())
            ++row_count;
    }
    return row_count;
}

void Sheet::Clear()
{
    root.delete_children();
    root.cells.clear();
    root.number = Cell();
    root.count = Cell();
    root.object_color = NotSet;
    // These pointed at child rows that delete_children has just destroyed, so they must not
    // survive it.
    root.summary_row = nullptr;
    root.spacing_row = nullptr;
    columns.clear();
    row_count = 0;
}

}  // namespace xls

// The preview's order of report rows: the children of every row sorted by
// one cell, stably, with a row's summary and spacing rows kept last.
#pragma once

namespace xls {
class Row;
}

namespace gui {

// Sorts below root by cell k, or by the count cell for k = -1, in the order
// of xls::Value::Less (which stays a strict weak ordering however a column
// mixes kinds). Equal rows keep their order.
void SortReportRows(xls::Row* root, int cell, bool ascending);

} // namespace gui

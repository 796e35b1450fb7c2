/*
 * Converts between the text forms of references, numbers and dates and the zero-based indexes and
 * doubles that stand for them. The functions keep no state; the parsers return false on malformed
 * text, and their results count only after true.
 */
#include "platform/xls/xlsx_cell_values.h"

#include "platform/vcl/sysutils.h"
#include "platform/xls/xlsx_cell_store.h"
#include "platform/xls/xlsx_text.h"

#include <charconv>
#include <cmath>

namespace xlsx {

namespace {

bool ReadFixed(std::string_view text, size_t pos, size_t len, int& value)
{
    if (pos + len > text.size())
        return false;
    // The digits are checked first, because from_chars would stop at the first other character and
    // still report success.
    for (size_t i = pos; i < pos + len; ++i)
        if (text[i] < '0' || text[i] > '9')
            return false;
    std::from_chars(text.data() + pos, text.data() + pos + len, value);
    return true;
}

}  // namespace

bool ParseCellRef(std::string_view ref, int& col, int& row)
{
    size_t i = 0;
    int c = 0;
    while (i < ref.size() && ref[i] >= 'A' && ref[i] <= 'Z') {
        // Letters are base 26 digits without a zero: in AB, A gives 1 and B gives 1 * 26 + 2 = 28,
        // which is column 27. The limit below also keeps c from overflowing.
        c = c * 26 + (ref[i] - 'A' + 1);
        if (c > kMaxColumns)
            return false;
        ++i;
    }
    if (i == 0 || i == ref.size())
        return false;
    int r = 0;
    const auto [end, ec] = std::from_chars(ref.data() + i, ref.data() + ref.size(), r);
    if (ec != std::errc() || end != ref.data() + ref.size() || r < 1 || r > kMaxRows || ref[i] == '+')
        return false;
    col = c - 1;
    row = r - 1;
    return true;
}

std::string CellName(int col, int row)
{
    std::string letters;
    // Taking 1 off before dividing makes Z a digit and not a carry: column 27 starts with c = 28
    // and gives B, then c = 1 gives A.
    for (int c = col + 1; c > 0; c = (c - 1) / 26)
        letters.insert(letters.begin(), static_cast<char>('A' + (c - 1) % 26));
    return letters + std::to_string(row + 1);
}

bool ParseNumber(std::string_view text, double& value)
{
    text = Trimmed(text);
    if (text.empty())
        return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Text left over after the number fails, though value has been set by then.
    return ec == std::errc() && end == text.data() + text.size() && std::isfinite(value);
}

bool IsoDateToSerial(std::string_view text, bool date1904, double& serial)
{
    text = Trimmed(text);
    int y = 0, m = 0, d = 0, hh = 0, mm = 0, ss = 0;
    if (!ReadFixed(text, 0, 4, y) || text.size() < 10 || text[4] != '-' || !ReadFixed(text, 5, 2, m) ||
        text[7] != '-' || !ReadFixed(text, 8, 2, d))
        return false;
    double fraction = 0.0;
    if (text.size() > 10) {
        if (text[10] != 'T' || text.size() < 19 || !ReadFixed(text, 11, 2, hh) || text[13] != ':' ||
            !ReadFixed(text, 14, 2, mm) || text[16] != ':' || !ReadFixed(text, 17, 2, ss) || hh > 23 ||
            mm > 59 || ss > 60)
            return false;
        // 12:30:00 gives 45000 / 86400 = 0.5208, and 23:59:60 gives 1, the next midnight. What
        // follows the seconds, such as a Z, is not looked at.
        fraction = (hh * 3600.0 + mm * 60.0 + ss) / 86400.0;
    }
    TDateTime date = 0;
    if (!TryEncodeDate(y, m, d, date))
        return false;
    if (date1904) {
        serial = date - EncodeDate(1904, 1, 1) + fraction;
    } else {
        // The 1900 system counts a 29 February 1900 that never was.
        serial = (date < 61 ? date - 1 : date) + fraction;
    }
    return true;
}

}  // namespace xlsx

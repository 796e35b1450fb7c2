// libFuzzer target of the workbook reader: any bytes either read as worksheet
// 0 or raise the reader's exception.
#include "platform/xls/xls_read_write_ii5.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    TXLSWorksheet sheet;
    try {
        xlsx::ReadFirstWorksheet(bytes, sheet);
        for (int row = 0; row <= sheet.LastRow() && row < 64; ++row)
            for (int col = 0; col <= sheet.LastCol() && col < 64; ++col)
                (void)sheet.AsFloat(col, row), (void)sheet.AsString(col, row);
    } catch (const EXLSReadError&) {
    }
    return 0;
}

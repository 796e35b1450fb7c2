// libFuzzer target of the worksheet and shared-string streams, without the
// archive around them: the input is the sheet's XML, then a NUL and the
// shared strings' XML (no NUL: no shared-string part). Either the cells
// read, or the reader's exception is raised.
#include "platform/xls/xls_read_write_ii5.h"
#include "platform/xls/xlsx_package.h"
#include "platform/xls/xlsx_worksheet_reader.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.find('\0');
    const std::string_view sheetXml = input.substr(0, split);
    const bool hasShared = split != std::string_view::npos;
    const std::string_view sharedXml = hasShared ? input.substr(split + 1) : std::string_view();
    xlsx::BytesStream sheetPart(sheetXml);
    const xlsx::SharedStringsOpener openShared = [&]() -> std::unique_ptr<xlsx::PartStream> {
        return hasShared ? std::make_unique<xlsx::BytesStream>(sharedXml) : nullptr;
    };
    TXLSWorksheet sheet;
    try {
        xlsx::ReadWorksheetPart(sheetPart, "xl/worksheets/sheet1.xml", openShared, "xl/sharedStrings.xml",
                                size % 2 == 0, sheet);
        for (int row = 0; row <= sheet.LastRow() && row < 64; ++row)
            for (int col = 0; col <= sheet.LastCol() && col < 64; ++col)
                (void)sheet.AsFloat(col, row), (void)sheet.AsString(col, row);
    } catch (const EXLSReadError&) {
    }
    return 0;
}

// Where a sheet's hyperlinks go among the elements a worksheet holds after
// its cells: a program that reads the file keeps to the schema's order.
#include "platform/xls/xlsx_hyperlinks.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(HyperlinksPlace, AfterTheElementsThatPrecedeThemAndBeforeTheRest)
{
    struct Case {
        const char* after_sheet_data;  // "|" marks the place
    };
    const Case cases[] = {
        {"|<pageMargins left=\"0.7\"/></worksheet>"},
        {"<mergeCells count=\"1\"><mergeCell ref=\"A1:B1\"/></mergeCells>|<pageMargins/></worksheet>"},
        {"<sheetProtection sheet=\"1\"/><autoFilter ref=\"A1:C9\"/><mergeCells count=\"1\"><mergeCell ref=\"A1:B1\"/>"
         "</mergeCells><conditionalFormatting sqref=\"A1\"><cfRule type=\"expression\"><formula>A1&lt;2</formula>"
         "</cfRule></conditionalFormatting><dataValidations count=\"1\"><dataValidation sqref=\"B2\"/></dataValidations>"
         "|<printOptions gridLines=\"1\"/><pageMargins/></worksheet>"},
        {"<mergeCells count=\"1\"><mergeCell ref=\"A1:B1\"/></mergeCells>|<drawing r:id=\"rId1\"/></worksheet>"},
        {"<mergeCells count=\"1\"><mergeCell ref=\"A1:B1\"/></mergeCells>|</worksheet>"},
        {"|"},
    };
    for (const Case& c : cases) {
        std::string text = c.after_sheet_data;
        const std::size_t mark = text.find('|');
        text.erase(mark, 1);
        EXPECT_EQ(xlsw::HyperlinksPlace(text), mark) << c.after_sheet_data;
    }
}

}  // namespace

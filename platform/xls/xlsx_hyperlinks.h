// Hyperlinks of a written workbook's sheets, put into the file after the
// workbook library has closed it. The library keeps about 2 KB for each link
// until the file is written; here a link costs its target and its cell, and
// the large sheet part is not compressed again: the hyperlinks go into its
// last blocks.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace xlsw {

// The links of one sheet, in the order their cells are written.
class SheetLinks {
public:
    // Keeps a link to the target (UTF-8, "%" and "#" already escaped) on a
    // cell, escaped as a workbook link target is. Answers false, keeping
    // nothing, when the target is longer than a workbook allows.
    bool Add(std::uint32_t row, std::uint16_t col, const std::string& target);
    std::size_t Count() const { return links_.size(); }
    bool Empty() const { return links_.empty(); }

    // The sheet's <hyperlinks> element, the first link's relationship being
    // rId<first_id> and the others following in cell order.
    std::string Element(int first_id) const;
    // The relationships of the links, numbered as in Element.
    std::string Relationships(int first_id) const;

private:
    struct Link {
        std::uint32_t row;
        std::uint16_t col;
        std::uint32_t target_end;  // in targets_, from the previous link's end
    };
    std::vector<Link> links_;
    std::string targets_;
};

// The sheet's links with its number among the file's sheets (1 for the first).
struct NumberedSheetLinks {
    int number;
    const SheetLinks* links;
};

// Writes the links into the workbook file at the path: each sheet part gets
// its <hyperlinks> element and its relationships part a relationship per
// link. EFileStreamError "Cannot write the hyperlinks of "<path>": <cause>."
// when the file cannot be read, is not as the workbook library writes it, or
// cannot be written back.
void WriteHyperlinks(const std::string& path, const std::vector<NumberedSheetLinks>& sheets);

// Where a sheet's <hyperlinks> element goes in what follows </sheetData>:
// before the first element that comes after it in a worksheet.
std::size_t HyperlinksPlace(std::string_view after_sheet_data);

}  // namespace xlsw

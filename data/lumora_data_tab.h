// The data of one model object: its database row, the workbook it came from
// and the measured quantity; and the unit texts of the property set.
#pragma once

#include <cstdint>
#include <string>

// Unit text of a unit of reference: 0 "u", 1 "m", 2 "m2", 3 "m3", else "".
const wchar_t* QuantityUnitText(std::int32_t unitOfRef);
const char* QuantityUnitTextNarrow(std::int32_t unitOfRef);
// Unit text of a host measure type: "m3", "m2", "m", "u", or "" for types
// without one.
const wchar_t* MeasureUnitText(std::uint8_t measureType);
const char* MeasureUnitTextNarrow(std::uint8_t measureType);

// What the plugin keeps of one model object.
struct LumoraDataTab {
    std::wstring ExcelFileName;
    // The quantity in the unit of reference and the measure type it came from.
    double quantity = 0.0;
    std::uint8_t unit = 0;
    std::wstring elementIFC;
    std::wstring classLumora;
    std::wstring BCCA;
    std::wstring unicode;  // the Uniclass code
    std::wstring Description;
    std::int32_t unitOfRef = 0;
    double CO2reference = 0.0;
    double H2Oreference = 0.0;
    double energyReference = 0.0;
    double budgetReference = 0.0;

    // Whether a measure of that type measures in the tab's unit of reference.
    static bool UnitMatches(const LumoraDataTab& tab, std::uint8_t measureType);
};

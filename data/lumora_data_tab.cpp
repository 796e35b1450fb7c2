/*
 * Turns a database unit of reference and a host measure type into the same small index, so that
 * both can be shown and compared as one set of unit texts. The wide and narrow tables run in
 * parallel and must keep the same order.
 */
#include "data/lumora_data_tab.h"

#include <cstring>

namespace {

int QuantityUnitIndex(std::int32_t unitOfRef)
{
    return unitOfRef >= 0 && unitOfRef <= 3 ? unitOfRef : -1;
}

// Host measure types by the unit they measure in.
int MeasureUnitIndex(std::uint8_t type)
{
    switch (type) {
    case 7:
        return 0;
    case 2: case 3: case 4: case 5: case 14: case 15: case 20:
        return 1;
    case 1: case 10: case 11: case 12: case 16:
        return 2;
    case 0:
        return 3;
    default:
        return -1;
    }
}

// The unit texts by index + 1: an index of -1 gives the empty text.
const wchar_t* const kWide[] = {L"", L"u", L"m", L"m2", L"m3"};
const char* const kNarrow[] = {"", "u", "m", "m2", "m3"};

}  // namespace

const wchar_t* QuantityUnitText(std::int32_t unitOfRef)
{
    return kWide[QuantityUnitIndex(unitOfRef) + 1];
}

const char* QuantityUnitTextNarrow(std::int32_t unitOfRef)
{
    return kNarrow[QuantityUnitIndex(unitOfRef) + 1];
}

const wchar_t* MeasureUnitText(std::uint8_t measureType)
{
    return kWide[MeasureUnitIndex(measureType) + 1];
}

const char* MeasureUnitTextNarrow(std::uint8_t measureType)
{
    return kNarrow[MeasureUnitIndex(measureType) + 1];
}

bool LumoraDataTab::UnitMatches(const LumoraDataTab& tab, std::uint8_t measureType)
{
    // Unit of reference 2 and measure type 10 both give "m2" and match; type 7 gives "u" and does
    // not.
    return std::wcscmp(QuantityUnitText(tab.unitOfRef), MeasureUnitText(measureType)) == 0;
}

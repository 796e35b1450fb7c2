/*
 * Holds the table of measure types and finds an object's value for one of them. MeasureValue looks
 * the type up, tries the special cases and then searches the quantity sets by the type's unit.
 */
#include "platform/host/measure_values.h"

#include <cstring>
#include <cwchar>

namespace teskar {

const std::vector<MeasureType>& MeasureTypes()
{
    static const std::vector<MeasureType> types = {
        {0, "Volume", "m3"}, {1, "Area", "m2"}, {2, "Length", "m"}, {7, "Count", "u"}};
    return types;
}

namespace {

// The first number with that unit in a set named Qto_...
std::optional<double> Quantity(const Object& object, const char* unit)
{
    for (const PropertySet& set : object.propertySets) {
        if (std::wcsncmp(set.name, L"Qto_", 4) != 0)
            continue;
        // Texts and yes/no values are passed over even when their unit fits.
        for (const Property& p : set.properties)
            if (p.unit && std::strcmp(p.unit, unit) == 0 &&
                (p.valueKind == viewer::ValueReal || p.valueKind == viewer::ValueInteger))
                return p.number;
    }
    return std::nullopt;
}

} // namespace

std::optional<double> MeasureValue(const Object& object, std::uint8_t type)
{
    for (const MeasureType& measure : MeasureTypes()) {
        if (measure.code != type)
            continue;
        // An object counts as one, whatever its quantities say.
        if (type == 7)
            return 1.0;
        // A volume of zero or less counts as not given, and the search for an "m3" quantity
        // follows.
        if (type == 0 && object.volume > 0.0)
            return object.volume;
        return Quantity(object, measure.unit);
    }
    return std::nullopt;
}

} // namespace teskar

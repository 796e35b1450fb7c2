// The values the host's measure tool takes from an object: its volume, or a
// quantity of its quantity sets with the unit of the measure type.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/host/model.h"

namespace teskar {

// The measure types the tool offers, with the unit each measures in.
struct MeasureType {
    std::uint8_t code = 0;
    const char* name = "";
    const char* unit = "";
};
const std::vector<MeasureType>& MeasureTypes();

// The object's value for a measure type; none when it has no such quantity.
std::optional<double> MeasureValue(const Object& object, std::uint8_t type);

} // namespace teskar

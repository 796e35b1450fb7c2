// The objects that a selector mode gathers from the host.
#pragma once

#include <cstdint>
#include <vector>

namespace objects {

// Mode 0 the model's objects, 1 the host's active, 2 its selected and 3 its
// visible objects, in the host's order; false for any other mode (the rules
// mode), leaving the ids as they were.
bool ReadObjectsOfMode(int mode, std::vector<std::uint64_t>& ids);

}  // namespace objects

// The units a report column can be shown in: seventeen names in four
// families (length, area, volume, mass) and the factors between them.
#pragma once

#include <string>
#include <vector>

namespace gui {

// The unit's place among the known names (exact, case-sensitive), or -1.
int UnitIndex(const std::string& name);
// The names of the unit's family, in order; empty for an unknown name.
std::vector<std::string> UnitFamily(const std::string& name);
// The factor that turns a value in unit from into one in unit to; 0.0
// across families and for unknown names.
double UnitFactor(const std::string& from, const std::string& to);

} // namespace gui

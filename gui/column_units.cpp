/*
 * Finds a unit by its position in one fixed name list and derives its family, its power and its
 * conversion factors from that position. UnitFactor reads a table that is filled on its first
 * call.
 */
#include "gui/column_units.h"

#include <array>
#include <cmath>

namespace gui {

namespace {

constexpr int kCount = 17;
const std::array<const char*, kCount> kNames = {"mm",  "cm",  "dm",  "m",  "km",  "mm2", "cm2", "dm2", "m2",
                                                "km2", "mm3", "cm3", "dm3", "m3", "km3", "kg",  "t"};
// Decimal exponent of the prefix, and the power of the family.
const std::array<int, kCount> kExponents = {-3, -2, -1, 0, 3, -3, -2, -1, 0, 3, -3, -2, -1, 0, 3, 0, 3};

// Indexes 0 to 14 fall into three groups of five, 15 and 16 are the masses; reordering kNames or
// kExponents breaks this arithmetic.
int family(int index) { return index < 15 ? index / 5 : 3; }
int power(int index) { return index < 15 ? family(index) + 1 : 1; }

// Ten raised to n, the nearest double for negative n as well.
double ten_to(int n) { return n >= 0 ? std::pow(10.0, n) : 1.0 / std::pow(10.0, -n); }

struct FactorTable {
    double factors[kCount][kCount] = {};
    FactorTable()
    {
        // From m2 to cm2 the exponent is 2 * (0 - -2) = 4, so the factor is 10000. Pairs from
        // different families keep their initial 0.0.
        for (int a = 0; a < kCount; ++a)
            for (int b = 0; b < kCount; ++b)
                if (family(a) == family(b))
                    factors[a][b] = ten_to(power(a) * (kExponents[a] - kExponents[b]));
    }
};

} // namespace

int UnitIndex(const std::string& name)
{
    for (int i = 0; i < kCount; ++i)
        if (name == kNames[i])
            return i;
    return -1;
}

std::vector<std::string> UnitFamily(const std::string& name)
{
    std::vector<std::string> names;
    const int index = UnitIndex(name);
    if (index < 0)
        return names;
    for (int i = 0; i < kCount; ++i)
        if (family(i) == family(index))
            names.emplace_back(kNames[i]);
    return names;
}

double UnitFactor(const std::string& from, const std::string& to)
{
    static const FactorTable table;
    const int a = UnitIndex(from);
    const int b = UnitIndex(to);
    return a < 0 || b < 0 ? 0.0 : table.factors[a][b];
}

} // namespace gui

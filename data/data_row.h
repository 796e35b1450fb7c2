// One line of the classification database and the imported database.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One database line: what the user attributes to a model object.
struct DataRow {
    std::wstring elementIFC;
    std::wstring classLumora;
    std::wstring BCCA;
    std::wstring uniclass;
    // 0 piece ("u"), 1 metre ("m"), 2 square metre ("m2"), 3 cubic metre ("m3").
    std::int32_t unitOfRef = 0;
    std::wstring description;
    // References per unit of reference.
    double CO2ref = 0.0;
    double H2Oref = 0.0;
    double energyRef = 0.0;
    double budgetRef = 0.0;
    // Further texts the attribution dialog shows in its user columns; the
    // import leaves them empty.
    std::vector<std::wstring> userDefined;
};

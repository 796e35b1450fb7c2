/*
 * Builds the plugin object and the host state the data tests start from, and turns a database into
 * text they can compare. The constructor runs the plugin's load step itself. StartHost has to come
 * before a test scripts its own answers, because its reset wipes them.
 */
#include "tests/plugin/data_test_plugin.h"

#include "plugin/host_api.h"

#include <pugixml.hpp>

#include <sstream>

namespace testhost {

TestPlugin::TestPlugin() : cpp::PluginBase(nullptr, L"lumora")
{
    on_plugin_load(7, 0, nullptr);
}

void StartHost()
{
    Reset();
    BindHostApi();
    script().texts = {
        {"txt_excel_elementIFC", L"Element IFC"},   {"txt_excel_classLumora", L"Class Lumora"},
        {"txt_excel_BCCA", L"BCCA"},                {"txt_excel_uniclass", L"Uniclass"},
        {"txt_excel_unitOfRef", L"Unit of ref."},   {"txt_excel_description", L"Description"},
        {"txt_excel_CO2ref", L"CO2 ref."},          {"txt_excel_H2Oref", L"H2O ref."},
        {"txt_excel_energyRef", L"Energy ref."},    {"txt_excel_budgetRef", L"Budget ref."},
        {"import.invalid_format", L"The workbook is not a Lumora database."},
        {"open_xlsx_filter", L"Excel workbooks (*.xlsx)|*.xlsx"},
    };
}

// Texts become UTF-8 and numbers take the stream's default six significant digits; a database
// without rows gives an empty string.
std::string Dump(const DataSheet& database)
{
    std::ostringstream out;
    for (const DataRow& row : database.rows)
        out << pugi::as_utf8(row.elementIFC) << "|" << pugi::as_utf8(row.classLumora) << "|"
            << pugi::as_utf8(row.BCCA) << "|" << pugi::as_utf8(row.uniclass) << "|" << row.unitOfRef << "|"
            << pugi::as_utf8(row.description) << "|" << row.CO2ref << "|" << row.H2Oref << "|" << row.energyRef
            << "|" << row.budgetRef << "\n";
    return out.str();
}

}  // namespace testhost

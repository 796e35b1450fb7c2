/*
 * Keeps a copy of a database row for each attributed object and turns it into host properties.
 * Assign builds the copy, Find hands out a pointer through which a measured quantity can be set
 * later, and WriteProperties sends what the tab holds at that moment. Assign itself sends nothing,
 * so WriteProperties has to follow it before the host learns of the new data.
 */
#include "data/lumora_map.h"

#include "base/host_api.h"
#include "base/plugin_base.h"

#include <string>
#include <type_traits>

LumoraMap::LumoraMap(cpp::PluginBase& plugin, const DataSheet& database) : plugin_(plugin), database_(database)
{
}

LumoraDataTab* LumoraMap::Find(std::uint64_t id)
{
    const auto it = tabs_.find(id);
    return it == tabs_.end() ? nullptr : &it->second;
}

void LumoraMap::Assign(std::uint64_t id, const DataRow& row)
{
    LumoraDataTab tab;
    tab.ExcelFileName = database_.fileName;
    tab.elementIFC = row.elementIFC;
    tab.classLumora = row.classLumora;
    tab.BCCA = row.BCCA;
    tab.unicode = row.uniclass;
    tab.Description = row.description;
    tab.unitOfRef = row.unitOfRef;
    tab.CO2reference = row.CO2ref;
    tab.H2Oreference = row.H2Oref;
    tab.energyReference = row.energyRef;
    tab.budgetReference = row.budgetRef;
    // A piece row counts the object itself; other rows wait for a measure.
    if (row.unitOfRef == 0) {
        tab.quantity = 1.0;
        tab.unit = 7;
    }
    // An existing entry is assigned in place, so a pointer that Find gave earlier stays valid and
    // sees the new data.
    tabs_[id] = std::move(tab);
}

void LumoraMap::WriteProperties(std::uint64_t id)
{
    const LumoraDataTab* tab = Find(id);
    if (!tab)
        return;
    viewer::PropertyKey key;
    key.objectId = id;
    key.setName = L"Lumora";
    const std::int32_t plugin = plugin_.PluginId();

    auto write = [&](const wchar_t* name, auto value, const char* unit) {
        key.propertyName = name;
        viewer::PropertyValue record{};
        record.name = name;
        // The argument's type picks the record's kind: only a double goes out as a number, so a
        // numeric argument must be passed as double.
        if constexpr (std::is_same_v<decltype(value), double>) {
            record.kind = viewer::PropertyValueNumber;
            record.number = value;
        } else {
            record.kind = viewer::PropertyValueText;
            record.text = value;
        }
        record.unit = unit;
        add_or_change_object_property(plugin, &key, &record);
    };

    // These strings must live until the last write, which takes pointers into them. Unit of
    // reference 2 gives "t/m2" and "m3/m2"; a CO2 reference of 0.5 with quantity 12 gives a total
    // of 6 t.
    const std::string unit = QuantityUnitTextNarrow(tab->unitOfRef);
    const std::string co2 = "t/" + unit;
    const std::string h2o = "m3/" + unit;
    const std::string energy = "MJ/" + unit;
    const std::string budget = "EUR/" + unit;
    const double quantity = tab->quantity;

    // A tab without a measure still has type 0, which would read as "m3", so a quantity of 0 goes
    // out without a unit.
    write(L"Quantity", quantity, quantity != 0.0 ? MeasureUnitTextNarrow(tab->unit) : nullptr);
    write(L"Element IFC", tab->elementIFC.c_str(), nullptr);
    write(L"Class Lumora", tab->classLumora.c_str(), nullptr);
    write(L"BCCA", tab->BCCA.c_str(), nullptr);
    write(L"Unicode", tab->unicode.c_str(), nullptr);
    write(L"Description", tab->Description.c_str(), nullptr);
    write(L"Unit of ref.", L" ", unit.c_str());
    write(L"CO2 Reference", tab->CO2reference, co2.c_str());
    write(L"CO2 Total", tab->CO2reference * quantity, "t");
    write(L"H2O Reference", tab->H2Oreference, h2o.c_str());
    write(L"H2O Total", tab->H2Oreference * quantity, "m3");
    write(L"Energy Reference", tab->energyReference, energy.c_str());
    write(L"Energy Total", tab->energyReference * quantity, "MJ");
    write(L"Budget Reference", tab->budgetReference, budget.c_str());
    write(L"Budget Total", tab->budgetReference * quantity, "EUR");
}

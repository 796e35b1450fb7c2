// A generated model of many walls and a 20-column, two-level report over it,
// shared by the report benchmarks.
#pragma once

#include <string>

#include "model/classification_iterator.h"
#include "model/object_info.h"
#include "model/predicate.h"
#include "platform/host/host.h"
#include "base/host_api.h"
#include "report/exporter.h"

namespace bench {

constexpr int PluginId = 1;

// A project with `count` walls on ten storeys; each wall has two property
// sets of eight properties, two material layers and a classification.
inline std::string GeneratedModel(int count)
{
    std::string json = R"({"classifications": [{"name": "Uniclass", "edition": "2015", "references": [)";
    for (int r = 0; r < 20; ++r)
        json += (r ? "," : "") + std::string(R"({"identification": "EF_)") + std::to_string(r) + R"(", "name": "Kind"})";
    json += R"(]}], "objects": [{"id": 100, "entity": "IfcProject", "children": [)";
    int id = 1000;
    for (int storey = 0; storey < 10; ++storey) {
        json += (storey ? "," : "") + std::string(R"({"id": )") + std::to_string(id++) +
                R"(, "entity": "IfcBuildingStorey", "children": [)";
        for (int i = storey; i < count; i += 10) {
            json += (i != storey ? "," : "") + std::string(R"({"id": )") + std::to_string(id++) +
                    R"(, "entity": "IfcWall", "name": "Wall )" + std::to_string(i) + R"(", "properties": {)";
            json += R"(" Element Specific": {"IfcEntity": "IfcWall", "Name": "Wall )" + std::to_string(i) +
                    R"(", "Storey": "Level )" + std::to_string(storey) + R"("}, "Qto": {)";
            for (int p = 0; p < 8; ++p)
                json += (p ? "," : "") + std::string("\"Q") + std::to_string(p) + "\": {\"value\": " +
                        std::to_string((i % 97) * 0.5 + p) + ", \"unit\": \"m2\"}";
            json += R"(}, "Pset": {"Type": "T)" + std::to_string(i % 7) + R"(", "IsExternal": )" +
                    (i % 2 ? "true" : "false") + "}}";
            json += R"(, "materials": [{"name": "Brick", "thickness": 0.24}, {"name": "Wool", "thickness": 0.1}],)";
            json += R"( "link": "W)" + std::to_string(i) + R"(", "classification": ["EF_)" + std::to_string(i % 20) + "\"]}";
        }
        json += "]}";
    }
    return json + "]}]}";
}

// Loads a model from JSON text into the host and sets the object-query
// layer up on it.
inline void LoadModelText(teskar::Host& host, const std::string& json, const std::string& path)
{
    host.LoadModel(teskar::Model::Parse(json, path));
    BindHostApi();
    objects::Info& info = objects::g_info;
    info.ClearModel();
    info.SetPluginId(PluginId);
    const int n = get_all_objects(PluginId, nullptr, 0);
    info.ModelObjects.resize(static_cast<std::size_t>(n));
    get_all_objects(PluginId, info.ModelObjects.data(), n);
    predicate::ClassificationIterator.reset();
}

// Loads the generated model of `count` walls.
inline void LoadGeneratedModel(teskar::Host& host, int count)
{
    LoadModelText(host, GeneratedModel(count), "generated.ifc");
}

// Twenty columns grouped by storey and type, with summed quantities.
inline void SetUpReport(exporter::Exporter& report)
{
    report.Columns.Clear();
    auto add = [&](std::int32_t type, const std::wstring& name, const std::wstring& set = L"") {
        auto* column = report.Columns.Add(new exporter::Column);
        column->Type = type;
        column->Name = name;
        column->Set = set;
        return column;
    };
    add(exporter::TypeProperty, L"Storey")->Grouping = true;
    add(exporter::TypeProperty, L"Type", L"Pset")->Grouping = true;
    add(exporter::TypeProperty, L"IfcEntity");
    add(exporter::TypeProperty, L"Name");
    add(exporter::TypeProperty, L"IsExternal");
    for (int p = 0; p < 8; ++p) {
        auto* q = add(exporter::TypeProperty, L"Q" + std::to_wstring(p), L"Qto");
        q->Unit.OriginalName = "m2";
        q->Aggregation = true;
    }
    add(exporter::TypeMaterials, L"");
    add(exporter::TypeMaterialByName, L"Brick");
    add(exporter::TypeLayerMaterial, L"")->Index = 0;
    add(exporter::TypeLayerThickness, L"")->Index = 1;
    auto* uniclass = add(exporter::TypeClassification, L"Uniclass");
    uniclass->Edition = L"2015";
    add(exporter::TypeObjectLink, L"Link");
    add(exporter::TypeGroup, L"Group");
}

}  // namespace bench

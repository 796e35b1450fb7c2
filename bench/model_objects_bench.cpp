// Speed of the object queries over the in-process host: gathering the
// properties of every object, filtering by a property rule, the
// classification rule over every object and the colour-rule walk, on
// generated models of growing size.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "model/classification_iterator.h"
#include "model/color_rules.h"
#include "model/object_info.h"
#include "model/predicate.h"
#include "platform/host/host.h"
#include "base/host_api.h"

namespace {

constexpr int PluginId = 1;

// A project with `count` walls below ten storeys; each wall has three
// property sets of ten properties, two material layers and a classification
// reference among twenty.
std::string GeneratedModel(int count)
{
    std::string json = R"({"classifications": [{"name": "Uniclass", "edition": "2015", "references": [)";
    for (int r = 0; r < 20; ++r)
        json += (r ? "," : "") + std::string(R"({"identification": "EF_)") + std::to_string(r) +
                R"(", "name": "Group", "references": [{"identification": "EF_)" + std::to_string(r) +
                R"(_10", "name": "Kind"}]})";
    json += R"(]}], "objects": [{"id": 100, "entity": "IfcProject", "children": [)";
    int id = 1000;
    for (int storey = 0; storey < 10; ++storey) {
        json += (storey ? "," : "") + std::string(R"({"id": )") + std::to_string(id++) +
                R"(, "entity": "IfcBuildingStorey", "children": [)";
        for (int i = storey; i < count; i += 10) {
            json += (i != storey ? "," : "") + std::string(R"({"id": )") + std::to_string(id++) +
                    R"(, "entity": "IfcWall", "name": "Wall )" + std::to_string(i) + R"(", "properties": {)";
            for (int set = 0; set < 3; ++set) {
                json += (set ? "," : "") + std::string("\"Set") + std::to_string(set) + "\": {";
                for (int p = 0; p < 10; ++p)
                    json += (p ? "," : "") + std::string("\"P") + std::to_string(p) + "\": " + std::to_string(i % 97 + p);
                json += "}";
            }
            json += R"(}, "materials": [{"name": "Brick", "thickness": 0.24}, {"name": "Wool", "thickness": 0.1}],)";
            json += R"( "classification": ["EF_)" + std::to_string(i % 20) + "_10\"]}";
        }
        json += "]}";
    }
    return json + "]}]}";
}

// One host with the generated model, shared by the benchmarks of a size.
struct Model {
    teskar::Host host;
    int size = 0;

    void Load(int count)
    {
        if (size == count)
            return;
        host.LoadModel(teskar::Model::Parse(GeneratedModel(count), "generated.ifc"));
        BindHostApi();
        objects::Info& info = objects::g_info;
        info.ClearModel();
        info.SetPluginId(PluginId);
        int n = get_all_objects(PluginId, nullptr, 0);
        info.ModelObjects.resize(static_cast<std::size_t>(n));
        get_all_objects(PluginId, info.ModelObjects.data(), n);
        predicate::ClassificationIterator.reset();
        size = count;
    }
};

Model& Shared(int count)
{
    static Model model;
    model.Load(count);
    model.host.log.Clear();
    return model;
}

// Runs the work once per iteration and counts the model's objects as items.
template <class Work>
void Measure(benchmark::State& state, Model& model, Work work)
{
    for (auto _ : state) {
        work();
        // The host logs every call; the log is not part of the work measured.
        state.PauseTiming();
        model.host.log.Clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(objects::g_info.ModelObjects.size()));
}

void GatherProperties(benchmark::State& state)
{
    Model& model = Shared(static_cast<int>(state.range(0)));
    objects::PropertyMap map;
    Measure(state, model, [&] { objects::g_info.GatherProperties(objects::g_info.ModelObjects, map); });
}

void FilterByProperty(benchmark::State& state)
{
    Model& model = Shared(static_cast<int>(state.range(0)));
    predicate::SimpleProperty rule;
    rule.Name = L"P5";
    rule.SetOperation(predicate::opGreater);
    rule.SetValue(L"50");
    std::vector<std::uint64_t> out;
    Measure(state, model, [&] { objects::g_info.Filter(out, rule); });
}

void FilterByClassification(benchmark::State& state)
{
    Model& model = Shared(static_cast<int>(state.range(0)));
    predicate::Classification rule;
    rule.ClassificationReference.SetValue(L"EF_7_10");
    std::vector<std::uint64_t> out;
    Measure(state, model, [&] { objects::g_info.Filter(out, rule); });
}

void ColourWalk(benchmark::State& state)
{
    Model& model = Shared(static_cast<int>(state.range(0)));
    predicate::Bool rules(false);
    auto walls = std::make_unique<predicate::Entity>();
    walls->SetValue(L"IfcWall");
    walls->Color.Color = 0x0000FF;
    rules.Children.push_back(std::move(walls));
    long coloured = 0;
    auto count = [](void* data, predicate::ColorTree::Node*, const predicate::Color&) { ++*static_cast<long*>(data); };
    Measure(state, model, [&] { predicate::ForEachObjectColor(objects::g_info, rules, count, &coloured, nullptr); });
}

BENCHMARK(GatherProperties)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(FilterByProperty)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(FilterByClassification)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(ColourWalk)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

// Speed of the classification walk and of a report with a classification
// column when every fourth object brings a reference of its own: the forest
// grows with the model, and the cost per object should stay flat. The bare
// side makes only the two reference queries per object that any walk makes.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/generated_report.h"

namespace {

using bench::PluginId;

// `count` objects below one project; object i carries the reference
// i % (count / 4), all of them directly below one system.
std::string ManyReferencesModel(int count)
{
    const int references = count / 4;
    std::string json = R"({"classifications": [{"name": "Uniclass", "edition": "2015", "references": [)";
    for (int r = 0; r < references; ++r)
        json += (r ? "," : "") + std::string(R"({"identification": "R)") + std::to_string(r) + R"(", "name": "Kind"})";
    json += R"(]}], "objects": [{"id": 100, "entity": "IfcProject", "children": [)";
    for (int i = 0; i < count; ++i)
        json += (i ? "," : "") + std::string(R"({"id": )") + std::to_string(1000 + i) +
                R"(, "entity": "IfcWall", "name": "Wall )" + std::to_string(i) + R"(", "classification": ["R)" +
                std::to_string(i % references) + "\"]}";
    return json + "]}]}";
}

// The host with the model of one size, kept while the benchmarks of that
// size run.
teskar::Host& LoadModel(int count)
{
    static teskar::Host host;
    static int loaded = 0;
    if (loaded != count) {
        bench::LoadModelText(host, ManyReferencesModel(count), "references.ifc");
        loaded = count;
    }
    host.log.Clear();
    return host;
}

void BareReferenceQueries(benchmark::State& state)
{
    teskar::Host& host = LoadModel(static_cast<int>(state.range(0)));
    std::vector<viewer::ClassificationReference> records;
    for (auto _ : state) {
        host.log.Clear();
        std::size_t seen = 0;
        for (std::uint64_t id : objects::g_info.ModelObjects) {
            int n = get_object_classification_references(PluginId, id, nullptr, 0);
            records.assign(static_cast<std::size_t>(n), viewer::ClassificationReference{});
            if (n > 0)
                get_object_classification_references(PluginId, id, records.data(), n);
            seen += records.size();
        }
        benchmark::DoNotOptimize(seen);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void WalkAllObjects(benchmark::State& state)
{
    teskar::Host& host = LoadModel(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        host.log.Clear();
        classification::Iterator walk(PluginId);
        std::size_t visited = 0;
        for (std::uint64_t id : objects::g_info.ModelObjects)
            for (walk.Begin(id); !walk.Done(); walk.Next())
                visited += walk.Reference() != nullptr;
        benchmark::DoNotOptimize(visited);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BuildReportWithClassificationColumn(benchmark::State& state)
{
    teskar::Host& host = LoadModel(static_cast<int>(state.range(0)));
    exporter::Exporter report;
    auto* name = report.Columns.Add(new exporter::Column);
    name->Type = exporter::TypeProperty;
    name->Name = L"Name";
    auto* uniclass = report.Columns.Add(new exporter::Column);
    uniclass->Type = exporter::TypeClassification;
    uniclass->Name = L"Uniclass";
    uniclass->Edition = L"2015";
    for (auto _ : state) {
        host.log.Clear();
        report.Build(nullptr, nullptr);
        benchmark::DoNotOptimize(report.Sheet.RowCount());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["rows"] = report.Sheet.RowCount();
}

} // namespace

BENCHMARK(BareReferenceQueries)->Arg(10000)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond);
BENCHMARK(WalkAllObjects)->Arg(10000)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond);
BENCHMARK(BuildReportWithClassificationColumn)->Arg(10000)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond);

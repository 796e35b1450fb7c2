// Speed and memory of building a 20-column, two-level report over generated
// models of growing size. The build should grow about linearly.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include "bench/generated_report.h"

namespace {

double PeakResidentMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BuildReport(benchmark::State& state)
{
    static teskar::Host host;
    const int count = static_cast<int>(state.range(0));
    bench::LoadGeneratedModel(host, count);
    exporter::Exporter report;
    bench::SetUpReport(report);
    for (auto _ : state) {
        host.log.Clear();
        report.Build(nullptr, nullptr);
        benchmark::DoNotOptimize(report.Sheet.RowCount());
    }
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["rows"] = report.Sheet.RowCount();
    state.counters["peak_MB"] = PeakResidentMegabytes();
}

}  // namespace

BENCHMARK(BuildReport)->Arg(1000)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);

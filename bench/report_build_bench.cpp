// Speed and memory of building a 20-column, two-level report over generated
// models of growing size. The build should grow about linearly. peak_MB is
// the process's resident high-water mark while one size is loaded and built:
// the previous size's model is dropped and the kernel's mark reset first.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <fstream>
#include <string>

#include "bench/generated_report.h"

namespace {

// A /proc/self/status field in megabytes; -1 when missing.
double StatusMegabytes(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(field + ":", 0) == 0)
            return std::stod(line.substr(field.size() + 1)) / 1024.0;
    return -1;
}

// Returns freed memory to the system and resets the high-water mark to the
// resident size; false when the kernel does not allow the reset.
bool ResetPeak()
{
    malloc_trim(0);
    std::ofstream reset("/proc/self/clear_refs");
    reset << "5";
    reset.flush();
    return static_cast<bool>(reset);
}

void BuildReport(benchmark::State& state)
{
    static teskar::Host host;
    host.ClearModel();
    objects::g_info.ClearModel();
    const bool peak_of_this_size = ResetPeak();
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
    state.counters["peak_MB"] = peak_of_this_size ? StatusMegabytes("VmHWM") : -1;
}

}  // namespace

BENCHMARK(BuildReport)->Arg(1000)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);

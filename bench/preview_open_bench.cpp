// The Preview page on the generated 20-column report against the bare
// report build, in the same run: the two sides run alternating, five times
// each by default, each run in a child process of its own forked from the
// loaded model (so neither side's heap shapes the other's), and the medians
// are printed with their ratio. Also timed: the page's width fitting alone
// (at most 1000 rows per column, 300 for the number column, so it stays flat)
// and the first open of a new page (show, build, events and one frame).
// Times are the processor time of the working thread; beside them, the
// median of the per-pair ratios and each side's minor page faults (memory
// the kernel hands the build), which show why a run scattered.
//   preview_open_bench [--runs N] [objects ...]   (default 10000 40000 100000)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <vector>

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include "bench/child_process.h"
#include "bench/generated_report.h"
#include "gui/preview_page.h"
#include "platform/win/module.h"
#include "base/plugin_base.h"
#include "data/data_sheet.h"
#include "data/lumora_map.h"
#include "data/settings.h"
#include "windows/plugin_services.h"
#include "qd/grids/tree_grid.h"
#include "report/values_cache.h"
#include "tests/support/ui_support.h"

namespace {

// The plugin object's services for the page, over the bench's host.
class BenchServices : public vcl_qd::PluginServices {
public:
    BenchServices()
        : base(GetModuleHandleW(nullptr), L"lumora"),
          settings((std::filesystem::temp_directory_path() /
                    ("lumora_preview_bench_" + std::to_string(::getpid()) + ".xml"))
                       .wstring()),
          map(base, database)
    {
        base.on_plugin_load(bench::PluginId, 0, nullptr);
    }
    cpp::PluginBase& Base() override { return base; }
    exporter::Exporter& Report() override { return report; }
    cache::Values& ValuesCache() override { return values; }
    Settings& GetSettings() override { return settings; }
    DataSheet& Database() override { return database; }
    LumoraMap& DataMap() override { return map; }
    bool IsPropertyKnown(const std::wstring&, const std::wstring&) override { return true; }
    const objects::MaterialSet& Materials() override { return materials; }
    bool IsMaterialKnown(const std::wstring&) override { return true; }
    const std::vector<viewer::Classification>& Classifications() override { return classifications; }
    bool IsClassificationKnown(const std::wstring&, const std::wstring&) override { return true; }

    cpp::PluginBase base;
    exporter::Exporter report;
    cache::Values values;
    Settings settings;
    DataSheet database;
    LumoraMap map;
    objects::MaterialSet materials;
    std::vector<viewer::Classification> classifications;
};

teskar::Host& TheHost()
{
    static teskar::Host host;
    return host;
}

// A new page of 1000 x 700 pixels, shown and built, with its first frame.
gui::TformPreview* OpenPage()
{
    auto* page = NewObject<gui::TformPreview>();
    page->SetBounds(0, 0, 1000, 700);
    page->Show();
    page->generate();
    ui_test::process_events();
    ui_test::grab(page->grid);
    return page;
}

// The processor time of this thread for a piece of work, in milliseconds
// (steadier than the wall clock on a shared machine, and the same thing for
// both sides), and the minor page faults the work took.
struct Cost {
    double milliseconds = 0;
    double faults = 0;
};

Cost Measure(const std::function<void()>& work)
{
    TheHost().log.Clear();
    auto now = [] {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
    };
    auto faults = [] {
        rusage usage{};
        getrusage(RUSAGE_THREAD, &usage);
        return static_cast<double>(usage.ru_minflt);
    };
    const double start = now(), faults_before = faults();
    work();
    return {now() - start, faults() - faults_before};
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// One run of the bare build in a fresh process: a first build, then the
// timed one, which clears the first one's sheet as every rebuild does.
std::vector<double> BareRun()
{
    exporter::Exporter bare;
    bench::SetUpReport(bare);
    bare.Build(nullptr, nullptr);
    const Cost build = Measure([&] { bare.Build(nullptr, nullptr); });
    return {build.milliseconds, build.faults, static_cast<double>(bare.Sheet.RowCount())};
}

// One run of the page in a fresh process: its first open, a timed rebuild
// and a timed fitting of the widths.
std::vector<double> PageRun()
{
    ui_test::ensure_application();
    BenchServices services;
    vcl_qd::SetServices(&services);
    bench::SetUpReport(services.report);
    gui::TformPreview* page = nullptr;
    const Cost open = Measure([&] { page = OpenPage(); });
    const Cost rebuild = Measure([&] { page->generate(); });
    const Cost fitting = Measure([&] {
        for (exporter::Column* column : services.report.Columns.Items)
            column->Width = 0;
        page->fitColumnWidths();
    });
    return {rebuild.milliseconds, rebuild.faults, fitting.milliseconds, open.milliseconds};
}

void Compare(int objects, int runs)
{
    bench::LoadGeneratedModel(TheHost(), objects);
    std::vector<double> builds, build_faults, rebuilds, rebuild_faults, fits, opens, ratios;
    double rows = 0;
    for (int run = 0; run < runs; ++run) {
        double build = 0, rebuilt = 0;
        auto bare = [&] {
            const std::vector<double> got = bench::InChild(BareRun);
            if (got.size() == 3) {
                build = got[0];
                builds.push_back(got[0]);
                build_faults.push_back(got[1]);
                rows = got[2];
            }
        };
        auto page = [&] {
            const std::vector<double> got = bench::InChild(PageRun);
            if (got.size() == 4) {
                rebuilt = got[0];
                rebuilds.push_back(got[0]);
                rebuild_faults.push_back(got[1]);
                fits.push_back(got[2]);
                opens.push_back(got[3]);
            }
        };
        // Each side first in every other pair.
        if (run % 2) {
            page();
            bare();
        } else {
            bare();
            page();
        }
        if (build > 0 && rebuilt > 0)
            ratios.push_back(rebuilt / build);
    }
    if (builds.empty() || rebuilds.empty()) {
        std::printf("%8d objects: a run failed\n", objects);
        return;
    }
    const double build = Median(builds), rebuilt = Median(rebuilds);
    std::printf("%8d objects, %6.0f rows: bare build %7.1f ms, Preview rebuild %7.1f ms, ratio %.2f "
                "(median of pairs %.2f); page faults %.0f / %.0f; fitting %5.1f ms; first open %7.1f ms\n",
                objects, rows, build, rebuilt, rebuilt / build, Median(ratios), Median(build_faults),
                Median(rebuild_faults), Median(fits), Median(opens));
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Qt wants a private runtime folder; one of the bench's own, removed at the end.
    std::filesystem::path runtime;
    if (!std::getenv("XDG_RUNTIME_DIR")) {
        runtime = std::filesystem::temp_directory_path() / ("lumora_bench_runtime_" + std::to_string(::getpid()));
        std::filesystem::create_directories(runtime);
        std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    }
    int runs = 5;
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else
            sizes.push_back(std::atoi(argv[i]));
    }
    if (sizes.empty())
        sizes = {10000, 40000, 100000};
    std::printf("medians of %d alternating runs\n", runs);
    for (int objects : sizes)
        Compare(objects, runs);
    if (!runtime.empty())
        std::filesystem::remove_all(runtime);
    return 0;
}

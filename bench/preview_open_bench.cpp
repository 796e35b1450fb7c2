// The Preview page on the generated 20-column report against the bare
// report build, in the same run: the two sides run alternating, five times
// each by default, each run in a child process of its own forked from the
// loaded model (so neither side's heap shapes the other's), and the medians
// are printed with their ratio. Also timed: the page's width fitting alone
// (at most 1000 rows per column, 300 for the number column, so it stays flat)
// and the first open of a new page (show, build, events and one frame).
// Times are the processor time of the working thread.
//   preview_open_bench [--runs N] [objects ...]   (default 10000 40000 100000)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <vector>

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

// The processor time of this thread for a piece of work, in milliseconds:
// steadier than the wall clock on a shared machine, and the same thing for
// both sides.
double Milliseconds(const std::function<void()>& work)
{
    TheHost().log.Clear();
    auto now = [] {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
    };
    const double start = now();
    work();
    return now() - start;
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
    return {Milliseconds([&] { bare.Build(nullptr, nullptr); }), static_cast<double>(bare.Sheet.RowCount())};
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
    const double open = Milliseconds([&] { page = OpenPage(); });
    const double rebuild = Milliseconds([&] { page->generate(); });
    const double fitting = Milliseconds([&] {
        for (exporter::Column* column : services.report.Columns.Items)
            column->Width = 0;
        page->fitColumnWidths();
    });
    return {rebuild, fitting, open};
}

void Compare(int objects, int runs)
{
    bench::LoadGeneratedModel(TheHost(), objects);
    std::vector<double> builds, rebuilds, fits, opens;
    double rows = 0;
    for (int run = 0; run < runs; ++run) {
        auto bare = [&] {
            const std::vector<double> got = bench::InChild(BareRun);
            if (got.size() == 2) {
                builds.push_back(got[0]);
                rows = got[1];
            }
        };
        auto page = [&] {
            const std::vector<double> got = bench::InChild(PageRun);
            if (got.size() == 3) {
                rebuilds.push_back(got[0]);
                fits.push_back(got[1]);
                opens.push_back(got[2]);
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
    }
    if (builds.empty() || rebuilds.empty()) {
        std::printf("%8d objects: a run failed\n", objects);
        return;
    }
    const double build = Median(builds), rebuilt = Median(rebuilds);
    std::printf("%8d objects, %6.0f rows: bare build %7.1f ms, Preview rebuild %7.1f ms, ratio %.2f; "
                "fitting %5.1f ms; first open %7.1f ms\n",
                objects, rows, build, rebuilt, rebuilt / build, Median(fits), Median(opens));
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

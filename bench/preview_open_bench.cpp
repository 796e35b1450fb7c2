// Opening the Preview page on the generated 20-column report: the bare
// build (baseline), the page's whole rebuild (build, expansion, sort,
// columns and widths), the width fitting alone, which measures at most
// 1000 rows per column and 300 for the number column, and one painted
// frame, which depends on the rows in view only. Run at 1k, 10k and 40k
// objects: fitting and painting should stay flat while the build grows.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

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
          settings((std::filesystem::temp_directory_path() / "lumora_preview_bench.xml").wstring()),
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

// The page over a model of count walls, built once, 1000 x 700 pixels.
struct OpenPreview {
    BenchServices services;
    gui::TformPreview* page = nullptr;

    explicit OpenPreview(int count)
    {
        bench::LoadGeneratedModel(TheHost(), count);
        vcl_qd::SetServices(&services);
        bench::SetUpReport(services.report);
        page = NewObject<gui::TformPreview>();
        page->SetBounds(0, 0, 1000, 700);
        page->Show();
        page->generate();
        ui_test::process_events();
    }
    ~OpenPreview()
    {
        delete page;
        vcl_qd::SetServices(nullptr);
    }
};

void BareBuild(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    bench::LoadGeneratedModel(TheHost(), count);
    exporter::Exporter report;
    bench::SetUpReport(report);
    for (auto _ : state) {
        TheHost().log.Clear();
        report.Build(nullptr, nullptr);
    }
    state.counters["rows"] = report.Sheet.RowCount();
}

void PreviewRebuild(benchmark::State& state)
{
    OpenPreview open(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        TheHost().log.Clear();
        open.page->generate();
    }
    state.counters["rows"] = open.services.report.Sheet.RowCount();
}

void FitWidths(benchmark::State& state)
{
    OpenPreview open(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        for (exporter::Column* column : open.services.report.Columns.Items)
            column->Width = 0;
        open.page->fitColumnWidths();
    }
    state.counters["rows"] = open.services.report.Sheet.RowCount();
}

void PaintFrame(benchmark::State& state)
{
    OpenPreview open(static_cast<int>(state.range(0)));
    QD_tree_grid* grid = open.page->grid;
    for (auto _ : state)
        benchmark::DoNotOptimize(ui_test::grab(grid).width());
    state.counters["rows"] = grid->RowCount();
    state.counters["visible_rows"] = grid->VisibleRowCount();
}

}  // namespace

BENCHMARK(BareBuild)->Arg(1000)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);
BENCHMARK(PreviewRebuild)->Arg(1000)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);
BENCHMARK(FitWidths)->Arg(1000)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);
BENCHMARK(PaintFrame)->Arg(1000)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ui_test::ensure_application();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

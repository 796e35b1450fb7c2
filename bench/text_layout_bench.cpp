// A cell of N characters measured and drawn the way the grid does it
// (word breaks, edit-control breaking, a 200-pixel column), against Qt's own
// line layout of the same text at the same width as the bare baseline.
//   - CellHeight: the height of the cell (DT_CALCRECT), every line counted;
//   - CellDraw: the cell drawn into a 200 x 40 bitmap, only what shows;
//   - BareQtLineLayout: QTextLayout breaking the same text into lines of the
//     same width (wrapping anywhere, as the edit control does).
// Counters: lines kept for drawing and characters measured per iteration,
// and the peak memory of the process so far.
#include <benchmark/benchmark.h>

#include "platform/win/gdi.h"
#include "platform/win/text_layout.h"
#include "qd/drawing.h"

#include <QFont>
#include <QApplication>
#include <QTextLayout>
#include <QTextOption>

#include <sys/resource.h>

#include <cstdlib>
#include <cwchar>
#include <string>

namespace {

constexpr int kWidth = 200;

// Words of a database description, repeated to n characters.
std::wstring cell_text(std::size_t n)
{
    const std::wstring words = L"Reinforced concrete wall, cast in place, C30/37, ";
    std::wstring text;
    text.reserve(n);
    while (text.size() < n)
        text += words;
    text.resize(n);
    return text;
}

struct Surface {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateBitmap(kWidth, 40, 1, 24, nullptr);
    HFONT font;
    Surface()
    {
        LOGFONTW lf{};
        lf.lfHeight = -11;
        std::wcscpy(lf.lfFaceName, L"DejaVu Sans");
        font = CreateFontIndirectW(&lf);
        SelectObject(dc, bitmap);
        SelectObject(dc, font);
    }
    ~Surface()
    {
        DeleteDC(dc);
        DeleteObject(bitmap);
        DeleteObject(font);
    }
};

// The process's peak resident memory so far (the benchmarks run in order,
// the bare baseline last).
void peak(benchmark::State& state)
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void report(benchmark::State& state)
{
    const auto& stats = win::text_layout_stats();
    const double iterations = static_cast<double>(state.iterations());
    state.counters["kept"] = static_cast<double>(stats.kept) / iterations;
    state.counters["measured"] = static_cast<double>(stats.measured) / iterations;
    state.SetComplexityN(state.range(0));
    peak(state);
}

// The cell's text through draw_cell_text on a kWidth x height rectangle.
void Cell(benchmark::State& state, UINT format, int height)
{
    Surface surface;
    const std::wstring text = cell_text(static_cast<std::size_t>(state.range(0)));
    win::text_layout_stats() = {};
    for (auto _ : state) {
        RECT r{0, 0, kWidth, height};
        benchmark::DoNotOptimize(draw_cell_text(surface.dc, 6, 0, r, text, format));
    }
    report(state);
}

void CellHeight(benchmark::State& state)
{
    Cell(state, DT_WORDBREAK | DT_CALCRECT | DT_EDITCONTROL, 20);
}

void CellDraw(benchmark::State& state)
{
    Cell(state, DT_WORDBREAK, 40);
}

void BareQtLineLayout(benchmark::State& state)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(11);
    const std::wstring wide = cell_text(static_cast<std::size_t>(state.range(0)));
    const QString text = QString::fromWCharArray(wide.data(), static_cast<qsizetype>(wide.size()));
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    for (auto _ : state) {
        QTextLayout layout(text, font);
        layout.setTextOption(option);
        layout.beginLayout();
        int lines = 0;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(kWidth - 6);
            ++lines;
        }
        layout.endLayout();
        benchmark::DoNotOptimize(lines);
    }
    state.SetComplexityN(state.range(0));
    peak(state);
}

} // namespace

BENCHMARK(CellHeight)->RangeMultiplier(10)->Range(1000, 1000000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);
BENCHMARK(CellDraw)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BareQtLineLayout)->RangeMultiplier(10)->Range(1000, 1000000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

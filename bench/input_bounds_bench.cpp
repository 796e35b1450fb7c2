// Hostile inputs of the readers of outside input, at growing sizes: each
// benchmark reports its fitted complexity, which stays O(N) (or O(1) where
// a bound cuts the work off).
//   - blank cells erasing filled ones in the workbook reader;
//   - a small archive inflating to a sheet of 16,384 empty cells per row,
//     refused once it holds more cells than a sheet may;
//   - an element with N attributes through the XML DOM's well-formedness
//     check;
//   - masks of N "*a" pairs against a 100-character name: matching (up
//     to 100 pairs) or stopped by the state bound (past 100), and the
//     expression "(a|aa)*c" against N letters.
#include <benchmark/benchmark.h>

#include "model/mask_regex.h"
#include "platform/xls/xls_read_write_ii5.h"
#include "platform/xmldom/xmlintf.h"
#include "tests/support/xlsx_parts.h"

#include <string>

namespace {

// N filled cells, then N / 2 blank cells over filled ones, as a sheet
// reading "<c r=.../>" after values in the same places gives.
void ReaderBlankCellsErase(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    TXLSCell value;
    value.kind = TXLSCell::Number;
    value.number = 1;
    for (auto _ : state) {
        TXLSWorksheet sheet;
        for (int i = 0; i < n; ++i)
            sheet.SetCell(i % 20, i / 20, value);
        for (int i = 0; i < n; i += 2)
            sheet.SetCell(i % 20, i / 20, TXLSCell());
        benchmark::DoNotOptimize(sheet.LastRow());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(ReaderBlankCellsErase)->RangeMultiplier(4)->Range(1 << 12, 1 << 18)->Complexity(benchmark::oNLogN)->Unit(benchmark::kMillisecond);

// A workbook of N rows of 16,384 empty cells (a few hundred kilobytes on
// disk): streamed and refused at the cell bound, never held whole.
void ReaderRefusesInflatedSheet(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    std::string row = "<row>";
    for (int col = 0; col < 16384; ++col)
        row += "<c/>";
    row += "</row>";
    std::string data;
    for (int r = 0; r < rows; ++r)
        data += row;
    const std::string bytes = testxlsx::Zip(testxlsx::MinimalParts(data));
    for (auto _ : state) {
        TXLSWorksheet sheet;
        try {
            xlsx::ReadFirstWorksheet(bytes, sheet);
        } catch (const EXLSReadError&) {
        }
        benchmark::DoNotOptimize(sheet.CellCount());
    }
    state.counters["archive_kB"] = static_cast<double>(bytes.size()) / 1024.0;
    state.SetComplexityN(state.range(0));
}
BENCHMARK(ReaderRefusesInflatedSheet)->Arg(500)->Arg(1000)->Arg(2000)->Arg(3000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);

// One rule element with N distinct attributes.
void DomManyAttributes(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    std::wstring xml = L"<rule";
    for (int i = 0; i < n; ++i)
        xml += L" a" + std::to_wstring(i) + L"=\"1\"";
    xml += L"/>";
    for (auto _ : state)
        benchmark::DoNotOptimize(LoadXMLData(xml));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(DomManyAttributes)->RangeMultiplier(4)->Range(1 << 10, 100000)->Complexity(benchmark::oNLogN)->Unit(benchmark::kMillisecond);

// A mask of N "*a" pairs against one name of 100 letters "a". Up to 100
// pairs the mask matches and the search ends at once, in time growing with
// the mask. Past 100 pairs it cannot match: the search runs until the state
// bound gives it up, so a failed search costs what the bound allows (about
// a hundred thousand states, a millisecond or two), the same however long
// the mask. The counter "found" tells which of the two cases ran.
void MaskStars(benchmark::State& state)
{
    std::wstring mask;
    for (int i = 0; i < state.range(0); ++i)
        mask += L"*a";
    const auto expression = MakeMaskRegex(mask, false, false, false, 3);
    const std::wstring name(100, L'a');
    bool found = false;
    for (auto _ : state) {
        found = MaskSearch(name, *expression);
        benchmark::DoNotOptimize(found);
    }
    state.counters["found"] = found ? 1 : 0;
    state.SetComplexityN(state.range(0));
}
BENCHMARK(MaskStars)->Name("MaskManyStarsMatching")->Arg(16)->Arg(32)->Arg(64)->Arg(100)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);
BENCHMARK(MaskStars)->Name("MaskManyStarsUntilTheStateBound")->Arg(101)->Arg(256)->Arg(1024)->Arg(4096)->Complexity(benchmark::o1)->Unit(benchmark::kMillisecond);

// "(a|aa)*c" against N letters: linear in the text.
void RegexAmbiguousOnLongText(benchmark::State& state)
{
    const auto expression = MakeMaskRegex(L"(a|aa)*c", false, false, true, 3);
    const std::wstring text(static_cast<std::size_t>(state.range(0)), L'a');
    for (auto _ : state)
        benchmark::DoNotOptimize(MaskSearch(text, *expression));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(RegexAmbiguousOnLongText)->RangeMultiplier(4)->Range(160, 10240)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);

}  // namespace

// The selection of n ids against a bare copy of the ids (the baseline): the
// selection stays within a small factor of it as n grows, where a search of
// the list per id grew with n squared. Queuing n progress answers costs the
// same for every n.
#include <benchmark/benchmark.h>

#include <numeric>
#include <vector>

#include "platform/host/host.h"

namespace {

std::vector<std::uint64_t> Ids(std::size_t count)
{
    std::vector<std::uint64_t> ids(count);
    std::iota(ids.begin(), ids.end(), 10);
    return ids;
}

void BM_CopyIds(benchmark::State& state)
{
    std::vector<std::uint64_t> ids = Ids(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        std::vector<std::uint64_t> copy(ids);
        benchmark::DoNotOptimize(copy.data());
    }
    state.SetComplexityN(state.range(0));
}

void BM_SetSelection(benchmark::State& state)
{
    teskar::Host host;
    std::vector<std::uint64_t> ids = Ids(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state)
        host.SetSelection(ids);
    state.SetComplexityN(state.range(0));
}

void BM_QueueProgressAnswers(benchmark::State& state)
{
    teskar::Host host;
    for (auto _ : state) {
        host.QueueProgressAnswers(static_cast<std::size_t>(state.range(0)), true);
        host.dialogs.progressAnswers.clear();
    }
}

} // namespace

BENCHMARK(BM_CopyIds)->RangeMultiplier(4)->Range(1 << 10, 1 << 18)->Complexity();
BENCHMARK(BM_SetSelection)->RangeMultiplier(4)->Range(1 << 10, 1 << 18)->Complexity();
BENCHMARK(BM_QueueProgressAnswers)->Arg(1)->Arg(2147483647);

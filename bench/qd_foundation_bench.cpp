#include "base/string_pool.h"
#include "qd/smp_node.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

std::vector<std::wstring> numbers(int n)
{
    std::vector<std::wstring> texts;
    texts.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        texts.push_back(std::to_wstring(i * 0.125));
    return texts;
}

// A text already pooled: one hash pass and one probe, no allocation.
void intern_hit(benchmark::State& state)
{
    QD::StringPool pool(2097152);
    std::vector<std::wstring> texts = numbers(10000);
    for (const std::wstring& t : texts)
        pool.intern(t.c_str(), static_cast<int>(t.size()));
    std::size_t i = 0;
    for (auto _ : state) {
        const std::wstring& t = texts[i++ % texts.size()];
        benchmark::DoNotOptimize(pool.intern(t.c_str(), static_cast<int>(t.size())));
    }
}
BENCHMARK(intern_hit);

// New texts of a model scan: placed one behind the other in the chunks.
void intern_new(benchmark::State& state)
{
    std::vector<std::wstring> texts = numbers(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        QD::StringPool pool(2097152);
        for (const std::wstring& t : texts)
            benchmark::DoNotOptimize(pool.intern(t.c_str(), static_cast<int>(t.size())));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(intern_new)->Arg(100000);

// Building a wide tree and walking it in preorder.
void tree_build_and_walk(benchmark::State& state)
{
    for (auto _ : state) {
        Smp_Tree tree;
        for (int r = 0; r < 100; ++r) {
            Smp_Node* root = tree.add_root(new Smp_Node);
            for (int c = 0; c < 100; ++c)
                root->append_child(new Smp_Node)->append_child(new Smp_Node);
        }
        int n = 0;
        for (Smp_Node* node = tree.first_root; node; node = node->next())
            ++n;
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(tree_build_and_walk);

} // namespace

// A long page's first screen, from its beginning alone, against the whole page's pipeline: what
// the window waits for before the answer is on view.
#include <benchmark/benchmark.h>

#include "cached_page.h"
#include "lookup/first_screen.h"

namespace vokra {
namespace {

void BM_FirstScreen(benchmark::State& state) {
    CachedPage page(static_cast<int>(state.range(0)));
    std::size_t rows = 0;
    for (auto _ : state) {
        const auto first = first_screen_rows(page.page(), page.translator(), false);
        if (!first) {
            state.SkipWithError("no first screen");
            return;
        }
        rows = first->size();
        benchmark::DoNotOptimize(first);
    }
    state.counters["rows"] = static_cast<double>(rows);
    state.counters["page_rows"] = static_cast<double>(page.rows());
}
BENCHMARK(BM_FirstScreen)->ArgName("entries")->Arg(150)->Arg(2400)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vokra

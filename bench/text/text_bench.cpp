#include <chrono>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <gumbo.h>

#include "result_page.h"
#include "text/lines.h"
#include "text/segments.h"

namespace vokra {
namespace {

// About 300 KB at scale 1.
constexpr int kEntriesPerPage = 150;

std::string page_at_scale(const benchmark::State& state) {
    return make_result_page(kEntriesPerPage * static_cast<int>(state.range(0)));
}

// What gumbo alone costs: the floor under extract_lines. Same options as our DOM.
void gumbo_parse_and_destroy(const std::string& page) {
    GumboOptions options = kGumboDefaultOptions;
    options.max_errors = 0;
    GumboOutput* output = gumbo_parse_with_options(&options, page.data(), page.size());
    benchmark::DoNotOptimize(output->root);
    gumbo_destroy_output(&options, output);
}

void BM_GumboParse(benchmark::State& state) {
    const std::string page = page_at_scale(state);
    for (auto _ : state) gumbo_parse_and_destroy(page);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * page.size()));
    state.counters["page_KB"] = static_cast<double>(page.size()) / 1024;
}

double seconds_of(const auto& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Between iterations gumbo alone parses the same page, so that the ratio of the two times
// ("over_gumbo") is taken under the same load of the machine.
void BM_ExtractLines(benchmark::State& state) {
    const std::string page = page_at_scale(state);
    std::size_t lines = 0;
    double extract_seconds = 0;
    double gumbo_seconds = 0;
    for (auto _ : state) {
        extract_seconds += seconds_of([&] {
            auto result = extract_lines(page);
            lines = result.size();
            benchmark::DoNotOptimize(result);
        });
        state.PauseTiming();
        gumbo_seconds += seconds_of([&] { gumbo_parse_and_destroy(page); });
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * page.size()));
    state.counters["lines"] = static_cast<double>(lines);
    state.counters["over_gumbo"] = extract_seconds / gumbo_seconds;
}

void BM_SplitSegments(benchmark::State& state) {
    const auto lines = extract_lines(page_at_scale(state));
    std::size_t bytes = 0;
    for (const PageLine& line : lines) bytes += line.text.size();
    for (auto _ : state) {
        for (const PageLine& line : lines) benchmark::DoNotOptimize(split_segments(line.text));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    state.counters["line_KB"] = static_cast<double>(bytes) / 1024;
}

BENCHMARK(BM_GumboParse)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExtractLines)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SplitSegments)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vokra

BENCHMARK_MAIN();

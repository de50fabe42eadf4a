#include <algorithm>
#include <chrono>
#include <exception>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "html/dom.h"
#include "html/page_shape.h"
#include "parsers.h"
#include "peak_memory.h"
#include "result_page.h"
#include "text/lines.h"
#include "text/segments.h"

namespace vokra {
namespace {

// About 300 KB at scale 1.
constexpr int ENTRIES_PER_PAGE = 150;
// About 31 MB, for the memory.
constexpr int LARGE_PAGE_ENTRIES = 16000;

std::string page_at_scale(const benchmark::State& state) {
    return make_result_page(ENTRIES_PER_PAGE * static_cast<int>(state.range(0)));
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

// Between iterations the parser alone parses the same page, so that the ratio of the times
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

// The most memory that extract_lines takes at once on a 31 MB page, against the parser alone.
void BM_PeakMemory(benchmark::State& state) {
    const std::string page = make_result_page(LARGE_PAGE_ENTRIES);
    double extract = 0;
    double gumbo = 0;
    for (auto _ : state) {
        extract = peak_memory_of([&] { benchmark::DoNotOptimize(extract_lines(page)); });
        gumbo = peak_memory_of([&] { gumbo_parse_and_destroy(page); });
    }
    if (extract == 0) state.SkipWithError("the kernel does not reset the high-water mark");
    state.counters["page_MB"] = static_cast<double>(page.size()) / 1e6;
    state.counters["extract_MB"] = extract / 1e6;
    state.counters["gumbo_MB"] = gumbo / 1e6;
    state.counters["over_gumbo"] = extract / gumbo;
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

// The scan that the searcher makes of every page before it is parsed, against gumbo's parse.
void BM_CheckPageShape(benchmark::State& state) {
    const std::string page = page_at_scale(state);
    double check_seconds = 0;
    double gumbo_seconds = 0;
    for (auto _ : state) {
        check_seconds += seconds_of([&] { check_page_shape(page); });
        state.PauseTiming();
        gumbo_seconds += seconds_of([&] { gumbo_parse_and_destroy(page); });
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * page.size()));
    state.counters["over_gumbo"] = check_seconds / gumbo_seconds;
}

// How soon a page of 200,000 nested tags is refused; the parse of it took 18 s.
void BM_RefusePathologicalPage(benchmark::State& state) {
    std::string page;
    for (int i = 0; i < 200000; ++i) page += "<div>";
    for (auto _ : state) {
        try {
            check_page_shape(page);
            state.SkipWithError("the page was not refused");
        } catch (const std::exception& refused) {
            benchmark::DoNotOptimize(refused.what());
        }
    }
    state.counters["page_KB"] = static_cast<double>(page.size()) / 1024;
}

// The scan of 8 MB of row tags outside any table, 4,000 levels deep: each looks for a cell to
// close, which a search down the open elements made quadratic (9.4 s).
void BM_CheckRowTagsOutsideTables(benchmark::State& state) {
    std::string page;
    for (int i = 0; i < 4000; ++i) page += "<div>";
    while (page.size() < (8 << 20)) page += "<tr>";
    for (auto _ : state) check_page_shape(page);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * page.size()));
}

// How soon and within how much memory the parse refuses 8 MB of formatting copied into every
// paragraph, which took gumbo 5.6 GB.
void BM_RefuseFormattingBomb(benchmark::State& state) {
    const std::string page = make_formatting_bomb(8 << 20);
    double peak = 0;
    for (auto _ : state) {
        peak = std::max(peak, peak_memory_of([&] {
            try {
                Document document(page);
                state.SkipWithError("the page was not refused");
            } catch (const std::exception& refused) {
                benchmark::DoNotOptimize(refused.what());
            }
        }));
    }
    state.counters["page_MB"] = static_cast<double>(page.size()) / 1e6;
    state.counters["peak_MB"] = peak / 1e6;
    state.counters["budget_MB"] = static_cast<double>(PARSE_MEMORY_BASE + PARSE_MEMORY_PER_BYTE * page.size()) / 1e6;
}

// A page whose entries each leave a div open, against the same page written tidily: the shape
// check and the lines.
void BM_SloppyPage(benchmark::State& state) {
    const std::string sloppy = make_sloppy_result_page(static_cast<int>(state.range(0)));
    const std::string tidy = make_result_page(static_cast<int>(state.range(0)));
    double sloppy_seconds = 0;
    double tidy_seconds = 0;
    for (auto _ : state) {
        sloppy_seconds += seconds_of([&] {
            check_page_shape(sloppy);
            benchmark::DoNotOptimize(extract_lines(sloppy));
        });
        state.PauseTiming();
        tidy_seconds += seconds_of([&] {
            check_page_shape(tidy);
            benchmark::DoNotOptimize(extract_lines(tidy));
        });
        state.ResumeTiming();
    }
    const PageShape shape = measure_page_shape(sloppy);
    state.counters["depth"] = static_cast<double>(shape.depth);
    state.counters["steps_per_byte"] = static_cast<double>(shape.scope_steps) / static_cast<double>(sloppy.size());
    state.counters["page_KB"] = static_cast<double>(sloppy.size()) / 1024;
    state.counters["over_tidy"] = sloppy_seconds / tidy_seconds;
}

BENCHMARK(BM_GumboParse)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExtractLines)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SplitSegments)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckPageShape)->Arg(1)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefusePathologicalPage)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CheckRowTagsOutsideTables)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefuseFormattingBomb)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SloppyPage)->Arg(600)->Arg(4000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vokra

BENCHMARK_MAIN();

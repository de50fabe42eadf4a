// The page pipeline (bytes to lines to segments to translated rows, every text cached) against
// the parse alone, and how both grow with the page.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "cached_page.h"
#include "html/dom.h"
#include "parsers.h"

namespace vokra {
namespace {

// The pages of the growth figure: 150 entries is about 280 KB.
constexpr std::array<int, 4> GROWTH_ENTRIES{150, 600, 2400, 9600};

double thread_seconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The processor time of one call: steadier than the wall clock on a shared machine.
double seconds_of(const auto& work) {
    const double start = thread_seconds();
    work();
    return thread_seconds() - start;
}

// The fastest of each kind of run so far: the one least disturbed by other work on the machine.
struct Fastest {
    double pipeline = INFINITY;
    double gumbo = INFINITY;  // gumbo's own parse with malloc, tree freed (BM_GumboParse)
    double dom = INFINITY;    // the DOM's parse: gumbo in the DOM's memory, tree freed

    void measure(CachedPage& page) {
        pipeline = std::min(pipeline, seconds_of([&] { benchmark::DoNotOptimize(page.run()); }));
        gumbo = std::min(gumbo, seconds_of([&] { gumbo_parse_and_destroy(page.page()); }));
        dom = std::min(dom, seconds_of([&] { Document document(page.page()); }));
    }
};

// The slope of log(time) over log(entries) by least squares: 1 is linear.
double growth_exponent(const std::vector<double>& entries, const std::vector<double>& seconds) {
    double mx = 0, my = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        mx += std::log(entries[i]);
        my += std::log(seconds[i]);
    }
    mx /= static_cast<double>(entries.size());
    my /= static_cast<double>(entries.size());
    double sxy = 0, sxx = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        sxy += (std::log(entries[i]) - mx) * (std::log(seconds[i]) - my);
        sxx += (std::log(entries[i]) - mx) * (std::log(entries[i]) - mx);
    }
    return sxy / sxx;
}

// Each iteration runs the pipeline, then (untimed) each parse alone on the same page, so that the
// ratios are taken under the same load. "over_gumbo" is the pipeline over gumbo's own parse,
// "over_dom_parse" over the DOM's parse, both from the fastest run of each.
void BM_PipelineOverParse(benchmark::State& state) {
    CachedPage page(static_cast<int>(state.range(0)));
    Fastest fastest;
    for (auto _ : state) {
        benchmark::DoNotOptimize(page.run());
        state.PauseTiming();
        fastest.measure(page);
        state.ResumeTiming();
    }
    if (!page.all_cached()) state.SkipWithError("texts were sent");
    state.counters["page_KB"] = static_cast<double>(page.page().size()) / 1024;
    state.counters["rows"] = static_cast<double>(page.rows());
    state.counters["pipeline_ms"] = fastest.pipeline * 1e3;
    state.counters["gumbo_ms"] = fastest.gumbo * 1e3;
    state.counters["dom_parse_ms"] = fastest.dom * 1e3;
    state.counters["over_gumbo"] = fastest.pipeline / fastest.gumbo;
    state.counters["over_dom_parse"] = fastest.pipeline / fastest.dom;
}
BENCHMARK(BM_PipelineOverParse)->ArgName("entries")->Arg(150)->Arg(2400)->Unit(benchmark::kMillisecond);

// The growth of the pipeline and of the parses over pages of 150 to 9,600 entries, from the
// fastest of several runs at each size; the pipeline's ratio to gumbo's parse at each size too.
void BM_PipelineGrowth(benchmark::State& state) {
    std::vector<std::unique_ptr<CachedPage>> pages;
    for (int entries : GROWTH_ENTRIES) pages.push_back(std::make_unique<CachedPage>(entries));
    std::vector<Fastest> fastest(pages.size());
    for (auto _ : state) {
        for (std::size_t i = 0; i < pages.size(); ++i) fastest[i].measure(*pages[i]);
    }
    std::vector<double> entries, pipeline, gumbo, dom;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        if (!pages[i]->all_cached()) state.SkipWithError("texts were sent");
        entries.push_back(GROWTH_ENTRIES[i]);
        pipeline.push_back(fastest[i].pipeline);
        gumbo.push_back(fastest[i].gumbo);
        dom.push_back(fastest[i].dom);
        state.counters["over_gumbo_" + std::to_string(GROWTH_ENTRIES[i])] = fastest[i].pipeline / fastest[i].gumbo;
    }
    state.counters["exponent"] = growth_exponent(entries, pipeline);
    state.counters["gumbo_exponent"] = growth_exponent(entries, gumbo);
    state.counters["dom_parse_exponent"] = growth_exponent(entries, dom);
}
BENCHMARK(BM_PipelineGrowth)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vokra

// From the Return key in the real window, under an X server, to the first damage of the result
// view, with result pages of ENTRIES entries (the benchmarks' argument) and a warm translation
// cache. The application is built with its endpoints on the fixed local ports that the fake site
// and the fake translation service listen on here. It starts on a fresh home with the word on
// its command line, a search that fills the cache; a warm-up Return then shows where the view
// lies; each measured Return after it must bring exactly one search to the site. Reported, as
// medians: Return to the view's first damage, the part of it until the site has handed out the
// page, and the part after; beside them the same page's pipeline in process, from the page to
// the translated rows with every text cached. Needs an X server with DAMAGE and XTEST (DISPLAY),
// as scripts/bench.sh gives it.
//   paint_bench APP
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app_start.h"
#include "lookup/search_status.h"
#include "support/fake_server.h"
#include "text/lines.h"
#include "timed_site.h"
#include "translate/convert.h"
#include "translate/engine_fakes.h"
#include "translate/translator.h"
#include "window_watch.h"

namespace vokra {
namespace {

namespace fs = std::filesystem;

constexpr const char* WORD = "house";
constexpr xcb_keysym_t RETURN_KEYSYM = 0xff0d;
constexpr int SEARCHES = 20;
constexpr std::chrono::seconds WINDOW_WAIT{10};
// The search at start translates the whole page; its result is then laid out to its end.
constexpr std::chrono::seconds START_SEARCH_WAIT{30};
constexpr std::chrono::seconds START_LAYOUT_WAIT{3};
constexpr std::chrono::seconds DAMAGE_WAIT{10};
// After the warm-up's page: long enough for any result to be drawn.
constexpr std::chrono::seconds VIEW_WAIT{5};
// The result's rows unchanged this long: it is laid out to its end, and the one before it freed.
constexpr std::chrono::milliseconds SETTLED{1000};

std::string app_path;  // from the command line

std::string seconds_text(std::chrono::seconds time) { return std::to_string(time.count()) + " s"; }

double ms_between(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// `port`, when nothing answers on it. The fakes' servers share a port that is taken already
// (SO_REUSEPORT), and the application's requests would then be split between two runs.
int free_port(int port) {
    httplib::Client client("127.0.0.1", port);
    if (client.Get("/")) throw std::runtime_error("port " + std::to_string(port) + " is taken: is another run going?");
    return port;
}

// The fake site and translation service, on the ports that the application is built with. The
// ports stay taken for the whole run.
struct Fakes {
    Fakes() { translation.on(test::FREE_PATH, test::free_service()); }

    TimedSite site{free_port(VOKRA_PAINT_SITE_PORT)};
    test::FakeServer translation{free_port(VOKRA_PAINT_FREE_PORT)};
};

Fakes& fakes() {
    static Fakes instance;
    return instance;
}

// What the application wrote to its error log, for a failure's message.
std::string error_log(const PrivateHome& home) {
    std::ifstream in(home.home() / ERROR_LOG_NAME);
    std::string text{std::istreambuf_iterator<char>(in), {}};
    while (!text.empty() && text.back() == '\n') text.pop_back();
    return text.empty() ? std::string() : " (error log: " + text + ")";
}

// The median of SEARCHES runs of the search's pipeline in process, with a translator whose
// cache the fake service has filled.
double pipeline_ms(const std::string& page, const fs::path& cache) {
    const std::string root = fakes().translation.url("");
    Translator translator("", "", "auto", TranslatorOptions{cache, EngineRoots{root, root, root, root}});
    convert(extract_lines(page), translator);
    std::vector<double> runs;
    for (int i = 0; i < SEARCHES; ++i) {
        const Clock::time_point start = Clock::now();
        benchmark::DoNotOptimize(convert(extract_lines(page), translator));
        runs.push_back(ms_between(start, Clock::now()));
    }
    if (translator.status().last_engine != "cache") throw std::runtime_error("the pipeline sent texts with a warm cache");
    return median(runs);
}

// The search that the word on the command line starts brings the dictionary list and fills the
// empty cache, which is written just before the result is shown.
void wait_for_start_search(WindowWatch& watch, const PrivateHome& home) {
    const fs::path cache = home.home() / Translator::CACHE_PATH.filename();
    const Clock::time_point give_up = Clock::now() + START_SEARCH_WAIT;
    while (!fs::exists(cache)) {
        if (fs::exists(home.home() / ERROR_LOG_NAME)) throw std::runtime_error("the search at start failed" + error_log(home));
        if (Clock::now() > give_up) {
            throw std::runtime_error("the search at start did not end within " + seconds_text(START_SEARCH_WAIT));
        }
        watch.next_damage(Clock::now() + std::chrono::milliseconds(50));
    }
    const Clock::time_point laid_out = Clock::now() + START_LAYOUT_WAIT;
    while (watch.next_damage(laid_out)) {
    }
}

// The result view's place in the window: the largest rectangle damaged after the site has handed
// out the warm-up's page. What changes before then (the status line, the Search button) must lie
// outside it, or the view's damage could not be told from theirs.
ScreenRect find_view(WindowWatch& watch, const TimedSite& site, const PrivateHome& home) {
    const std::size_t search = site.searches().size();
    const Clock::time_point pressed = watch.press(RETURN_KEYSYM);
    std::vector<Damage> damages;
    while (const auto damage = watch.next_damage(pressed + VIEW_WAIT)) damages.push_back(*damage);
    const std::vector<SiteSearch> searches = site.searches();
    if (searches.size() != search + 1) {
        throw std::runtime_error("the warm-up Return made " + std::to_string(searches.size() - search) +
                                 " searches at the site" + error_log(home));
    }
    if (!searches[search].handed_out) throw std::runtime_error("the warm-up's page never went out");
    const Clock::time_point served = *searches[search].handed_out;
    const auto after = std::partition_point(damages.begin(), damages.end(), [&](const Damage& d) { return d.seen < served; });
    const auto view = std::max_element(after, damages.end(),
                                       [](const Damage& a, const Damage& b) { return a.rect.area() < b.rect.area(); });
    if (view == damages.end()) throw std::runtime_error("no damage after the warm-up's page" + error_log(home));
    for (auto d = damages.begin(); d != after; ++d) {
        if (d->rect.overlaps(view->rect)) throw std::runtime_error("the view's area is damaged before its page comes");
    }
    return view->rect;
}

// The view's rows across the whole window: the view and its scroll bar, which changes while the
// rest of a long result is laid out.
ScreenRect result_rows(const ScreenRect& view) { return {0, view.y, std::numeric_limits<int>::max() / 2, view.height}; }

struct PaintTimes {
    double return_to_paint_ms = 0;
    double site_share_ms = 0;
    double after_page_ms = 0;
};

// Waits until the result's rows have had no damage for SETTLED.
void settle(WindowWatch& watch, const ScreenRect& view) {
    const ScreenRect rows = result_rows(view);
    const Clock::time_point give_up = Clock::now() + DAMAGE_WAIT;
    Clock::time_point quiet_since = Clock::now();
    while (Clock::now() - quiet_since < SETTLED) {
        if (Clock::now() > give_up) {
            throw std::runtime_error("the result was still changing " + seconds_text(DAMAGE_WAIT) + " after its first paint");
        }
        const auto damage = watch.next_damage(std::min(quiet_since + SETTLED, give_up));
        if (damage && damage->rect.overlaps(rows)) quiet_since = damage->seen;
    }
}

// One Return, to the first damage of the view after the site has handed out the page: a damage
// before then is not the result's (the view being cleared, say).
PaintTimes timed_search(WindowWatch& watch, const TimedSite& site, const ScreenRect& view, const PrivateHome& home) {
    const std::size_t search = site.searches().size();
    const Clock::time_point pressed = watch.press(RETURN_KEYSYM);
    std::optional<Damage> painted;
    while (!painted) {
        const auto damage = watch.next_damage(pressed + DAMAGE_WAIT);
        if (!damage) {
            throw std::runtime_error("no damage of the result view within " + seconds_text(DAMAGE_WAIT) + " of Return" +
                                     error_log(home));
        }
        if (!damage->rect.overlaps(view)) continue;
        const std::vector<SiteSearch> searches = site.searches();
        if (searches.size() > search && searches[search].handed_out && damage->seen >= *searches[search].handed_out) {
            painted = damage;
        }
    }
    settle(watch, view);
    const std::vector<SiteSearch> searches = site.searches();
    if (searches.size() != search + 1) {
        throw std::runtime_error("a Return made " + std::to_string(searches.size() - search) + " searches at the site");
    }
    const Clock::time_point served = *searches[search].handed_out;
    return {ms_between(pressed, painted->seen), ms_between(pressed, served), ms_between(served, painted->seen)};
}

void BM_ReturnToPaint(benchmark::State& state) {
    xcb_connection_t* x = x_server();
    if (!x) {
        state.SkipWithError("no X server");
        return;
    }
    try {
        const std::string& page = fakes().site.serve(static_cast<int>(state.range(0)));
        const PrivateHome home;
        state.counters["pipeline_ms"] = pipeline_ms(page, home.root / "pipeline_cache.json");
        WindowWatch watch(x);
        AppProcess app(app_path, home, {WORD});
        if (!app.started()) throw std::runtime_error("cannot start " + app_path);
        if (!watch.follow_next_window(Clock::now() + WINDOW_WAIT)) {
            throw std::runtime_error("the application mapped no window within " + seconds_text(WINDOW_WAIT));
        }
        wait_for_start_search(watch, home);
        const ScreenRect view = find_view(watch, fakes().site, home);
        std::vector<PaintTimes> runs;
        for (auto _ : state) {
            runs.push_back(timed_search(watch, fakes().site, view, home));
            state.SetIterationTime(runs.back().return_to_paint_ms / 1000);
        }
        const auto median_of = [&](double PaintTimes::*part) {
            std::vector<double> values;
            for (const PaintTimes& run : runs) values.push_back(run.*part);
            return median(values);
        };
        state.counters["return_to_paint_ms"] = median_of(&PaintTimes::return_to_paint_ms);
        state.counters["site_share_ms"] = median_of(&PaintTimes::site_share_ms);
        state.counters["after_page_ms"] = median_of(&PaintTimes::after_page_ms);
    } catch (const std::exception& failure) {
        state.SkipWithError(failure.what());
    }
}
BENCHMARK(BM_ReturnToPaint)->ArgName("ENTRIES")->Arg(150)->Arg(2400)->Iterations(SEARCHES)->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vokra

int main(int argc, char** argv) { return vokra::app_benchmark_main(argc, argv, vokra::app_path); }

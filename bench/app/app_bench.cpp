// How long the GUI thread's event loop stalls during one whole search: a fake site serving a
// 150-entry result page and a key-less translation service that answers each call after a
// short delay. A 1 ms timer on the GUI thread notes the largest gap between its firings, from
// the start of run_search() until the Search button is enabled again. Run with
// QT_QPA_PLATFORM=offscreen.
#include <QApplication>
#include <QComboBox>
#include <QEventLoop>
#include <QLineEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/main_window.h"
#include "app/view_colours.h"
#include "app/view_content.h"
#include "memory_store.h"
#include "result_page.h"
#include "site/searcher.h"
#include "support/fake_server.h"
#include "translate/convert.h"
#include "text/lines.h"
#include "translate/engine_fakes.h"
#include "translate/translator.h"

namespace vokra {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kEntries = 150;
constexpr std::chrono::milliseconds kTranslationDelay{20};

constexpr const char* kHomePage =
    "<html><body><form action=\"/search\" method=\"post\"><input type=\"text\" name=\"q\">"
    "<select name=\"dict\"><option value=\"en-uk\">Англо-український</option></select></form></body></html>";

double ms_between(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// The fakes and a fresh home folder, shared by every run of the benchmarks.
struct Setup {
    Setup() {
        site.on("/", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(kHomePage, "text/html; charset=utf-8");
        });
        site.on("/search", [page = make_result_page(kEntries)](const httplib::Request&, httplib::Response& res) {
            res.set_content(page, "text/html; charset=utf-8");
        });
        services.on(test::FREE_PATH, [translate = test::free_service()](const httplib::Request& req,
                                                                         httplib::Response& res) {
            std::this_thread::sleep_for(kTranslationDelay);
            translate(req, res);
        });
    }

    std::filesystem::path cache_path() const { return std::filesystem::path(home.path().toStdString()) / "cache.json"; }

    // A translator with an empty cache, so that every search sends the whole page.
    std::shared_ptr<Translator> new_translator() const {
        std::filesystem::remove(cache_path());
        const std::string root = services.url("");
        TranslatorOptions options{cache_path(), EngineRoots{root, root, root, root}};
        return std::make_shared<Translator>("", "", "auto", options);
    }

    std::unique_ptr<MainWindow> new_window(std::shared_ptr<Translator> translator) const {
        auto window = std::make_unique<MainWindow>(
            WindowParts{searcher, std::make_shared<test::MemoryStore>(),
                        AppPaths::in(std::filesystem::path(home.path().toStdString())), std::move(translator),
                        nullptr});
        window->show();
        // The dictionary list arrives before the measurement starts.
        const auto* dict_box = window->findChild<QComboBox*>("dict_box");
        while (dict_box->count() == 0) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        return window;
    }

    test::FakeServer site;
    test::FakeServer services;
    QTemporaryDir home;
    std::shared_ptr<VokraSearcher> searcher = std::make_shared<VokraSearcher>(site.url("/"));
};

Setup& setup() {
    static Setup instance;
    return instance;
}

struct SearchTimes {
    double whole_ms = 0;
    double max_stall_ms = 0;
};

// One search through the window, timed from the GUI thread's own event loop.
SearchTimes timed_search(MainWindow& window) {
    const auto* btn = window.findChild<QPushButton*>("btn");
    QEventLoop loop;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    SearchTimes times;
    const Clock::time_point start = Clock::now();
    Clock::time_point last = start;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const Clock::time_point now = Clock::now();
        times.max_stall_ms = std::max(times.max_stall_ms, ms_between(last, now));
        last = now;
        if (btn->isEnabled()) loop.quit();
    });
    ticker.start(1);
    window.run_search();
    loop.exec();
    times.whole_ms = ms_between(start, Clock::now());
    return times;
}

void BM_SearchStall(benchmark::State& state) {
    std::vector<double> stalls;
    for (auto _ : state) {
        const auto window = setup().new_window(setup().new_translator());
        window->findChild<QLineEdit*>("entry")->setText("house");
        const SearchTimes times = timed_search(*window);
        state.SetIterationTime(times.whole_ms / 1000);
        stalls.push_back(times.max_stall_ms);
    }
    std::sort(stalls.begin(), stalls.end());
    state.counters["stall_max_ms"] = stalls.back();
    state.counters["stall_median_ms"] = stalls[stalls.size() / 2];
}
BENCHMARK(BM_SearchStall)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

std::vector<ResultRow> page_rows(Translator& translator) {
    return convert(extract_lines(make_result_page(kEntries)), translator);
}

// The display step alone: the completion's show() of the same page's rows, on the GUI thread.
void BM_ShowResult(benchmark::State& state) {
    const auto translator = setup().new_translator();
    const std::vector<ResultRow> rows = page_rows(*translator);
    const auto window = setup().new_window(translator);
    for (auto _ : state) {
        window->show(rows);
        QCoreApplication::processEvents();  // the paint that follows
    }
    state.counters["rows"] = static_cast<double>(rows.size());
}
BENCHMARK(BM_ShowResult)->Unit(benchmark::kMillisecond);

// The same rows into a document that no view lays out: what show() costs beyond the layout.
void BM_FillDocument(benchmark::State& state) {
    const std::vector<ResultRow> rows = page_rows(*setup().new_translator());
    QTextDocument document;
    const ViewColours colours = view_colours(Qt::white);
    for (auto _ : state) fill_document(document, rows, colours);
}
BENCHMARK(BM_FillDocument)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vokra

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

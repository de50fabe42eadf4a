/*
 * Stages searches in a real window against local fake servers and measures how the GUI thread
 * copes. One shared Setup owns the servers, the pages and the home folder. A run chooses a page
 * size, makes a translator and a window, then hands the window to one of the timing functions.
 * These drive the event loop through longest_stall, whose condition is checked again and again,
 * while a FirstScreen watches the window's events to tell when the result came and was painted. A
 * page must be chosen before the first search, because the site handler reads a pointer that
 * starts null.
 */
#include "window_search.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QLineEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>

#include <algorithm>
#include <optional>
#include <thread>

#include "app/view/result_view.h"
#include "result_page.h"
#include "support/memory_store.h"
#include "translate/engine_fakes.h"

namespace vokra {

namespace {

constexpr std::chrono::milliseconds TRANSLATION_DELAY{20};

}  // namespace

// Runs for the full 100 ms even when nothing is pending, in slices of at most about 10 ms each.
void settle() {
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 100) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

Setup::Setup() {
    site.on("/", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(SITE_HOME_PAGE, "text/html; charset=utf-8");
    });
    site.on("/search", [this](const httplib::Request& req, httplib::Response& res) {
        const std::string word = req.get_param_value("q");
        // An empty content block stands for "not found", so only a further search for the base
        // form can bring the page.
        if (word == INFLECTED_WORD) {
            res.set_content("<html><body><div id=\"content\"></div></body></html>", "text/html; charset=utf-8");
            return;
        }
        const std::string* page = served.load();
        if (word != BASE_FORM) {
            res.set_content(*page, "text/html; charset=utf-8");
            return;
        }
        // Sent as it is, as the first-paint benchmark's site does: compressed for the application,
        // which accepts brotli, the page of 2,400 entries takes 0.8 s more to come.
        res.set_content_provider(page->size(), "text/html; charset=utf-8",
                                 [page](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                     // The lambda holds just the pointer, so the string must
                                     // outlive the response; the entries of `pages` are never
                                     // erased.
                                     return sink.write(page->data() + offset, length);
                                 });
    });
    services.on(test::FREE_PATH, [translate = test::free_service()](const httplib::Request& req,
                                                                     httplib::Response& res) {
        std::this_thread::sleep_for(TRANSLATION_DELAY);
        translate(req, res);
    });
}

const std::string& Setup::page(int entries) {
    // Map references survive later insertions, so a pointer stored for 100 entries stays good
    // after 2,400 are added. An empty string means the page has not been built yet.
    std::string& page = pages[entries];
    if (page.empty()) page = make_result_page(entries);
    served.store(&page);
    return page;
}

std::filesystem::path Setup::cache_path() const {
    return std::filesystem::path(home.path().toStdString()) / "cache.json";
}

std::shared_ptr<Translator> Setup::new_translator() const {
    // Removing a file that does not exist is no error, so the first run needs no special case.
    std::filesystem::remove(cache_path());
    const std::string root = services.url("");
    TranslatorOptions options{cache_path(), EngineRoots{root, root, root, root}};
    return std::make_shared<Translator>("", "", "auto", options);
}

std::unique_ptr<MainWindow> Setup::new_window(std::shared_ptr<Translator> translator,
                                             FormsDictionaryPaths forms) const {
    auto window = std::make_unique<MainWindow>(
        WindowParts{searcher, std::make_shared<test::MemoryStore>(),
                    AppPaths::in(std::filesystem::path(home.path().toStdString())), std::move(translator), nullptr,
                    std::move(forms), {}});
    // The wait below has no time limit: it ends only once the box has an item.
    window->show();
    // The dictionary list arrives, and the window is drawn, before the measurement starts.
    const auto* dict_box = window->findChild<QComboBox*>("dict_box");
    while (dict_box->count() == 0) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    settle();
    window->findChild<QLineEdit*>("entry")->setText("house");
    return window;
}

Setup& setup() {
    static Setup instance;
    return instance;
}

ResultView& view_of(MainWindow& window) { return *window.findChild<ResultView*>("txt"); }

bool laid_out_whole(const ResultView& view) {
    // A block that has not been laid out has a line count of zero, so the last block tells whether
    // layout reached the end.
    const QTextLayout* last = view.document()->lastBlock().layout();
    return !view.partial() && last && last->lineCount() > 0;
}

// The document and its revision are recorded here as the baseline, so construct this before
// starting the search or act.
FirstScreen::FirstScreen(MainWindow& window)
    : window_(window), view_(view_of(window)), before_(view_.document()), revision_(before_->revision()) {
    window_.installEventFilter(this);
    view_.viewport()->installEventFilter(this);
}

FirstScreen::~FirstScreen() {
    window_.removeEventFilter(this);
    view_.viewport()->removeEventFilter(this);
}

bool FirstScreen::eventFilter(QObject* watched, QEvent* event) {
    // Covers both a replaced document and one edited in place, which only its revision shows.
    const bool changed = before_ != view_.document() || view_.document()->revision() != revision_;
    // Each queued call overwrites the time until the document changes. With calls at 5, 9 and 12
    // ms, the last of which sets the result, 12 stays: the filter runs before the window handles
    // the call.
    if (watched == &window_ && event->type() == QEvent::MetaCall && !changed) arrived_ = Clock::now();
    // The filter sees the event before the viewport paints, so this marks the start of the paint;
    // callers take the end from their next check.
    if (watched == view_.viewport() && event->type() == QEvent::Paint && changed) painted_ = true;
    return false;
}

SearchTimes timed_search(MainWindow& window) {
    const auto* btn = window.findChild<QPushButton*>("btn");
    const FirstScreen first(window);
    SearchTimes times;
    std::optional<double> first_screen;
    const Clock::time_point start = Clock::now();
    times.max_stall_ms = longest_stall([&] { window.run_search(); }, [&](Clock::time_point now) {
        if (first.painted() && !first_screen) first_screen = ms_between(first.arrived(), now);
        return btn->isEnabled() && first_screen;
    });
    times.whole_ms = ms_between(start, Clock::now());
    // Holds a value because the condition above cannot be met without it; the same goes for
    // first_paint in timed_act.
    times.first_screen_ms = *first_screen;
    return times;
}

ActTimes timed_act(MainWindow& window, const std::function<void()>& act) {
    const ResultView& view = view_of(window);
    const QPointer<const QTextDocument> before(view.document());
    const FirstScreen first(window);
    std::optional<double> first_paint;
    const Clock::time_point start = Clock::now();
    ActTimes times;
    // The zero timer makes `act` run from the event loop, not directly from this call.
    times.max_stall_ms = longest_stall([&] { QTimer::singleShot(0, act); }, [&](Clock::time_point now) {
        if (first.painted() && !first_paint) first_paint = ms_between(start, now);
        return before != view.document() && laid_out_whole(view) && first_paint && ms_between(start, now) > 50;
    });
    times.first_paint_ms = *first_paint;
    return times;
}

// Takes a copy, so the caller's order is kept. `values` must not be empty; an even count gives the
// upper middle one: 4, 1, 3, 2 gives 3.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double wait_for_layout(MainWindow& window, std::chrono::milliseconds at_least) {
    const ResultView& view = view_of(window);
    const Clock::time_point start = Clock::now();
    return longest_stall([] {}, [&](Clock::time_point now) { return laid_out_whole(view) && now - start >= at_least; });
}

}  // namespace vokra

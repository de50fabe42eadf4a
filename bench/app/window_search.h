#pragma once

// What the window's benchmarks share: a fake site serving a result page of a chosen number of
// entries, a key-less translation service that answers each call after a short delay, a fresh
// home folder, and a search through the window timed from the GUI thread's own event loop.
#include <QObject>
#include <QPointer>
#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/window/main_window.h"
#include "forms/forms_dictionary.h"
#include "site/searcher.h"
#include "stall_meter.h"
#include "support/fake_server.h"
#include "translate/translator.h"

class QEvent;
class QTextDocument;
class QTextEdit;

namespace vokra {

class ResultView;

// Lets the window handle what is pending, its paints above all.
void settle();

// A word that the site does not have, and its base form, which finds the page that any other
// word does.
inline constexpr const char* INFLECTED_WORD = "котові";
inline constexpr const char* BASE_FORM = "кіт";

// The fakes and a fresh home folder, shared by every run of the benchmarks.
struct Setup {
    Setup();

    // The page of `entries` entries, which the fake site serves from now on.
    const std::string& page(int entries);

    std::filesystem::path cache_path() const;

    // A translator with an empty cache, so that every search sends the whole page.
    std::shared_ptr<Translator> new_translator() const;

    // Without the word-form dictionary unless its files are given.
    std::unique_ptr<MainWindow> new_window(std::shared_ptr<Translator> translator,
                                           FormsDictionaryPaths forms = {}) const;

    std::map<int, std::string> pages;
    std::atomic<const std::string*> served{nullptr};
    test::FakeServer site;
    test::FakeServer services;
    QTemporaryDir home;
    std::shared_ptr<VokraSearcher> searcher = std::make_shared<VokraSearcher>(site.url("/"));
};

Setup& setup();

ResultView& view_of(MainWindow& window);

// The view shows the whole result, not only its first screen, laid out to its last line.
bool laid_out_whole(const ResultView& view);

// Notes when the search's completion reaches the GUI thread (the last queued call delivered to
// the window before the view's document changed) and when the view's viewport is first painted
// with the result.
class FirstScreen : public QObject {
public:
    explicit FirstScreen(MainWindow& window);
    ~FirstScreen() override;

    bool painted() const { return painted_; }
    Clock::time_point arrived() const { return arrived_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    MainWindow& window_;
    QTextEdit& view_;
    // Null once it is gone: a new document may then be made where it was.
    QPointer<const QTextDocument> before_;
    int revision_;
    Clock::time_point arrived_;
    bool painted_ = false;
};

struct SearchTimes {
    double whole_ms = 0;
    double max_stall_ms = 0;
    double first_screen_ms = 0;  // from the completion's arrival to the end of the first paint
};

// One search through the window, timed from the GUI thread's own event loop. A firing of the
// timer after the first paint of the result marks the end of that paint.
SearchTimes timed_search(MainWindow& window);

struct ActTimes {
    double max_stall_ms = 0;
    double first_paint_ms = 0;  // from the act to the end of the view's first paint of the new document
};

// The largest stall while `act` runs, until the view shows a new document laid out to its end
// and for at least 50 ms, long enough for the replies that it posts to arrive (the word book's
// mark of the shown word comes from the store's thread).
ActTimes timed_act(MainWindow& window, const std::function<void()>& act);

double median(std::vector<double> values);

// Runs the GUI thread's event loop for at least `at_least`, until the view has laid out its
// whole result; gives the longest stall.
double wait_for_layout(MainWindow& window, std::chrono::milliseconds at_least);

}  // namespace vokra

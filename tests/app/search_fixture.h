#pragma once

// The window on fakes, with the helpers of a search: typing a word, pressing Return and waiting
// for the run to end.
#include <QCheckBox>
#include <QLineEdit>
#include <QTextEdit>

#include "history/store.h"
#include "view_markup.h"
#include "window_fixture.h"

namespace vokra {

// A result page: a heading with a label, a sense line, and noise that extraction drops.
constexpr const char* RESULT_PAGE =
    "<html><body><nav>menu</nav><div id=\"content\">"
    "<h2>хата n. house</h2><p>1) дім (home; cottage)</p>"
    "</div><footer>© 2024</footer></body></html>";

constexpr const char* OTHER_PAGE = "<html><body><div id=\"content\"><p>вода water</p></div></body></html>";

class SearchTest : public WindowTest {
protected:
    // What the store holds, read on a connection of the test's own once `count` entries are in.
    std::vector<HistoryEntry> stored_entries(std::size_t count) {
        std::vector<HistoryEntry> entries;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                OpenReport report;
                auto store = HistoryStore::open(home_file(HISTORY_FILE), report);
                entries = store ? store->entries("", 100) : std::vector<HistoryEntry>{};
                return entries.size() == count;
            },
            5000))
            << entries.size();
        return entries;
    }

    void serve_result(std::string page) {
        site_.on("/search", [page = std::move(page)](const httplib::Request&, httplib::Response& res) {
            res.set_content(page, "text/html; charset=utf-8");
        });
    }

    QLineEdit* entry() const { return control<QLineEdit>("entry"); }
    QTextEdit* view() const { return control<QTextEdit>("txt"); }
    QString status() const { return control<QLabel>("status")->text(); }
    std::string markup() const { return test::view_markup(*view()->document()); }

    // Types the word and presses Return in the word field.
    void type_and_enter(const QString& word) {
        entry()->setText(word);
        QTest::keyClick(entry(), Qt::Key_Return);
    }
    bool wait_until_enabled() const {
        return QTest::qWaitFor([&] { return control<QPushButton>("btn")->isEnabled(); }, 10000);
    }
    // Starts the window, waits for the dictionary list, and searches.
    void search(const QString& word) {
        if (!window_) {
            start();
            ASSERT_TRUE(wait_for_loader());
        }
        type_and_enter(word);
        ASSERT_TRUE(wait_until_enabled());
        ASSERT_TRUE(wait_for_stored_result());
    }
};

}  // namespace vokra

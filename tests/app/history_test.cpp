// The window's history: back and forward, the record in the store, completion, the list, the
// answers without the network and the word book.
#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QTableWidget>
#include <QToolButton>

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/widgets/entry_list_dialog.h"
#include "history/schema.h"
#include "history/sqlite.h"
#include "history/store.h"
#include "search_fixture.h"

namespace vokra {
namespace {

// Each word's page: the word and the English "word", which the fake translates.
std::string page_of(const std::string& word) {
    // The word goes into the page unescaped, so the words searched for here must hold no markup.
    return "<html><body><div id=\"content\"><p>" + word + " word</p></div></body></html>";
}

// The form in which the fixture reads the view: translated text stands between j tags and ¶ ends a
// row. For кіт this gives "кіт <j>訳(word)</j>¶".
std::string markup_of(const std::string& word) { return word + " <j>訳(word)</j>¶"; }

// Gives every word a page of its own, so the text in the view tells which search it came from. The
// pages are registered in the constructor, before a case starts its window. The helpers wait for
// the result or the rows they asked for, as those arrive later through the event loop.
class HistoryTest : public SearchTest {
protected:
    HistoryTest() { serve_echo(site_); }

    // `close`: no connection is kept open, so the server can go at once.
    static void serve_echo(test::FakeServer& server, bool close = false) {
        // The flag is captured by value because the server keeps the handler after this function
        // has returned.
        server.on("/search", [close](const httplib::Request& req, httplib::Response& res) {
            res.set_content(page_of(req.get_param_value("q")), "text/html; charset=utf-8");
            if (close) res.set_header("Connection", "close");
        });
    }

    void search_all(std::initializer_list<const char*> words) {
        for (const char* word : words) {
            search(QString::fromUtf8(word));
            // Each search must have succeeded before the next starts, so the history holds the
            // words in the order given. A failed ASSERT leaves this helper but not the test that
            // called it.
            ASSERT_TRUE(status().startsWith("「" + QString::fromUtf8(word) + "」完了")) << status().toStdString();
        }
    }

    QToolButton* back() const { return control<QToolButton>("back_btn"); }
    QToolButton* forward() const { return control<QToolButton>("forward_btn"); }
    QToolButton* star() const { return control<QToolButton>("star_btn"); }
    // Clicks ← or → and waits until the result it asked for is shown.
    void click(QToolButton* button) {
        QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_TRUE(wait_for_stored_result());
    }


    static QTableWidget* table_of(EntryListDialog* dialog) { return dialog->findChild<QTableWidget*>("entries"); }

    // The lists are filled some time after the action that changes them, so the number of rows is
    // polled for up to five seconds.
    bool wait_for_rows(QTableWidget* table, int rows) {
        return QTest::qWaitFor([&] { return table->rowCount() == rows; }, 5000);
    }

    // Typing as a keyboard would, one character at a time (QTest::keyClicks takes ASCII only).
    static void type(QWidget* target, const QString& text) {
        // Key events, and not setText, because a QLineEdit opens its completer for what the user
        // types.
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(target, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(target, &release);
        }
    }

    void press_mouse(QWidget* target, Qt::MouseButton button) {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), target->mapToGlobal(QPointF(5, 5)), button, button,
                          Qt::NoModifier);
        // Just the press is sent, so the window has to act on it without waiting for a release.
        QApplication::sendEvent(target, &press);
    }
};

TEST_F(HistoryTest, BackAndForwardShowTheSessionsResultsWithoutTheSiteAndANewSearchCutsAhead) {
    start_shown();
    ASSERT_TRUE(wait_for_loader());
    EXPECT_FALSE(back()->isEnabled());
    EXPECT_FALSE(forward()->isEnabled());
    search_all({"кіт", "пес", "лис"});
    EXPECT_TRUE(back()->isEnabled());
    EXPECT_FALSE(forward()->isEnabled());
    // Counted after the three searches; the same count after all the steps proves that none of
    // them asked the site.
    const std::size_t fetched = site_.count("/search");

    // The time differs from run to run, so its shape is checked, while the word is captured and
    // compared.
    const QRegularExpression from_history("^「(.+)」履歴から表示（\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d）$");
    struct Step {
        const char* how;
        std::function<void()> act;
        const char* word;
    };
    // The session holds кіт, пес, лис and stands at лис. The steps lead to пес, кіт, кіт again as
    // nothing lies before it, then пес, лис, пес and лис, so the case ends at the newest result,
    // where it began.
    const Step steps[] = {
        {"← button", [&] { click(back()); }, "пес"},
        {"Alt+Left", [&] { QTest::keyClick(entry(), Qt::Key_Left, Qt::AltModifier); }, "кіт"},
        {"Alt+Left at the start", [&] { QTest::keyClick(view(), Qt::Key_Left, Qt::AltModifier); }, "кіт"},
        {"mouse forward over the view", [&] { press_mouse(view()->viewport(), Qt::ForwardButton); }, "пес"},
        {"→ button", [&] { click(forward()); }, "лис"},
        {"mouse back over the word field", [&] { press_mouse(entry(), Qt::BackButton); }, "пес"},
        {"Alt+Right", [&] { QTest::keyClick(entry(), Qt::Key_Right, Qt::AltModifier); }, "лис"},
    };
    for (const Step& step : steps) {
        step.act();
        // The keys and mouse presses return at once, so the wait stands here for all the steps.
        ASSERT_TRUE(wait_for_stored_result()) << step.how;
        EXPECT_EQ(markup(), markup_of(step.word)) << step.how;
        EXPECT_EQ(entry()->text().toStdString(), step.word) << step.how;
        EXPECT_EQ(window_->shown().word, step.word) << step.how;
        EXPECT_EQ(window_->shown().key, std::string("en-uk|") + step.word) << step.how;
        const auto match = from_history.match(status());
        EXPECT_TRUE(match.hasMatch() && match.captured(1).toStdString() == step.word)
            << step.how << ": " << status().toStdString();
    }
    EXPECT_EQ(site_.count("/search"), fetched);

    // Two steps back from лис: this one is not waited for, yet it counts, so the next click leads
    // to кіт and not to пес.
    QTest::mouseClick(back(), Qt::LeftButton);  // its result is dropped for the next one's
    click(back());
    ASSERT_EQ(markup(), markup_of("кіт"));
    search_all({"вовк"});
    EXPECT_FALSE(forward()->isEnabled()) << "the new search cut пес and лис";
    // The session is now кіт, вовк. One step back gives кіт, and one forward gives вовк, the end.
    click(back());
    EXPECT_EQ(markup(), markup_of("кіт"));
    click(forward());
    EXPECT_EQ(markup(), markup_of("вовк"));
    EXPECT_FALSE(forward()->isEnabled());
}

// A long stored result is still being built when a quicker request comes: the view and the
// status line show only the quicker one, with its own status, and keep it.
TEST_F(HistoryTest, ARequestRightAfterBackOrForwardIsWhatStaysShown) {
    // Written before a window exists, so each window below starts with the correction. The key is
    // the dictionary and the word joined by a bar; the false in the row marks text that is not a
    // translation, so the view shows "saved¶" without j tags.
    std::ofstream(home_file(".vokra_ja_edits.json"))
        << R"({"en-uk|вода": {"word": "вода", "rows": [["body", [[false, "saved"]]]], "saved": "2026-01-02T03:04:05"}})";
    std::string long_page = "<html><body><div id=\"content\">";
    // 4000 paragraphs make the document slow enough to build that another request can overtake it.
    for (int i = 0; i < 4000; ++i) long_page += "<p>кіт word " + std::to_string(i) + "</p>";
    long_page += "</div></body></html>";
    // Replaces the echo: кіт gets the long page, every other word the short one.
    site_.on("/search", [&](const httplib::Request& req, httplib::Response& res) {
        const std::string word = req.get_param_value("q");
        res.set_content(word == "кіт" ? long_page : page_of(word), "text/html; charset=utf-8");
    });
    // An empty status stands for the history's own line, which holds a time and is therefore
    // checked by its beginning.
    struct Case {
        const char* how;
        std::function<void()> act;
        std::string shown;
        std::string status;
    };
    // Three ways to overtake the long кіт: stopping, which keeps the пес already in the view; a
    // search answered by a saved correction; and a step forward, which asks for пес again.
    const Case cases[] = {
        {"Esc", [&] { QTest::keyClick(entry(), Qt::Key_Escape); }, markup_of("пес"), "検索を中止しました"},
        {"a saved correction", [&] { type_and_enter("вода"); }, "saved¶",
         "「вода」：保存した修正データを表示しています（2026-01-02T03:04:05）　※元のデータを取得し直すには、"
         "［保存した修正データを使う］のチェックを外して検索"},
        {"→", [&] { QTest::mouseClick(forward(), Qt::LeftButton); }, markup_of("пес"), ""},
    };
    for (const Case& c : cases) {
        // A new window for each case, so its session holds just кіт and пес and one step back
        // leads to the long result.
        window_.reset();
        start_shown();  // Esc is the window's shortcut
        ASSERT_TRUE(wait_for_loader());
        search_all({"кіт", "пес"});
        const QString before = status();
        // Called directly, as the click helper would wait until the long result is shown and leave
        // nothing to overtake.
        window_->go_back();  // to the long кіт, which is not shown yet
        // Guards the case itself: had the long result already arrived, the action below would
        // overtake nothing.
        ASSERT_TRUE(window_->stored_result_pending());
        c.act();
        ASSERT_TRUE(wait_for_stored_result()) << c.how;
        if (c.status.empty()) {
            EXPECT_TRUE(status().startsWith("「пес」履歴から表示（")) << c.how << ": " << status().toStdString();
        } else {
            EXPECT_EQ(status().toStdString(), c.status) << c.how;
        }
        // Without this check a status line left over from the search for пес could pass for a new
        // one.
        EXPECT_NE(status(), before) << c.how;
        const QString shown_status = status();
        // Long enough for the long result's document to be built and arrive.
        QTest::qWait(700);
        EXPECT_EQ(markup(), c.shown) << c.how;
        EXPECT_EQ(status(), shown_status) << c.how;
        EXPECT_NE(entry()->text(), "кіт") << c.how;
    }
}

// A saved correction is built away from the GUI thread like any stored result: its status comes
// with it, not before.
TEST_F(HistoryTest, ASavedCorrectionsStatusComesWithItsResult) {
    std::ofstream(home_file(".vokra_ja_edits.json"))
        << R"({"en-uk|вода": {"word": "вода", "rows": [["body", [[false, "saved"]]]], "saved": "2026-01-02T03:04:05"}})";
    search_all({"кіт"});
    const QString before = status();
    type_and_enter("вода");
    // Checked right after Enter: the request is under way, but the view and the status line still
    // belong together and show кіт.
    EXPECT_TRUE(window_->stored_result_pending());
    EXPECT_EQ(status(), before);
    EXPECT_EQ(markup(), markup_of("кіт"));
    // Waits for any change of the view, not for the expected text, so that a wrong result in
    // between would be caught.
    ASSERT_TRUE(QTest::qWaitFor([&] { return markup() != markup_of("кіт"); }, 10000));
    EXPECT_EQ(markup(), "saved¶");
    EXPECT_EQ(status().toStdString(),
              "「вода」：保存した修正データを表示しています（2026-01-02T03:04:05）　※元のデータを取得し直すには、"
              "［保存した修正データを使う］のチェックを外して検索");
    EXPECT_EQ(window_->shown().word, "вода");
    EXPECT_FALSE(window_->stored_result_pending());
}

TEST_F(HistoryTest, ShownResultsAndCorrectionViewsAreRecordedAndFailedRunsAreNot) {
    search_all({"Кіт"});
    // From here on the site fails for every word, so the last search below can succeed only
    // through the saved correction.
    site_.on("/search", [](const httplib::Request&, httplib::Response& res) { res.status = 500; });
    search("пес");
    ASSERT_TRUE(status().startsWith("エラー: HTTPError")) << status().toStdString();
    dialogs_->answers = {};
    window_->do_save_edits();  // the shown кіт becomes a saved correction
    // Typed in small letters although the correction was saved from Кіт: corrections are found
    // whatever the case of the letters.
    search("кіт");
    ASSERT_TRUE(status().contains("保存した修正データを表示しています")) << status().toStdString();

    // Newest first: the correction view, then the first search. The failed search for пес lies
    // between them in time and has left no entry.
    const auto entries = stored_entries(2);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].word, "кіт");
    EXPECT_EQ(entries[0].source, ResultSource::Correction);
    EXPECT_EQ(entries[1].word, "Кіт");
    EXPECT_EQ(entries[1].dict, "en-uk");
    EXPECT_EQ(entries[1].engine, "free");
    EXPECT_EQ(entries[1].source, ResultSource::Search);
    OpenReport report;
    auto store = HistoryStore::open(home_file(HISTORY_FILE), report);
    const auto rows = store->result(entries[1].id)->rows;
    // The rows as the conversion made them, not as the view merges them.
    EXPECT_EQ(rows, (std::vector<ResultRow>{{"text", {{false, "Кіт"}, {false, " "}, {true, "訳(word)"}}}}));
}

TEST_F(HistoryTest, StressMarksGoBeforeTheSiteTheHistoryAndTheCompletion) {
    start_shown();
    ASSERT_TRUE(wait_for_loader());
    // U+0301 is the combining acute accent, a character of its own after the vowel. The word goes
    // out as the five letters of слово.
    search("сло\u0301во");
    EXPECT_EQ(markup(), markup_of("слово")) << "the site got the word without its mark";
    EXPECT_EQ(window_->shown().word, "слово");
    EXPECT_EQ(status(), "「слово」完了（Google翻訳（無料））");
    const std::vector<HistoryEntry> stored = stored_entries(1);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].word, "слово");

    // Changes the text size, so the font check at the end cannot pass merely because both fonts
    // still have their first size.
    window_->bump(+8);
    entry()->clear();
    // The mark is typed as well: "сло" with its accent has to find слово, which is stored without
    // one.
    type(entry(), "сло\u0301");
    QCompleter* completer = entry()->completer();
    ASSERT_TRUE(QTest::qWaitFor([&] { return completer->popup()->isVisible(); }, 5000));
    EXPECT_EQ(completer->model()->rowCount(), 1);
    EXPECT_EQ(completer->model()->index(0, 0).data().toString(), "слово");
    EXPECT_EQ(completer->popup()->font().pointSize(), entry()->font().pointSize()) << "the list in the field's size";
}

TEST_F(HistoryTest, CompletionOffersEarlierWordsNewestFirstIgnoringCase) {
    start_shown();
    ASSERT_TRUE(wait_for_loader());
    search_all({"Кіт", "кран", "сир", "КРАН"});
    entry()->clear();
    type(entry(), "кр");
    QCompleter* completer = entry()->completer();
    ASSERT_NE(completer, nullptr);
    // Reads the whole list in its order, so the waits below check the words, their order and that
    // nothing else is offered.
    auto offered = [&] {
        QStringList words;
        for (int i = 0; i < completer->model()->rowCount(); ++i) words << completer->model()->index(i, 0).data().toString();
        return words;
    };
    // кран and КРАН count as one word, offered once in its newest spelling; Кіт and сир do not
    // begin with кр.
    ASSERT_TRUE(QTest::qWaitFor([&] { return offered() == QStringList{"КРАН"}; }, 5000)) << offered().join(",").toStdString();
    entry()->clear();
    type(entry(), "К");
    // Both words begin with К. КРАН was searched last, so it stands first.
    ASSERT_TRUE(QTest::qWaitFor([&] { return offered() == (QStringList{"КРАН", "Кіт"}); }, 5000))
        << offered().join(",").toStdString();
    EXPECT_TRUE(completer->popup()->isVisible());

    // Return in the list searches: what was typed while nothing is chosen, else the chosen word.
    const std::size_t fetched = site_.count("/search");
    // The key goes to the popup because the open list takes the keyboard. No row is chosen yet, so
    // the typed К is what gets searched.
    QTest::keyClick(completer->popup(), Qt::Key_Return);
    EXPECT_FALSE(completer->popup()->isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return site_.count("/search") == fetched + 1; }, 5000));
    ASSERT_TRUE(wait_until_enabled());
    EXPECT_EQ(window_->shown().word, "К");

    entry()->clear();
    type(entry(), "к");
    // The search for К has itself become the newest entry and now leads the list.
    ASSERT_TRUE(QTest::qWaitFor([&] { return offered() == (QStringList{"К", "КРАН", "Кіт"}); }, 5000))
        << offered().join(",").toStdString();
    // The first Down chooses К and the second КРАН, so Return searches for КРАН and not for the к
    // in the field.
    QTest::keyClick(completer->popup(), Qt::Key_Down);
    QTest::keyClick(completer->popup(), Qt::Key_Down);
    QTest::keyClick(completer->popup(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return site_.count("/search") == fetched + 2; }, 5000));
    ASSERT_TRUE(wait_until_enabled());
    EXPECT_EQ(window_->shown().word, "КРАН");
}

// The site's search form sends its words to a server of its own, which the cases take away or
// make fail once a result is stored.
class OfflineTest : public HistoryTest {
protected:
    OfflineTest() {
        // The base class has already given the echo to the main site. This second server answers
        // the form's posts and closes each connection, so that a case can destroy it at once.
        serve_echo(*target_, true);
        serve("<html><body><form action=\"" + target_->url("/search") +
              "\" method=\"post\"><input type=\"text\" name=\"q\">"
              "<select name=\"dict\"><option value=\"en-uk\">Англо-український</option></select></form></body></html>");
    }

    // Held by pointer so that a case can destroy it in mid-test. As a member initialiser it is
    // there before the constructor's body uses it.
    std::unique_ptr<test::FakeServer> target_ = std::make_unique<test::FakeServer>();
};

TEST_F(OfflineTest, RefusedConnectionShowsTheStoredResultOfThatWordOnly) {
    search_all({"хліб"});
    target_.reset();  // the connection is refused from now on
    // Spaces around the word and its case do not matter for finding the stored хліб, but the
    // window goes on to name the word as typed, ХЛІБ without the spaces.
    search(" ХЛІБ ");
    // The line has to tell both when the result was stored and, in the brackets, why the site
    // could not be asked.
    const QRegularExpression offline(
        "^オフライン: \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d に保存した結果を表示しています（ConnectionError: .+）$");
    ASSERT_TRUE(QTest::qWaitFor([&] { return offline.match(status()).hasMatch(); }, 5000)) << status().toStdString();
    EXPECT_EQ(markup(), markup_of("хліб"));
    EXPECT_EQ(window_->shown().word, "ХЛІБ");
    EXPECT_NE(file("vokra_ja_error.log").find("word=ХЛІБ"), std::string::npos) << "the failure is still logged";

    // Nothing stored for this word: the failure stays.
    search("сіль");
    // There is no event to wait for when nothing should happen, so a result wrongly shown gets
    // this time to appear.
    QTest::qWait(300);
    EXPECT_TRUE(status().startsWith("エラー: ConnectionError")) << status().toStdString();
    EXPECT_EQ(markup(), markup_of("хліб"));
}

TEST_F(OfflineTest, AnHttpStatusIsNoNetworkFailure) {
    search_all({"хліб"});
    // The server still answers, but with an error status. That is a reply, so the stored result
    // must not stand in for it.
    target_->on("/search", [](const httplib::Request&, httplib::Response& res) {
        res.status = 503;
        res.set_header("Connection", "close");
    });
    search("сіль");
    // This word does have a stored result, which makes it the real test; the status must stay an
    // error all the same.
    search("хліб");
    QTest::qWait(300);
    EXPECT_TRUE(status().startsWith("エラー: HTTPError")) << status().toStdString();
    // The view still holds the result of the first, successful search.
    EXPECT_EQ(markup(), markup_of("хліб"));
    EXPECT_EQ(window_->shown().word, "хліб");
}

TEST_F(HistoryTest, HistoryListOpensFiltersDeletesAndClearsAfterAsking) {
    start_shown();
    ASSERT_TRUE(wait_for_loader());
    search_all({"кіт", "кит", "пес"});
    QTest::keyClick(entry(), Qt::Key_H, Qt::ControlModifier);
    auto* dialog = window_->findChild<EntryListDialog*>("history_list");
    ASSERT_NE(dialog, nullptr);
    QTableWidget* table = table_of(dialog);
    // The rows are read from the store after the dialog opens; three rows mean all the searches
    // have been recorded.
    ASSERT_TRUE(wait_for_rows(table, 3));
    EXPECT_EQ(table->item(0, 0)->text(), "пес");
    EXPECT_EQ(table->item(0, 1)->text(), "Англо-український");
    EXPECT_TRUE(QRegularExpression("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d$").match(table->item(0, 2)->text()).hasMatch());

    auto* filter = dialog->findChild<QLineEdit*>("filter");
    // The filter ignores case but not spelling: КИ finds кит and not кіт, whose second letter is
    // another one.
    filter->setText("КИ");
    ASSERT_TRUE(wait_for_rows(table, 1));
    EXPECT_EQ(table->item(0, 0)->text(), "кит");
    filter->setText("к");
    // Matches кит and кіт but not пес. кіт is the older, so it stands in row 1.
    ASSERT_TRUE(wait_for_rows(table, 2));
    EXPECT_EQ(table->item(1, 0)->text(), "кіт");

    const std::size_t fetched = site_.count("/search");
    table->setCurrentCell(1, 0);
    QTest::keyClick(table, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return markup() == markup_of("кіт"); }, 5000)) << markup();
    EXPECT_TRUE(status().startsWith("「кіт」履歴から表示（")) << status().toStdString();
    EXPECT_EQ(site_.count("/search"), fetched);
    // The session is кіт, кит, пес and then the кіт opened from the list, so one step back gives
    // пес.
    click(back());
    EXPECT_EQ(markup(), markup_of("пес")) << "a result opened from the list is a step of the session";

    // Return in the filter field opens the first match.
    filter->setText("КИ");
    ASSERT_TRUE(wait_for_rows(table, 1));
    QTest::keyClick(filter, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return markup() == markup_of("кит"); }, 5000)) << markup();
    EXPECT_TRUE(status().startsWith("「кит」履歴から表示（")) << status().toStdString();

    filter->clear();
    ASSERT_TRUE(wait_for_rows(table, 3));
    // After Delete the selection stays at the row where it was.
    table->selectRow(1);
    QTest::keyClick(table, Qt::Key_Delete);
    ASSERT_TRUE(wait_for_rows(table, 2));
    EXPECT_EQ(table->currentRow(), 1);
    EXPECT_EQ(table->selectionModel()->selectedRows().size(), 1);
    EXPECT_EQ(table->item(1, 0)->text(), "кіт");
    QTest::keyClick(table, Qt::Key_Delete);
    ASSERT_TRUE(wait_for_rows(table, 1));
    EXPECT_EQ(table->currentRow(), 0) << "the last row gone: the one before it";
    EXPECT_EQ(table->item(0, 0)->text(), "пес");

    // The answers to the two questions in turn: the first refuses and must leave the row, the
    // second agrees.
    dialogs_->answers = {false, true};
    auto* clear = dialog->findChild<QPushButton*>();
    for (auto* button : dialog->findChildren<QPushButton*>()) {
        if (button->text() == "すべて消去") clear = button;
    }
    QTest::mouseClick(clear, Qt::LeftButton);
    // A refusal changes nothing that could be waited for, so a wrong deletion is given time to
    // show.
    QTest::qWait(200);
    EXPECT_EQ(table->rowCount(), 1);
    QTest::mouseClick(clear, Qt::LeftButton);
    ASSERT_TRUE(wait_for_rows(table, 0));
    ASSERT_EQ(dialogs_->calls.size(), 2u);
    EXPECT_EQ(dialogs_->calls[0].kind, "ask");
    EXPECT_EQ(dialogs_->calls[0].title, "すべて消去");
    EXPECT_EQ(dialogs_->ask_defaults, (std::vector<DefaultAnswer>{DefaultAnswer::No, DefaultAnswer::No}))
        << "Return never clears the history by mistake";
    EXPECT_TRUE(stored_entries(0).empty());
}

TEST_F(HistoryTest, StarMarksTheShownWordAndTheBookExportsIt) {
    start_shown();
    ASSERT_TRUE(wait_for_loader());
    EXPECT_FALSE(star()->isEnabled()) << "nothing shown yet";
    search_all({"сонце", "місяць"});
    ASSERT_TRUE(star()->isEnabled());
    EXPECT_EQ(star()->text(), "☆");
    QTest::mouseClick(star(), Qt::LeftButton);
    // The star changes some time after the click, so its text is polled.
    ASSERT_TRUE(QTest::qWaitFor([&] { return star()->text() == "★"; }, 5000));
    click(back());
    EXPECT_TRUE(QTest::qWaitFor([&] { return star()->text() == "☆"; }, 5000)) << "сонце is not in the book";
    QTest::mouseClick(star(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return star()->text() == "★"; }, 5000));
    // Not starred itself, but it differs from the сонце in the book by its first letter's case
    // alone, so the star must be filled.
    search_all({"Сонце"});
    EXPECT_TRUE(QTest::qWaitFor([&] { return star()->text() == "★"; }, 5000)) << "the same word, in another spelling";

    window_->show_word_book();
    auto* dialog = window_->findChild<EntryListDialog*>("word_book");
    ASSERT_NE(dialog, nullptr);
    QTableWidget* table = table_of(dialog);
    ASSERT_TRUE(wait_for_rows(table, 2));
    EXPECT_EQ(table->item(0, 0)->text(), "місяць");
    EXPECT_EQ(table->item(1, 0)->text(), "сонце");

    // The same book in both formats. The buttons are told apart by their text.
    for (const bool tsv : {true, false}) {
        const std::string name = tsv ? "book.tsv" : "book.csv";
        dialogs_->save_path = home_file(name.c_str());
        for (auto* button : dialog->findChildren<QPushButton*>()) {
            if (button->text() == (tsv ? "TSVで書き出す" : "CSVで書き出す")) QTest::mouseClick(button, Qt::LeftButton);
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return status().startsWith("単語帳を書き出しました: "); }, 5000)) << name;
        // Both formats report success with the same opening words, so the line is emptied before
        // the second round; otherwise its wait would end at once on the first round's message.
        window_->findChild<QLabel*>("status")->clear();
    }
    // Words marked with the star came from no text: their example is empty.
    EXPECT_EQ(file("book.tsv"), "#separator:tab\n#html:true\n#columns:表面\t裏面\t例文\n"
                                "місяць\t<div>місяць <span style=\"color:#0b6b3a\">訳(word)</span></div>\t\n"
                                "сонце\t<div>сонце <span style=\"color:#0b6b3a\">訳(word)</span></div>\t\n");
    // The dictionary as the list names it.
    EXPECT_TRUE(file("book.csv").starts_with("単語,辞書,追加日時,結果\r\nмісяць,Англо-український,")) << file("book.csv");

    // A file that cannot be written: the error box says why.
    for (const char* kind : {"TSVで書き出す", "CSVで書き出す"}) {
        // Cleared for each button, so that the two calls awaited below are its own, the error box
        // being the second.
        dialogs_->calls.clear();
        dialogs_->save_path = home_file("no-such-folder/book.txt");
        for (auto* button : dialog->findChildren<QPushButton*>()) {
            if (button->text() == kind) QTest::mouseClick(button, Qt::LeftButton);
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialogs_->calls.size() == 2; }, 5000)) << kind;
        EXPECT_EQ(dialogs_->calls[1].kind, "error");
        EXPECT_EQ(dialogs_->calls[1].text,
                  "書き出せませんでした（保存先のフォルダーがありません）: " + home_file("no-such-folder/book.txt").string());
    }

    // Row 0 is місяць, which leaves сонце as the one word in the book.
    table->selectRow(0);
    QTest::keyClick(table, Qt::Key_Delete);
    ASSERT_TRUE(wait_for_rows(table, 1));
    // Clicking a filled star takes the word out. The shown Сонце removes the stored сонце, and the
    // open list follows.
    QTest::mouseClick(star(), Qt::LeftButton);  // Сонце is shown: out of the book
    ASSERT_TRUE(wait_for_rows(table, 0));
    EXPECT_EQ(star()->text(), "☆");
}

TEST_F(HistoryTest, TabFromTheWordFieldStillReachesSearchCorrectAndSave) {
    start_shown();
    ASSERT_TRUE(wait_for_loader());
    search_all({"кіт", "пес", "лис"});
    // From the middle of three results there is a way both back and forward. Tab skips disabled
    // buttons, so with one of them disabled the walk would not show the full order.
    click(back());  // every history control enabled
    ASSERT_TRUE(forward()->isEnabled() && back()->isEnabled() && star()->isEnabled());
    struct Walk {
        Qt::Key key;
        std::vector<std::string> names;
    };
    for (const Walk& walk : {Walk{Qt::Key_Tab, {"speak_btn", "btn", "edit_btn", "save_edit_btn", "cyrillic_input", "dict_box", "star_btn"}},
                             Walk{Qt::Key_Backtab, {"forward_btn", "back_btn"}}}) {
        // Both walks start from the word field: Tab goes forward through seven controls, Backtab
        // backward through two.
        entry()->setFocus();
        for (const std::string& name : walk.names) {
            // Each key goes to the control that has the focus now, so one wrong stop shifts the
            // names after it as well.
            QTest::keyClick(QApplication::focusWidget(), walk.key);
            EXPECT_EQ(QApplication::focusWidget()->objectName().toStdString(), name);
        }
    }
}

TEST_F(HistoryTest, BrokenStoreIsMovedAsideOnceAndSearchesGoOn) {
    // 3000 bytes that do not begin with SQLite's file header, in place before the window opens its
    // store.
    std::ofstream(home_file(HISTORY_FILE), std::ios::binary) << std::string(3000, 'x');
    start();
    // The name the file is moved to ends in eight and six digits that differ from run to run, so
    // the pattern fixes their number and not their value.
    const QRegularExpression said("^履歴データベースが読めなかったため \\.vokra_ja_history\\.sqlite3\\.broken-\\d{8}-\\d{6} "
                                  "に移し、新しく作りました$");
    ASSERT_TRUE(QTest::qWaitFor([&] { return said.match(status()).hasMatch(); }, 5000)) << status().toStdString();
    search_all({"кіт"});
    // A record can be read back, so the new store is in use and not merely created.
    EXPECT_EQ(stored_entries(1).size(), 1u);
}

TEST_F(HistoryTest, StoreOfANewerVersionIsLeftAloneAndTheWindowWorksWithoutIt) {
    {
        // The inner block closes this connection before the window starts, so the file is complete
        // and unlocked when the window reads it.
        Database newer(home_file(HISTORY_FILE));
        // One above the version this program knows, so the case stays right when the schema's
        // version rises.
        newer.exec(("PRAGMA user_version = " + std::to_string(schema_version() + 1)).c_str());
        newer.exec("CREATE TABLE future(x)");
    }
    // The whole file is kept for comparison: leaving it alone means that not one byte changes.
    const std::string before = file(HISTORY_FILE);
    start();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return status() == "履歴データベースが新しい版で作られているため、今回は履歴を使いません"; }, 5000))
        << status().toStdString();
    search_all({"кіт", "пес"});
    click(back());
    EXPECT_EQ(markup(), markup_of("кіт")) << "back and forward keep to the session";
    // The window goes before the comparison, so that anything written while it closes would be
    // found too.
    window_.reset();
    EXPECT_EQ(file(HISTORY_FILE), before);
}

// The store's thread may wait for a lock as long as it likes: the window does not.
TEST_F(HistoryTest, ALockedStoreNeverHoldsUpASearch) {
    search_all({"кіт"});
    // Reads the first record back before the lock is taken, so that the lock does not meet a write
    // still under way.
    stored_entries(1);
    Database other(home_file(HISTORY_FILE));
    // An exclusive transaction keeps other connections from writing to the database until it is
    // committed.
    other.exec("BEGIN EXCLUSIVE");
    // Succeeds while the lock is held: the result is shown although its record cannot be written
    // yet.
    search_all({"пес"});
    // The way back works during the lock as well, since the session's results need no answer from
    // the store.
    click(back());
    EXPECT_EQ(markup(), markup_of("кіт"));
    other.exec("COMMIT");
    EXPECT_EQ(stored_entries(2).size(), 2u) << "the record waited for the lock and was written";
}

}  // namespace
}  // namespace vokra

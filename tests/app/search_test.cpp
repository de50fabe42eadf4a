/*
 * Runs searches through the real window against a fake dictionary site and fake translation
 * services. The tests set what the servers answer, enter a word, wait while the event loop turns,
 * and then check the status line, the view, the search button and the files left in the home
 * folder. Where the order of events matters, a server handler is held on a condition variable, so
 * the test can look at the window in the middle of a run. HeldSearches makes that gate reusable,
 * and LatestRunTest uses it to overlap a held run with a newer search or an Escape.
 */
#include <QApplication>
#include <QCheckBox>
#include <QPalette>
#include <QTextBlock>
#include <QLineEdit>
#include <QTextEdit>

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>

#include "app/view/view_colours.h"
#include "dark_palette.h"
#include "app/view/view_content.h"
#include "search_fixture.h"

namespace vokra {
namespace {

TEST_F(SearchTest, SearchShowsStyledRowsAndReportsTheEngine) {
    serve_result(RESULT_PAGE);
    start();
    ASSERT_TRUE(wait_for_loader());
    // Hold the translation until the status of that step has been seen.
    std::mutex m;
    std::condition_variable cv;
    bool release = false;
    // Atomic because the handler sets it on a server thread while the test polls it from the
    // window's thread.
    std::atomic<bool> held{false};
    // Captures the locals by reference, so the test must let the answer go and see the run end
    // before they leave scope.
    auto free_answer = [&](const httplib::Request& req, httplib::Response& res) {
        held = true;
        std::unique_lock lock(m);
        cv.wait(lock, [&] { return release; });
        // The English pieces travel in one request, joined by newlines: "house" from the heading,
        // then "home" and "cottage" from the sense line. Any other query is answered with "?",
        // which makes the markup check below fail.
        const bool expected = req.get_param_value("q") == "house\nhome\ncottage";
        test::reply_json(res, test::free_reply(expected ? std::vector<std::string>{"家", "家庭", "小屋"}
                                                        : std::vector<std::string>{"?"}));
    };
    services_.on(test::FREE_PATH, free_answer);

    // The spaces around the word must be gone from the status, the key and the request body
    // checked below.
    type_and_enter(" хата ");
    EXPECT_EQ(status(), "「хата」を検索中…");
    EXPECT_FALSE(control<QPushButton>("btn")->isEnabled());
    ASSERT_TRUE(QTest::qWaitFor([&] { return held.load(); }, 10000));
    // The request can reach the service before the window has handled the status change, so this
    // waits again instead of comparing once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return status() == "英語部分を翻訳中…"; }, 10000));
    {
        // Changed under the lock, so the handler cannot test the old value and then go to sleep
        // after the notification has passed.
        std::lock_guard lock(m);
        release = true;
    }
    cv.notify_all();
    ASSERT_TRUE(wait_until_enabled());

    EXPECT_EQ(status(), "「хата」完了（Google翻訳（無料））");
    // Neighbouring text of one style reads as one stretch.
    EXPECT_EQ(markup(), "<h>хата </h><hj>名</hj><h> </h><hj>家</hj><h>¶</h>"
                        "1) дім (<j>家庭</j>; <j>小屋</j>)¶");
    // Filling the view from a search must not count as an edit by the user.
    EXPECT_TRUE(view()->isReadOnly());
    EXPECT_FALSE(view()->document()->isModified());
    EXPECT_EQ(window_->shown().key, "en-uk|хата");
    EXPECT_EQ(window_->shown().word, "хата");

    const auto searches = site_.requests();
    EXPECT_EQ(searches.back().path, "/search");
    // The word goes out as percent-encoded UTF-8, two bytes a letter: х is D1 85, а is D0 B0 and т
    // is D1 82.
    EXPECT_EQ(searches.back().body, "q=%D1%85%D0%B0%D1%82%D0%B0&dict=en-uk");
    EXPECT_EQ(file(".vokra_ja_cache.json"), R"({"house": "家", "home": "家庭", "cottage": "小屋"})");
    // The file is compared as exact text, so the order of the keys and the spacing matter as well
    // as the values.
    EXPECT_EQ(settings_file(), R"({"font_size": 18, "engine": "auto", "keep_en": false, "remember_keys": true})");
    EXPECT_FALSE(std::filesystem::exists(home_file("vokra_ja_error.log")));
}

// A dark desktop: the application's palette is dark from the start, and is put back when the
// test ends.
struct DarkPalette {
    // The initialiser runs before the constructor's body, so this holds the palette from before
    // the change.
    QPalette before = QApplication::palette();
    DarkPalette() { QApplication::setPalette(test::dark_palette()); }
    ~DarkPalette() { QApplication::setPalette(before); }
};

TEST_F(SearchTest, UnderADarkPaletteTheViewStaysDarkAndEveryStyleReads) {
    // Made before the window, so that the window is built under the dark palette already.
    const DarkPalette dark;
    serve_result(RESULT_PAGE);
    start_shown();
    search("хата");
    ASSERT_EQ(markup(), "<h>хата </h><hj>名</hj><h> </h><hj>訳(house)</hj><h>¶</h>1) дім (<j>訳(home)</j>; <j>訳(cottage)</j>)¶");
    // The order matters: the first pass checks the view as the search left it, and the second one
    // switches to edit mode and checks the same text again.
    for (const bool editing : {false, true}) {
        if (editing) control<QPushButton>("edit_btn")->click();
        ASSERT_EQ(window_->edit_mode(), editing);
        const QColor background = view()->palette().color(QPalette::Base);
        const QColor text = view()->palette().color(QPalette::Text);
        EXPECT_LT(relative_luminance(background), 0.05) << "editing " << editing;
        // What the view paints at its corner, outside the text, is that background.
        EXPECT_EQ(view()->grab().toImage().pixelColor(3, 3), background) << "editing " << editing;
        EXPECT_GE(contrast_ratio(text, background), MIN_CONTRAST) << "editing " << editing;
        // Goes through the text fragment by fragment, a fragment being a stretch of one format, so
        // a failure names the very words that are hard to read.
        for (QTextBlock block = view()->document()->begin(); block.isValid(); block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextCharFormat format = it.fragment().charFormat();
                // A fragment without a foreground of its own is painted in the palette's text
                // colour; asking its format would give a default brush instead of the colour on
                // screen.
                const QColor colour = format.hasProperty(QTextFormat::ForegroundBrush) ? format.foreground().color() : text;
                EXPECT_GE(contrast_ratio(colour, background), MIN_CONTRAST)
                    << it.fragment().text().toStdString() << ", editing " << editing;
            }
        }
    }
}

TEST_F(SearchTest, KeepEnglishAddsTheEnglishInBrackets) {
    serve_result(OTHER_PAGE);
    start();
    ASSERT_TRUE(wait_for_loader());
    // The window is started here and not by search(), because the box has to be ticked before the
    // word goes out. search() skips its own start once the window exists.
    control<QCheckBox>("keep_en")->setChecked(true);
    search("вода");
    EXPECT_EQ(markup(), "вода <j>訳(water)［water］</j>¶");
    EXPECT_EQ(settings_file(), R"({"font_size": 18, "engine": "auto", "keep_en": true, "remember_keys": true})");
}

TEST_F(SearchTest, BlankWordDoesNothing) {
    serve_result(RESULT_PAGE);
    start();
    ASSERT_TRUE(wait_for_loader());
    const QString before = status();
    // A space, a tab and an ideographic space (U+3000): trimming ASCII blanks alone would leave a
    // word to search for.
    type_and_enter(" \t\u3000 ");
    // Gives a request sent by mistake time to arrive; without the pause the count of zero below
    // would prove little.
    QTest::qWait(100);
    EXPECT_EQ(status(), before);
    EXPECT_TRUE(control<QPushButton>("btn")->isEnabled());
    EXPECT_EQ(site_.count("/search"), 0u);
    // The other settings, which the file holds after a real search, have not been written.
    EXPECT_EQ(settings_file(), R"({"font_size": 18})");
}

TEST_F(SearchTest, PageWithoutLinesShowsNotFoundAndNamesNoEngine) {
    serve_result(OTHER_PAGE);
    // Puts a result on show first, so that the checks at the end can tell what a search without
    // lines clears and what it leaves.
    search("вода");
    ASSERT_EQ(status(), "「вода」完了（Google翻訳（無料））");
    // The content holds a blank only, and the footer is noise that extraction drops, so no line is
    // left to show.
    serve_result("<html><body><div id=\"content\"> </div><footer>© x</footer></body></html>");
    search("пусто");
    EXPECT_EQ(view()->toPlainText(), NOT_FOUND_TEXT);
    EXPECT_EQ(markup(), NOT_FOUND_TEXT);
    EXPECT_EQ(status(), "「пусто」は見つかりませんでした");
    EXPECT_EQ(window_->shown().word, "");
    EXPECT_EQ(window_->shown().key, "en-uk|вода") << "the key of the result shown before stays";
}

TEST_F(SearchTest, EverythingCachedReportsSavedTranslations) {
    serve_result(OTHER_PAGE);
    search("вода");
    // Counted after the first search, so an equal count after the second one means that no
    // translation was asked for again.
    const std::size_t asked = services_.requests().size();
    search("вода");
    EXPECT_EQ(status(), "「вода」完了（保存済みの訳）");
    EXPECT_EQ(services_.requests().size(), asked);
}

TEST_F(SearchTest, TranslationWarningShowsTheEnglishAndTheMessage) {
    serve_result(OTHER_PAGE);
    start();
    ASSERT_TRUE(wait_for_loader());
    control<QComboBox>("engine_box")->setCurrentIndex(2);  // Google Cloud Translation API, no key
    search("вода");
    EXPECT_EQ(status(), "⚠ 一部未翻訳: Google APIキーが入力されていません。");
    // The English word stands in for the missing translation, still in the style of translated
    // text.
    EXPECT_EQ(markup(), "вода <j>water</j>¶");
    // The missing key is noticed before anything is sent.
    EXPECT_TRUE(services_.requests().empty());
}

TEST_F(SearchTest, FailureAfterTheFetchKeepsTheViewLogsOnceAndExportsTheNewPage) {
    serve_result(OTHER_PAGE);
    search("вода");
    const std::string shown_before = markup();
    serve_result(RESULT_PAGE);
    // Replaced only after the first search has succeeded. The new page brings words that are not
    // in the cache yet, so the run has to ask the service and fails on a reply that is not JSON.
    services_.on("/translate_a/single", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("<html>not json</html>", "text/html");
    });
    search("хата");

    EXPECT_EQ(markup(), shown_before);
    EXPECT_EQ(window_->shown().word, "вода");
    const std::string text = status().toStdString();
    EXPECT_TRUE(text.starts_with("エラー: ")) << text;
    EXPECT_TRUE(text.ends_with("（詳細は vokra_ja_error.log）")) << text;

    const std::string log = file("vokra_ja_error.log");
    EXPECT_EQ(log.rfind("--- ", 0), 0u) << log;
    EXPECT_NE(log.find("  word=хата\n"), std::string::npos) << log;
    EXPECT_TRUE(log.ends_with("\n\n")) << log;
    // The search starts at 1 to step over the header found at 0; a hit would be the header of a
    // second entry.
    EXPECT_EQ(log.find("--- ", 1), std::string::npos) << "one entry";
    // The last line of the description is "kind: message", as the status line shows them.
    const std::string described = log.substr(0, log.size() - 2);
    // The two closing newlines are cut off first, so the last newline left is the one before the
    // final line. Were there none, npos + 1 would wrap to 0 and the whole text would be taken.
    const std::string last_line = described.substr(described.rfind('\n') + 1);
    EXPECT_EQ("エラー: " + last_line + "（詳細は vokra_ja_error.log）", text);

    dialogs_->save_path = home_file("out.html");
    window_->save_html();
    // The export writes the page fetched last, the one for хата, although the view still shows
    // вода.
    EXPECT_EQ(file("out.html"), RESULT_PAGE);
}

TEST_F(SearchTest, SiteFailureIsReportedAndTheButtonComesBack) {
    site_.on("/search", [](const httplib::Request&, httplib::Response& res) { res.status = 500; });
    search("вода");
    const std::string text = status().toStdString();
    EXPECT_TRUE(text.starts_with("エラー: HTTPError: HTTP 500")) << text;
    EXPECT_NE(file("vokra_ja_error.log").find("HTTPError: HTTP 500"), std::string::npos);
}

TEST_F(SearchTest, OutsideTextOnTheStatusLineIsPlainTextOnOneLine) {
    site_.on("/search", [](const httplib::Request&, httplib::Response& res) { res.status = 500; });
    // A word holding markup and control characters, as a paste can bring.
    const QString word = QString::fromUtf8("<h1>дім</h1>\x1b[31m\tx");
    search(word);
    const QLabel* line = control<QLabel>("status");
    const std::string text = line->text().toStdString();
    EXPECT_TRUE(text.starts_with("エラー: HTTPError: HTTP 500")) << text;

    // The failure has replaced the searching message by now, so the word is entered again and the
    // status is read before the event loop turns.
    type_and_enter(word);
    EXPECT_EQ(line->text().toStdString(), "「<h1>дім</h1>\\x1b[31m\\tx」を検索中…");
    // Drawn as the characters themselves: as tall as the same text in plain form.
    QLabel plain;
    plain.setTextFormat(Qt::PlainText);
    plain.setFont(line->font());
    plain.setText(line->text());
    // Read as rich text, the h1 element would be drawn larger and the label would ask for more
    // height.
    EXPECT_EQ(line->sizeHint().height(), plain.sizeHint().height());
    EXPECT_EQ(line->textFormat(), Qt::PlainText);
    ASSERT_TRUE(wait_until_enabled());

    // Each log line stays one line; the word sent to the site is the word as typed.
    const std::string log = file("vokra_ja_error.log");
    EXPECT_NE(log.find("  word=<h1>дім</h1>\\x1b[31m\\tx\n"), std::string::npos) << log;
    // No raw escape byte may reach the log, where a terminal printing the file would act on it.
    EXPECT_EQ(log.find('\x1b'), std::string::npos) << log;
    // The escapes are for display only: the site gets the real characters, %1B for the escape
    // character, %5B for the bracket and %09 for the tab.
    EXPECT_NE(site_.requests().back().body.find("%1B%5B31m%09x"), std::string::npos) << site_.requests().back().body;
}

TEST_F(SearchTest, NetworkFailureIsShownInJapaneseAndLibcurlsTextIsLoggedOnly) {
    int closed_port;
    {
        // The server lives only long enough to be given a port. Once it is gone nobody listens
        // there, so following the redirect ends in a refused connection.
        test::FakeServer gone;
        closed_port = gone.port();
    }
    const std::string gone_url = "http://127.0.0.1:" + std::to_string(closed_port) + "/gone";
    site_.on("/search", [&](const httplib::Request&, httplib::Response& res) { res.set_redirect(gone_url, 302); });
    search("вода");
    EXPECT_EQ(status().toStdString(),
              "エラー: ConnectionError: サーバーに接続できません (" + gone_url + ")（詳細は vokra_ja_error.log）");
    const std::string log = file("vokra_ja_error.log");
    // The library's own wording is in the log, while the exact comparison above shows that the
    // status line goes without it.
    EXPECT_NE(log.find("\nlibcurl: "), std::string::npos) << log;
    EXPECT_TRUE(log.ends_with("\nConnectionError: サーバーに接続できません (" + gone_url + ")\n\n")) << log;
}

TEST_F(SearchTest, ExportBeforeAnySearchSaysThereIsNothing) {
    start();
    window_->save_html();
    // One call means that the message came without a file dialog before it.
    ASSERT_EQ(dialogs_->calls.size(), 1u);
    EXPECT_EQ(dialogs_->calls[0].kind, "information");
    EXPECT_EQ(dialogs_->calls[0].title, "保存");
    EXPECT_EQ(dialogs_->calls[0].text, "まだ検索結果がありません。");
}

TEST_F(SearchTest, ExportProposesItsNameAndWritesUtf8) {
    serve_result(OTHER_PAGE);
    search("вода");
    dialogs_->save_path = home_file("export.html");
    control<QPushButton>("save_btn")->click();
    ASSERT_EQ(dialogs_->calls.size(), 1u);
    EXPECT_EQ(dialogs_->calls[0].kind, "save_file");
    const SaveFileRequest& first = dialogs_->save_requests[0];
    EXPECT_EQ(first.title, "HTMLを書き出す");
    EXPECT_EQ(first.proposed, home_file("vokra_result.html")) << "the home folder at first";
    EXPECT_EQ(first.filter, "HTML (*.html *.htm)");
    EXPECT_EQ(first.suffix, ".html");
    EXPECT_EQ(file("export.html"), OTHER_PAGE);
    EXPECT_EQ(status(), "HTMLを書き出しました: export.html");

    // The next export starts in the folder used last.
    std::filesystem::create_directory(home_file("exports"));
    dialogs_->save_path = home_file("exports/page.html");
    window_->save_html();
    // With no path the dialog counts as cancelled, but its request is still recorded, so the
    // folder it proposed can be read.
    dialogs_->save_path.reset();
    window_->save_html();
    // Index 2 is the third request, after those for export.html and exports/page.html.
    EXPECT_EQ(dialogs_->save_requests[2].proposed, home_file("exports/vokra_result.html"));
    // Leaves one call on the list, so the cancelled export below must bring it to exactly two; a
    // message box would make it three.
    dialogs_->calls.resize(1);

    // Cancelled: nothing is written, and nothing said.
    control<QLabel>("status")->clear();
    dialogs_->save_path.reset();
    window_->save_html();
    EXPECT_EQ(dialogs_->calls.size(), 2u);
    EXPECT_EQ(status(), "");
}

TEST_F(SearchTest, AFailedExportSaysWhyInTheErrorBox) {
    serve_result(OTHER_PAGE);
    search("вода");
    // Creates a folder named taken.html, so that a file of that name cannot be written.
    std::filesystem::create_directories(home_file("taken.html/inside"));
    const struct {
        const char* name;
        const char* reason;
    } cases[] = {
        {"no-such-folder/export.html", "保存先のフォルダーがありません"},
        {"taken.html", "同じ名前のフォルダーがあります"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs_->calls.clear();
        control<QLabel>("status")->clear();
        dialogs_->save_path = home_file(c.name);
        window_->save_html();
        // The file dialog comes first and the error box second.
        ASSERT_EQ(dialogs_->calls.size(), 2u);
        EXPECT_EQ(dialogs_->calls[1].kind, "error");
        EXPECT_EQ(dialogs_->calls[1].title, "HTMLを書き出す");
        EXPECT_EQ(dialogs_->calls[1].text,
                  "書き出せませんでした（" + std::string(c.reason) + "）: " + home_file(c.name).string());
        EXPECT_EQ(status(), "") << "a failure is not reported as written";
    }
    // A failed export must not create the missing folder on its way.
    EXPECT_FALSE(std::filesystem::exists(home_file("no-such-folder")));
}

TEST_F(SearchTest, ReturnStartsASecondRunWhileTheFirstIsRunning) {
    std::mutex m;
    std::condition_variable cv;
    bool release = false;
    std::atomic<int> arrived{0};
    site_.on("/search", [&](const httplib::Request& req, httplib::Response& res) {
        // Only the first request waits. The increment and the comparison are one atomic step, so
        // two requests cannot both take themselves for the first.
        if (++arrived == 1) {
            std::unique_lock lock(m);
            cv.wait(lock, [&] { return release; });
        }
        // The reply is chosen by the word: %D0%B2 is the letter в, which is in вода and not in
        // хата.
        res.set_content(req.body.find("%D0%B2") != std::string::npos ? OTHER_PAGE : RESULT_PAGE,
                        "text/html; charset=utf-8");
    });
    start();
    ASSERT_TRUE(wait_for_loader());
    type_and_enter("хата");
    ASSERT_TRUE(QTest::qWaitFor([&] { return arrived == 1; }, 10000));
    EXPECT_FALSE(control<QPushButton>("btn")->isEnabled());
    // The button is disabled at this point, but Return in the word field still starts a search.
    type_and_enter("вода");
    EXPECT_EQ(status(), "「вода」を検索中…");
    // The first run's fetch is cut, which frees the searcher: the second goes out at once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return arrived == 2; }, 5000));
    {
        std::lock_guard lock(m);
        release = true;
    }
    cv.notify_all();
    ASSERT_TRUE(QTest::qWaitFor([&] { return status() == "「вода」完了（Google翻訳（無料））"; }, 10000));
    EXPECT_TRUE(control<QPushButton>("btn")->isEnabled());
    // Still two: the cut fetch was not sent again.
    EXPECT_EQ(arrived, 2);
    EXPECT_EQ(window_->shown().word, "вода");
    EXPECT_EQ(markup(), "вода <j>訳(water)</j>¶");
}

// The site's search: each request waits until as many have been let through, the first one
// at least; later ones answer at once unless held too.
struct HeldSearches {
    std::mutex m;
    std::condition_variable cv;
    int let_through = 0;
    // Read without the lock in wait_turn, so a test that changes it does so before the first
    // request.
    int held = 1;
    std::atomic<int> arrived{0};

    // Requests are numbered from 1. With held at 1, request 1 waits until let_through is at least
    // 1, while request 2 passes straight on.
    void wait_turn(int request) {
        if (request > held) return;
        std::unique_lock lock(m);
        cv.wait(lock, [&] { return let_through >= request; });
    }
    // Sets the total let through so far; it does not add to it.
    void let(int count) {
        {
            std::lock_guard lock(m);
            let_through = count;
        }
        cv.notify_all();
    }
    // Lets through 1048576 requests, far more than a test makes, so nothing waits after this.
    void release() { let(1 << 20); }
};

class LatestRunTest : public SearchTest {
protected:
    // Runs before the base class takes its servers down, also when an ASSERT has ended the test
    // early, so no handler is left waiting at the gate.
    ~LatestRunTest() override { held_->release(); }

    // The first search gets `first` (a page, or a status when it holds only digits).
    void hold_first_search(std::string first) {
        // The handler holds its own share of the gate, which therefore outlives the fixture's
        // pointer if a reply is still being made.
        site_.on("/search", [held = held_, first = std::move(first)](const httplib::Request& req, httplib::Response& res) {
            const int request = ++held->arrived;
            held->wait_turn(request);
            if (request == 1) {
                // "500" becomes a status, and a page with any other character in it becomes the
                // body. The text must not be empty: an empty one also passes this test, and stoi
                // would throw on it.
                if (first.find_first_not_of("0123456789") == std::string::npos) {
                    res.status = std::stoi(first);
                    return;
                }
                res.set_content(first, "text/html; charset=utf-8");
                return;
            }
            res.set_content(req.body.find("%D0%B2") != std::string::npos ? OTHER_PAGE : RESULT_PAGE,
                            "text/html; charset=utf-8");
        });
    }
    void save_correction_for_voda() const {
        // The entry is filed under dictionary and word, the same form as the key of a shown
        // result, and its "saved" time is the one repeated in CORRECTION_STATUS.
        std::ofstream(home_file(".vokra_ja_edits.json"))
            << R"({"en-uk|вода": {"word": "вода", "rows": [["body", [[false, "saved"]]]], "saved": "2026-01-02T03:04:05"}})";
    }
    static constexpr const char* CORRECTION_STATUS =
        "「вода」：保存した修正データを表示しています（2026-01-02T03:04:05）　※元のデータを取得し直すには、［保存した修正データを使う］のチェックを外して検索";
    // The first run is under way, its reply held at the site.
    void start_held_run() {
        start_shown();
        ASSERT_TRUE(wait_for_loader());
        type_and_enter("хата");
        ASSERT_TRUE(QTest::qWaitFor([&] { return held_->arrived == 1; }, 10000));
    }

    std::shared_ptr<HeldSearches> held_ = std::make_shared<HeldSearches>();
};

TEST_F(LatestRunTest, AnEarlierRunNeverReplacesTheCorrectionShownAfterIt) {
    save_correction_for_voda();
    hold_first_search(RESULT_PAGE);
    start_held_run();
    type_and_enter("вода");
    ASSERT_TRUE(wait_for_stored_result());
    EXPECT_EQ(view()->toPlainText(), "saved\n");
    EXPECT_EQ(status().toStdString(), CORRECTION_STATUS);

    // The earlier run's fetch is cut while the site still holds its reply.
    ASSERT_TRUE(wait_until_enabled());
    // Let go only after the button is back, which shows that the run ended by the cut and not by
    // this reply.
    held_->release();
    // Leaves a late reply time to change the view or the status, if it still could.
    QTest::qWait(200);
    QApplication::processEvents();
    EXPECT_EQ(view()->toPlainText(), "saved\n");
    EXPECT_EQ(status().toStdString(), CORRECTION_STATUS);
    EXPECT_EQ(window_->shown().word, "вода");
    EXPECT_EQ(file(".vokra_ja_cache.json").find("house"), std::string::npos) << "the cut run translated nothing";
}

TEST_F(LatestRunTest, AnEarlierRunCutByANewerRequestLogsNothing) {
    save_correction_for_voda();
    // If this status got through to the run it would be logged as a site failure, so a missing log
    // shows that it did not.
    hold_first_search("500");
    start_held_run();
    type_and_enter("вода");
    ASSERT_TRUE(wait_for_stored_result());
    ASSERT_TRUE(wait_until_enabled());
    held_->release();
    QTest::qWait(200);
    QApplication::processEvents();
    EXPECT_EQ(status().toStdString(), CORRECTION_STATUS);
    EXPECT_EQ(view()->toPlainText(), "saved\n");
    EXPECT_FALSE(std::filesystem::exists(home_file("vokra_ja_error.log"))) << "the site never answered the cut run";
}

TEST_F(LatestRunTest, TheButtonComesBackOnlyWhenNoRunIsLeft) {
    // Holds the second search too, so there is a stretch in which the first run has ended and the
    // second is still waiting.
    held_->held = 2;
    hold_first_search(RESULT_PAGE);
    start_held_run();
    type_and_enter("вода");
    // The first run's fetch is cut and the run ends, while the second one's reply is held.
    ASSERT_TRUE(QTest::qWaitFor([&] { return held_->arrived == 2; }, 10000));
    // Time for the end of the first run to reach the window, which must not enable the button on
    // that account.
    QTest::qWait(300);
    EXPECT_FALSE(control<QPushButton>("btn")->isEnabled());
    EXPECT_EQ(status(), "「вода」を検索中…");
    EXPECT_TRUE(view()->document()->isEmpty());
    held_->release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return status() == "「вода」完了（Google翻訳（無料））"; }, 10000));
    EXPECT_EQ(markup(), "вода <j>訳(water)</j>¶");
    EXPECT_TRUE(control<QPushButton>("btn")->isEnabled());
}

TEST_F(LatestRunTest, EscapeAbandonsTheRunAndCutsItsFetch) {
    hold_first_search(RESULT_PAGE);
    start_held_run();
    QTest::keyClick(entry(), Qt::Key_Escape);
    EXPECT_EQ(status(), "検索を中止しました");
    // The fetch is cut long before any time-out of the session, and the run ends.
    ASSERT_TRUE(wait_until_enabled());
    // Handles what the ended run may have left in the queue, so that a late message would show up
    // in the status checked next.
    QApplication::processEvents();
    EXPECT_EQ(status(), "検索を中止しました");
    EXPECT_TRUE(view()->document()->isEmpty());
    EXPECT_FALSE(std::filesystem::exists(home_file("vokra_ja_error.log"))) << file("vokra_ja_error.log");
    // The searcher is free again while the first reply is still held at the site.
    search("вода");
    EXPECT_EQ(markup(), "вода <j>訳(water)</j>¶");
    // The second request is past the held count, so it was answered while the first was still
    // waiting.
    EXPECT_EQ(held_->arrived, 2);
    // Escape with no run under way changes nothing.
    QTest::keyClick(entry(), Qt::Key_Escape);
    EXPECT_EQ(status(), "「вода」完了（Google翻訳（無料））");
}

TEST_F(LatestRunTest, AnAbandonedRunThatStaysBusyLeavesTheButtonFree) {
    // The page arrives at once, and the run then stays busy past its fetch: its translation is
    // held, as a heavy page's parse would hold it.
    serve_result(RESULT_PAGE);
    services_.on(test::FREE_PATH, [held = held_, translate = test::free_service([](const std::string& line) {
                                      return "訳(" + line + ")";
                                  })](const httplib::Request& req, httplib::Response& res) {
        // The gate counts translation requests here, not searches, so arrived == 1 below means
        // that the page has been fetched and the run is in its translation.
        held->wait_turn(++held->arrived);
        translate(req, res);
    });
    start_shown();
    ASSERT_TRUE(wait_for_loader());
    type_and_enter("хата");
    ASSERT_TRUE(QTest::qWaitFor([&] { return held_->arrived == 1; }, 10000));
    EXPECT_FALSE(control<QPushButton>("btn")->isEnabled());
    QTest::keyClick(entry(), Qt::Key_Escape);
    EXPECT_EQ(status(), "検索を中止しました");
    // Unlike a fetch, this work is not cut short; the button follows the run the user is waiting
    // for, and there is none now.
    EXPECT_TRUE(control<QPushButton>("btn")->isEnabled()) << "the abandoned run is still working, unseen";
    // A new search starts at once, and holds the button while it works.
    type_and_enter("вода");
    EXPECT_EQ(status(), "「вода」を検索中…");
    EXPECT_FALSE(control<QPushButton>("btn")->isEnabled());
    held_->release();
    // Its lines were translated by the abandoned run, which left them in the cache.
    ASSERT_TRUE(QTest::qWaitFor([&] { return status() == "「вода」完了（保存済みの訳）"; }, 10000)) << status().toStdString();
    // Both words get the same page here, so the second run has nothing new to translate.
    EXPECT_TRUE(control<QPushButton>("btn")->isEnabled());
    EXPECT_EQ(window_->shown().word, "вода");
}

TEST_F(SearchTest, TheSearchButtonNamesItsKeysAndTabStillLeadsThroughTheButtons) {
    // Shown, not merely started, since keyboard focus needs a visible window.
    start_shown();
    EXPECT_EQ(control<QPushButton>("btn")->toolTip(), "Enter キーで検索、Esc キーで中止");
    entry()->setFocus();
    for (const char* next : {"btn", "edit_btn", "save_edit_btn"}) {
        // The key goes to the widget that has the focus now, so each step goes on from where the
        // last one landed.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), control<QWidget>(next)) << next;
    }
}

}  // namespace
}  // namespace vokra

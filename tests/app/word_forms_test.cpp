// The word forms in the window: the base forms' line and its links, the automatic search of a
// base form when the word itself finds nothing, "もしかして", and the dictionary's loading.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>

#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/view/view_colours.h"
#include "app/view/view_content.h"
#include "app/widgets/text_size.h"
#include "app/widgets/forms_line.h"
#include "dark_palette.h"
#include "forms/forms_dictionary.h"
#include "history/schema.h"
#include "history/store.h"
#include "lookup/corrections_file.h"
#include "search_fixture.h"

namespace vokra {
namespace {

// Drives a real application window against a stub search site and the system's Ukrainian
// dictionary files, and checks what a search does when the typed word finds nothing. The stub
// answers by exact word, so the list of words it was asked for shows which base forms the window
// tried by itself and in what order. Tests then compare that list with the status, the forms line,
// the view and the stored entries. The dictionary loads in the background, so a test that needs
// forms has to wait for it before its first search.
constexpr const char* EMPTY_PAGE = "<html><body><div id=\"content\"></div></body></html>";

// The site has pages for base forms only: "котові" finds nothing, "кіт" finds "кіт cat".
const std::map<std::string, std::string> PAGES = {{"кіт", "cat"}, {"кота", "cat"}};

class WordFormsTest : public SearchTest {
protected:
    // The paths are set before a window exists, so a test can still put its own in forms_paths_ as
    // long as it does so before starting the window. The site's handler can likewise be registered
    // anew, as the Escape test does.
    WordFormsTest() {
        forms_paths_ = FormsDictionaryPaths::system();
        site_.on("/search", [](const httplib::Request& req, httplib::Response& res) {
            const auto it = PAGES.find(req.get_param_value("q"));
            // An unknown word gets a normal reply with an empty content element, not an HTTP
            // error, so the window takes it as "not found" and not as a failed search.
            res.set_content(it == PAGES.end() ? EMPTY_PAGE
                                               : "<html><body><div id=\"content\"><p>" + it->first + " " + it->second +
                                                     "</p></div></body></html>",
                            "text/html; charset=utf-8");
        });
    }

    // Starts the window and waits for the dictionary list and the forms.
    void start_with_forms() {
        // The window has to be shown: one that is only started leaves the dictionary unloaded
        // until its first search.
        start_shown();
        ASSERT_TRUE(wait_for_loader());
        // Hunspell reads its 8 MB in 0.3 s, and much longer on a busy machine under a sanitizer.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !window_->forms_loading(); }, 30000));
    }

    // The words the site was asked for, in order.
    std::vector<std::string> searched() const {
        return site_.form_values("/search", "q");
    }

    FormsLine* line() const { return control<FormsLine>("forms_line"); }
    // Hidden labels are also children of the line, so they are filtered out. isVisible() is false
    // under a hidden parent too, which makes the list empty whenever the line itself is hidden.
    std::vector<QLabel*> links() const {
        std::vector<QLabel*> shown;
        for (QLabel* link : line()->findChildren<QLabel*>("form_link")) {
            if (link->isVisible()) shown.push_back(link);
        }
        return shown;
    }

};

// "котові" gets the empty page, its base form "кіт" is in PAGES, so two requests lead to one
// result. From there on the result belongs to "кіт": the shown word, the key and the one stored
// entry carry the base form and not the typed word.
TEST_F(WordFormsTest, AWordThatFindsNothingShowsItsBaseFormUnderThatForm) {
    start_with_forms();
    search("котові");
    EXPECT_EQ(searched(), (std::vector<std::string>{"котові", "кіт"}));
    EXPECT_EQ(status(), "「котові」は見つからなかったため、基本形「кіт」を表示しています");
    EXPECT_EQ(markup(), "кіт <j>訳(cat)</j>¶");
    EXPECT_TRUE(line()->isVisible());
    EXPECT_EQ(line()->text(), "基本形: кіт");
    // Above the result.
    EXPECT_LT(line()->mapTo(window_.get(), QPoint(0, 0)).y(), view()->mapTo(window_.get(), QPoint(0, 0)).y());
    EXPECT_EQ(window_->shown().word, "кіт");
    EXPECT_EQ(window_->shown().key, "en-uk|кіт");
    const auto entries = stored_entries(1);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries.front().word, "кіт");
    EXPECT_TRUE(control<QWidget>("star_btn")->isEnabled());
}

// The correction is saved under the key of the form shown, "en-uk|кіт", although "котові" was
// typed. A later search for "котові" has to go through the base form again to find it.
TEST_F(WordFormsTest, ACorrectionOfTheBaseFormShownIsFoundAgainFromTheTypedWord) {
    start_with_forms();
    search("котові");
    control<QPushButton>("edit_btn")->click();
    type_at_end_of_first_line("!");
    control<QPushButton>("save_edit_btn")->click();
    EXPECT_EQ(status(), "「кіт」の修正データを保存しました（次回から、この内容を表示します）");
    const std::string corrected = markup();
    EXPECT_EQ(corrected, "кіт <j>訳(cat)</j>!¶");
    // Reads the edits back from disk, which shows that the correction was written and not just
    // kept in the window.
    const std::optional<SavedCorrection> saved = find_correction(load_edits(home_file(EDITS_FILE)).edits, "en-uk|кіт");
    ASSERT_TRUE(saved);

    search("котові");
    // The first search made two requests and the second only one: the saved correction stands in
    // for the base form's page, so "кіт" is not fetched again.
    EXPECT_EQ(searched(), (std::vector<std::string>{"котові", "кіт", "котові"})) << "the typed word's page is asked";
    EXPECT_EQ(markup(), corrected);
    EXPECT_EQ(status().toStdString(), "「кіт」：保存した修正データを表示しています（" + saved->saved +
                                          "）　※元のデータを取得し直すには、［保存した修正データを使う］のチェックを外して検索");
    EXPECT_EQ(line()->text(), "基本形: кіт");
    EXPECT_EQ(window_->shown().key, "en-uk|кіт");
    EXPECT_EQ(window_->shown().word, "кіт");
    const auto entries = stored_entries(2);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries.front().word, "кіт");

    // The page fetched last is the typed word's empty one; its title says what was shown.
    dialogs_->save_path = home_file("out.html");
    window_->save_html();
    EXPECT_EQ(file("out.html"), "<html><head><title>「кіт」の保存した修正データを表示</title></head>"
                                "<body><div id=\"content\"></div></body></html>");
}

// None of the three base forms of "Києві" is in PAGES, so the step runs to its end: one request
// for the typed word and one for each form, four in all. Looking up the forms of a form would show
// as a fifth request.
TEST_F(WordFormsTest, ABaseFormsOwnEmptyResultStartsNoFurtherStep) {
    start_with_forms();
    const auto dictionary = FormsDictionary(FormsDictionaryPaths::system());
    const std::vector<std::string> forms = dictionary.base_forms("Києві");
    ASSERT_EQ(forms.size(), 3u);
    search("Києві");
    // At most three, a name that is nothing else first, and none of their own forms.
    EXPECT_EQ(searched(), (std::vector<std::string>{"Києві", "Київ", "кий", "Кий"}));
    EXPECT_EQ(view()->toPlainText().toStdString(), NOT_FOUND_TEXT);
    EXPECT_FALSE(status().contains("基本形"));
    EXPECT_EQ(line()->text().toStdString(), "基本形: " + forms[0] + "、" + forms[1] + "、" + forms[2]);
    // With nothing found there is no shown word, and no entry is stored for the typed word or for
    // its forms.
    EXPECT_EQ(window_->shown().word, "");
    stored_entries(0);
}

// The site holds its answer for "кіт", which stops the window in the middle of the automatic step.
// The step is then ended once by Escape and once by a newer search, and its late result must not
// appear in either case.
TEST_F(WordFormsTest, EscapeAndANewerSearchStopTheStepToo) {
    std::mutex m;
    std::condition_variable cv;
    bool release = false;
    std::atomic<int> held{0};
    site_.on("/search", [&](const httplib::Request& req, httplib::Response& res) {
        const std::string word = req.get_param_value("q");
        if (word == "кіт") {
            // Counted before the wait, so the test can tell that the step's request has arrived
            // and is being held. The handler runs on a server thread, hence the atomic.
            ++held;
            std::unique_lock lock(m);
            cv.wait_for(lock, std::chrono::seconds(10), [&] { return release; });
        }
        res.set_content(word == "кіт" || word == "пес" ? "<html><body><div id=\"content\"><p>" + word +
                                                              " cat</p></div></body></html>"
                                                        : EMPTY_PAGE,
                        "text/html; charset=utf-8");
    });
    start_with_forms();
    // The order matters: release is never set back to false, so the pass with the newer search has
    // to come last. Run first, it would leave "кіт" unheld for the Escape pass.
    for (const bool newer : {false, true}) {
        SCOPED_TRACE(newer ? "newer search" : "Escape");
        const int before = held;
        type_and_enter("котові");
        ASSERT_TRUE(QTest::qWaitFor([&] { return held == before + 1; }, 10000));
        EXPECT_TRUE(QTest::qWaitFor([&] { return status() == "「кіт」を検索中…"; }, 5000)) << status().toStdString();
        if (newer) {
            // It waits for the searcher behind the step's fetch, which then ends.
            type_and_enter("пес");
            std::lock_guard lock(m);
            release = true;
            // Wakes all waiters, because the request left behind by the Escape pass may still be
            // waiting on the same condition.
            cv.notify_all();
        } else {
            QTest::keyClick(entry(), Qt::Key_Escape);
            EXPECT_EQ(status(), "検索を中止しました");
        }
        ASSERT_TRUE(wait_until_enabled());
        // Lets the event loop run a little longer, so that a late result of the stopped step would
        // have time to show up in the checks below.
        QTest::qWait(50);
        EXPECT_EQ(view()->toPlainText().contains("кіт"), false);
        EXPECT_EQ(window_->shown().word, newer ? "пес" : "");
        if (newer) {
            EXPECT_TRUE(status().startsWith("「пес」完了")) << status().toStdString();
            EXPECT_EQ(markup(), "пес <j>訳(cat)</j>¶");
        } else {
            EXPECT_EQ(status(), "検索を中止しました");
        }
    }
    // A step that was stopped on purpose must not be logged as an error.
    EXPECT_FALSE(std::filesystem::exists(home_file("vokra_ja_error.log")));
}

TEST_F(WordFormsTest, ABaseFormsLinkSearchesItByClickOrReturn) {
    for (const bool keyboard : {false, true}) {
        SCOPED_TRACE(keyboard ? "Return" : "click");
        // The second pass reuses the window of the first; searching "котові" again brings back the
        // line that the link's search had hidden.
        if (!window_) start_with_forms();
        search("котові");
        const auto shown = links();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown.front()->accessibleName(), "кіт");
        // Compared through a mask, since a policy such as Qt::StrongFocus contains the Tab bit
        // along with others.
        EXPECT_EQ(shown.front()->focusPolicy() & Qt::TabFocus, Qt::TabFocus);
        if (keyboard) {
            // One Tab from the word field reaches the form.
            entry()->setFocus();
            QTest::keyClick(entry(), Qt::Key_Tab);
            ASSERT_EQ(QApplication::focusWidget(), shown.front());
            QTest::keyClick(shown.front(), Qt::Key_Return);
        } else {
            QTest::mouseClick(shown.front(), Qt::LeftButton);
        }
        ASSERT_TRUE(wait_until_enabled());
        EXPECT_EQ(entry()->text(), "кіт");
        EXPECT_EQ(searched().back(), "кіт");
        // After an automatic step the status would begin with the typed word,
        // "「котові」は見つからなかった…". This beginning shows that "кіт" was searched as a word of its own.
        EXPECT_TRUE(status().startsWith("「кіт」完了")) << status().toStdString();
        // "кіт" is a base form itself: the line goes.
        EXPECT_FALSE(line()->isVisible());
    }
}

// Unlike base forms, suggestions are only offered: the site is asked for "котт" and nothing else
// until a link is clicked.
TEST_F(WordFormsTest, AMisspellingOffersSuggestionsAsLinks) {
    start_with_forms();
    search("котт");
    EXPECT_EQ(searched(), std::vector<std::string>{"котт"});
    EXPECT_EQ(view()->toPlainText().toStdString(), NOT_FOUND_TEXT);
    EXPECT_EQ(status(), "「котт」は見つかりませんでした。もしかして:");
    const std::vector<std::string> suggestions = FormsDictionary(FormsDictionaryPaths::system()).suggestions("котт");
    ASSERT_FALSE(suggestions.empty());
    QString expected = "もしかして: ";
    // The separator goes before every suggestion but the first, so two of them read "もしかして: a、b".
    for (std::size_t i = 0; i < suggestions.size(); ++i) expected += (i ? "、" : "") + QString::fromStdString(suggestions[i]);
    EXPECT_EQ(line()->text(), expected);
    const auto shown = links();
    ASSERT_EQ(shown.size(), suggestions.size());
    // "кота" is among them, and the site has it.
    const auto kota = std::find_if(shown.begin(), shown.end(), [](QLabel* l) { return l->accessibleName() == "кота"; });
    ASSERT_NE(kota, shown.end());
    QTest::mouseClick(*kota, Qt::LeftButton);
    ASSERT_TRUE(wait_until_enabled());
    EXPECT_EQ(markup(), "кота <j>訳(cat)</j>¶");
}

TEST_F(WordFormsTest, TheLineFitsAboveTheViewAtEverySize) {
    start_with_forms();
    search("котт");
    // Makes sure that the line is as full as it can get, otherwise the fit at each size would
    // prove little.
    ASSERT_EQ(links().size(), FormsDictionary::MAX_SUGGESTIONS);
    for (int size = MIN_SIZE; size <= MAX_SIZE; size += 2) {
        // bump() takes a difference, not a size: going from 14 to 10 passes -4.
        window_->bump(size - window_->text_size());
        // The new layout has to be applied before positions and widths are read.
        QApplication::processEvents();
        const QRect line_rect(line()->mapTo(window_.get(), QPoint(0, 0)), line()->size());
        const QRect view_rect(view()->mapTo(window_.get(), QPoint(0, 0)), view()->size());
        EXPECT_TRUE(QRect(QPoint(0, 0), window_->size()).contains(line_rect)) << "size " << size;
        // QRect::bottom() is the last row inside the rectangle, so being less than the view's top
        // means that the two do not overlap.
        EXPECT_LT(line_rect.bottom(), view_rect.top()) << "size " << size;
        EXPECT_EQ(line_rect.left(), view_rect.left()) << "size " << size;
        for (const QLabel* link : links()) {
            // A label narrower than its size hint would cut off its text.
            EXPECT_GE(link->width(), link->sizeHint().width()) << link->accessibleName().toStdString() << " at " << size;
        }
    }
}

// The middle word has a Latin "i" between Cyrillic letters, so it looks like "кіт" but is a
// different string and not a key of PAGES. Three requests for three words show that no form was
// tried for any of them.
TEST_F(WordFormsTest, LatinAndMixedWordsGetNoForms) {
    start_with_forms();
    for (const char* word : {"kit", "кiт", "kotovi"}) {
        search(QString::fromUtf8(word));
        EXPECT_EQ(searched().back(), word);
        EXPECT_FALSE(line()->isVisible()) << word;
    }
    EXPECT_EQ(searched().size(), 3u);
}

TEST_F(WordFormsTest, TheLinksReadOnEitherPalette) {
    const QPalette before = QApplication::palette();
    for (const bool dark : {false, true}) {
        // Set before the window is built, and the window is destroyed at the end of each pass, so
        // each palette gets a window of its own. The palette belongs to the whole application,
        // which is why it is put back after the loop.
        if (dark) QApplication::setPalette(test::dark_palette());
        start_with_forms();
        search("котові");
        const auto shown = links();
        ASSERT_EQ(shown.size(), 1u);
        // The link's colour is written into the label's rich text, so it is taken from there; only
        // the background comes from the palette.
        const auto colour = QRegularExpression("color:(#[0-9a-f]{6})").match(shown.front()->text());
        ASSERT_TRUE(colour.hasMatch()) << shown.front()->text().toStdString();
        const QColor background = shown.front()->palette().color(QPalette::Window);
        EXPECT_GE(contrast_ratio(QColor(colour.captured(1)), background), MIN_CONTRAST) << "dark " << dark;
        window_.reset();
    }
    QApplication::setPalette(before);
}

TEST_F(WordFormsTest, AMissingDictionaryIsOneNoticeAndSearchesGoOn) {
    // Neither file exists. The notice names only the .aff path.
    forms_paths_ = {home_file("none.aff").string(), home_file("none.dic").string()};
    start_shown();
    // forms_loading() also turns false when loading fails, so this wait ends without a dictionary.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window_->forms_loading(); }, 10000));
    const QString notice = QString::fromStdString(missing_dictionary_notice(forms_paths_.aff));
    ASSERT_TRUE(QTest::qWaitFor([&] { return status() == notice; }, 5000)) << status().toStdString();
    EXPECT_EQ(notice.toStdString(), "語形の辞書が見つかりません（" + forms_paths_.aff + "）");
    search("котові");
    EXPECT_EQ(searched(), std::vector<std::string>{"котові"});
    EXPECT_EQ(view()->toPlainText().toStdString(), NOT_FOUND_TEXT);
    EXPECT_FALSE(line()->isVisible());
}

TEST_F(WordFormsTest, AWindowNeverShownLoadsTheFormsAtItsFirstSearch) {
    start();
    ASSERT_TRUE(wait_for_loader());
    QTest::qWait(50);
    // True here means "not ready yet", even though no search has asked for the dictionary so far.
    EXPECT_TRUE(window_->forms_loading());
    search("котові");
    // The first search starts the loading but does not wait for it, so "котові" goes out without
    // its base form. The same search after loading gets the step.
    EXPECT_EQ(searched(), std::vector<std::string>{"котові"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window_->forms_loading(); }, 10000));
    search("котові");
    EXPECT_EQ(searched().back(), "кіт");
}

// The word list comes through a named pipe that the test fills when it chooses.
TEST_F(WordFormsTest, UntilTheDictionaryIsReadySearchesGoOnWithoutForms) {
    const std::string pipe = home_file("uk_UA.dic").string();
    // Opening a named pipe for reading blocks until someone opens it for writing, which keeps the
    // dictionary loading for as long as the test needs.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    forms_paths_ = {FormsDictionaryPaths::system().aff, pipe};
    start_shown();
    ASSERT_TRUE(wait_for_loader());
    search("котові");
    EXPECT_TRUE(window_->forms_loading());
    EXPECT_EQ(searched(), std::vector<std::string>{"котові"});
    EXPECT_FALSE(line()->isVisible());

    // Writing needs its own thread: it can block until the loader reads, while the test's thread
    // has to keep the event loop running. The temporary stream closes at the end of its statement,
    // which gives the loader its end of file.
    std::thread feed([&] {
        std::ostringstream words;
        words << std::ifstream(FormsDictionaryPaths::system().dic, std::ios::binary).rdbuf();
        std::ofstream(pipe, std::ios::binary) << words.str();
    });
    // The result is kept and asserted only after the join. An ASSERT failing before it would
    // return with the thread still joinable, and destroying such a std::thread terminates the
    // program.
    const bool ready = QTest::qWaitFor([&] { return !window_->forms_loading(); }, 10000);
    feed.join();
    ASSERT_TRUE(ready);
    search("котові");
    EXPECT_EQ(searched().back(), "кіт");
    EXPECT_EQ(line()->text(), "基本形: кіт");
}

}  // namespace
}  // namespace vokra

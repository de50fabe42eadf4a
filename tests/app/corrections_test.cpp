/*
 * Checks saved corrections of search results at three levels: through the window, through the
 * corrections file alone, and through the conversion between rows and the view's document. The
 * window tests search a test site and count its requests, so an unchanged count shows that a
 * result came from .vokra_ja_edits.json. Order matters there: started() waits for the loader, and
 * search() waits until the result is stored, before a test reads the view, the status or the
 * count. The file tests work in a temporary folder of their own, and the row tests need no window.
 */
#include <QCheckBox>
#include <QLineEdit>
#include <QTextCursor>
#include <QTextEdit>

#include <QTemporaryDir>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "lookup/corrections_file.h"
#include "app/view/result_styles.h"
#include "app/view/view_colours.h"
#include "app/view/view_content.h"
#include "core/failure.h"
#include "support/file_checks.h"
#include "support/unprivileged.h"
#include "view_markup.h"
#include "window_fixture.h"

namespace vokra {
namespace {

// The h2 gives a "head" row and the p a "body" row. The Cyrillic stays as it is and the English is
// shown translated, so the first line reads "хата 訳(house)".
constexpr const char* PAGE =
    "<html><body><div id=\"content\"><h2>хата house</h2><p>дім home</p></div></body></html>";

class CorrectionsTest : public WindowTest {
protected:
    // The same page answers whatever word is searched, so tests tell a fetch from a shown
    // correction by the request count or by different text in the file.
    CorrectionsTest() {
        site_.on("/search", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(PAGE, "text/html; charset=utf-8");
        });
    }

    QTextEdit* view() const { return control<QTextEdit>("txt"); }
    QString status() const { return control<QLabel>("status")->text(); }
    // In this markup h is heading text, hj Japanese in a heading, j Japanese in a body row, and ¶
    // a line end.
    std::string markup() const { return test::view_markup(*view()->document()); }
    std::string edits() const { return file(".vokra_ja_edits.json"); }

    // The ASSERT macros return from the function they stand in, so this helper and search() have
    // to be void.
    void started() {
        start();
        ASSERT_TRUE(wait_for_loader());
    }
    // An enabled button is taken as the end of the search. The stored result is waited for
    // separately, so that a save or another search straight afterwards does not run ahead of it.
    void search(const QString& word) {
        control<QLineEdit>("entry")->setText(word);
        control<QPushButton>("btn")->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return control<QPushButton>("btn")->isEnabled(); }, 10000));
        ASSERT_TRUE(wait_for_stored_result());
    }
    std::size_t site_searches() const { return site_.count("/search"); }
};

// Follows one correction all the way: edited and saved under "Хата", then found again by " ХАТА "
// without a request to the site.
TEST_F(CorrectionsTest, SavedCorrectionIsShownForTheSameWordInsteadOfFetching) {
    started();
    search("Хата");
    control<QPushButton>("edit_btn")->click();
    EXPECT_TRUE(window_->edit_mode());
    EXPECT_EQ(control<QPushButton>("edit_btn")->text(), "修正を終える");
    EXPECT_FALSE(view()->isReadOnly());
    EXPECT_EQ(view()->palette().color(QPalette::Base), QColor("#fffbe6"));
    EXPECT_EQ(status(), "修正モード：画面の文字を直接書き換えられます。終わったら［保存］を押してください。");
    type_at_end_of_first_line("!");
    EXPECT_TRUE(view()->document()->isModified());

    control<QPushButton>("save_edit_btn")->click();
    EXPECT_TRUE(dialogs_->calls.empty());
    EXPECT_EQ(status(), "「Хата」の修正データを保存しました（次回から、この内容を表示します）");
    EXPECT_FALSE(window_->edit_mode());
    EXPECT_TRUE(view()->isReadOnly());
    EXPECT_EQ(view()->palette().color(QPalette::Base), QColor("white"));
    EXPECT_FALSE(view()->document()->isModified());

    // Text typed at the end of a heading takes only what both neighbours carry: the Japanese
    // text before it and the heading's line feed share "head" alone.
    const std::string saved = edits();
    // The key joins the dictionary and the word in small letters, while "word" keeps the capitals
    // as typed. A row is a style and its pieces, each a Japanese flag with a text. The raw strings
    // need the delimiter x because `訳(house)"` contains the `)"` that would end a plain one.
    const std::string prefix =
        R"x({"en-uk|хата": {"word": "Хата", "rows": [["head", [[false, "хата "], [true, "訳(house)"], [false, "!"]]], )x"
        R"x(["body", [[false, "дім "], [true, "訳(home)"]]]], "saved": ")x";
    ASSERT_TRUE(saved.starts_with(prefix)) << saved;
    // A stamp such as 2026-01-02T03:04:05 has 19 characters, with '-' at 4, 'T' at 10 and ':' at
    // 16. After it only the closing quote and two braces may follow, so the file holds this one
    // entry.
    const std::string stamp = saved.substr(prefix.size(), 19);
    EXPECT_EQ(saved.substr(prefix.size() + 19), "\"}}");
    EXPECT_EQ(stamp[4], '-');
    EXPECT_EQ(stamp[10], 'T');
    EXPECT_EQ(stamp[16], ':');

    const std::size_t fetched = site_searches();
    search(" ХАТА ");
    EXPECT_EQ(site_searches(), fetched);
    // The typed "!" comes back as a piece of its own in the heading's style, not joined to the
    // Japanese before it.
    EXPECT_EQ(markup(), "<h>хата </h><hj>訳(house)</hj><h>!</h><h>¶</h>дім <j>訳(home)</j>¶");
    // The status names the word as searched this time, without its outer spaces, and not the
    // "Хата" stored in the entry.
    EXPECT_EQ(status().toStdString(), "「ХАТА」：保存した修正データを表示しています（" + stamp +
                                          "）　※元のデータを取得し直すには、［保存した修正データを使う］のチェックを外して検索");
    EXPECT_EQ(window_->shown().key, "en-uk|хата");
    EXPECT_EQ(window_->shown().word, "ХАТА");
    EXPECT_EQ(settings_file(), R"({"font_size": 18, "engine": "auto", "keep_en": false, "remember_keys": true})")
        << "showing a correction writes no settings";
}

// The file is written before the window starts. The temporary stream closes at the end of its
// statement, so the contents are complete by then.
TEST_F(CorrectionsTest, KeysFollowTheDictionaryAndTheNormalisedWord) {
    // "й" composed and decomposed, in capitals and in small letters.
    std::ofstream(home_file(".vokra_ja_edits.json"))
        << R"({"en-uk|йод": {"word": "йод", "rows": [["body", [[false, "saved"]]]], "saved": "2026-01-02T03:04:05"}})";
    started();
    // Escapes fix the code points: U+0419 here, U+0438 with U+0306 below. An editor that
    // normalises text could otherwise make both spellings the same and leave nothing to test.
    search("\u0419\u043E\u0434");  // "Йод", composed
    EXPECT_EQ(view()->toPlainText(), "saved\n");
    search("\u0438\u0306\u043E\u0434");  // "й" as и + combining breve
    EXPECT_EQ(view()->toPlainText(), "saved\n");
    EXPECT_EQ(site_searches(), 0u);

    control<QComboBox>("dict_box")->setCurrentIndex(1);
    search("йод");
    EXPECT_EQ(site_searches(), 1u) << "a correction of one dictionary is not found under another";
}

// The JSON grammar sets no limit on numbers, but 1e400 is above the largest double, about 1.8e308.
// A reader that rejected it would lose the whole file, and one that converted it could not write
// it back.
TEST_F(CorrectionsTest, ANumberBeyondADoubleNextToAnEntryIsValidJsonAndSurvivesASave) {
    std::ofstream(home_file(".vokra_ja_edits.json"))
        << R"({"x": 1e400, "en-uk|йод": {"word": "йод", "rows": [["body", [[false, "saved"]]]], "saved": "2026-01-02T03:04:05"}})";
    started();
    search("йод");
    EXPECT_EQ(view()->toPlainText(), "saved\n");
    EXPECT_EQ(site_searches(), 0u) << "the correction was found";
    // A save of another word keeps the member as it was written.
    search("хата");
    control<QPushButton>("edit_btn")->click();
    type_at_end_of_first_line("!");
    control<QPushButton>("save_edit_btn")->click();
    EXPECT_EQ(status(), "「хата」の修正データを保存しました（次回から、この内容を表示します）");
    const std::string saved = edits();
    // The foreign member must keep both its spelling and its place at the front.
    EXPECT_TRUE(saved.starts_with(R"({"x": 1e400, "en-uk|йод": )")) << saved;
    EXPECT_NE(saved.find(R"("en-uk|хата": )"), std::string::npos) << saved;
}

// With the front page answering 503 the dictionary box gets no value, and the first half of the
// key becomes "None".
TEST_F(CorrectionsTest, WithoutADictionaryValueTheKeyBeginsWithNone) {
    std::ofstream(home_file(".vokra_ja_edits.json"))
        << R"({"None|хата": {"word": "хата", "rows": [["body", [[true, "none"]]]], "saved": "x"}})";
    site_.on("/", [](const httplib::Request&, httplib::Response& res) { res.status = 503; });
    started();  // the list fails to load
    // Waits until the failure is reported, so that the search below runs with the list known to be
    // absent.
    ASSERT_TRUE(QTest::qWaitFor([&] { return status().startsWith("サイトに接続できません: "); }, 10000));
    search("хата");
    EXPECT_EQ(view()->toPlainText(), "none\n");
    EXPECT_EQ(window_->shown().key, "None|хата");
}

// The key of a correction is fixed when its result is searched. This one is saved as "None|кіт"
// while the list is still absent, and must be found once the list offers its default dictionary.
TEST_F(CorrectionsTest, ACorrectionSavedBeforeTheListLoadedIsShownForTheDefaultDictionary) {
    // Atomic because the site's handler runs on a server thread, and shared because the handler,
    // kept by the fixture, outlives this function's locals.
    auto site_up = std::make_shared<std::atomic<bool>>(false);
    site_.on("/", [site_up](const httplib::Request&, httplib::Response& res) {
        if (!*site_up) {
            res.status = 503;
            return;
        }
        res.set_content(HOME_PAGE, "text/html; charset=utf-8");
    });
    started();
    ASSERT_TRUE(QTest::qWaitFor([&] { return status().startsWith("サイトに接続できません: "); }, 10000));
    *site_up = true;
    search("кіт");  // reaches the site, which loads the list again
    const QString page = view()->toPlainText();
    // A fetched result can be saved as it is, without entering edit mode.
    control<QPushButton>("save_edit_btn")->click();
    EXPECT_EQ(window_->shown().key, "None|кіт");
    // The list arrives after the search has finished, so it needs a wait of its own before the
    // default dictionary can be relied on.
    ASSERT_TRUE(QTest::qWaitFor([&] { return control<QComboBox>("dict_box")->count() == 2; }, 10000));
    const std::string saved = edits();
    ASSERT_TRUE(saved.starts_with(R"({"None|кіт": {"word": "кіт", )")) << saved;

    search("Кіт");
    EXPECT_EQ(site_searches(), 1u) << "the list's default dictionary finds the correction of no dictionary";
    EXPECT_EQ(view()->toPlainText(), page);
    EXPECT_TRUE(status().startsWith("「Кіт」：保存した修正データを表示しています（"));
    EXPECT_EQ(edits(), saved) << "no key is rewritten";

    // Only the default dictionary falls back to the "None" key; the second one fetches, taking the
    // count from 1 to 2.
    control<QComboBox>("dict_box")->setCurrentIndex(1);
    search("кіт");
    EXPECT_EQ(site_searches(), 2u) << "another dictionary does not";
}

// An entry with no rows and an entry that is not an object are both passed over, so each of the
// two searches reaches the site. Neither makes the file unreadable: the save keeps "first" and the
// empty entry as they were.
TEST_F(CorrectionsTest, EntriesWithoutRowsAreIgnoredAndTheOptionOffFetches) {
    std::ofstream(home_file(".vokra_ja_edits.json"))
        << R"({"first": 1, "en-uk|хата": {"word": "хата", "rows": [], "saved": "x"}, "en-uk|дім": "not an object"})";
    started();
    search("хата");
    search("дім");
    EXPECT_EQ(site_searches(), 2u);

    // With the option off the site is searched, and a save replaces the entry in its place.
    control<QPushButton>("save_edit_btn")->click();
    control<QCheckBox>("use_saved")->setChecked(false);
    // The save just made would answer this word; only the cleared option makes it a third request.
    search("дім");
    EXPECT_EQ(site_searches(), 3u);
    control<QPushButton>("save_edit_btn")->click();
    const std::string saved = edits();
    // "en-uk|дім" is still the third member: a replaced entry keeps its position and is not moved
    // to the end.
    EXPECT_TRUE(saved.starts_with(R"({"first": 1, "en-uk|хата": {"word": "хата", "rows": [], "saved": "x"}, "en-uk|дім": {"word": "дім", "rows": [)"))
        << saved;
}

// The fake dialogs answer No unless an answer is queued, so the first search and the first attempt
// to leave change nothing.
TEST_F(CorrectionsTest, UnsavedChangesAreConfirmedBeforeASearchAndBeforeLeaving) {
    started();
    search("хата");
    control<QPushButton>("edit_btn")->click();
    type_at_end_of_first_line("?");

    search("дім");  // answered No
    ASSERT_EQ(dialogs_->calls.size(), 1u);
    EXPECT_EQ(dialogs_->calls[0].kind, "ask");
    EXPECT_EQ(dialogs_->calls[0].title, "検索");
    EXPECT_EQ(dialogs_->calls[0].text, "修正内容がまだ保存されていません。\n破棄して検索しますか？");
    EXPECT_EQ(site_searches(), 1u);
    EXPECT_TRUE(window_->edit_mode());

    control<QPushButton>("edit_btn")->click();  // answered No: stays in edit mode
    ASSERT_EQ(dialogs_->calls.size(), 2u);
    EXPECT_EQ(dialogs_->calls[1].title, "修正を終える");
    EXPECT_EQ(dialogs_->calls[1].text, "修正内容はまだ保存されていません。\n保存しないで修正モードを終えますか？");
    EXPECT_TRUE(window_->edit_mode());

    // Queues a single Yes, for the next question.
    dialogs_->answers = {true};
    control<QPushButton>("edit_btn")->click();
    EXPECT_FALSE(window_->edit_mode());
    EXPECT_EQ(status(), "修正モードを終えました。");
    EXPECT_NE(view()->toPlainText().indexOf("?"), -1) << "the unsaved change stays on screen";

    // The modified flag is asked about only in edit mode.
    search("дім");
    // Still three: two refusals and the one Yes. The document remains modified, but outside edit
    // mode the search goes ahead without asking.
    EXPECT_EQ(dialogs_->calls.size(), 3u);
    EXPECT_EQ(site_searches(), 2u);
}

TEST_F(CorrectionsTest, ATypedBlankLineIsSavedAsAnEmptyBodyRowAndShownAgain) {
    started();
    search("хата");
    control<QPushButton>("edit_btn")->click();
    QTextCursor cursor(view()->document());
    cursor.movePosition(QTextCursor::EndOfBlock);
    // The key press acts on the view's own cursor; `cursor` is a separate one, and moving it alone
    // would leave the view's where it was.
    view()->setTextCursor(cursor);
    QTest::keyClick(view(), Qt::Key_Return);
    control<QPushButton>("save_edit_btn")->click();
    // Return at the end of the heading makes a body row without pieces, between the heading and
    // the old body row.
    EXPECT_NE(edits().find(R"(]], ["body", []], ["body", )"), std::string::npos) << edits();

    search("хата");
    EXPECT_EQ(view()->toPlainText(), "хата 訳(house)\n\nдім 訳(home)\n");
}

// One character is typed and undo is pressed three times. The surplus presses must not take away
// the result itself, so filling the view may not be left on the undo stack.
TEST_F(CorrectionsTest, UndoInEditModeStopsAtTheShownResult) {
    started();
    search("хата");
    const QString shown = view()->toPlainText();
    control<QPushButton>("edit_btn")->click();
    type_at_end_of_first_line("?");
    for (int i = 0; i < 3; ++i) QTest::keyClick(view(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(view()->toPlainText(), shown);
}

// Expects three dialogs in order: edit and save refused before any search, then save refused after
// a search that found nothing. Entering edit mode on the not-found text opens none, and no save
// may create the file.
TEST_F(CorrectionsTest, NothingToEditOrSave) {
    started();
    control<QPushButton>("edit_btn")->click();
    control<QPushButton>("save_edit_btn")->click();
    site_.on("/search", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("<html><body></body></html>", "text/html");
    });
    search("ніщо");
    control<QPushButton>("edit_btn")->click();  // the not-found text counts as content
    EXPECT_TRUE(window_->edit_mode());
    control<QPushButton>("save_edit_btn")->click();
    ASSERT_EQ(dialogs_->calls.size(), 3u);
    EXPECT_EQ(dialogs_->calls[0].title, "修正");
    EXPECT_EQ(dialogs_->calls[0].text, "修正する検索結果がまだありません。");
    for (int i : {1, 2}) {
        EXPECT_EQ(dialogs_->calls[i].kind, "information");
        EXPECT_EQ(dialogs_->calls[i].title, "保存");
        EXPECT_EQ(dialogs_->calls[i].text, "保存する検索結果がまだありません。");
    }
    EXPECT_FALSE(std::filesystem::exists(home_file(".vokra_ja_edits.json")));
}

// Each round puts a different broken file under the same shown result and saves again. The old
// bytes must survive under another name while the new file starts afresh with only "хата".
TEST_F(CorrectionsTest, AnUnreadableFileIsSetAsideBeforeTheSaveAndTheStatusSaysWhere) {
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"corrupted", R"({"en-uk|дім": {"word": "дім", "rows": [["body", [[true, "家"]]]], "saved": "x"}, oops})"},
        {"truncated", R"({"en-uk|дім": {"word": "дім", "rows": [["body", [[true, "家"]]]], "sa)"},
        {"no object", "[1, 2]"},
        {"invalid UTF-8", "{\"en-uk|\xff\": {}}"},
        {"byte-order mark", "\xEF\xBB\xBF{}"},
    };
    // The search comes before any file is written, so that it is the save, not the search, which
    // meets the broken one.
    started();
    search("хата");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Binary mode keeps the bytes exactly as listed, which the comparison with the kept file
        // relies on.
        std::ofstream(home_file(".vokra_ja_edits.json"), std::ios::binary) << c.bytes;
        control<QPushButton>("save_edit_btn")->click();
        EXPECT_TRUE(dialogs_->calls.empty());
        const auto kept = test::set_aside_files(home_file(".vokra_ja_edits.json"));
        // ASSERT, because kept[0] is read next.
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(test::bytes_of(kept[0]), c.bytes);
        EXPECT_EQ(status().toStdString(), "「хата」の修正データを保存しました（次回から、この内容を表示します）"
                                          "　※読めなかった修正データのファイルは " + kept[0].filename().string() +
                                              " に移しました");
        EXPECT_TRUE(edits().starts_with(R"({"en-uk|хата": {"word": "хата", )")) << edits();
        // Without this the next round would find two files set aside and fail its count of one.
        std::filesystem::remove(kept[0]);
    }
}

// One ill-formed member makes the file unreadable: the search says so and keeps the file aside,
// instead of silently asking the site as if there were no corrections.
TEST_F(CorrectionsTest, AnUnreadableFileIsSetAsideAtTheSearchAndTheStatusSaysWhere) {
    // The bad byte, 0xff, which never occurs in UTF-8, sits in the entry for "дім". The entry for
    // "хата" is well formed, yet it may not be used either.
    const std::string bytes = "{\"en-uk|хата\": {\"word\": \"хата\", \"rows\": [[\"body\", [[true, \"家\"]]]], "
                              "\"saved\": \"x\"}, \"en-uk|дім\": {\"word\": \"\xff\"}}";
    // The window starts before the file exists, so the search is the first to read it.
    started();
    std::ofstream(home_file(".vokra_ja_edits.json"), std::ios::binary) << bytes;
    search("хата");
    EXPECT_EQ(site_searches(), 1u);
    const auto kept = test::set_aside_files(home_file(".vokra_ja_edits.json"));
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(test::bytes_of(kept[0]), bytes);
    const std::string notice = "※読めなかった修正データのファイルは " + kept[0].filename().string() + " に移しました　";
    EXPECT_TRUE(status().toStdString().starts_with(notice)) << status().toStdString();
    // The first search moved the file away, so this one finds nothing unreadable to report.
    search("хата");
    EXPECT_FALSE(status().toStdString().starts_with("※")) << "told once";
}

class CorrectionsFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        // QTemporaryDir makes a folder that only its owner can enter. With 0755 other users can
        // enter and read it but not create or rename anything there, which the refused save below
        // depends on.
        std::filesystem::permissions(folder(), std::filesystem::perms(0755));
    }
    std::filesystem::path folder() const { return dir_.path().toStdString(); }
    std::filesystem::path path() const { return folder() / ".vokra_ja_edits.json"; }
    // Only path and key vary; word, row and stamp are fixed, so a file with the key "k" begins
    // {"k": {"word": "w",
    static std::optional<std::filesystem::path> save(const std::filesystem::path& path, const std::string& key) {
        return save_correction(path, key, "w", {{"body", {{true, "訳"}}}}, "2026-12-18T12:00:00");
    }

    QTemporaryDir dir_;
};

// Renaming needs write permission on the folder, not on the file. The file has no permissions at
// all and the folder has all of them, so the saver can move what it cannot read.
TEST_F(CorrectionsFileTest, AFileWithoutReadPermissionIsSetAsideNotOverwritten) {
    std::ofstream(path(), std::ios::binary) << R"({"mine": {"word": "мій"}})";
    std::filesystem::permissions(path(), std::filesystem::perms::none);
    std::filesystem::permissions(folder(), std::filesystem::perms::all);
    EXPECT_TRUE(test::run_unprivileged([&] {
        const auto moved = save(path(), "k");
        return moved && moved->parent_path() == folder();
    }));
    const auto kept = test::set_aside_files(path());
    ASSERT_EQ(kept.size(), 1u);
    // Gives the owner read permission back, so that the test can compare the contents.
    std::filesystem::permissions(kept[0], std::filesystem::perms::owner_read);
    EXPECT_EQ(test::bytes_of(kept[0]), R"({"mine": {"word": "мій"}})");
    EXPECT_TRUE(test::bytes_of(path()).starts_with(R"({"k": {"word": "w", )")) << test::bytes_of(path());
}

TEST_F(CorrectionsFileTest, AFileThatCannotBeSetAsideIsLeftAndTheSaveRefused) {
    // Readable but broken, in a folder where the saver may not rename anything.
    std::ofstream(path(), std::ios::binary) << "{broken";
    // Anyone may read and write the file, so the save fails neither on opening nor on overwriting
    // it: it must refuse because the contents cannot be kept elsewhere.
    std::filesystem::permissions(path(), std::filesystem::perms(0666));
    const std::string expected = path().string() + " を読めず（JSON として読めません）、別名に移すこともできませんでした。";
    EXPECT_TRUE(test::run_unprivileged([&] {
        try {
            save(path(), "k");
        } catch (const RuntimeError& e) {
            return e.what() == expected;
        }
        // Reached when save() returns without throwing, which fails the test just as a different
        // message does.
        return false;
    }));
    EXPECT_EQ(test::bytes_of(path()), "{broken");
    EXPECT_TRUE(test::set_aside_files(path()).empty());
}

// Six threads save 15 entries each under distinct keys, "0|0" to "5|14", which makes 90. A save
// that read the file before another's write and wrote after it would drop that entry, and the
// count would fall short.
TEST_F(CorrectionsFileTest, SavesOfTwoInstancesAtOnceKeepEveryEntry) {
    constexpr int SAVERS = 6;
    constexpr int SAVES = 15;
    std::vector<std::thread> savers;
    for (int s = 0; s < SAVERS; ++s) {
        // `s` is captured by value because the loop goes on changing it while the threads run. The
        // other captures stay valid until the joins below.
        savers.emplace_back([&, s] {
            for (int n = 0; n < SAVES; ++n) save(path(), std::to_string(s) + "|" + std::to_string(n));
        });
    }
    for (auto& t : savers) t.join();
    const auto edits = load_edits(path()).edits;
    EXPECT_EQ(edits.size(), static_cast<std::size_t>(SAVERS * SAVES));
    // A saver that met a half-written file would have set it aside, so none may be found.
    EXPECT_TRUE(test::set_aside_files(path()).empty());
}

// The view's text goes to rows and back unchanged, styles included.
TEST(ViewContent, RowsComeBackAsTheyWereShown) {
    // Covers a heading that switches between Japanese and other text, a row without pieces, a
    // Japanese piece inside a body row, and a heading that is Japanese throughout.
    const std::vector<ResultRow> rows = {
        {"head", {{false, "хата "}, {true, "名"}, {false, " "}, {true, "家"}}},
        {"body", {}},
        {"body", {{false, "1) "}, {true, "家庭"}, {false, "; дім"}}},
        {"head", {{true, "全部日本語"}}},
    };
    QTextDocument document;
    fill_document(document, rows, view_colours(Qt::white));
    EXPECT_EQ(test::view_markup(document),
              "<h>хата </h><hj>名</hj><h> </h><hj>家</hj><h>¶</h>¶1) <j>家庭</j>; дім¶<hj>全部日本語</hj><h>¶</h>");
    EXPECT_EQ(rows_from_document(document), rows);
}

// The view ends body rows with line separators of its own; a page's own stays in its row.
TEST(ViewContent, APagesOwnLineSeparatorStaysInsideItsRow) {
    // U+2028 is also Qt's line separator inside a block, so the two uses look alike in the text.
    // The cases put a page's own at the start, middle and end of a piece, inside a Japanese piece
    // between other rows, and alone in a row.
    const std::vector<std::vector<ResultRow>> cases = {
        {{"body", {{false, "a\u2028b"}}}, {"body", {{false, "c"}}}},
        {{"body", {{false, "x"}}}, {"body", {{false, "1) "}, {true, "家\u2028庭"}}}, {"body", {{false, "y"}}}},
        {{"head", {{false, "хата\u2028"}, {true, "名"}}}, {"body", {{false, "\u2028"}}}},
        {{"body", {{false, "\u2028\u2028end"}}}},
    };
    for (const std::vector<ResultRow>& rows : cases) {
        SCOPED_TRACE(rows.front().pieces.front().text);
        QTextDocument document;
        fill_document(document, rows, view_colours(Qt::white));
        EXPECT_EQ(rows_from_document(document), rows);
    }
}

// "a" and "b" share a flag and come back as the single piece "ab", so rows are not restored piece
// by piece when neighbours have the same flag.
TEST(ViewContent, NeighbouringPiecesOfOneFlagMergeAndTrailingTextCounts) {
    QTextDocument document;
    fill_document(document, {{"head", {{false, "a"}, {false, "b"}}}}, view_colours(Qt::white));
    QTextCursor cursor(&document);
    cursor.movePosition(QTextCursor::End);
    // Nothing ends this line, and it must still become a row: a body row flagged Japanese,
    // following the style it was inserted with.
    cursor.insertText("tail", style_format(false, true, view_colours(Qt::white)));
    EXPECT_EQ(rows_from_document(document),
              (std::vector<ResultRow>{{"head", {{false, "ab"}}}, {"body", {{true, "tail"}}}}));
    // Filling replaces the earlier contents. No rows at all shows the not-found text, which reads
    // back as an ordinary body row, so rows_from_document() alone cannot tell that nothing was
    // found.
    fill_document(document, {}, view_colours(Qt::white));
    EXPECT_EQ(rows_from_document(document), (std::vector<ResultRow>{{"body", {{false, NOT_FOUND_TEXT}}}}));
}

}  // namespace
}  // namespace vokra

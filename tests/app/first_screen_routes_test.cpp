// Every route to a long result puts its first screen on view at once: the base form's page shown
// in place of an inflected word's empty one, and a step back to any long result of the session.
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/view/result_view.h"
#include "app/view/view_content.h"
#include "app/widgets/forms_line.h"
#include "first_screen_fixture.h"
#include "history/sqlite.h"
#include "lookup/corrections_file.h"
#include "lookup/first_screen.h"

namespace vokra {
namespace {

class FirstScreenRoutesTest : public FirstScreenViewTest {
protected:
    // The window with its word forms, after a search that translates a long page's beginning.
    void start_with_forms(std::map<std::string, std::string> pages) {
        forms_paths_ = FormsDictionaryPaths::system();
        pages["longa"] = test::long_result_page(FIRST_ENTRIES);
        serve_pages(std::move(pages));
        start_shown();
        ASSERT_TRUE(wait_for_loader());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !window_->forms_loading(); }, 30000));
        search("longa");
    }
    // "котові" finds nothing; its base form "кіт" has a long page, whose translation waits.
    void base_form_first_screen() {
        *holding_ = true;
        type_and_enter("котові");
        ASSERT_TRUE(QTest::qWaitFor([&] { return result_view()->partial() && status() == TRANSLATING; }, 10000));
        const QString first = view()->toPlainText();
        EXPECT_TRUE(first.startsWith("слово0 名 訳(word)0\n")) << first.left(80).toStdString();
    }
    QString forms_line() const { return control<FormsLine>("forms_line")->text(); }

    // A long page of `word`'s own: its entries' words begin with it.
    static std::string page_of(const std::string& word) {
        std::string page = test::long_result_page(ENTRIES);
        for (std::size_t at = page.find("слово"); at != std::string::npos; at = page.find("слово", at + word.size())) {
            page.replace(at, std::string("слово").size(), word);
        }
        return page;
    }
};

TEST_F(FirstScreenRoutesTest, ABaseFormsLongPageComesFirstScreenFirstAndIsSavedUnderTheForm) {
    start_with_forms({{"house", RESULT_PAGE}, {"кіт", test::long_result_page(LONG_ENTRIES)}});
    search("house");
    base_form_first_screen();
    control<QPushButton>("save_edit_btn")->click();
    release();
    ASSERT_TRUE(wait_until_enabled());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !result_view()->partial(); }, 10000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return status().startsWith("「кіт」の修正データを保存しました"); }, 5000))
        << status().toStdString();
    EXPECT_EQ(window_->shown().key, "en-uk|кіт");
    EXPECT_EQ(forms_line(), "基本形: кіт");
    const nlohmann::ordered_json edits = load_edits(home_file(EDITS_FILE)).edits;
    EXPECT_FALSE(find_correction(edits, "en-uk|house")) << "no key receives another word's rows";
    EXPECT_FALSE(find_correction(edits, "en-uk|котові"));
    const std::optional<SavedCorrection> saved = find_correction(edits, "en-uk|кіт");
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->rows.size(), static_cast<std::size_t>(LONG_ENTRIES * 6));
    EXPECT_EQ(saved->rows, rows_from_document(*view()->document())) << "the whole, as shown";
}

TEST_F(FirstScreenRoutesTest, AFailureAfterABaseFormsFirstScreenBringsBackThePreviousResultWithItsFormsLine) {
    start_with_forms({{"книга", OTHER_PAGE}, {"кіт", test::long_result_page(LONG_ENTRIES)}});
    search("книгою");
    ASSERT_EQ(window_->shown().word, "книга");
    const QString line = forms_line();
    EXPECT_EQ(line, "基本形: книга");
    before_ = markup();
    *garbled_ = true;
    base_form_first_screen();
    release();
    ASSERT_TRUE(wait_until_enabled());
    expect_result_before("en-uk|книга");
    EXPECT_EQ(forms_line(), line);
}

// The store is kept busy, so that what comes on view at each step is the trail's own beginning.
TEST_F(FirstScreenRoutesTest, EveryStepBackShowsItsResultsFirstScreenAtOnceHoweverFarBack) {
    const std::vector<std::string> words = {"вода", "земля", "небо", "море", "гора"};
    std::map<std::string, std::string> pages;
    for (const std::string& word : words) pages[word] = page_of(word);
    start_with_forms(std::move(pages));
    for (const std::string& word : words) search(QString::fromStdString(word));
    stored_entries(words.size() + 1);
    Database other(home_file(HISTORY_FILE));
    other.exec("BEGIN EXCLUSIVE");
    QTest::mouseClick(control<QToolButton>("star_btn"), Qt::LeftButton);
    for (std::size_t back = words.size() - 1; back-- > 0;) {
        QTest::mouseClick(control<QToolButton>("back_btn"), Qt::LeftButton);
        const QString first = QString::fromStdString(words[back] + "0 名 訳(word)0\n");
        ASSERT_TRUE(QTest::qWaitFor([&] { return result_view()->partial() && view()->toPlainText().startsWith(first); },
                                    1000))
            << words[back] << " is " << words.size() - 1 - back << " steps back: "
            << view()->toPlainText().left(40).toStdString();
        EXPECT_EQ(view()->toPlainText().count('\n'), static_cast<qsizetype>(FIRST_SCREEN_ROWS));
        EXPECT_EQ(entry()->text().toStdString(), words[back]);
    }
    other.exec("COMMIT");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !result_view()->partial(); }, 10000));
    EXPECT_TRUE(view()->toPlainText().startsWith(QString::fromStdString(words.front() + "0 ")));
    EXPECT_EQ(view()->toPlainText().count('\n'), ENTRIES * 6);
    EXPECT_EQ(window_->shown().word, words.front());
}

}  // namespace
}  // namespace vokra

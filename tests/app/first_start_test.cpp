// What a first start shows and the keys that lead to the word field.
#include <QApplication>
#include <QLineEdit>
#include <QTextEdit>

#include <fstream>

#include "app/view/start_page.h"
#include "app/view/view_colours.h"
#include "app/widgets/entry_list_dialog.h"
#include "dark_palette.h"
#include "search_fixture.h"

namespace vokra {
namespace {

// Adds a lookup of the start page by its object name to the search fixture. It looks the page up
// at each call and keeps no pointer, so a case that replaces the window gets the new window's
// page.
class FirstStartTest : public SearchTest {
protected:
    StartPage* start_page() const { return control<StartPage>("start_page"); }
};

TEST_F(FirstStartTest, TheWordFieldSaysWhatToType) {
    start();
    EXPECT_EQ(entry()->placeholderText(), "ウクライナ語の単語を入力して Enter");
}

TEST_F(FirstStartTest, TheStartPageLinksTheLastWordsAndTheBookAndGoesWithTheFirstResult) {
    serve_result(OTHER_PAGE);
    start_shown();
    ASSERT_TRUE(wait_for_loader());
    EXPECT_TRUE(start_page()->isVisible());
    // With no search made yet the list is empty, and the page says so in words instead of leaving
    // a gap.
    EXPECT_EQ(start_page()->recent(), QStringList{});
    EXPECT_TRUE(start_page()->text().contains("Enter キー"));
    EXPECT_TRUE(start_page()->text().contains("（まだありません）"));

    search("вода");
    EXPECT_FALSE(start_page()->isVisible()) << "a result takes the area";
    EXPECT_EQ(markup(), "вода <j>訳(water)</j>¶");
}

TEST_F(FirstStartTest, TheLinksSearchAWordAndOpenTheBook) {
    serve_result(OTHER_PAGE);
    {
        // An earlier session's searches, the word in markup kept as text.
        start();
        ASSERT_TRUE(wait_for_loader());
        for (const char* word : {"вода", "<b>хліб</b>", "сіль"}) {
            type_and_enter(QString::fromUtf8(word));
            // Each search has to end before the next word is typed, so the words are recorded in
            // this order.
            ASSERT_TRUE(wait_until_enabled());
        }
        // Ends the first session: the next window starts with no words of its own and has to read
        // them from the store.
        window_.reset();
    }
    start_shown();
    // The words reach the page some time after the window is shown, so their number is polled.
    ASSERT_TRUE(QTest::qWaitFor([&] { return start_page()->recent().size() == 3; }, 5000));
    // Newest first, the reverse of the order typed above.
    EXPECT_EQ(start_page()->recent(), (QStringList{"сіль", "<b>хліб</b>", "вода"}));
    EXPECT_TRUE(start_page()->text().contains("&lt;b&gt;хліб&lt;/b&gt;")) << start_page()->text().toStdString();

    const std::size_t fetched = site_.count("/search");
    // Takes the address from the page's own markup for this one word, the text between href=" and
    // the next quote, so the case holds no copy of the link's format.
    emit start_page()->linkActivated(start_page_markup({"<b>хліб</b>"}, Qt::blue).section("href=\"", 1, 1).section('"', 0, 0));
    ASSERT_TRUE(wait_until_enabled());
    // One more request: the link starts a real search, and the word arrives as plain text, its
    // escaping undone.
    EXPECT_EQ(site_.count("/search"), fetched + 1);
    EXPECT_EQ(entry()->text(), "<b>хліб</b>");

    emit start_page()->linkActivated("book:");
    auto* book = window_->findChild<EntryListDialog*>("word_book");
    ASSERT_NE(book, nullptr);
    EXPECT_TRUE(book->isVisible());
}

TEST_F(FirstStartTest, TheLinksKeepTheirContrastOnADarkBackground) {
    QApplication::setPalette(test::dark_palette());
    start_shown();
    const QColor link = view_colours(test::dark_palette().color(QPalette::Base)).head;
    const QString markup = start_page()->text();
    // The palette belongs to the whole application. It goes back before the first check, so a
    // failure leaves no dark palette to later cases, and the change is what the last check waits
    // for.
    QApplication::setPalette(QPalette());
    EXPECT_GE(contrast_ratio(link, test::dark_palette().color(QPalette::Base)), MIN_CONTRAST);
    EXPECT_TRUE(markup.contains("color:" + link.name())) << markup.toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !start_page()->text().contains("color:" + link.name()); }, 2000))
        << "the light palette again: other links";
}

TEST_F(FirstStartTest, CtrlLAndF6MoveToTheWordFieldAndSelectIt) {
    start_shown();
    entry()->setText("кіт");
    for (const QKeyCombination keys : {QKeyCombination(Qt::ControlModifier, Qt::Key_L), QKeyCombination(Qt::Key_F6)}) {
        // Focus and selection are taken away in each round, so F6 cannot pass on what Ctrl+L left
        // behind.
        control<QPushButton>("btn")->setFocus();
        entry()->deselect();
        QTest::keyClick(QApplication::focusWidget(), keys.key(), keys.keyboardModifiers());
        EXPECT_EQ(QApplication::focusWidget(), entry());
        EXPECT_EQ(entry()->selectedText(), "кіт");
    }
}

TEST_F(FirstStartTest, SaveSaysWhatItKeepsOutsideEditMode) {
    start();
    auto* save = control<QPushButton>("save_edit_btn");
    EXPECT_EQ(save->toolTip(), "表示中の結果を修正データとして保存します（次回からサイトに問い合わせずに表示）");
}

}  // namespace
}  // namespace vokra

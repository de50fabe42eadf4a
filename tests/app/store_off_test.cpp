// The window with a history store that cannot do everything: off (a file of a newer version) or
// read-only. What cannot work is disabled, and its tooltip says why; what can still works.
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <string>

#include "app/widgets/entry_list_dialog.h"
#include "history/schema.h"
#include "history/sqlite.h"
#include "history/store.h"
#include "search_fixture.h"

namespace vokra {
namespace {

// The file may not be changed, not even by root (the immutable attribute); false where the
// file system or the user's rights do not allow it.
bool set_immutable(const std::filesystem::path& path, bool on) {
    // Reading rights on the file are enough to open it, as the attribute is changed by ioctl and
    // not by writing.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        // Only the one bit changes. The flags are read first because the call sets them all, and
        // the file's other attributes would be lost otherwise.
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return done;
}

class StoreOffTest : public SearchTest {
protected:
    // The page is set up before any test starts the window, so a search gets a result whatever
    // state the store is in.
    StoreOffTest() {
        site_.on("/search", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(OTHER_PAGE, "text/html; charset=utf-8");
        });
    }
    // The window goes first, so that it is done with the store before the file changes. The
    // attribute must then come off, since an immutable file cannot be deleted with the test's home
    // folder; this body runs before the base classes clean up.
    ~StoreOffTest() override {
        window_.reset();
        if (immutable_) set_immutable(home_file(HISTORY_FILE), false);
    }

    QToolButton* star() const { return control<QToolButton>("star_btn"); }
    // Finds a button by its visible label. A missing one is noted as a failure and gives nullptr,
    // so callers check before they use it.
    QPushButton* in_dialog(EntryListDialog* dialog, const QString& text) const {
        for (auto* button : dialog->findChildren<QPushButton*>()) {
            if (button->text() == text) return button;
        }
        ADD_FAILURE() << text.toStdString();
        return nullptr;
    }
    // Takes null as a failure, so the result of in_dialog() can be passed straight in.
    void expect_disabled_saying(QWidget* control, const std::string& why) const {
        ASSERT_NE(control, nullptr);
        EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
        EXPECT_EQ(control->toolTip().toStdString(), why) << control->objectName().toStdString();
    }

    // Set only once the attribute is really on; the destructor relies on it.
    bool immutable_ = false;
};

TEST_F(StoreOffTest, AStoreOfANewerVersionDisablesWhatNeedsItAndSaysWhy) {
    {
        // The block closes the database before the window opens the same file.
        Database newer(home_file(HISTORY_FILE));
        // One above the version this build knows, so the file stays too new when the schema moves
        // on: with a schema of 3 it would say 4.
        newer.exec(("PRAGMA user_version = " + std::to_string(schema_version() + 1)).c_str());
    }
    search("вода");
    const std::string why = "履歴データベースが新しい版で作られているため、今回は使えません";
    expect_disabled_saying(star(), why);
    expect_disabled_saying(control<QPushButton>("book_btn"), why);
    expect_disabled_saying(control<QPushButton>("history_btn"), why);
    // The shortcuts that reach the lists say so instead of opening an empty one.
    window_->show_word_book();
    EXPECT_EQ(window_->findChild<EntryListDialog*>("word_book"), nullptr);
    EXPECT_EQ(status().toStdString(), why);
    QTest::keyClick(entry(), Qt::Key_H, Qt::ControlModifier);
    EXPECT_EQ(window_->findChild<EntryListDialog*>("history_list"), nullptr);
    // Searching goes on as before, and its result shows.
    search("вода");
    EXPECT_EQ(markup(), "вода <j>訳(water)</j>¶");
    EXPECT_FALSE(star()->isEnabled());
}

TEST_F(StoreOffTest, AReadOnlyStoreStillListsAndExportsButChangesNothing) {
    {
        // Fills the store while it can still be written: one word, both in the history and in the
        // word book. The block ends before the file is made immutable, so the store is closed by
        // then.
        OpenReport report;
        auto store = HistoryStore::open(home_file(HISTORY_FILE), report);
        ASSERT_NE(store, nullptr);
        const SearchRecord record{{"сонце", "en-uk", 1700000000, "", ResultSource::Search}, {}};
        store->record(record);
        store->add_to_book(record);
    }
    if (!set_immutable(home_file(HISTORY_FILE), true)) GTEST_SKIP() << "no immutable files here";
    // Stands after the skip, so a run that could not set the attribute does not try to take it
    // off.
    immutable_ = true;
    start();
    ASSERT_TRUE(wait_for_loader());
    ASSERT_TRUE(QTest::qWaitFor([&] { return status().startsWith("履歴は読み取り専用です"); }, 10000)) << status().toStdString();
    const std::string why = "履歴は読み取り専用のため使えません（履歴ファイルを読み書きする権限がありません）";
    search("вода");
    expect_disabled_saying(star(), why);

    window_->show_word_book();
    auto* book = window_->findChild<EntryListDialog*>("word_book");
    ASSERT_NE(book, nullptr);
    auto* book_rows = book->findChild<QTableWidget*>("entries");
    // The rows may arrive after the dialog has opened, so their count is polled.
    ASSERT_TRUE(QTest::qWaitFor([&] { return book_rows->rowCount() == 1; }, 5000));
    EXPECT_EQ(book_rows->toolTip().toStdString(), why);
    // Delete takes nothing out.
    book_rows->selectRow(0);
    QTest::keyClick(book_rows, Qt::Key_Delete);
    // The row is there already, so the count would pass at once; the pause gives a wrong deletion
    // time to show.
    QTest::qWait(200);
    EXPECT_EQ(book_rows->rowCount(), 1);
    // Answers the question for a file name and has to be set before the click that asks it.
    dialogs_->save_path = home_file("book.csv");
    QPushButton* csv = in_dialog(book, "CSVで書き出す");
    ASSERT_NE(csv, nullptr);
    EXPECT_TRUE(csv->isEnabled());
    QTest::mouseClick(csv, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return status().startsWith("単語帳を書き出しました: "); }, 5000)) << status().toStdString();
    // The header ends in CRLF and the first row is the word stored before the file was locked.
    EXPECT_TRUE(file("book.csv").starts_with("単語,辞書,追加日時,結果\r\nсонце,")) << file("book.csv");

    QPushButton* history = control<QPushButton>("history_btn");
    EXPECT_TRUE(history->isEnabled());
    QTest::mouseClick(history, Qt::LeftButton);
    auto* list = window_->findChild<EntryListDialog*>("history_list");
    ASSERT_NE(list, nullptr);
    // Still the one stored word: the search for "вода" above has added no row.
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->findChild<QTableWidget*>("entries")->rowCount() == 1; }, 5000));
    expect_disabled_saying(in_dialog(list, "すべて消去"), why);
}

}  // namespace
}  // namespace vokra

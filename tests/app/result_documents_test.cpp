// A long result reaches the window's thread as its first screen and then as a whole; a short
// one, or one whose window has gone, as no more than it needs.
#include <QCoreApplication>
#include <QObject>
#include <QTest>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/run/gui_queue.h"
#include "app/run/result_documents.h"
#include "app/view/view_content.h"
#include "history/row_codec.h"

namespace vokra {
namespace {

// Checks how a list of rows turns into documents handed over through a GuiQueue. The row maker
// numbers its rows, so a lost or swapped row shows up when a document is read back and compared.
// The helper starts a build, runs the event loop until the expected callbacks have come, and
// returns what they brought. The tests then compare the documents with the source rows for long,
// short and empty results, for a closed queue and for packed rows.
std::vector<ResultRow> rows_of(std::size_t count) {
    std::vector<ResultRow> rows;
    for (std::size_t i = 0; i < count; ++i) {
        // Rows 0, 18, 36 and so on are headings, so a long list mixes both kinds.
        rows.push_back({i % 18 == 0 ? "head" : "body", {{false, "рядок " + std::to_string(i) + " "}, {true, "訳"}}});
    }
    return rows;
}

// `part` is weak, as the callback receives it, so it locks only while `first` or another owner
// keeps that document alive.
struct Received {
    std::shared_ptr<QTextDocument> first;
    bool partial = false;
    std::weak_ptr<QTextDocument> part;
    std::shared_ptr<QTextDocument> whole;
    int calls = 0;
};

// Builds on another thread, as a search or the trail does, and waits for what arrives.
Received hand_over(const std::vector<ResultRow>& rows, bool expect_whole) {
    // The callbacks write to this function's locals by reference, which is why the queue is closed
    // before they go out of scope.
    QObject target;
    auto queue = std::make_shared<GuiQueue>(&target);
    Received got;
    build_stored_document(std::make_shared<const std::vector<ResultRow>>(rows), view_colours(Qt::white), queue,
                          {[&](std::shared_ptr<QTextDocument> first, bool partial) {
                               got.first = std::move(first);
                               got.partial = partial;
                               ++got.calls;
                           },
                           [&](std::weak_ptr<QTextDocument> part, std::shared_ptr<QTextDocument> whole) {
                               got.part = std::move(part);
                               got.whole = std::move(whole);
                               ++got.calls;
                           }});
    // qWaitFor keeps this thread's event loop running, which queued callbacks need. The wait ends
    // at the exact count, so a missing call fails after 20 seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return got.calls == (expect_whole ? 2 : 1); }, 20000));
    QTest::qWait(50);  // nothing more arrives
    queue->close();
    return got;
}

TEST(ResultDocuments, ALongResultComesAsItsFirstScreenAndThenAsAWhole) {
    // One row past the largest count that still comes whole: were FIRST_SCREEN_ROWS 100, 201 rows
    // would be split and 200 would not.
    const std::vector<ResultRow> rows = rows_of(2 * FIRST_SCREEN_ROWS + 1);
    const Received got = hand_over(rows, true);
    EXPECT_EQ(got.calls, 2);
    ASSERT_TRUE(got.first && got.whole);
    EXPECT_TRUE(got.partial);
    EXPECT_EQ(rows_from_document(*got.first), std::vector<ResultRow>(rows.begin(), rows.begin() + FIRST_SCREEN_ROWS));
    EXPECT_EQ(rows_from_document(*got.whole), rows);
    // `got.first` still owns the first screen, so the weak handle must lock to that same document.
    EXPECT_EQ(got.part.lock(), got.first);
    EXPECT_EQ(got.first->thread(), qApp->thread());
    EXPECT_EQ(got.whole->thread(), qApp->thread());
    EXPECT_FALSE(got.whole->isModified());
    EXPECT_FALSE(got.whole->isUndoAvailable());
    // The first screen is the whole's beginning, character for character.
    EXPECT_EQ(got.whole->toPlainText().left(got.first->characterCount() - 1),
              got.first->toPlainText().left(got.first->characterCount() - 1));
}

TEST(ResultDocuments, AShortResultOrAnEmptyOneComesWhole) {
    // Nothing, the smallest result, and the upper limit for coming in one piece.
    for (const std::size_t count : {std::size_t{0}, std::size_t{1}, 2 * FIRST_SCREEN_ROWS}) {
        SCOPED_TRACE(count);
        const std::vector<ResultRow> rows = rows_of(count);
        const Received got = hand_over(rows, false);
        EXPECT_EQ(got.calls, 1);
        ASSERT_TRUE(got.first);
        EXPECT_FALSE(got.partial);
        // An empty result still brings a document, but it holds a message and no rows, so its text
        // is compared.
        if (rows.empty()) {
            EXPECT_EQ(got.first->toPlainText().toStdString(), NOT_FOUND_TEXT);
        } else {
            EXPECT_EQ(rows_from_document(*got.first), rows);
        }
    }
}

TEST(ResultDocuments, NothingIsBuiltForAWindowThatHasGone) {
    QObject target;
    auto queue = std::make_shared<GuiQueue>(&target);
    // Closed before the build starts, so neither callback may run, although the row count is one
    // that would otherwise call both.
    queue->close();
    int calls = 0;
    // Takes any arguments, so one counter fits both callbacks despite their different signatures.
    const auto count = [&](auto&&...) { ++calls; };
    build_result_documents(*queue, rows_of(2 * FIRST_SCREEN_ROWS + 1), view_colours(Qt::white), {count, count});
    EXPECT_EQ(calls, 0);
}

// A first screen kept packed is unpacked on the building thread and comes as one document;
// bytes that do not unpack bring `unreadable` instead, and no document.
TEST(ResultDocuments, PackedRowsComeAsTheirDocumentOrAsUnreadable) {
    const std::vector<ResultRow> rows = rows_of(FIRST_SCREEN_ROWS);
    for (const std::string& packed : {pack_rows(rows), std::string("not packed rows")}) {
        const bool readable = packed != "not packed rows";
        SCOPED_TRACE(readable);
        QObject target;
        auto queue = std::make_shared<GuiQueue>(&target);
        std::shared_ptr<QTextDocument> first;
        // Both document callbacks add to this count, so an unexpected whole after the first
        // document would make it 2 and fail the test.
        int documents = 0;
        bool unreadable = false;
        build_packed_document(std::make_shared<const std::string>(packed), view_colours(Qt::white), queue,
                              {[&](std::shared_ptr<QTextDocument> document, bool) {
                                   first = std::move(document);
                                   ++documents;
                               },
                               [&](auto&&...) { ++documents; }},
                              [&] { unreadable = true; });
        // Either outcome ends the wait; the checks below then tell whether it was the right one.
        EXPECT_TRUE(QTest::qWaitFor([&] { return documents > 0 || unreadable; }, 20000));
        QTest::qWait(50);  // nothing more arrives
        queue->close();
        EXPECT_EQ(unreadable, !readable);
        EXPECT_EQ(documents, readable ? 1 : 0);
        if (readable) {
            ASSERT_TRUE(first);
            EXPECT_EQ(rows_from_document(*first), rows);
        }
    }
}

}  // namespace
}  // namespace vokra

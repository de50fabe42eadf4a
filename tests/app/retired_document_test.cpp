#include <QPointer>
#include <QTest>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "app/view/result_view.h"
#include "app/view/view_colours.h"
#include "app/view/view_content.h"
#include "../../bench/app/stall_meter.h"

namespace vokra {
namespace {

// A sanitizer's allocator makes every step dearer, whatever its size, and a long result's
// memory several times larger: there the steps are not timed, and a shorter result is taken
// apart.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool TIMED = false;
#else
constexpr bool TIMED = true;
#endif

// Entries shaped as a dictionary's: a heading, then body rows of Ukrainian, Japanese and English.
std::vector<ResultRow> entry_rows(int entries) {
    std::vector<ResultRow> rows;
    for (int i = 0; i < entries; ++i) {
        const std::string number = std::to_string(i);
        rows.push_back({"head", {{false, "слово " + number}}});
        for (int row = 0; row < 17; ++row) {
            rows.push_back({"body", {{false, "значення " + number + " рядок " + std::to_string(row) + " "},
                                     {true, "日本語の訳語"},
                                     {false, " (word)"}}});
        }
    }
    return rows;
}

// 49,800 entries make 31.9 million characters, which fill 95% of the 64 MiB that Qt's text
// buffer has grown to: the state in which Qt, with undo off, copies all the text that is left
// whenever 96 KB more has been cut away (60 ms and more here).
constexpr int ENTRIES = TIMED ? 49800 : 2000;

TEST(RetiredDocument, TakesALongResultApartInShortSteps) {
    ResultView view(nullptr);
    view.resize(600, 400);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    view.show_document(result_document(entry_rows(ENTRIES), view_colours(Qt::white), view.thread()));
    // Its beginning laid out, as a result left behind is, and so cut across laid-out lines.
    QTest::qWait(100);
    const QPointer<QTextDocument> long_result(view.document());
    view.show_document(result_document({}, view_colours(Qt::white), view.thread()));
    // The steps' processor time, which a busy machine does not stretch.
    const Clock::time_point start = Clock::now();
    StepMeter step;
    longest_stall([] {}, [&](Clock::time_point now) {
        step.note();
        return long_result.isNull() || now - start > std::chrono::seconds(20);
    });
    EXPECT_TRUE(long_result.isNull());
    // A step's budget is 2 ms.
    if (TIMED) {
        EXPECT_LT(step.longest(), 20.0);
    }
}

}  // namespace
}  // namespace vokra

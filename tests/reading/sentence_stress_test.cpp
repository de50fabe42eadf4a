#include "reading/sentence_stress.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "history/store.h"
#include "support/temp_folder.h"

namespace vokra {
namespace {

// A result whose head and example carry the dictionary's stress marks.
const std::vector<ResultRow> CAT_ROWS = {{"head", {{false, "кі\u0301шка"}}},
                                         {"body", {{false, "n. "}, {true, "名"}, {false, " cat"}}},
                                         {"body", {{false, "чо\u0301рна кі\u0301шка "}, {true, "黒猫"}}}};

TEST(SentenceStress, AWordTakesTheMarkOfItsSpellingInTheRowsKeepingItsCase) {
    struct Case {
        std::string word;
        std::string spoken;
    };
    const Case cases[] = {
        {"кішка", "кі\u0301шка"},
        {"Кішка", "Кі\u0301шка"},
        {"КІШКА", "КІ\u0301ШКА"},
        {"чорна", "чо\u0301рна"},
        // An inflected form is not the row's word: espeak-ng stresses it.
        {"кішку", "кішку"},
        // A mark of its own stays where the text put it.
        {"кішка\u0301", "кішка\u0301"},
        // The Japanese of the rows is never read for Ukrainian.
        {"名", "名"},
    };
    for (const Case& c : cases) EXPECT_EQ(stressed_as_in(c.word, CAT_ROWS), c.spoken) << c.word;
}

TEST(SentenceStress, TheSentenceTakesTheMarksOfTheWordsTheHistoryHolds) {
    test::TempFolder folder;
    OpenReport report;
    auto store = HistoryStore::open(folder / "h.sqlite3", report);
    ASSERT_TRUE(store);
    store->record({{"кішка", "en-uk", 1, "free", ResultSource::Search}, CAT_ROWS});
    EXPECT_EQ(stressed_sentence("Кішка спить, а кішка сусіда — ні.", *store),
              "Кі\u0301шка спить, а кі\u0301шка сусіда — ні.");
    EXPECT_EQ(stressed_sentence("", *store), "");
    EXPECT_EQ(stressed_sentence("123 ... !", *store), "123 ... !");
}

}  // namespace
}  // namespace vokra

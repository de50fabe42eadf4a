// A long page's first screen, from its beginning: rows that the whole page begins with, made
// without an engine, or none.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "lookup/first_screen.h"
#include "lookup_support.h"
#include "support/fake_server.h"
#include "support/long_result_page.h"
#include "text/lines.h"
#include "translate/convert.h"
#include "translate/engine_fakes.h"
#include "translate/translator.h"

namespace vokra {
namespace {

using namespace std::chrono_literals;

class FirstScreenTest : public ::testing::Test {
protected:
    FirstScreenTest() { service_.on(test::FREE_PATH, test::free_service()); }

    // A translator with a cache file of its own.
    std::unique_ptr<Translator> translator() {
        const std::string root = service_.url("");
        TranslatorOptions options;
        options.cache_path = dir_ / ("cache" + std::to_string(++translators_) + ".json");
        options.roots = {root, root, root, root};
        options.free_pause = 0ms;
        return std::make_unique<Translator>("", "", "free", options);
    }

    // The rows of the whole page, as a search makes them, which leaves every text cached.
    static std::vector<ResultRow> whole(const std::string& page, Translator& translator, bool keep_english = false) {
        return convert(extract_lines(page), translator, keep_english);
    }

    test::TempFolder dir_;
    test::FakeServer service_;
    int translators_ = 0;
};

TEST_F(FirstScreenTest, TheFirstScreenIsTheWholeResultsBeginningMadeWithoutAnEngine) {
    for (const bool keep_english : {false, true}) {
        const std::string page = test::long_result_page(400);
        auto with = translator();
        const std::vector<ResultRow> rows = whole(page, *with, keep_english);
        const std::size_t sent = service_.requests().size();
        const TranslatorStatus status = with->status();

        const auto first = first_screen_rows(page, *with, keep_english);
        ASSERT_TRUE(first) << "keep_english " << keep_english;
        EXPECT_GE(first->size(), FIRST_SCREEN_ROWS / 2);
        EXPECT_LE(first->size(), FIRST_SCREEN_ROWS);
        // Rows this long fill less than the first screen before the cut, so that the row the cut
        // went through is among those read: it must not be shown shortened.
        EXPECT_LT(first->size(), FIRST_SCREEN_ROWS);
        EXPECT_TRUE(begins_with(rows, *first)) << "keep_english " << keep_english;
        EXPECT_EQ(service_.requests().size(), sent) << "nothing more was sent";
        EXPECT_EQ(with->status().last_engine, status.last_engine);
    }
}

TEST_F(FirstScreenTest, APageThatSaysMorePerRowIsReadFurtherForAScreensWorth) {
    const std::string page = test::long_result_page(600, " class=\"sense sense-with-a-long-class-list\" data-note=\"" +
                                                std::string(300, 'x') + "\"");
    auto with = translator();
    const std::vector<ResultRow> rows = whole(page, *with);
    const auto first = first_screen_rows(page, *with, false);
    ASSERT_TRUE(first);
    EXPECT_GE(first->size(), FIRST_SCREEN_ROWS / 2);
    EXPECT_TRUE(begins_with(rows, *first));
}

TEST_F(FirstScreenTest, NoFirstScreenWhenThePageIsShortTheBeginningEmptyOrItsEnglishUnknown) {
    struct Case {
        const char* name;
        std::string page;
        bool warm;  // the whole page translated before
    };
    const std::vector<Case> cases{
        {"short enough to read whole", test::long_result_page(20), true},
        {"a beginning of script alone", test::long_result_page(300, "", "<script>" + std::string(200 * 1024, ' ') + "</script>"), true},
        {"English the translator has not seen", test::long_result_page(400), false},
    };
    for (const Case& c : cases) {
        auto with = translator();
        if (c.warm) whole(c.page, *with);
        const std::size_t sent = service_.requests().size();
        EXPECT_FALSE(first_screen_rows(c.page, *with, false)) << c.name;
        EXPECT_EQ(service_.requests().size(), sent) << c.name << ": nothing is sent for a first screen";
    }
}

TEST(BeginsWith, HoldsForTheRowsOwnBeginningOnly) {
    const std::vector<ResultRow> rows{{"head", {{false, "хата"}}}, {"text", {{true, "家"}}}, {"text", {{false, "дім"}}}};
    EXPECT_TRUE(begins_with(rows, {}));
    EXPECT_TRUE(begins_with(rows, {rows[0], rows[1]}));
    EXPECT_TRUE(begins_with(rows, rows));
    EXPECT_FALSE(begins_with(rows, {rows[1]}));
    EXPECT_FALSE(begins_with({rows[0]}, {rows[0], rows[1]})) << "longer than the rows";
    EXPECT_FALSE(begins_with(rows, {{"head", {{false, "хат"}}}})) << "a row cut short";
}

}  // namespace
}  // namespace vokra

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/failure.h"
#include "html/dom.h"
#include "peak_memory.h"
#include "result_page.h"

namespace vokra {
namespace {

std::size_t budget_of(const std::string& html) { return PARSE_MEMORY_BASE + PARSE_MEMORY_PER_BYTE * html.size(); }

// 2 MB of formatting copied into every paragraph would take the parser about 800 MB; it stops at
// its budget of 304 MB, and the process grows by little more than that.
TEST(ParseBudget, AFormattingBombIsRefusedWithinTheBudget) {
    const std::string bomb = make_formatting_bomb(2 << 20);
    std::string message;
    const double peak = peak_memory_of([&] {
        try {
            Document document(bomb);
        } catch (const Failure& failure) {
            EXPECT_EQ(failure.kind(), "RuntimeError");
            message = failure.message();
        }
    });
    const std::string megabytes = std::to_string(budget_of(bomb) >> 20);
    EXPECT_EQ(message, "ページが複雑すぎます（解析に" + megabytes + "MBを超えるメモリが要ります）");
    if (peak == 0) GTEST_SKIP() << "the kernel does not reset the high-water mark";
#if defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "ThreadSanitizer's shadow memory is several times the program's own";
#endif
    // A quarter more for malloc's own and, under AddressSanitizer, the shadow memory.
    EXPECT_LE(peak, static_cast<double>(budget_of(bomb)) * 1.25);
}

// Pages that the parser builds in memory proportional to their size, dense markup included.
TEST(ParseBudget, PagesOfOrdinaryShapeAreParsed) {
    std::string breaks;
    std::string cells = "<table>";
    while (breaks.size() < (8 << 20)) breaks += "<br>";
    while (cells.size() < (4 << 20)) cells += "<tr><td>a<td>b";
    const std::vector<std::string> pages = {make_result_page(2400), make_sloppy_result_page(600), breaks, cells,
                                            make_formatting_bomb(64 << 10)};
    for (const std::string& page : pages) {
        EXPECT_NO_THROW(Document document(page)) << page.substr(0, 100);
    }
}

}  // namespace
}  // namespace vokra

/*
 * Hands raw fuzzer bytes to extract_lines as a page and checks each line it returns, aborting on
 * the first that breaks a rule.
 */
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/utf8.h"
#include "core/whitespace.h"
#include "fuzz_check.h"
#include "text/lines.h"

namespace {

// A newline is not counted here, so the checks below say nothing about line breaks inside a text.
constexpr bool collapses(char32_t c) { return c == U' ' || c == U'\t' || c == 0xA0; }

void check_line(const vokra::PageLine& line) {
    FUZZ_CHECK(line.kind == "head" || line.kind == "text");
    FUZZ_CHECK(!line.text.empty());
    FUZZ_CHECK(vokra::trim(line.text) == line.text);
    bool previous_collapses = false;
    // next_code_point moves pos past the character it reads, hence the loop has no step of its
    // own.
    for (std::size_t pos = 0; pos < line.text.size();) {
        const char32_t c = vokra::next_code_point(line.text, pos);
        // What stays of a run of spaces, tabs and no-break spaces is one plain space.
        FUZZ_CHECK(!collapses(c) || c == U' ');
        FUZZ_CHECK(!(collapses(c) && previous_collapses));
        previous_collapses = collapses(c);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view html(reinterpret_cast<const char*>(data), size);
    for (const vokra::PageLine& line : vokra::extract_lines(html)) check_line(line);
    return 0;
}

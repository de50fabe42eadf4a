#include "forms/cyrillic_typing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include <unicode/uchar.h>

#include "core/utf8.h"
#include "forms/cyrillic_typing_table.h"

namespace vokra {
namespace {

std::string upper(std::u32string_view letters, bool all) {
    std::u32string out(letters);
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (i == 0 || all) out[i] = static_cast<char32_t>(u_toupper(static_cast<UChar32>(out[i])));
    }
    return to_utf8(out);
}

std::string utf8(char32_t letter) {
    std::string out;
    append_utf8(out, letter);
    return out;
}

TEST(CyrillicTyping, EveryEntryOfTheTable) {
    for (const auto& entry : CYRILLIC_TYPING_TABLE) {
        const std::string latin(entry.latin);
        EXPECT_EQ(latin_to_cyrillic(latin), to_utf8(entry.cyrillic)) << latin;
        std::string capitalised = latin;
        std::string capitals = latin;
        capitalised[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(latin[0])));
        for (char& c : capitals) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        // The apostrophe groups have no capitals and stay as they are; a group of two letters
        // typed with a capital first key starts with a capital, and typed in capitals is capitals.
        const bool has_case = std::isalpha(static_cast<unsigned char>(latin[0])) != 0;
        const std::string first = has_case ? upper(entry.cyrillic, false) : to_utf8(entry.cyrillic);
        const std::string all = has_case ? upper(entry.cyrillic, true) : to_utf8(entry.cyrillic);
        EXPECT_EQ(latin_to_cyrillic(capitalised), first) << capitalised;
        EXPECT_EQ(latin_to_cyrillic(capitals), all) << capitals;
    }
}

struct WordCase {
    std::string latin;
    std::string cyrillic;
};

TEST(CyrillicTyping, WholeWords) {
    const std::vector<WordCase> cases = {
        {"kit", "кіт"},
        {"shchastya", "щастя"},
        {"Kyjiv", "Київ"},
        {"KYJIV", "КИЇВ"},
        {"zhaba", "жаба"},
        {"m''yaso", "мʼясо"},
        // A lone ' before я, ю, є or ї is the apostrophe, elsewhere ь.
        {"m'yaso", "мʼясо"},
        {"p'yat'", "пʼять"},
        {"b'yu", "бʼю"},
        {"p'jedestal", "пʼєдестал"},
        {"solov'ji", "соловʼї"},
        {"M'YASO", "МʼЯСО"},
        {"sil's'kyj", "сільський"},
        {"'", "ь"},
        // "zh" is ж, so зг is typed "zgh", as the official romanisation writes it.
        {"zghidno", "згідно"},
        {"rozghornuty", "розгорнути"},
        {"Zghurs'kyj", "Згурський"},
        {"ZGH", "ЗГ"},
        {"zhaba zg", "жаба зґ"},
        // Caps Lock: a group typed in capitals is the capital letter.
        {"SHCH", "Щ"},
        {"SHCHUKA", "ЩУКА"},
        {"ZHYTTYA", "ЖИТТЯ"},
        {"Ukrajina", "Україна"},
        {"yizhak", "їжак"},
        {"jizhak", "їжак"},
        {"yevropa", "європа"},
        {"kniga", "кніґа"},
        {"khata", "хата"},
        {"chervonyj", "червоний"},
        {"sil'", "сіль"},
        {"Shchur", "Щур"},
        {"sHCH", "щ"},  // the group's first key decides its case
        {"ShCh", "Щ"},
        {"shc", "шц"},
        {"kit kit, 2 kity", "кіт кіт, 2 кіти"},
        {"qwkit", "qwкіт"},
        {"кіт", "кіт"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(latin_to_cyrillic(c.latin), c.cyrillic) << c.latin;
}

// A word field with the cursor at its end: keys go through the typing, '\b' is Backspace and
// '|' moves the cursor away and back (the run ends).
std::string type_into_field(std::string_view keys) {
    CyrillicTyping typing;
    std::u32string field;
    for (const char key : keys) {
        std::optional<TypingEdit> edit;
        if (key == '|') {
            typing.reset();
            continue;
        }
        edit = key == '\b' ? typing.backspace() : typing.type(static_cast<unsigned char>(key));
        if (edit) {
            EXPECT_LE(edit->erase, field.size()) << keys;
            field.resize(field.size() - std::min(edit->erase, field.size()));
            field += to_u32(edit->insert);
        } else if (key == '\b') {
            if (!field.empty()) field.pop_back();
        } else {
            field += static_cast<unsigned char>(key);
        }
    }
    return to_utf8(field);
}

TEST(CyrillicTyping, BackspaceTakesBackTheLastKey) {
    const std::vector<WordCase> cases = {
        {"sh\b", "с"},
        {"shch\b", "шц"},
        {"shch\b\b", "ш"},
        {"ya\b", "и"},
        {"ya\be", "є"},
        {"m''\b", "мь"},
        {"kh\bit", "кіт"},
        {"kit\b\b\b", ""},
        {"kit\b\b\b\b", ""},
        {"ab|\b", "а"},  // after the run ends, Backspace is the field's own
        {"ab|\bb", "аб"},
        {"a1\b", "а"},
        {"ky\b\by", "и"},
    };
    for (const auto& c : cases) EXPECT_EQ(type_into_field(c.latin), c.cyrillic) << c.latin;
}

TEST(CyrillicTyping, GroupsThatCanGrowAreRewrittenWhenTheyDo) {
    struct Step {
        char32_t key;
        std::optional<TypingEdit> edit;
    };
    const std::vector<std::vector<Step>> scripts = {
        {{U's', TypingEdit{0, "с"}}, {U'h', TypingEdit{1, "ш"}}, {U'c', TypingEdit{0, "ц"}}, {U'h', TypingEdit{2, "щ"}}},
        {{U'y', TypingEdit{0, "и"}}, {U'e', TypingEdit{1, "є"}}, {U'y', TypingEdit{0, "и"}}, {U'i', TypingEdit{1, "ї"}}},
        {{U'y', TypingEdit{0, "и"}}, {U'k', TypingEdit{0, "к"}}, {U'h', TypingEdit{1, "х"}}},
        {{U'\'', TypingEdit{0, "ь"}}, {U'\'', TypingEdit{1, "ʼ"}}, {U'\'', TypingEdit{0, "ь"}}},
        // The ь of a lone ' becomes the apostrophe once я is typed after it.
        {{U'm', TypingEdit{0, "м"}}, {U'\'', TypingEdit{0, "ь"}}, {U'y', TypingEdit{0, "и"}}, {U'a', TypingEdit{2, "ʼя"}}},
        {{U'z', TypingEdit{0, "з"}}, {U'g', TypingEdit{0, "ґ"}}, {U'h', TypingEdit{1, "г"}}, {U'h', TypingEdit{0, "г"}}},
        {{U'S', TypingEdit{0, "С"}}, {U'h', TypingEdit{1, "Ш"}}, {U'1', std::nullopt}, {U'h', TypingEdit{0, "г"}}},
        {{U'k', TypingEdit{0, "к"}}, {U'w', std::nullopt}, {U'\u0456', std::nullopt}, {U'i', TypingEdit{0, "і"}}},
    };
    for (const auto& script : scripts) {
        CyrillicTyping typing;
        for (const auto& step : script) EXPECT_EQ(typing.type(step.key), step.edit) << utf8(step.key);
    }
}

TEST(CyrillicTyping, TheRunAndItsEnd) {
    CyrillicTyping typing;
    EXPECT_FALSE(typing.in_run());
    EXPECT_EQ(typing.backspace(), std::nullopt);
    typing.type(U's');
    EXPECT_TRUE(typing.in_run());
    typing.reset();
    EXPECT_FALSE(typing.in_run());
    // After the reset "h" starts a run of its own instead of making "с" into "ш".
    EXPECT_EQ(typing.type(U'h'), (TypingEdit{0, "г"}));
    EXPECT_EQ(typing.backspace(), (TypingEdit{1, ""}));
    EXPECT_EQ(typing.backspace(), std::nullopt);
    for (const char32_t key : {U'q', U'w', U'1', U' ', U'-', U'к', U'"', U'\u02BC'}) {
        EXPECT_FALSE(CyrillicTyping::is_table_key(key)) << utf8(key);
    }
}

TEST(CyrillicTyping, LongRunsStayLocal) {
    // Each key's edit reaches back at most one group, however long the run.
    CyrillicTyping typing;
    std::u32string field;
    for (int i = 0; i < 20000; ++i) {
        const auto edit = typing.type(i % 2 ? U'h' : U's');
        ASSERT_TRUE(edit);
        EXPECT_LE(edit->erase, 1u);
        field.resize(field.size() - edit->erase);
        field += to_u32(edit->insert);
    }
    EXPECT_EQ(field, std::u32string(10000, U'ш'));
}

}  // namespace
}  // namespace vokra

#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vokra {

// What to do to the text just before the cursor: erase that many characters (code points; every
// letter of the table is one UTF-16 unit as well), then insert the UTF-8 text.
struct TypingEdit {
    std::size_t erase = 0;
    std::string insert;

    bool operator==(const TypingEdit&) const = default;
};

// Latin keys typed as Ukrainian letters by CYRILLIC_TYPING_TABLE, one key at a time. The keys of
// the current run (typed one after the other, with nothing else in between) are kept, and the
// run's text is their greedy longest-match reading: "s" shows "с" and becomes "ш" when "h"
// follows, and "щ" after "c", "h". Backspace takes back the last key, not the whole group.
class CyrillicTyping {
public:
    // The edit for one typed key. Nothing for a key that is not the table's (digits, Cyrillic,
    // punctuation, other Latin letters): the run ends and the key goes in as it is.
    std::optional<TypingEdit> type(char32_t key);
    // The edit that takes back the run's last key; nothing when the run has no key, and then
    // the field's own Backspace applies.
    std::optional<TypingEdit> backspace();
    // Ends the run: the cursor moved, text was pasted or typed in another way.
    void reset();
    bool in_run() const { return !keys_.empty(); }

    // Whether the table has the key (in either case).
    static bool is_table_key(char32_t key);

private:
    struct Group {
        std::size_t start;
        std::size_t length;
        std::u32string letters;
    };

    TypingEdit resegment();
    Group match_at(std::size_t start) const;

    std::u32string keys_;
    std::vector<Group> groups_;
};

// A whole text as if typed key by key: "shchastya" → "щастя"; what the table lacks is kept.
std::string latin_to_cyrillic(std::string_view latin);

}  // namespace vokra

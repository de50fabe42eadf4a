/*
 * Maps an inflected Ukrainian word to its dictionary forms through a small compile-time table. A
 * lookup scans the rows in order, compares the word byte for byte with their forms, and splits the
 * lemma text of the first row that has it. The returned views point into string literals, so they
 * stay valid after the call.
 */
#include "forms/irregular_forms.h"

#include <algorithm>
#include <array>
#include <utility>

namespace vokra {

namespace {

struct Irregular {
    std::string_view lemmas;  // separated by spaces, the likelier first
    // The row for бути fills 15 of the 16 slots; a row with a seventeenth form would not compile.
    std::array<std::string_view, 16> forms;
};

// Suppletive and stem-changing words that a reader meets on every page.
constexpr std::array IRREGULAR = {
    Irregular{"бути", {"є", "був", "була", "було", "були", "буде", "будуть", "буду", "будеш", "будемо", "будете",
                       "будь", "будьте", "будучи", "немає"}},
    Irregular{"могти", {"може", "можу", "можеш", "можемо", "можете", "можуть", "міг", "могла", "могло", "могли"}},
    Irregular{"люди людина", {"людей", "людьми", "людям", "людях"}},
    Irregular{"діти дитина", {"дітей", "дітьми", "дітям", "дітях"}},
    Irregular{"око", {"очі", "очей", "очима", "очам", "очах"}},
    Irregular{"мати", {"матері", "матір", "матір'ю", "матерів", "матерям", "матерями", "матерях"}},
    Irregular{"йти іти", {"йде", "йдуть", "іде", "ідуть", "йшов", "йшла", "йшло", "йшли", "ішов", "ішла", "ішли"}},
    Irregular{"піти", {"пішов", "пішла", "пішло", "пішли"}},
    Irregular{"їсти", {"їм", "їси", "їсть", "їмо", "їсте", "їдять", "їв", "їла", "їли"}},
    Irregular{"дати", {"дам", "даси", "дасть", "дамо", "дасте", "дадуть"}},
};

std::vector<std::string_view> split(std::string_view lemmas) {
    std::vector<std::string_view> out;
    while (!lemmas.empty()) {
        const auto space = lemmas.find(' ');
        // In "люди людина" the space is at byte 8, so люди comes first; the next pass finds no
        // space, and substr with npos takes the rest.
        out.push_back(lemmas.substr(0, space));
        lemmas = space == std::string_view::npos ? std::string_view() : lemmas.substr(space + 1);
    }
    return out;
}

}  // namespace

std::vector<std::string_view> irregular_forms(std::string_view word) {
    // The table's unused slots are empty.
    if (word.empty()) return {};
    for (const auto& irregular : IRREGULAR) {
        if (std::find(irregular.forms.begin(), irregular.forms.end(), word) != irregular.forms.end()) {
            return split(irregular.lemmas);
        }
    }
    return {};
}

}  // namespace vokra

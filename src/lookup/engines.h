#pragma once

#include <string_view>

namespace vokra {

struct Engine {
    std::string_view code;   // kept in the settings file and given to the translator
    std::string_view label;  // shown in the engine drop-down
};

// The engine choices, in the order of the drop-down; the first is the default.
inline constexpr Engine ENGINES[] = {
    {"auto", "自動（キーがあればAPIを使用）"},
    {"free", "Google翻訳（無料・キー不要）"},
    {"google", "Google Cloud Translation API"},
    {"deepl", "DeepL API"},
};

}  // namespace vokra

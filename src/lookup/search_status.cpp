/*
 * Builds the Japanese status-line texts for the stages and outcomes of a search. Each text is a
 * plain concatenation of the arguments, so the functions share no state and need no order of
 * calls. Only the completion text takes a further step: it looks the engine's code up in a small
 * table to get the name that the user sees.
 */
#include "lookup/search_status.h"

#include <optional>

namespace vokra {

namespace {

std::optional<std::string> engine_label(std::string_view last_engine) {
    if (last_engine == "google") return "Google API";
    if (last_engine == "deepl") return "DeepL";
    if (last_engine == "free") return "Google翻訳（無料）";
    if (last_engine == "cache") return "保存済みの訳";
    return std::nullopt;
}

}  // namespace

std::string searching_status(std::string_view word) { return "「" + std::string(word) + "」を検索中…"; }

std::string completion_status(std::string_view word, std::string_view warning, std::string_view last_engine) {
    // A warning replaces the whole text, so neither the word nor the engine is named then.
    if (!warning.empty()) return "⚠ 一部未翻訳: " + std::string(warning);
    const std::string done = "「" + std::string(word) + "」完了";
    const auto label = engine_label(last_engine);
    // A code outside the table, the empty one included, gives no label and the brackets go too:
    // "deepl" ends the text in 完了（DeepL）, "" in 完了.
    return label ? done + "（" + *label + "）" : done;
}

std::string not_found_status(std::string_view word, bool suggested) {
    const std::string status = "「" + std::string(word) + "」は見つかりませんでした";
    return suggested ? status + "。もしかして:" : status;
}

std::string failure_status(std::string_view kind, std::string_view message) {
    return "エラー: " + std::string(kind) + ": " + std::string(message) + "（詳細は " + ERROR_LOG_NAME + "）";
}

std::string saved_correction_status(std::string_view word, std::string_view saved) {
    return "「" + std::string(word) + "」：保存した修正データを表示しています（" + std::string(saved) +
           "）　※元のデータを取得し直すには、［保存した修正データを使う］のチェックを外して検索";
}

}  // namespace vokra

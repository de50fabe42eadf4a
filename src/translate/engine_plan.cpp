/*
 * Decides which engines to try and in what order, from the engine code and the keys that are
 * filled in.
 */
#include "translate/engine_plan.h"

#include "core/failure.h"

namespace vokra {

std::vector<std::string> plan_engines(std::string_view engine, const std::string& google_key,
                                      const std::string& deepl_key) {
    const bool google = !google_key.empty();
    const bool deepl = !deepl_key.empty();
    if (engine == "google") {
        if (!google) throw TranslationError("Google APIキーが入力されていません。");
        return {"google"};
    }
    if (engine == "deepl") {
        if (!deepl) throw TranslationError("DeepL APIキーが入力されていません。");
        return {"deepl"};
    }
    // The two tests for "free" exclude each other, so it appears exactly once and the list is
    // never empty: "free" with only a DeepL key gives free, deepl; "auto" with both keys gives
    // google, deepl, free.
    std::vector<std::string> order;
    if (engine == "free") order.emplace_back("free");
    if (google) order.emplace_back("google");
    if (deepl) order.emplace_back("deepl");
    if (engine != "free") order.emplace_back("free");
    return order;
}

}  // namespace vokra

#pragma once

#include <chrono>
#include <filesystem>
#include <future>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/files.h"
#include "net/session.h"
#include "translate/translation_cache.h"

namespace vokra {

// Where the engines live; tests point them at local fakes.
struct EngineRoots {
    std::string google_api;
    std::string google_free;
    std::string deepl_free;
    std::string deepl_pro;
};

// The built-in services.
EngineRoots default_engine_roots();

struct TranslatorOptions {
    std::optional<std::filesystem::path> cache_path;  // Translator::CACHE_PATH when empty
    EngineRoots roots = default_engine_roots();
    std::chrono::milliseconds keyed_timeout{30000};   // "google" and "deepl"
    std::chrono::milliseconds free_timeout{20000};    // "free"
    std::chrono::milliseconds deadline{60000};        // the whole of one exchange, every engine
    std::chrono::milliseconds free_pause{300};        // after each single-text call of "free"
};

struct TranslatorSettings {
    std::string deepl_key;
    std::string google_key;
    std::string engine = "auto";
};

// What the last run left for the completion message, read in one locked access.
struct TranslatorStatus {
    std::string last_engine;
    std::string warning;
};

// English to Japanese for the result pages: grammar labels from the abbreviation table, known
// texts from the cache, the rest from the engines in the order that the engine code and keys
// give, with fallback. Engine failures become `warning`; they never reach the caller.
class Translator {
public:
    static const std::filesystem::path CACHE_PATH;

    // Starts reading the cache file on a thread of its own; the first translate_many waits for it.
    explicit Translator(std::string deepl_key = "", std::string google_key = "", std::string engine = "auto",
                        TranslatorOptions options = {});
    Translator(const Translator&) = delete;
    Translator& operator=(const Translator&) = delete;

    // Under the settings lock only: never waits for a running translation.
    void set_settings(std::string deepl_key, std::string google_key, std::string engine);
    TranslatorSettings settings() const;

    // Under the translator's lock.
    TranslatorStatus status() const;
    void reset_status();

    // Each distinct text of `texts` to its Japanese text: the abbreviation, else the cached
    // translation, else the text itself. Fails only with failures other than TranslationError.
    std::unordered_map<std::string, std::string> translate_many(const std::vector<std::string>& texts);
    // The same answer when the abbreviations and the cache hold every text, nothing otherwise,
    // and nothing at once while a translation runs or the cache file is still being read: it
    // never waits, calls no engine and leaves the status alone.
    std::optional<std::unordered_map<std::string, std::string>> translate_known(const std::vector<std::string>& texts);

private:
    // The distinct texts in order of first appearance that are neither cached nor abbreviations.
    std::vector<std::string> work_list(const std::vector<std::string>& texts) const;
    // Plans, then hands `work` to each engine in turn until one gets through its batches; the
    // failures of a run without success become `warning`.
    void translate_work(std::vector<std::string> work);
    std::unordered_map<std::string, std::string> answer(const std::vector<std::string>& texts) const;

    // Under the translator's lock: the cache file's entries, once its reading has finished.
    void take_loaded_cache();

    std::vector<std::string> _plan() const;
    void _save_cache();
    // Stores one engine's translations of `work` in the cache, batch by batch.
    void run_engine(const std::string& engine, const std::vector<std::string>& work);
    std::vector<std::string> call_engine(const std::string& engine, const std::vector<std::string>& batch);

    // The connection and data time-out `timeout` under the overall deadline.
    Timeouts timeouts(std::chrono::milliseconds timeout) const;

    std::vector<std::string> _google_api(const std::vector<std::string>& batch);
    std::vector<std::string> _deepl(const std::vector<std::string>& batch);
    std::vector<std::string> _google_free(const std::vector<std::string>& batch);
    std::string _google_free_one(const std::string& text);

    const TranslatorOptions options_;
    const std::filesystem::path cache_path_;

    mutable std::mutex settings_mutex_;  // guards settings_
    TranslatorSettings settings_;

    // The translator's lock: taken before the settings lock whenever both are held.
    mutable std::mutex mutex_;
    std::string last_engine_;
    std::string warning_;
    TranslationCache cache_;
    std::optional<FileStamp> written_stamp_;  // the cache file as this translator last wrote it
    std::future<TranslationCache> loading_;  // the cache file being read, until the first run takes it
    SafeSession session_;
    TranslatorSettings run_;  // the running translation's copy of the settings
};

}  // namespace vokra

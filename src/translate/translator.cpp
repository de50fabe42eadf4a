/*
 * Answers from the abbreviation table and the cache, and sends the remaining texts to translation
 * engines. translate_many holds mutex_ for the whole run: it takes over the loaded cache, copies
 * the settings into run_, lets run_engine fill cache_ batch by batch, saves it and then builds the
 * result. Engine translations reach the caller only through cache_. Since a run reads its keys and
 * engine code from run_, changed settings take effect with the next run.
 */
#include "translate/translator.h"

#include <algorithm>
#include <thread>
#include <unordered_set>

#include "core/failure.h"
#include "core/endpoints.h"
#include "core/files.h"
#include "core/whitespace.h"
#include "text/segments.h"
#include "translate/cache_file.h"
#include "translate/deepl.h"
#include "translate/engine_call.h"
#include "translate/engine_plan.h"
#include "translate/google_api.h"
#include "translate/google_free.h"
#include "translate/join.h"

namespace vokra {

namespace {

std::string trimmed(std::string_view text) { return std::string(trim(text)); }

// 250 texts go to "google" in three calls of 100, 100 and 50, and to another engine in seven.
std::size_t batch_size(const std::string& engine) { return engine == "google" ? 100 : 40; }

}  // namespace

const std::filesystem::path Translator::CACHE_PATH = home_file(".vokra_ja_cache.json");

EngineRoots default_engine_roots() { return {GOOGLE_API_URL, GOOGLE_FREE_URL, DEEPL_FREE_URL, DEEPL_PRO_URL}; }

// Members are initialized in the order of their declaration, so cache_path_ is ready before
// loading_ uses it. std::async copies the path, so the reading thread does not touch this object.
// If nothing has taken the result by the time of destruction, the future's destructor waits for
// the read to end.
Translator::Translator(std::string deepl_key, std::string google_key, std::string engine, TranslatorOptions options)
    : options_(std::move(options)),
      cache_path_(options_.cache_path.value_or(CACHE_PATH)),
      settings_{trimmed(deepl_key), trimmed(google_key), std::move(engine)},
      // A large cache takes a tenth of a second to read; the window need not wait for it.
      loading_(std::async(std::launch::async, read_cache_file, cache_path_)) {
    session_.set_default_header("User-Agent", UA);
}

void Translator::set_settings(std::string deepl_key, std::string google_key, std::string engine) {
    // Built before the lock is taken, so that the lock covers just the move.
    TranslatorSettings next{trimmed(deepl_key), trimmed(google_key), std::move(engine)};
    std::lock_guard lock(settings_mutex_);
    settings_ = std::move(next);
}

TranslatorSettings Translator::settings() const {
    std::lock_guard lock(settings_mutex_);
    return settings_;
}

// Blocks while translate_many runs, as that holds mutex_ until it returns.
TranslatorStatus Translator::status() const {
    std::lock_guard lock(mutex_);
    return {last_engine_, warning_};
}

void Translator::reset_status() {
    std::lock_guard lock(mutex_);
    last_engine_.clear();
    warning_.clear();
}

std::unordered_map<std::string, std::string> Translator::translate_many(const std::vector<std::string>& texts) {
    std::lock_guard lock(mutex_);
    // Must come before work_list, which looks texts up in cache_, and before any set, since taking
    // the loaded cache later would overwrite the new entries.
    take_loaded_cache();
    run_ = settings();
    warning_.clear();
    std::vector<std::string> work = work_list(texts);
    if (work.empty()) {
        // An empty `texts` ends here too: no engine is called and no file is written.
        last_engine_ = "cache";
    } else {
        translate_work(std::move(work));
        // Also reached when the engines failed, so batches stored before a failure get written. A
        // failure other than TranslationError leaves before this line.
        _save_cache();
    }
    return answer(texts);
}

std::optional<std::unordered_map<std::string, std::string>> Translator::translate_known(
    const std::vector<std::string>& texts) {
    std::unique_lock lock(mutex_, std::try_to_lock);
    if (!lock.owns_lock()) return std::nullopt;
    if (loading_.valid()) {
        // A zero wait only polls. Because the launch policy is async, the status cannot be
        // "deferred", which would never become ready.
        if (loading_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return std::nullopt;
        take_loaded_cache();
    }
    if (!work_list(texts).empty()) return std::nullopt;
    return answer(texts);
}

void Translator::take_loaded_cache() {
    if (loading_.valid()) cache_ = loading_.get();
}

std::vector<std::string> Translator::work_list(const std::vector<std::string>& texts) const {
    std::vector<std::string> work;
    std::unordered_set<std::string_view> seen;
    for (const auto& text : texts) {
        // `seen` holds views into `texts`, which outlives it. For "a", "b", "a" with "b" cached,
        // the work is just "a".
        if (seen.insert(text).second && !cache_.contains(text) && !abbrev_ja(text)) work.push_back(text);
    }
    return work;
}

void Translator::translate_work(std::vector<std::string> work) {
    std::vector<std::string> errors;
    std::vector<std::string> order;
    try {
        order = _plan();
    } catch (const TranslationError& e) {
        // `order` stays empty, so the loop below is skipped and this message alone becomes the
        // warning.
        errors.push_back(e.message());
    }
    for (const auto& engine : order) {
        try {
            run_engine(engine, work);
            last_engine_ = engine;
            // Leaves before warning_ is set, so the errors of engines that failed earlier in this
            // run are dropped.
            return;
        } catch (const TranslationError& e) {
            errors.push_back(e.message());
            // The next engine starts from the first text still missing.
            std::erase_if(work, [this](const std::string& text) { return cache_.contains(text); });
        }
    }
    // Failures "A" and "B" give "A / B". last_engine_ keeps the value it had before the run.
    warning_ = join(errors, " / ");
}

std::unordered_map<std::string, std::string> Translator::answer(const std::vector<std::string>& texts) const {
    std::unordered_map<std::string, std::string> answer;
    for (const auto& text : texts) {
        if (answer.contains(text)) continue;
        if (auto abbreviation = abbrev_ja(text)) {
            answer.emplace(text, std::move(*abbreviation));
        } else if (const std::string* cached = cache_.find(text)) {
            answer.emplace(text, *cached);
        } else {
            // The untranslated text is returned but not cached, so a later run tries it again.
            answer.emplace(text, text);
        }
    }
    return answer;
}

std::vector<std::string> Translator::_plan() const { return plan_engines(run_.engine, run_.google_key, run_.deepl_key); }

void Translator::_save_cache() {
    // A failed write keeps the old file; the map keeps every entry for the next run's write.
    write_cache_file(cache_path_, cache_, written_stamp_);
}

// A failing call leaves by its exception, but the batches before it are already in cache_, so
// translate_work can hand the next engine just the rest.
void Translator::run_engine(const std::string& engine, const std::vector<std::string>& work) {
    const std::size_t size = batch_size(engine);
    for (std::size_t start = 0; start < work.size(); start += size) {
        const std::vector<std::string> batch(work.begin() + static_cast<std::ptrdiff_t>(start),
                                             work.begin() + static_cast<std::ptrdiff_t>(std::min(work.size(), start + size)));
        const std::vector<std::string> answer = call_engine(engine, batch);
        // Texts beyond a short answer stay untranslated; a longer answer's surplus is ignored.
        for (std::size_t i = 0; i < std::min(batch.size(), answer.size()); ++i) cache_.set(batch[i], answer[i]);
    }
}

std::vector<std::string> Translator::call_engine(const std::string& engine, const std::vector<std::string>& batch) {
    if (engine == "google") return _google_api(batch);
    if (engine == "deepl") return _deepl(batch);
    // Any other engine code ends up here, not only "free".
    return _google_free(batch);
}

Timeouts Translator::timeouts(std::chrono::milliseconds timeout) const { return {timeout, timeout, options_.deadline}; }

std::vector<std::string> Translator::_google_api(const std::vector<std::string>& batch) {
    // The key goes in twice: into the request, and beside the status function, which needs it to
    // keep it out of the message.
    const Response reply =
        send_engine_request(session_, google_api_request(options_.roots.google_api, run_.google_key, batch),
                            timeouts(options_.keyed_timeout), {GOOGLE_API_CONNECT_MESSAGE, google_api_status_message, run_.google_key});
    return read_google_api_reply(reply.body);
}

std::vector<std::string> Translator::_deepl(const std::vector<std::string>& batch) {
    // The lambda fits deepl_status_message, which takes only the status, to the two-argument form
    // that google_api_status_message has.
    const Response reply = send_engine_request(
        session_, deepl_request(options_.roots.deepl_free, options_.roots.deepl_pro, run_.deepl_key, batch),
        timeouts(options_.keyed_timeout),
        {DEEPL_CONNECT_MESSAGE, [](const Response& r, std::string_view) { return deepl_status_message(r.status); }, run_.deepl_key});
    return read_deepl_reply(reply.body);
}

std::vector<std::string> Translator::_google_free(const std::vector<std::string>& batch) {
    // The batch goes out as one query with a line per text. If three texts come back as two lines,
    // split_lines gives nothing and each text is sent by itself.
    if (auto lines = split_lines(_google_free_one(join(batch, "\n")), batch.size())) return std::move(*lines);
    // One text at a time when the lines do not match; the pause spaces out the calls.
    std::vector<std::string> answers;
    answers.reserve(batch.size());
    for (const auto& text : batch) {
        // These answers are kept whole, neither cut nor trimmed. If a call throws, the answers
        // gathered so far are lost, since run_engine stores a batch only after it has returned.
        answers.push_back(_google_free_one(text));
        std::this_thread::sleep_for(options_.free_pause);
    }
    return answers;
}

std::string Translator::_google_free_one(const std::string& text) {
    const Response reply = send_engine_request(
        session_, google_free_request(options_.roots.google_free, text), timeouts(options_.free_timeout),
        {GOOGLE_FREE_CONNECT_MESSAGE, [](const Response& r, std::string_view) { return google_free_status_message(r.status); }, ""});
    return read_google_free_reply(reply.body);
}

}  // namespace vokra

#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "core/failure.h"
#include "forms/word_frequency.h"

class Hunspell;

namespace vokra {

// Where the Hunspell dictionary's two files are, and the list of word forms by frequency (none
// or a missing file: forms and suggestions come unranked).
struct FormsDictionaryPaths {
    std::string aff;
    std::string dic;
    std::string frequency = {};

    // Debian's hunspell-uk, and the list installed with the program.
    static FormsDictionaryPaths system();
};

// The status line's notice when the word-form dictionary cannot be used.
std::string missing_dictionary_notice(std::string_view path);

// A dictionary file that is missing, unreadable or not a UTF-8 Hunspell dictionary. The message
// is missing_dictionary_notice(path()); the detail says what was wrong, for the error log.
class FormsDictionaryMissing : public Failure {
public:
    FormsDictionaryMissing(std::string path, std::string detail);
    const std::string& path() const noexcept { return path_; }

private:
    std::string path_;
};

// Hunspell over the Ukrainian dictionary. Every call may come from any thread: one lock guards
// the Hunspell object, which is not thread-safe. Words go through word_key first; a word that it
// refuses (Latin letters, mixed scripts, not UTF-8, too long) is not known and has no forms and no
// suggestions.
class FormsDictionary {
public:
    // Reads both files (about 0.3 s): call it off the GUI thread, or use FormsDictionaryLoader.
    // Throws FormsDictionaryMissing.
    explicit FormsDictionary(const FormsDictionaryPaths& paths);
    ~FormsDictionary();
    FormsDictionary(const FormsDictionary&) = delete;
    FormsDictionary& operator=(const FormsDictionary&) = delete;

    // The dictionary forms of the word, each once, without the word itself: the frequent
    // irregular ones first ("були" → бути), then Hunspell's, in its order ("котові" → кіт;
    // "Києві" → кий, Київ, Кий). A capitalised word that Hunspell reads as itself in lower case
    // has that lower-case word's forms ("Були" → бути).
    std::vector<std::string> base_forms(std::string_view word) const;
    // At most MAX_SUGGESTIONS corrections of a word that is no known form; none for a known one.
    // First the learner's confusions that are words (learner_variants), then the other words one
    // slip away that the frequency list has, each group the most frequent first; Hunspell's own
    // suggestions follow only when these are fewer than ENOUGH_SUGGESTIONS, unless `cancelled`
    // says by then that nobody waits for them (they take a tenth of a second and more).
    std::vector<std::string> suggestions(std::string_view word, const std::function<bool()>& cancelled = {}) const;
    bool is_known(std::string_view word) const;
    const WordFrequency& frequency() const noexcept { return frequency_; }

    static constexpr std::size_t MAX_SUGGESTIONS = 8;
    static constexpr std::size_t ENOUGH_SUGGESTIONS = 1;

private:
    std::vector<std::string> stems(const std::string& key) const;
    std::vector<std::string> known(std::vector<std::string> words, bool listed_only) const;

    mutable std::mutex mutex_;
    std::unique_ptr<Hunspell> hunspell_;
    WordFrequency frequency_;
};

}  // namespace vokra

#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "core/failure.h"

class Hunspell;

namespace vokra {

// Where the Hunspell dictionary's two files are.
struct FormsDictionaryPaths {
    std::string aff;
    std::string dic;

    // Debian's hunspell-uk.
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

    // The dictionary forms of the word, in Hunspell's order, each once, without the word itself:
    // "котові" → кіт; "Києві" → кий, Київ, Кий.
    std::vector<std::string> base_forms(std::string_view word) const;
    // At most MAX_SUGGESTIONS corrections of a word that is no known form ("котт" → котят,
    // Скотт, кота…); none for a known one.
    std::vector<std::string> suggestions(std::string_view word) const;
    bool is_known(std::string_view word) const;

    static constexpr std::size_t MAX_SUGGESTIONS = 8;

private:
    // Frees the Hunspell object under the lock that its making takes.
    struct HunspellRelease {
        void operator()(Hunspell* hunspell) const;
    };

    mutable std::mutex mutex_;
    std::unique_ptr<Hunspell, HunspellRelease> hunspell_;
};

}  // namespace vokra

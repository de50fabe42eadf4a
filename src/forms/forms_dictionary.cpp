#include "forms/forms_dictionary.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <hunspell.hxx>

#include "forms/irregular_forms.h"
#include "forms/lower_case.h"
#include "forms/typo_candidates.h"
#include "forms/word_key.h"

namespace vokra {

namespace {

// Hunspell reports no failure to open its files (it loads an empty dictionary instead), so each
// file is opened here first. O_NONBLOCK keeps a named pipe from holding this check.
void check_readable(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) throw FormsDictionaryMissing(path, std::strerror(errno));
    struct stat info {};
    const bool is_folder = ::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode);
    ::close(fd);
    if (is_folder) throw FormsDictionaryMissing(path, "a folder, not a dictionary file");
}

constexpr const char* FREQUENCY_FILE = VOKRA_FREQUENCY_FILE;

// Hunspell keeps one table of UTF-8 letters for all its objects, counted without a lock: two
// made or taken apart at once (the loader's thread lets go of one while another is read) free
// it twice. Its lifetimes are made one at a time. At exit, one being made or taken apart on a
// detached thread is finished first and no other starts, so that the process's teardown never
// pulls the library from under it.
std::mutex& hunspell_lifetimes() {
    static std::mutex* const lock = [] {
        auto* made = new std::mutex;  // never freed: detached threads may still wait on it at exit
        std::atexit([] { hunspell_lifetimes().lock(); });
        return made;
    }();
    return *lock;
}

void add_once(std::vector<std::string>& out, std::string item, std::string_view skip) {
    if (item == skip || std::find(out.begin(), out.end(), item) != out.end()) return;
    out.push_back(std::move(item));
}

}  // namespace

FormsDictionaryPaths FormsDictionaryPaths::system() {
    // Beside the installed program, whatever its prefix: bin/vokra-ja and share/vokra-ja/.
    std::error_code failed;
    const auto program = std::filesystem::read_symlink("/proc/self/exe", failed);
    const auto list = failed ? std::filesystem::path() : program.parent_path().parent_path() / FREQUENCY_FILE;
    return {"/usr/share/hunspell/uk_UA.aff", "/usr/share/hunspell/uk_UA.dic", list.string()};
}

std::string missing_dictionary_notice(std::string_view path) {
    return "語形の辞書が見つかりません（" + std::string(path) + "）";
}

FormsDictionaryMissing::FormsDictionaryMissing(std::string path, std::string detail)
    : Failure("FormsDictionaryMissing", missing_dictionary_notice(path), path + ": " + detail),
      path_(std::move(path)) {}

FormsDictionary::FormsDictionary(const FormsDictionaryPaths& paths) : frequency_(paths.frequency) {
    check_readable(paths.aff);
    check_readable(paths.dic);
    const std::lock_guard lock(hunspell_lifetimes());
    auto hunspell = std::make_unique<Hunspell>(paths.aff.c_str(), paths.dic.c_str());
    // Words go in and forms come out as UTF-8; a dictionary in another encoding would garble both.
    const std::string encoding = hunspell->get_dict_encoding();
    if (encoding != "UTF-8") {
        hunspell.reset();
        throw FormsDictionaryMissing(paths.aff, "encoding " + encoding + ", not UTF-8");
    }
    hunspell_ = std::move(hunspell);
}

FormsDictionary::~FormsDictionary() {
    const std::lock_guard lock(hunspell_lifetimes());
    hunspell_.reset();
}

std::vector<std::string> FormsDictionary::stems(const std::string& key) const {
    const std::lock_guard lock(mutex_);
    return hunspell_->stem(key);
}

std::vector<std::string> FormsDictionary::base_forms(std::string_view word) const {
    const auto key = word_key(word);
    if (!key) return {};
    const std::string lower = lower_case(*key);
    std::vector<std::string> forms;
    for (const auto lemma : irregular_forms(lower)) add_once(forms, std::string(lemma), *key);
    for (auto& stem : stems(*key)) {
        // Hunspell reads "Були" as були, which is itself no dictionary form.
        if (stem == lower && lower != *key) {
            auto lower_forms = base_forms(lower);
            if (lower_forms.empty() && forms.empty()) lower_forms.push_back(lower);
            for (auto& form : lower_forms) add_once(forms, std::move(form), *key);
        } else {
            add_once(forms, std::move(stem), *key);
        }
    }
    return forms;
}

std::vector<std::string> FormsDictionary::known(std::vector<std::string> words, bool listed_only) const {
    std::vector<std::string> out;
    {
        const std::lock_guard lock(mutex_);
        for (auto& word : words) {
            // The list lookup is far cheaper than Hunspell's.
            if (listed_only && !frequency_.rank(word)) continue;
            if (std::find(out.begin(), out.end(), word) == out.end() && hunspell_->spell(word)) {
                out.push_back(std::move(word));
            }
        }
    }
    frequency_.sort(out);
    return out;
}

std::vector<std::string> FormsDictionary::suggestions(std::string_view word,
                                                      const std::function<bool()>& cancelled) const {
    const auto key = word_key(word);
    if (!key || is_known(*key)) return {};
    std::vector<std::string> corrections;
    for (auto& found : known(learner_variants(*key), false)) add_once(corrections, std::move(found), *key);
    for (auto& found : known(one_edit_variants(*key), true)) add_once(corrections, std::move(found), *key);
    if (corrections.size() < ENOUGH_SUGGESTIONS && !(cancelled && cancelled())) {
        std::vector<std::string> found;
        {
            const std::lock_guard lock(mutex_);
            found = hunspell_->suggest(*key);
        }
        for (auto& suggestion : found) add_once(corrections, std::move(suggestion), *key);
    }
    if (corrections.size() > MAX_SUGGESTIONS) corrections.resize(MAX_SUGGESTIONS);
    return corrections;
}

bool FormsDictionary::is_known(std::string_view word) const {
    const auto key = word_key(word);
    if (!key) return false;
    const std::lock_guard lock(mutex_);
    return hunspell_->spell(*key);
}

}  // namespace vokra

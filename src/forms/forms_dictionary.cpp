#include "forms/forms_dictionary.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include <hunspell.hxx>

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

// Hunspell counts its instances in one table for the whole process, without a lock: two made or
// freed at the same time on different threads miscount it, and the table is freed twice or while
// in use. Making and freeing take turns. At exit, one being made or freed on a detached thread (a
// loader, or the thread that takes a dictionary apart) is finished first and no other starts, so
// that the process's teardown never pulls the library from under it.
std::mutex& hunspell_lifetime_mutex() {
    static std::mutex* const mutex = [] {
        auto* made = new std::mutex;  // never freed: detached threads may still wait on it at exit
        std::atexit([] { hunspell_lifetime_mutex().lock(); });
        return made;
    }();
    return *mutex;
}

void add_once(std::vector<std::string>& out, std::string item, std::string_view skip) {
    if (item == skip || std::find(out.begin(), out.end(), item) != out.end()) return;
    out.push_back(std::move(item));
}

}  // namespace

FormsDictionaryPaths FormsDictionaryPaths::system() {
    return {"/usr/share/hunspell/uk_UA.aff", "/usr/share/hunspell/uk_UA.dic"};
}

std::string missing_dictionary_notice(std::string_view path) {
    return "語形の辞書が見つかりません（" + std::string(path) + "）";
}

FormsDictionaryMissing::FormsDictionaryMissing(std::string path, std::string detail)
    : Failure("FormsDictionaryMissing", missing_dictionary_notice(path), path + ": " + detail),
      path_(std::move(path)) {}

FormsDictionary::FormsDictionary(const FormsDictionaryPaths& paths) {
    check_readable(paths.aff);
    check_readable(paths.dic);
    {
        const std::lock_guard lifetime(hunspell_lifetime_mutex());
        hunspell_.reset(new Hunspell(paths.aff.c_str(), paths.dic.c_str()));
    }
    // Words go in and forms come out as UTF-8; a dictionary in another encoding would garble both.
    if (hunspell_->get_dict_encoding() != "UTF-8") {
        throw FormsDictionaryMissing(paths.aff, "encoding " + hunspell_->get_dict_encoding() + ", not UTF-8");
    }
}

FormsDictionary::~FormsDictionary() = default;

void FormsDictionary::HunspellRelease::operator()(Hunspell* hunspell) const {
    const std::lock_guard lifetime(hunspell_lifetime_mutex());
    delete hunspell;
}

std::vector<std::string> FormsDictionary::base_forms(std::string_view word) const {
    const auto key = word_key(word);
    if (!key) return {};
    std::vector<std::string> stems;
    {
        const std::lock_guard lock(mutex_);
        stems = hunspell_->stem(*key);
    }
    std::vector<std::string> forms;
    for (auto& stem : stems) add_once(forms, std::move(stem), *key);
    return forms;
}

std::vector<std::string> FormsDictionary::suggestions(std::string_view word) const {
    const auto key = word_key(word);
    if (!key) return {};
    std::vector<std::string> found;
    {
        const std::lock_guard lock(mutex_);
        if (hunspell_->spell(*key)) return {};
        found = hunspell_->suggest(*key);
    }
    std::vector<std::string> corrections;
    for (auto& suggestion : found) {
        if (corrections.size() == MAX_SUGGESTIONS) break;
        add_once(corrections, std::move(suggestion), *key);
    }
    return corrections;
}

bool FormsDictionary::is_known(std::string_view word) const {
    const auto key = word_key(word);
    if (!key) return false;
    const std::lock_guard lock(mutex_);
    return hunspell_->spell(*key);
}

}  // namespace vokra

#include "forms/word_frequency.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <limits>

#include "forms/lower_case.h"

namespace vokra {

namespace {

// Far more than the list's 0.7 MB: anything bigger is no such list and is left unread.
constexpr off_t MAX_LIST_BYTES = 64 << 20;

// The whole file, or nothing when it is missing, unreadable, not a regular file or too big.
// Read with plain system calls: the loader's thread may still be at it while the process ends,
// and iostreams share locale state with the static destructors then.
std::string read_list(const std::string& path) {
    // O_NONBLOCK keeps a named pipe from holding the loader.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return {};
    std::string text;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= MAX_LIST_BYTES) {
        text.resize(static_cast<std::size_t>(info.st_size));
        std::size_t done = 0;
        while (done < text.size()) {
            const ssize_t got = ::read(fd, text.data() + done, text.size() - done);
            if (got <= 0) break;
            done += static_cast<std::size_t>(got);
        }
        text.resize(done);
    }
    ::close(fd);
    return text;
}

}  // namespace

WordFrequency::WordFrequency(const std::string& path) {
    const std::string text = read_list(path);
    std::string_view rest = text;
    while (!rest.empty()) {
        const auto end = rest.find('\n');
        std::string_view word = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (!word.empty() && word.back() == '\r') word.remove_suffix(1);
        if (!word.empty()) ranks_.try_emplace(std::string(word), ranks_.size());
    }
}

std::optional<std::size_t> WordFrequency::rank(std::string_view word) const {
    // The list is in lower case: "Київ" ranks as київ.
    auto it = ranks_.find(std::string(word));
    if (it == ranks_.end()) it = ranks_.find(lower_case(word));
    if (it == ranks_.end()) return std::nullopt;
    return it->second;
}

void WordFrequency::sort(std::vector<std::string>& words) const {
    const auto key = [this](const std::string& word) {
        return rank(word).value_or(std::numeric_limits<std::size_t>::max());
    };
    std::stable_sort(words.begin(), words.end(),
                     [&](const std::string& a, const std::string& b) { return key(a) < key(b); });
}

}  // namespace vokra

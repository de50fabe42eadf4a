#include "translate/cache_scan.h"

#include <array>
#include <string>

#include "core/json_writer.h"

namespace vokra {

namespace {

// The bytes that end a plain run inside a JSON string.
constexpr std::array<bool, 256> STRING_STOPS = [] {
    std::array<bool, 256> stops{};
    for (int c = 0; c < 0x20; ++c) stops[static_cast<std::size_t>(c)] = true;
    stops['"'] = stops['\\'] = true;
    return stops;
}();

class Scanner {
public:
    explicit Scanner(std::string_view text) : text_(text) {}

    // Skips JSON white space, then takes `c` if it comes next.
    bool take(char c) {
        skip_space();
        if (pos_ == text_.size() || text_[pos_] != c) return false;
        ++pos_;
        return true;
    }

    bool at_end() {
        skip_space();
        return pos_ == text_.size();
    }

    // A JSON string; `plain` turns false if it holds an escape that the writer would not use.
    std::optional<std::string> string(bool& plain) {
        if (!take('"')) return std::nullopt;
        std::string out;
        for (;;) {
            const std::size_t start = pos_;
            while (pos_ < text_.size() && !STRING_STOPS[static_cast<unsigned char>(text_[pos_])]) ++pos_;
            out.append(text_, start, pos_ - start);
            if (pos_ == text_.size()) return std::nullopt;
            const char c = text_[pos_++];
            if (c == '"') break;
            if (c != '\\' || pos_ == text_.size()) return std::nullopt;  // a raw control character
            if (text_[pos_] == '/') plain = false;  // the writer leaves a solidus as it is
            const char unescaped = simple_escape(text_[pos_++]);
            if (!unescaped) return std::nullopt;
            out.push_back(unescaped);
        }
        // The escapes give ASCII only, so the bytes around them decide.
        if (!is_well_formed_utf8(out)) return std::nullopt;
        return out;
    }

    std::size_t position() const { return pos_; }

    void skip_space() {
        while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\n' || text_[pos_] == '\r')) {
            ++pos_;
        }
    }

private:
    // The character of a two-character escape, or 0 (for \u and anything invalid).
    static char simple_escape(char c) {
        switch (c) {
            case '"': return '"';
            case '\\': return '\\';
            case '/': return '/';
            case 'b': return '\b';
            case 'f': return '\f';
            case 'n': return '\n';
            case 'r': return '\r';
            case 't': return '\t';
            default: return 0;
        }
    }

    std::string_view text_;
    std::size_t pos_ = 0;
};

// About the size of one member of a cache file; reserving from it spares the regrowth.
constexpr std::size_t BYTES_PER_MEMBER = 48;

}  // namespace

std::optional<TranslationCache> scan_string_object(std::string_view text) {
    Scanner scanner(text);
    TranslationCache cache;
    if (!scanner.take('{')) return std::nullopt;
    cache.reserve(text.size() / BYTES_PER_MEMBER);
    if (!scanner.take('}')) {
        do {
            scanner.skip_space();
            const std::size_t start = scanner.position();
            bool plain = true;
            auto name = scanner.string(plain);
            const std::size_t name_end = scanner.position();
            if (!name || !scanner.take(':')) return std::nullopt;
            auto value = scanner.string(plain);
            if (!value) return std::nullopt;
            // A member as the writer writes it is kept as it stands: "name": "value".
            if (plain && text.compare(name_end, 3, ": \"") == 0) {
                cache.set(std::move(*name), std::move(*value), text.substr(start, scanner.position() - start));
            } else {
                cache.set(std::move(*name), std::move(*value));
            }
        } while (scanner.take(','));
        if (!scanner.take('}')) return std::nullopt;
    }
    if (!scanner.at_end()) return std::nullopt;
    return cache;
}

}  // namespace vokra

#include "core/json_reader.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <vector>

#include "core/json_writer.h"

namespace vokra {

namespace {

using nlohmann::ordered_json;

bool is_number_start(char c) { return c == '-' || (c >= '0' && c <= '9'); }
bool is_number_char(char c) { return is_number_start(c) || c == '+' || c == '.' || c == 'e' || c == 'E'; }

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)? and nothing more.
bool is_json_number(std::string_view t) {
    std::size_t i = 0;
    auto digits = [&] {
        const std::size_t start = i;
        while (i < t.size() && is_digit(t[i])) ++i;
        return i - start;
    };
    if (i < t.size() && t[i] == '-') ++i;
    if (i < t.size() && t[i] == '0') {
        ++i;
    } else if (digits() == 0) {
        return false;
    }
    if (i < t.size() && t[i] == '.') {
        ++i;
        if (digits() == 0) return false;
    }
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
        if (digits() == 0) return false;
    }
    return i == t.size();
}

// The power of ten of the first significant digit of a well-formed number (1e400 → 400,
// 0.05 → -2), which tells a number too large for a double from one too small.
long long magnitude(std::string_view t) {
    constexpr long long BOUND = 1'000'000'000'000'000LL;
    std::size_t i = t[0] == '-' ? 1 : 0;
    long long lead = 0;
    bool found = false;
    const std::size_t int_start = i;
    while (i < t.size() && is_digit(t[i])) ++i;
    for (std::size_t k = int_start; k < i && !found; ++k) {
        if (t[k] != '0') {
            lead = static_cast<long long>(i - k) - 1;
            found = true;
        }
    }
    if (i < t.size() && t[i] == '.') {
        const std::size_t frac_start = ++i;
        while (i < t.size() && is_digit(t[i])) ++i;
        for (std::size_t k = frac_start; k < i && !found; ++k) {
            if (t[k] != '0') {
                lead = -static_cast<long long>(k - frac_start) - 1;
                found = true;
            }
        }
    }
    if (!found) return -BOUND;  // zero
    long long exponent = 0;
    if (i < t.size()) {
        ++i;  // e or E
        const bool negative = t[i] == '-';
        if (t[i] == '+' || t[i] == '-') ++i;
        for (; i < t.size(); ++i) exponent = std::min(exponent * 10 + (t[i] - '0'), BOUND);
        if (negative) exponent = -exponent;
    }
    return lead + exponent;
}

// A well-formed number that no double holds because it is too large: nlohmann refuses it,
// though it is valid JSON.
bool is_too_large(std::string_view token) {
    if (!is_json_number(token)) return false;
    double ignored = 0;
    const auto result = std::from_chars(token.data(), token.data() + token.size(), ignored);
    return result.ec == std::errc::result_out_of_range && magnitude(token) >= 0;
}

// The text of every number token in the order of appearance, which is the order in which the
// parser reports them. Only called on text that the parser then checks; strings are skipped.
// `parsable` gets a copy of the text in which every number too large for a double is 0, so that
// the parser takes it; the token keeps its own text. Any other token is left as it is, so the
// copy is valid JSON exactly when the text is.
std::vector<std::string_view> number_tokens(std::string_view text, std::string& parsable) {
    std::vector<std::string_view> tokens;
    std::size_t copied = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        const char c = text[pos];
        if (c == '"') {
            for (++pos; pos < text.size() && text[pos] != '"'; ++pos) {
                if (text[pos] == '\\') ++pos;
            }
            ++pos;
        } else if (is_number_start(c)) {
            const std::size_t start = pos;
            while (pos < text.size() && is_number_char(text[pos])) ++pos;
            const std::string_view token = text.substr(start, pos - start);
            tokens.push_back(token);
            if (is_too_large(token)) {
                parsable.append(text.substr(copied, start - copied)).append("0");
                copied = pos;
            }
        } else {
            ++pos;
        }
    }
    if (copied > 0) parsable.append(text.substr(copied));
    return tokens;
}

// nlohmann's own document builder, with every number checked against its text.
class KeepingNumbers {
public:
    using Dom = nlohmann::detail::json_sax_dom_parser<ordered_json>;

    KeepingNumbers(ordered_json& result, std::vector<std::string_view> tokens)
        : dom_(result, false), tokens_(std::move(tokens)) {}

    bool null() { return dom_.null(); }
    bool boolean(bool value) { return dom_.boolean(value); }
    bool number_integer(ordered_json::number_integer_t value) {
        return number(ordered_json(value), [&] { return dom_.number_integer(value); });
    }
    bool number_unsigned(ordered_json::number_unsigned_t value) {
        return number(ordered_json(value), [&] { return dom_.number_unsigned(value); });
    }
    bool number_float(ordered_json::number_float_t value, const std::string& text) {
        return number(ordered_json(value), [&] { return dom_.number_float(value, text); });
    }
    bool string(std::string& value) { return dom_.string(value); }
    bool binary(ordered_json::binary_t& value) { return dom_.binary(value); }
    bool start_object(std::size_t n) { return open() && dom_.start_object(n); }
    bool key(std::string& name) { return dom_.key(name); }
    bool end_object() { return close() && dom_.end_object(); }
    bool start_array(std::size_t n) { return open() && dom_.start_array(n); }
    bool end_array() { return close() && dom_.end_array(); }
    bool parse_error(std::size_t position, const std::string& token, const nlohmann::detail::exception& e) {
        return dom_.parse_error(position, token, e);
    }

private:
    // `add` hands the parsed number to the builder; a number that would not be written back as
    // its text goes in as the text instead.
    template <typename Add>
    bool number(const ordered_json& value, Add add) {
        if (next_ >= tokens_.size()) return false;
        const std::string_view text = tokens_[next_++];
        if (write_json(value) == text) return add();
        ordered_json::binary_t raw(std::vector<std::uint8_t>(text.begin(), text.end()), RAW_NUMBER_SUBTYPE);
        return dom_.binary(raw);
    }

    // False past MAX_JSON_DEPTH, which stops the parse.
    bool open() { return ++depth_ <= MAX_JSON_DEPTH; }
    bool close() {
        --depth_;
        return true;
    }

    Dom dom_;
    std::vector<std::string_view> tokens_;
    std::size_t next_ = 0;
    std::size_t depth_ = 0;
};

}  // namespace

std::optional<ordered_json> parse_json_keeping_numbers(std::string_view text) {
    ordered_json result;
    std::string parsable;
    KeepingNumbers builder(result, number_tokens(text, parsable));
    const std::string_view input = parsable.empty() ? text : std::string_view(parsable);
    if (!ordered_json::sax_parse(input, &builder) || result.is_discarded()) return std::nullopt;
    return result;
}

std::optional<std::string_view> raw_number_text(const ordered_json& value) {
    if (!value.is_binary() || !value.get_binary().has_subtype() || value.get_binary().subtype() != RAW_NUMBER_SUBTYPE) {
        return std::nullopt;
    }
    const auto& bytes = value.get_binary();
    return std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

std::optional<double> json_number(const ordered_json& value) {
    if (value.is_number()) return value.get<double>();
    const auto text = raw_number_text(value);
    if (!text) return std::nullopt;
    // from_chars, unlike strtod, ignores the locale's decimal point. Out of range, a number too
    // small for a double is as good as 0; one too large has no value to use.
    double number = 0;
    const auto result = std::from_chars(text->data(), text->data() + text->size(), number);
    if (result.ec != std::errc::result_out_of_range) return number;
    if (magnitude(*text) >= 0) return std::nullopt;
    return 0.0;
}

}  // namespace vokra

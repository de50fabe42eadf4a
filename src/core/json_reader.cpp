#include "core/json_reader.h"

#include <charconv>
#include <string>
#include <vector>

#include "core/json_writer.h"

namespace vokra {

namespace {

using nlohmann::ordered_json;

bool is_number_start(char c) { return c == '-' || (c >= '0' && c <= '9'); }
bool is_number_char(char c) { return is_number_start(c) || c == '+' || c == '.' || c == 'e' || c == 'E'; }

// The text of every number token in the order of appearance, which is the order in which the
// parser reports them. Only called on text that the parser then checks; strings are skipped.
std::vector<std::string_view> number_tokens(std::string_view text) {
    std::vector<std::string_view> tokens;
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
            tokens.push_back(text.substr(start, pos - start));
        } else {
            ++pos;
        }
    }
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
    bool start_object(std::size_t n) { return dom_.start_object(n); }
    bool key(std::string& name) { return dom_.key(name); }
    bool end_object() { return dom_.end_object(); }
    bool start_array(std::size_t n) { return dom_.start_array(n); }
    bool end_array() { return dom_.end_array(); }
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

    Dom dom_;
    std::vector<std::string_view> tokens_;
    std::size_t next_ = 0;
};

}  // namespace

std::optional<ordered_json> parse_json_keeping_numbers(std::string_view text) {
    ordered_json result;
    KeepingNumbers builder(result, number_tokens(text));
    if (!ordered_json::sax_parse(text, &builder) || result.is_discarded()) return std::nullopt;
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
    // from_chars, unlike strtod, ignores the locale's decimal point. It fails only on a number
    // too small for a double: the parser refuses those too large.
    double number = 0;
    const auto result = std::from_chars(text->data(), text->data() + text->size(), number);
    return result.ec == std::errc::result_out_of_range ? 0.0 : number;
}

}  // namespace vokra

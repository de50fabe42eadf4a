#include "net/charset.h"

#include <uchardet.h>
#include <unicode/ucnv.h>
#include <unicode/unistr.h>

#include <memory>

#include "core/json_writer.h"

namespace vokra {

std::optional<std::string> declared_encoding(const Response& response) {
    const auto type = response.header("Content-Type");
    if (!type) return std::nullopt;
    if (auto charset = response.charset()) return charset;
    // Only the media type counts here, not the text of other parameters.
    const std::string_view media_type = std::string_view(*type).substr(0, type->find(';'));
    if (media_type.find("text") != std::string_view::npos) return std::string("ISO-8859-1");
    if (media_type.find("application/json") != std::string_view::npos) return std::string("utf-8");
    return std::nullopt;
}

std::optional<std::string> detect_encoding(std::string_view bytes) {
    std::unique_ptr<std::remove_pointer_t<uchardet_t>, decltype(&uchardet_delete)> detector(uchardet_new(),
                                                                                            &uchardet_delete);
    if (uchardet_handle_data(detector.get(), bytes.data(), bytes.size()) != 0) return std::nullopt;
    uchardet_data_end(detector.get());
    const char* name = uchardet_get_charset(detector.get());
    if (!name || !*name) return std::nullopt;
    return std::string(name);
}

std::string decode_text(std::string_view bytes, const std::string& encoding) {
    if (bytes.empty()) return {};
    // Well-formed UTF-8 is its own decoding: a long page skips two conversions of its text.
    if (ucnv_compareNames(encoding.c_str(), "UTF-8") == 0 && is_well_formed_utf8(bytes)) return std::string(bytes);
    UErrorCode status = U_ZERO_ERROR;
    UConverter* converter = ucnv_open(encoding.c_str(), &status);
    if (U_FAILURE(status)) {
        status = U_ZERO_ERROR;
        converter = ucnv_open("UTF-8", &status);
    }
    std::unique_ptr<UConverter, decltype(&ucnv_close)> guard(converter, &ucnv_close);
    // The default callback substitutes U+FFFD for bytes that do not decode.
    const icu::UnicodeString text(bytes.data(), static_cast<int32_t>(bytes.size()), converter, status);
    std::string out;
    text.toUTF8String(out);
    return out;
}

}  // namespace vokra

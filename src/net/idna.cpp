/*
 * Converts a UTF-8 host name to its ASCII form through ICU's IDNA2003 call, going over UTF-16 on
 * the way; a failure surfaces as EncodingError.
 */
#include "net/idna.h"

#include <unicode/uidna.h>
#include <unicode/unistr.h>

#include "core/failure.h"

namespace vokra {

std::string idna_to_ascii(const std::string& host) {
    const icu::UnicodeString source = icu::UnicodeString::fromUTF8(host);
    UChar dest[512];
    UErrorCode status = U_ZERO_ERROR;
    UParseError parse_error;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    // RFC 3490 is IDNA2003; ICU keeps it only under the deprecated API.
    const int32_t len = uidna_IDNToASCII(source.getBuffer(), source.length(), dest, 512, UIDNA_DEFAULT,
                                         &parse_error, &status);
#pragma GCC diagnostic pop
    // Besides ICU's own errors, this turns away a result that fills the buffer exactly, which ICU
    // flags only with a warning.
    if (U_FAILURE(status) || len >= 512) {
        throw EncodingError("ホスト名を IDNA で ASCII に変換できません: " + host);
    }
    std::string out;
    icu::UnicodeString(dest, len).toUTF8String(out);
    return out;
}

}  // namespace vokra

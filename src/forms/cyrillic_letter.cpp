/*
 * Both tests look one code point up in ICU's Unicode data; the alphabetic check drops Cyrillic
 * signs that are no letters, like ҂.
 */
#include "forms/cyrillic_letter.h"

#include <unicode/uchar.h>
#include <unicode/uscript.h>

namespace vokra {

bool is_cyrillic_letter(char32_t c) {
    UErrorCode status = U_ZERO_ERROR;
    return u_isalpha(static_cast<UChar32>(c)) &&
           uscript_getScript(static_cast<UChar32>(c), &status) == USCRIPT_CYRILLIC && U_SUCCESS(status);
}

bool is_combining_mark(char32_t c) { return u_charType(static_cast<UChar32>(c)) == U_NON_SPACING_MARK; }

}  // namespace vokra

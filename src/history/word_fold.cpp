/*
 * Brings a word to one comparable form by trimming, lower-casing, composing and then unifying
 * apostrophes. Whole words and fragments share these steps and differ only in the treatment of the
 * ends.
 */
#include "history/word_fold.h"

#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

#include "core/whitespace.h"
#include "core/word_chars.h"

namespace vokra {

namespace {

std::string fold(std::string_view word, Ends ends) {
    const std::string_view trimmed = trim(word);
    icu::UnicodeString text =
        icu::UnicodeString::fromUTF8(icu::StringPiece(trimmed.data(), static_cast<int32_t>(trimmed.size())));
    text.toLower(icu::Locale::getRoot());
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    // If normalizing fails, the lower-cased text is used uncomposed.
    if (U_SUCCESS(status)) {
        const icu::UnicodeString composed = nfc->normalize(text, status);
        if (U_SUCCESS(status)) text = composed;
    }
    std::string folded;
    text.toUTF8String(folded);
    return fold_apostrophes(folded, KEY_APOSTROPHE, ends);
}

}  // namespace

std::string fold_word(std::string_view word) { return fold(word, Ends::Word); }

std::string fold_word_part(std::string_view part) { return fold(part, Ends::Fragment); }

}  // namespace vokra

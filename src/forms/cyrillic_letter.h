#pragma once

namespace vokra {

// A letter of the Cyrillic script, in any of its Unicode blocks.
bool is_cyrillic_letter(char32_t c);

// A mark that combines with the character before it (general category Mn), such as the stress
// mark U+0301 or the diaeresis of a decomposed "ї".
bool is_combining_mark(char32_t c);

}  // namespace vokra

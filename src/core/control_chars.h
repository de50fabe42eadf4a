#pragma once

#include <string>
#include <string_view>

namespace vokra {

// The text with every control character written out, so that outside text shown on one line
// (the status line, a line of the error log) stays on that line and shows what it held: "\n",
// "\r" and "\t" as such, the other C0 characters and DEL as "\x1b" and the like, the C1
// characters and the line and paragraph separators as "\u0085" and the like. Everything else,
// ill-formed UTF-8 included, is left as it is.
std::string escape_control_characters(std::string_view text);

// For text kept with its lines (an exported word or result): the C0 characters but tab, line
// feed and carriage return, DEL and the C1 characters written out as above; the three layout
// characters, the line and paragraph separators and everything else are left as they are.
std::string escape_control_characters_but_layout(std::string_view text);

}  // namespace vokra

#pragma once

namespace vokra {

// The text colours of the two named styles, wherever rows are drawn or exported.
inline constexpr const char* HEAD_COLOUR = "#1f4e8c";
inline constexpr const char* JA_COLOUR = "#0b6b3a";

}  // namespace vokra

#pragma once

#include <string>

namespace vokra {

// IDNA2003 ToASCII (RFC 3490) of a host name, label by label; all-ASCII labels pass unchanged.
// Throws EncodingError when a label cannot be converted.
std::string idna_to_ascii(const std::string& host);

}  // namespace vokra

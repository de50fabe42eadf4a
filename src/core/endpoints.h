#pragma once

// The built-in endpoints. Each executable links exactly one definition of them: the one made
// from the VOKRA_*_URL build settings, or the end-to-end test build's.
namespace vokra {

extern const char* const BASE_URL;
extern const char* const GOOGLE_API_URL;
extern const char* const GOOGLE_FREE_URL;
extern const char* const DEEPL_FREE_URL;
extern const char* const DEEPL_PRO_URL;

}  // namespace vokra

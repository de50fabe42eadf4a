#pragma once

#include <string>

namespace vokra {

// How a failed libcurl exchange is reported: our kind name and a Japanese text for the user.
struct NetworkFailureText {
    const char* kind;  // "Timeout" or "ConnectionError"
    std::string text;
};

// `code` is the CURLcode of the exchange, `verify_result` what CURLINFO_SSL_VERIFYRESULT gave
// (the certificate chain's verification; 0 when the chain was trusted).
NetworkFailureText network_failure_text(int code, long verify_result);

}  // namespace vokra

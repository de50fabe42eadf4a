#pragma once

#include <stdexcept>
#include <string>

namespace vokra {

// Every failure of the system reports a kind name and a message that can be shown unchanged,
// and may carry a detail for the error log only (a library's own wording, say).
class Failure : public std::runtime_error {
public:
    Failure(std::string kind, const std::string& message, std::string detail = {})
        : std::runtime_error(message), kind_(std::move(kind)), detail_(std::move(detail)) {}

    const std::string& kind() const noexcept { return kind_; }
    std::string message() const { return what(); }
    const std::string& detail() const noexcept { return detail_; }

private:
    std::string kind_;
    std::string detail_;
};

// The site client's own failures.
class RuntimeError : public Failure {
public:
    explicit RuntimeError(const std::string& message) : Failure("RuntimeError", message) {}
};

// A reply with an HTTP error status (400 to 599).
class HTTPError : public Failure {
public:
    HTTPError(int status, const std::string& message) : Failure("HTTPError", message), status_(status) {}
    int status() const noexcept { return status_; }

private:
    int status_;
};

// The HTTP layer could not complete an exchange: connection, TLS, time-out, broken reply,
// redirect limit. Kind names: "ConnectionError", "Timeout", "TooManyRedirects".
class NetworkError : public Failure {
public:
    using Failure::Failure;
};

// Text that cannot be put on the wire (a host name that IDNA cannot convert).
class EncodingError : public Failure {
public:
    explicit EncodingError(const std::string& message) : Failure("EncodingError", message) {}
};

// A translation engine failed; the message is Japanese and shown to the user as it is.
class TranslationError : public Failure {
public:
    explicit TranslationError(const std::string& message) : Failure("TranslationError", message) {}
};

}  // namespace vokra

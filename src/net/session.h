#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "net/response.h"

namespace vokra {

// The browser identity that every client of the system sends.
inline constexpr const char* UA =
    "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/128.0 Safari/537.36";

struct Timeouts {
    // Bounds making the connection, and separately every wait for reply data.
    std::chrono::milliseconds connect{30000};
    std::chrono::milliseconds idle{30000};
    // Bounds the whole of one exchange, so that a server that drips its reply cannot hold it.
    std::chrono::milliseconds total{90000};
};

struct Request {
    std::string method = "GET";  // "GET" or "POST"
    std::string url;             // absolute, all-ASCII
    std::vector<Header> headers;
    std::optional<std::string> body;
    // Carries a key, in a header or in the URL: never sent on from https to plain http.
    bool keyed = false;
};

// One cookie of the jar, as libcurl's cookie engine lists it (Netscape format).
struct Cookie {
    std::string domain;  // keeps libcurl's "#HttpOnly_" prefix, so writing it back keeps the flag
    std::string include_subdomains;
    std::string path;
    std::string secure;
    std::string expires;
    std::string name;
    std::string value;  // bytes as the server sent them
};

// An HTTP session over one libcurl handle: connection reuse, a cookie jar, default headers,
// verified TLS, and redirects either returned to the caller or followed by the session itself.
class SafeSession {
public:
    static constexpr int MAX_REDIRECTS = 10;
    static constexpr std::size_t MAX_BODY_BYTES = 32u << 20;

    explicit SafeSession(Timeouts timeouts = {});
    ~SafeSession();
    SafeSession(const SafeSession&) = delete;
    SafeSession& operator=(const SafeSession&) = delete;

    void set_default_header(std::string name, std::string value);

    // Asked now and then while a transfer runs (about once a second when no data moves); when
    // it answers true the transfer stops and send() throws NetworkError of kind "Cancelled".
    // An empty check never stops anything.
    using CancelCheck = std::function<bool()>;
    void set_cancel_check(CancelCheck check) { cancel_check_ = std::move(check); }

    // One request. Throws NetworkError when the exchange fails, whatever the status.
    Response send(const Request& request, bool follow_redirects, std::optional<Timeouts> timeouts = std::nullopt);

    // The unresolved target of a redirect response, or nothing.
    static std::optional<std::string> get_redirect_target(const Response& response);

    std::vector<Cookie> cookies() const;
    void store_cookie(const Cookie& cookie);  // replaces the cookie of the same name, domain and path
    void clear_cookies();

private:
    Response exchange(const Request& request, const Timeouts& timeouts);

    void* curl_;  // CURL*, kept opaque so that callers need no libcurl headers
    Timeouts timeouts_;
    std::vector<Header> default_headers_;
    CancelCheck cancel_check_;
};

// A redirect status (301, 302, 303, 307, 308) with a non-empty Location header.
bool is_redirect(const Response& response);

// The next request of a redirect chain, or nothing when `response` ends it.
// 301, 302 and 303 go on as GET without a body; 307 and 308 keep method and body.
// Authorization goes on only while scheme, host and port stay the same. Throws NetworkError
// for a keyed request that would go on from https to http.
std::optional<Request> next_redirect_request(const Response& response, const Request& sent);

}  // namespace vokra

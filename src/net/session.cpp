/*
 * Runs HTTP exchanges over one reused libcurl handle. send() calls exchange(), which sets the
 * options, lets the callbacks fill a Response and turns failures into NetworkError; when redirects
 * are to be followed, it asks next_redirect_request() for the next request and repeats. libcurl's
 * own redirect following is off, so method, headers and target of each hop are decided here.
 * Connections and cookies live in the handle and carry over between exchanges, while default
 * headers and the cancel check are members that exchange() reads each time.
 */
#include "net/session.h"

#include <curl/curl.h>

#include <algorithm>
#include <mutex>

#include "core/failure.h"
#include "core/utf8.h"
#include "net/network_failure.h"
#include "net/uri.h"
#include "net/url.h"

namespace vokra {

namespace {

CURL* handle(void* p) { return static_cast<CURL*>(p); }

// libcurl's global setup has to precede other use of the library; call_once keeps sessions built
// on several threads from racing to do it.
void global_init() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// State shared by the body and header callbacks during one transfer. The flag lets exchange() tell
// an oversized body from other failures, which the result code alone does not show.
struct Capture {
    Response* response;
    bool too_large = false;
};

// Receives data that libcurl has already decompressed, so the limit applies to the unpacked size.
// Returning fewer bytes than given makes libcurl abort the transfer. The check precedes the
// append, so the body never grows past MAX_BODY_BYTES, and exactly that size is still accepted.
size_t on_body(char* data, size_t size, size_t count, void* user) {
    auto* capture = static_cast<Capture*>(user);
    const size_t n = size * count;
    if (capture->response->body.size() + n > SafeSession::MAX_BODY_BYTES) {
        capture->too_large = true;
        return 0;
    }
    capture->response->body.append(data, n);
    return n;
}

// A server's reason phrase, repaired like any header text and kept short for messages.
std::string reason_phrase(std::string_view bytes) {
    constexpr std::size_t MAX_CHARACTERS = 200;
    const std::string text = fix_header_text(latin1_to_utf8(bytes));
    std::size_t end = 0;
    // Counts code points rather than bytes, so that the cut does not split a UTF-8 sequence.
    for (std::size_t n = 0; n < MAX_CHARACTERS && end < text.size(); ++n) next_code_point(text, end);
    return text.substr(0, end);
}

// libcurl calls this for each header line, status lines and the closing blank line included.
// Repeated names are kept as separate entries in order of arrival. Lines without a colon are
// ignored but still return n, because any other value would abort the transfer.
size_t on_header(char* data, size_t size, size_t count, void* user) {
    auto* capture = static_cast<Capture*>(user);
    const size_t n = size * count;
    std::string_view line(data, n);
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
    if (line.starts_with("HTTP/")) {
        // A new status line (after 100 Continue, say): only the final response's headers count.
        capture->response->headers.clear();
        // The reason is what follows the second space: `HTTP/1.1 404 Not Found` gives `Not Found`,
        // while `HTTP/2 200` has no second space and gives an empty string.
        const auto first_space = line.find(' ');
        const auto second_space = first_space == std::string_view::npos ? first_space : line.find(' ', first_space + 1);
        capture->response->reason = second_space == std::string_view::npos
                                        ? std::string()
                                        : reason_phrase(line.substr(second_space + 1));
        return n;
    }
    const auto colon = line.find(':');
    if (colon == std::string_view::npos) return n;
    std::string_view value = line.substr(colon + 1);
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
    capture->response->headers.push_back({std::string(line.substr(0, colon)), std::string(value)});
    return n;
}

// A nonzero return makes libcurl stop with CURLE_ABORTED_BY_CALLBACK, which exchange() reports as
// Cancelled. exchange() turns progress calls off when no check is set, since calling an empty
// std::function would throw.
int on_progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto& cancelled = *static_cast<const SafeSession::CancelCheck*>(user);
    return cancelled() ? 1 : 0;
}

// libcurl's own text, for the error log; it never needs the query string, so that is dropped
// wherever it is quoted.
std::string curl_text(CURLcode code, const char* buffer, const std::string& url) {
    std::string text = std::string("libcurl: ") + (buffer[0] ? buffer : curl_easy_strerror(code));
    const UriParts parts = split_uri(url);
    // An empty query must be skipped: find() would match it every time and the loop would never
    // end.
    if (parts.query && !parts.query->empty()) {
        for (auto pos = text.find(*parts.query); pos != std::string::npos; pos = text.find(*parts.query)) {
            text.replace(pos, parts.query->size(), "…");
        }
    }
    return text;
}

// Scheme, host and port, the port filled in from the scheme where the URL leaves it out.
struct Origin {
    std::string scheme;
    std::string host;
    std::string port;
    bool operator==(const Origin&) const = default;
};

Origin origin_of(const std::string& url) {
    const UriParts parts = split_uri(url);
    Origin origin{ascii_lower(parts.scheme.value_or("")), ascii_lower(url_host(url)), ""};
    std::string authority = parts.authority.value_or("");
    if (const auto at = authority.rfind('@'); at != std::string::npos) authority.erase(0, at + 1);
    const auto colon = authority.rfind(':');
    // A colon with `]` after it belongs to an IPv6 address: `[::1]` yields no port here,
    // `[::1]:8080` yields 8080.
    if (colon != std::string::npos && authority.find(']', colon) == std::string::npos) {
        origin.port = authority.substr(colon + 1);
    }
    if (origin.port.empty()) origin.port = origin.scheme == "https" ? "443" : origin.scheme == "http" ? "80" : "";
    return origin;
}

// Rounds up, since libcurl takes this limit in whole seconds: 1500 ms gives 2. The minimum of 1
// matters because 0 would switch the low-speed check off.
long seconds_at_least_one(std::chrono::milliseconds ms) {
    return std::max<long>(1, static_cast<long>((ms.count() + 999) / 1000));
}

}  // namespace

SafeSession::SafeSession(Timeouts timeouts) : timeouts_(timeouts) {
    global_init();
    curl_ = curl_easy_init();
    if (!curl_) throw NetworkError("ConnectionError", "libcurl を初期化できません");
    curl_easy_setopt(handle(curl_), CURLOPT_COOKIEFILE, "");  // turns the cookie engine on, in memory only
}

SafeSession::~SafeSession() { curl_easy_cleanup(handle(curl_)); }

void SafeSession::set_default_header(std::string name, std::string value) {
    for (auto& h : default_headers_) {
        if (iequals(h.name, name)) {
            h.value = std::move(value);
            return;
        }
    }
    default_headers_.push_back({std::move(name), std::move(value)});
}

bool is_redirect(const Response& response) {
    switch (response.status) {
        case 301: case 302: case 303: case 307: case 308: break;
        default: return false;
    }
    const auto location = response.header("Location");
    return location && !location->empty();
}

// The Location bytes are widened as Latin-1, then turned back into UTF-8 where they form it, so
// that safe_url() escapes the characters the server meant. The result may still be relative.
std::optional<std::string> SafeSession::get_redirect_target(const Response& response) {
    if (!is_redirect(response)) return std::nullopt;
    return safe_url(fix_header_text(latin1_to_utf8(*response.header("Location"))));
}

std::optional<Request> next_redirect_request(const Response& response, const Request& sent) {
    const auto target = SafeSession::get_redirect_target(response);
    if (!target) return std::nullopt;
    Request next = sent;
    next.url = safe_url(resolve_reference(response.url, *target));
    if (response.status != 307 && response.status != 308) {
        next.method = "GET";
        next.body.reset();
        // With the body gone, its Content-Type would describe nothing.
        std::erase_if(next.headers, [](const Header& h) { return iequals(h.name, "Content-Type"); });
    }
    // The comparison is with the previous hop, not the first request, so Authorization, once
    // dropped, does not come back when a chain returns to its first server.
    const Origin from = origin_of(sent.url);
    const Origin to = origin_of(next.url);
    if (sent.keyed && from.scheme == "https" && to.scheme != "https") {
        throw NetworkError("ConnectionError",
                           "暗号化されていない接続への転送を拒否しました (" + url_without_query(next.url) + ")");
    }
    // Credentials go on to the very server that they were sent to, and to no other.
    if (from != to) {
        std::erase_if(next.headers, [](const Header& h) { return iequals(h.name, "Authorization"); });
    }
    return next;
}

Response SafeSession::send(const Request& request, bool follow_redirects, std::optional<Timeouts> timeouts) {
    // Each hop gets these limits afresh, so a chain may last longer than one total.
    const Timeouts& t = timeouts ? *timeouts : timeouts_;
    Response response = exchange(request, t);
    if (!follow_redirects) return response;
    Request current = request;
    for (int hops = 0;; ++hops) {
        auto next = next_redirect_request(response, current);
        if (!next) return response;
        // Tested only once another redirect is known: with a limit of 10, ten redirects and a
        // final answer succeed, and an eleventh redirect throws.
        if (hops == MAX_REDIRECTS) {
            throw NetworkError("TooManyRedirects",
                               "転送が " + std::to_string(MAX_REDIRECTS) + " 回を超えました (" +
                                   url_without_query(request.url) + ")");
        }
        current = std::move(*next);
        response = exchange(current, t);
    }
}

// Performs one request and returns its reply whatever the status. It works on the shared handle,
// which libcurl does not allow two threads to use at once.
Response SafeSession::exchange(const Request& request, const Timeouts& t) {
    CURL* h = handle(curl_);
    // Every option that varies is set on every request; the handle keeps connections and cookies.
    Response response;
    response.url = request.url;
    Capture capture{&response};
    char error[CURL_ERROR_SIZE] = {0};

    // libcurl keeps a pointer to this list instead of copying it, so it may be freed only after
    // perform.
    curl_slist* headers = nullptr;
    auto add_header = [&](const Header& header) {
        headers = curl_slist_append(headers, (header.name + ": " + header.value).c_str());
    };
    for (const auto& header : default_headers_) {
        const bool overridden = std::any_of(request.headers.begin(), request.headers.end(),
                                            [&](const Header& r) { return iequals(r.name, header.name); });
        if (!overridden) add_header(header);
    }
    for (const auto& header : request.headers) add_header(header);
    headers = curl_slist_append(headers, "Expect:");  // no 100-continue round trip for bodies

    curl_easy_setopt(h, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(t.connect.count()));
    // Less than 1 byte per second over the idle time ends the transfer as a timeout;
    // CURLOPT_TIMEOUT_MS bounds the whole exchange separately.
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, seconds_at_least_one(t.idle));
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(t.total.count()));
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, error);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, on_body);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &capture);
    curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, on_header);
    curl_easy_setopt(h, CURLOPT_HEADERDATA, &capture);
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, cancel_check_ ? 0L : 1L);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, on_progress);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, &cancel_check_);
    if (request.method == "POST") {
        // libcurl reads the body during perform: point into the request, which outlives it.
        const char* body = request.body ? request.body->data() : "";
        // With an explicit size the body may contain zero bytes; libcurl would otherwise measure
        // it with strlen.
        const auto size = static_cast<curl_off_t>(request.body ? request.body->size() : 0);
        curl_easy_setopt(h, CURLOPT_POST, 1L);
        curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, size);
        curl_easy_setopt(h, CURLOPT_POSTFIELDS, body);
    } else {
        // Also undoes the POST setting that an earlier exchange may have left on the handle.
        curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
    }

    const CURLcode code = curl_easy_perform(h);
    curl_slist_free_all(headers);
    // The handle outlives this stack buffer, so the pointer is withdrawn before the function ends.
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, nullptr);
    // Comes before the general check, because the callback's refusal also gives an error code and
    // would otherwise be reported as an ordinary failure.
    if (capture.too_large) {
        throw NetworkError("ConnectionError", "応答が大きすぎます (" + url_without_query(request.url) + ")");
    }
    if (code == CURLE_ABORTED_BY_CALLBACK) {
        throw NetworkError("Cancelled", "中止しました (" + url_without_query(request.url) + ")");
    }
    if (code != CURLE_OK) {
        long verify_result = 0;
        curl_easy_getinfo(h, CURLINFO_SSL_VERIFYRESULT, &verify_result);
        const NetworkFailureText failure = network_failure_text(code, verify_result);
        throw NetworkError(failure.kind, failure.text + " (" + url_without_query(request.url) + ")",
                           curl_text(code, error, request.url));
    }
    long status = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    response.status = static_cast<int>(status);
    return response;
}

std::vector<Cookie> SafeSession::cookies() const {
    curl_slist* list = nullptr;
    curl_easy_getinfo(handle(curl_), CURLINFO_COOKIELIST, &list);
    std::vector<Cookie> out;
    for (curl_slist* item = list; item; item = item->next) {
        std::vector<std::string> fields;
        std::string_view line(item->data);
        for (std::size_t start = 0;;) {
            const auto tab = line.find('\t', start);
            fields.emplace_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
            if (tab == std::string_view::npos) break;
            start = tab + 1;
        }
        // Six fields mean that the value is missing, and resize() then adds it as an empty string.
        // Shorter lines are skipped, and fields past the seventh are dropped.
        if (fields.size() < 6) continue;
        fields.resize(7);
        out.push_back({fields[0], fields[1], fields[2], fields[3], fields[4], fields[5], fields[6]});
    }
    curl_slist_free_all(list);
    return out;
}

// Writes the fields in the order that cookies() reads them, so that a listed cookie can be put
// back.
void SafeSession::store_cookie(const Cookie& c) {
    const std::string line = c.domain + '\t' + c.include_subdomains + '\t' + c.path + '\t' + c.secure + '\t' +
                             c.expires + '\t' + c.name + '\t' + c.value;
    curl_easy_setopt(handle(curl_), CURLOPT_COOKIELIST, line.c_str());
}

// `ALL` is a libcurl command rather than a cookie line: it empties the jar and leaves the cookie
// engine on.
void SafeSession::clear_cookies() { curl_easy_setopt(handle(curl_), CURLOPT_COOKIELIST, "ALL"); }

}  // namespace vokra

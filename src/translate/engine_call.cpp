/*
 * Holds what the engines share: building a batch request, sending it and turning each kind of
 * failure into a TranslationError. Headers are checked before the session is used, and
 * descriptions from the HTTP layer pass through without_key before they reach a message.
 */
#include "translate/engine_call.h"

#include <algorithm>

#include "core/failure.h"

namespace vokra {

namespace {

// A header value with a line break would smuggle further headers into the request.
bool has_unsendable_header(const Request& request) {
    return std::any_of(request.headers.begin(), request.headers.end(), [](const Header& h) {
        // The length is given because the set holds a NUL, at which a plain literal would end.
        return h.value.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos;
    });
}

constexpr std::string_view HIDDEN = "…";

[[noreturn]] void fail_to_connect(const EngineFailures& failures, const std::string& description) {
    throw TranslationError(std::string(failures.connect_message) + without_key(description, failures.key));
}

Response exchange(SafeSession& session, const Request& request, const Timeouts& timeouts,
                  const EngineFailures& failures) {
    if (has_unsendable_header(request)) fail_to_connect(failures, "送信できない文字がヘッダーにあります");
    try {
        return session.send(request, true, timeouts);
    } catch (const NetworkError& e) {
        fail_to_connect(failures, e.message());
    } catch (const EncodingError& e) {  // a redirect to a host name that IDNA refuses
        fail_to_connect(failures, e.message());
    }
}

}  // namespace

std::string without_key(std::string text, std::string_view key) {
    // An empty key would match at every position, and the loop below would insert marks without
    // end.
    if (key.empty()) return text;
    // The search goes on after the inserted mark, so the replacement itself is not searched again.
    for (auto pos = text.find(key); pos != std::string::npos; pos = text.find(key, pos + HIDDEN.size())) {
        text.replace(pos, key.size(), HIDDEN);
    }
    return text;
}

Request batch_post(std::string url, std::string_view field, const std::vector<std::string>& batch, const FormPairs& tail) {
    FormPairs fields;
    fields.reserve(batch.size() + tail.size());
    for (const auto& text : batch) fields.emplace_back(field, text);
    fields.insert(fields.end(), tail.begin(), tail.end());
    Request request;
    request.method = "POST";
    request.url = std::move(url);
    request.body = form_encode(fields);
    return request;
}

Response send_engine_request(SafeSession& session, const Request& request, const Timeouts& timeouts,
                             const EngineFailures& failures) {
    Response response = exchange(session, request, timeouts, failures);
    // The key is handed on because the reply may quote it; taking it out of the message is up to
    // `status_message`.
    if (response.status != 200) throw TranslationError(failures.status_message(response, failures.key));
    return response;
}

}  // namespace vokra

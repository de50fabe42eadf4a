#include "translate/engine_call.h"

#include <algorithm>

#include "core/failure.h"

namespace vokra {

namespace {

// A header value with a line break would smuggle further headers into the request.
bool has_unsendable_header(const Request& request) {
    return std::any_of(request.headers.begin(), request.headers.end(), [](const Header& h) {
        return h.value.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos;
    });
}

Response exchange(SafeSession& session, const Request& request, std::chrono::milliseconds timeout,
                  std::string_view connect_message) {
    const std::string prefix(connect_message);
    if (has_unsendable_header(request)) throw TranslationError(prefix + "送信できない文字がヘッダーにあります");
    try {
        return session.send(request, true, Timeouts{timeout, timeout});
    } catch (const NetworkError& e) {
        throw TranslationError(prefix + e.message());
    } catch (const EncodingError& e) {  // a redirect to a host name that IDNA refuses
        throw TranslationError(prefix + e.message());
    }
}

}  // namespace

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

Response send_engine_request(SafeSession& session, const Request& request, std::chrono::milliseconds timeout,
                             std::string_view connect_message, StatusMessage status_message) {
    Response response = exchange(session, request, timeout, connect_message);
    if (response.status != 200) throw TranslationError(status_message(response));
    return response;
}

}  // namespace vokra

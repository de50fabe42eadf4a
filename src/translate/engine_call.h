#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "site/response.h"
#include "site/session.h"
#include "site/url.h"

namespace vokra {

// A POST of a batch: the form body holds one `field` per text, in order, then `tail`.
Request batch_post(std::string url, std::string_view field, const std::vector<std::string>& batch, const FormPairs& tail);

using StatusMessage = std::string (*)(const Response&);

// One exchange of an engine, redirects followed by the session; gives the reply only when its
// status is 200. A failure of the HTTP layer becomes a TranslationError with `connect_message`
// followed by the layer's description (which never quotes a query string); any other status a
// TranslationError with `status_message` of the reply.
Response send_engine_request(SafeSession& session, const Request& request, std::chrono::milliseconds timeout,
                             std::string_view connect_message, StatusMessage status_message);

}  // namespace vokra

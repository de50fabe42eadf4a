#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "site/response.h"
#include "site/session.h"

namespace vokra {

using StatusMessage = std::string (*)(const Response&);

// One exchange of an engine, redirects followed by the session; gives the reply only when its
// status is 200. A failure of the HTTP layer becomes a TranslationError with `connect_message`
// followed by the layer's description (which never quotes a query string); any other status a
// TranslationError with `status_message` of the reply.
Response send_engine_request(SafeSession& session, const Request& request, std::chrono::milliseconds timeout,
                             std::string_view connect_message, StatusMessage status_message);

}  // namespace vokra

#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "net/response.h"
#include "net/session.h"
#include "net/url.h"

namespace vokra {

// A POST of a batch: the form body holds one `field` per text, in order, then `tail`.
Request batch_post(std::string url, std::string_view field, const std::vector<std::string>& batch, const FormPairs& tail);

// The text with every occurrence of `key` replaced by "…": what a server or the HTTP layer says
// goes into a message only so, in case it quotes the key.
std::string without_key(std::string text, std::string_view key);

// How the exchanges of one engine fail.
struct EngineFailures {
    std::string_view connect_message;  // followed by the HTTP layer's description
    std::string (*status_message)(const Response&, std::string_view key);  // for a status other than 200
    std::string_view key;
};

// One exchange of an engine, redirects followed by the session; gives the reply only when its
// status is 200. A failure of the HTTP layer becomes a TranslationError with the connection
// message and the layer's description (which never quotes a query string); any other status a
// TranslationError with the status message of the reply.
Response send_engine_request(SafeSession& session, const Request& request, const Timeouts& timeouts,
                             const EngineFailures& failures);

}  // namespace vokra

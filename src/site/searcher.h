#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/endpoints.h"
#include "html/dom.h"
#include "net/session.h"
#include "net/url.h"

namespace vokra {

struct DictionaryEntry {
    std::string value;  // sent for the form's select elements
    std::string label;  // shown to the user
    bool operator==(const DictionaryEntry&) const = default;
};

// The one client of the dictionary site. Thread-safe: every call holds the searcher's lock,
// and the last page has a short guard of its own so that readers never wait for a search.
class VokraSearcher {
public:
    static constexpr int MAX_FETCH_PASSES = 10;

    explicit VokraSearcher(std::string base_url = BASE_URL, Timeouts timeouts = {});

    std::vector<DictionaryEntry> dictionaries();
    // `cancelled` is asked while the site is being waited for; when it answers true the search
    // fails with NetworkError "Cancelled" and the searcher is free for the next call at once.
    // A page too complex for the parser (check_page_shape) fails with RuntimeError, as does such a
    // home page.
    std::string search(const std::string& word, const std::optional<std::string>& dict_value,
                       SafeSession::CancelCheck cancelled = {});
    std::string last_html() const;
    const std::string& base_url() const { return base_url_; }

    // Internal steps, public for their tests.
    Response _fetch(const std::string& method, const std::string& url, const FormPairs& params = {},
                    const std::optional<std::string>& body = std::nullopt);
    void _sanitize_cookies();
    SafeSession s;

private:
    const Document& _load_form();

    std::string base_url_;
    std::unique_ptr<Document> _form_cache;
    std::mutex lock_;
    mutable std::mutex last_html_guard_;
    std::string last_html_;
};

}  // namespace vokra

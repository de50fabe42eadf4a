/*
 * Searches a dictionary site through its own HTML form. The page at the base URL is loaded when no
 * parsed copy is kept yet; search then fills in its form, sends it by the form's method, and
 * decodes the answer. _fetch takes each request through cookie repair and redirects. lock_ lets
 * one search or dictionaries call run at a time, while last_html_ has its own guard, so reading
 * the last page does not wait for a running search.
 */
#include "site/searcher.h"

#include "core/failure.h"
#include "core/utf8.h"
#include "net/charset.h"
#include "html/dom_query.h"
#include "html/page_shape.h"
#include "site/form.h"

namespace vokra {

namespace {

constexpr const char* FORM_CONTENT_TYPE = "application/x-www-form-urlencoded; charset=UTF-8";

bool has_char_above_latin1(std::string_view text) {
    for (std::size_t pos = 0; pos < text.size();) {
        if (next_code_point(text, pos) > 0xFF) return true;
    }
    return false;
}

}  // namespace

VokraSearcher::VokraSearcher(std::string base_url, Timeouts timeouts) : s(timeouts), base_url_(std::move(base_url)) {
    s.set_default_header("User-Agent", UA);
    s.set_default_header("Accept-Language", "uk,en;q=0.8");
}

std::string VokraSearcher::last_html() const {
    std::lock_guard guard(last_html_guard_);
    return last_html_;
}

// Rewrites cookie values that hold text beyond Latin-1 as percent escapes. The bytes D0 BA, read
// as Latin-1, are repaired to "к" (U+043A), which is above U+00FF, and stored as "%D0%BA". The
// result is ASCII, so a later run leaves it alone.
void VokraSearcher::_sanitize_cookies() {
    for (Cookie cookie : s.cookies()) {
        const std::string text = fix_header_text(latin1_to_utf8(cookie.value));
        if (!has_char_above_latin1(text)) continue;
        cookie.value = percent_encode(text, safe_chars::COOKIE_VALUE);
        s.store_cookie(cookie);
    }
}

Response VokraSearcher::_fetch(const std::string& method, const std::string& url, const FormPairs& params,
                               const std::optional<std::string>& body) {
    Request request{method == "post" ? "POST" : "GET", safe_url(url, params), {}, body};
    for (int pass = 1;; ++pass) {
        // Headers and cookies are redone on each pass, as a redirect may drop the body, and with
        // it the Content-Type, or bring new cookies.
        request.headers.clear();
        if (request.body) request.headers.push_back({"Content-Type", FORM_CONTENT_TYPE});
        _sanitize_cookies();
        Response response = s.send(request, false);
        if (!is_redirect(response)) return response;
        // At most MAX_FETCH_PASSES requests go out; a redirect in answer to the last one throws.
        if (pass == MAX_FETCH_PASSES) throw RuntimeError("転送（リダイレクト）が多すぎます。");
        request = *next_redirect_request(response, request);
    }
}

// The caller must hold lock_. The cache is set last, so a throw on the way leaves it empty and the
// next call loads the page again.
const Document& VokraSearcher::_load_form() {
    const Response response = _fetch("get", base_url_);
    raise_for_status(response);
    const auto declared = declared_encoding(response);
    const std::string encoding = declared ? *declared : detect_encoding(response.body).value_or("utf-8");
    const std::string html = decode_text(response.body, encoding);
    check_page_shape(html);
    _form_cache = std::make_unique<Document>(html);
    return *_form_cache;
}

std::vector<DictionaryEntry> VokraSearcher::dictionaries() {
    std::lock_guard lock(lock_);
    const Document& page = _form_cache ? *_form_cache : _load_form();
    const Node* form = find_search_form(page.root());
    const Node* list = find_first(form ? *form : page.root(), element_named("select"));
    std::vector<DictionaryEntry> entries;
    if (!list) return entries;
    for (const Node* option : find_all(*list, element_named("option"))) {
        entries.push_back({option_value(*option), trimmed_text(*option)});
    }
    return entries;
}

std::string VokraSearcher::search(const std::string& word, const std::optional<std::string>& dict_value,
                                  SafeSession::CancelCheck cancelled) {
    std::lock_guard lock(lock_);
    // The check belongs to this call alone: the next call, which waits for the lock, starts without it.
    s.set_cancel_check(std::move(cancelled));
    // Clears the check on each way out, exceptions included. Declared after `lock`, it is
    // destroyed first, so the check is gone before another call can enter.
    struct ClearCheck {
        SafeSession& session;
        ~ClearCheck() { session.set_cancel_check(nullptr); }
    } clear{s};
    const Document& page = _form_cache ? *_form_cache : _load_form();
    const Node* form = find_search_form(page.root());
    if (!form) throw RuntimeError(url_host(base_url_) + " の検索フォームが見つかりませんでした。");
    const Payload payload = build_payload(page.root(), *form, word, dict_value, base_url_);
    const Response response = payload.method == "post"
                                  ? _fetch("post", payload.action, {}, form_encode(payload.data))
                                  : _fetch("get", payload.action, payload.data);
    raise_for_status(response);
    const auto declared = declared_encoding(response);
    std::string encoding;
    // ISO-8859-1 has no Cyrillic letters, so for a Ukrainian page that declaration counts as none
    // and the encoding is detected from the body.
    if (declared && !iequals(*declared, "iso-8859-1") && !iequals(*declared, "latin-1")) {
        encoding = *declared;
    } else {
        encoding = detect_encoding(response.body).value_or("utf-8");
    }
    std::string html = decode_text(response.body, encoding);
    {
        std::lock_guard guard(last_html_guard_);
        last_html_ = html;
    }
    // Kept as the last page all the same, for the user to look at.
    check_page_shape(html);
    return html;
}

}  // namespace vokra

#include "timed_site.h"

#include "result_page.h"

namespace vokra {

TimedSite::TimedSite(int port) : server_(port) {
    server_.on("/", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(SITE_HOME_PAGE, "text/html; charset=utf-8");
    });
    server_.on("/search", [this](const httplib::Request&, httplib::Response& res) {
        const std::size_t search = arrive();
        const std::string* page = served_.load();
        // A provider of known length goes out as it is. A page set as content would be
        // compressed for the application, which accepts brotli: 0.8 s for 2,400 entries.
        res.set_content_provider(page->size(), "text/html; charset=utf-8",
                                 [this, page, search](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                     // Asked for all that is left, which one write sends.
                                     if (!sink.write(page->data() + offset, length)) return false;
                                     hand_out(search);
                                     return true;
                                 });
    });
}

const std::string& TimedSite::serve(int entries) {
    std::string& page = pages_[entries];
    if (page.empty()) page = make_result_page(entries);
    served_.store(&page);
    return page;
}

std::vector<SiteSearch> TimedSite::searches() const {
    std::lock_guard lock(mutex_);
    return searches_;
}

std::size_t TimedSite::arrive() {
    const Clock::time_point now = Clock::now();
    std::lock_guard lock(mutex_);
    searches_.push_back({now, std::nullopt});
    return searches_.size() - 1;
}

void TimedSite::hand_out(std::size_t search) {
    const Clock::time_point now = Clock::now();
    std::lock_guard lock(mutex_);
    searches_[search].handed_out = now;
}

}  // namespace vokra

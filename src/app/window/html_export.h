#pragma once

#include <QObject>

#include <memory>
#include <string>

#include "app/window/window_context.h"

class QHBoxLayout;

namespace vokra {

class VokraSearcher;

// "HTMLを書き出す": the last result page fetched from the site, written to a file the user chooses.
// When the search that fetched it showed a base form's saved correction instead, the page's
// title says so.
class HtmlExport : public QObject {
public:
    HtmlExport(WindowContext& context, std::shared_ptr<VokraSearcher> searcher);

    void add_button(QHBoxLayout* row);
    void save_html();
    // A search has fetched a page from the site.
    void page_fetched() { shown_form_.clear(); }
    // The search that fetched the last page showed the saved correction of `form`.
    void shows_correction_of(std::string form) { shown_form_ = std::move(form); }

private:
    WindowContext& context_;
    std::shared_ptr<VokraSearcher> searcher_;
    std::string shown_form_;
};

}  // namespace vokra

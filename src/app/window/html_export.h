#pragma once

#include <QObject>

#include <memory>

#include "app/window/window_context.h"

class QHBoxLayout;

namespace vokra {

class VokraSearcher;

// "HTMLを書き出す": the last result page fetched from the site, written to a file the user chooses.
class HtmlExport : public QObject {
public:
    HtmlExport(WindowContext& context, std::shared_ptr<VokraSearcher> searcher);

    void add_button(QHBoxLayout* row);
    void save_html();

private:
    WindowContext& context_;
    std::shared_ptr<VokraSearcher> searcher_;
};

}  // namespace vokra

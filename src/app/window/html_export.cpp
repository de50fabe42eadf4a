/*
 * Writes the searcher's last page to a file the user picks, adding a note to its title when
 * shown_form_ is set. The note goes into a local copy, so the searcher's page stays as fetched.
 * page_fetched() clears the form, so for one search it has to come before shows_correction_of().
 */
#include "app/window/html_export.h"

#include <QHBoxLayout>
#include <QPushButton>

#include "app/widgets/dialogs.h"
#include "app/widgets/row_layout.h"
#include "core/files.h"
#include "lookup/page_title_note.h"
#include "lookup/write_failure.h"
#include "site/searcher.h"

namespace vokra {

HtmlExport::HtmlExport(WindowContext& context, std::shared_ptr<VokraSearcher> searcher)
    : QObject(context.window), context_(context), searcher_(std::move(searcher)) {}

void HtmlExport::add_button(QHBoxLayout* row) {
    auto* save = new QPushButton("HTMLを書き出す", context_.window);
    save->setObjectName("save_btn");
    connect(save, &QPushButton::clicked, this, [this] { save_html(); });
    add_spaced(row, save);
}

void HtmlExport::save_html() {
    std::string html = searcher_->last_html();
    if (html.empty()) {
        context_.dialogs->information("保存", "まだ検索結果がありません。");
        return;
    }
    const auto path = context_.dialogs->save_file(
        {"HTMLを書き出す", context_.export_folder / "vokra_result.html", "HTML (*.html *.htm)", ".html"});
    if (!path) return;
    // Remembered as soon as a path is chosen, even if the write then fails, so the next dialog
    // starts in the same folder.
    context_.export_folder = path->parent_path();
    if (!shown_form_.empty()) html = with_title_note(html, shown_correction_note(shown_form_));
    if (const WriteResult written = write_file_atomically(*path, html); !written) {
        context_.dialogs->error("HTMLを書き出す", export_failure_text(*path, written.error));
        return;
    }
    context_.set_status("HTMLを書き出しました: " + path->filename().string());
}

}  // namespace vokra

/*
 * Lets the user rewrite the shown result in the view and stores it as the shown word's correction.
 * The mode is switched in set(), which toggle(), save() and may_drop_edit() go through. Unsaved
 * work has no flag of its own: it is the document's modified state while the mode is on. Word and
 * key come from shown_, a reference to a record kept outside this class, so a save is filed under
 * that record and not under what the word field holds. add_buttons() has to run before set(),
 * which uses both buttons.
 */
#include "app/window/edit_mode.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPalette>
#include <QPointer>
#include <QPushButton>
#include <QTextDocument>

#include <chrono>
#include <filesystem>
#include <optional>

#include "app/view/result_view.h"
#include "app/view/view_colours.h"
#include "app/view/view_content.h"
#include "app/widgets/dialogs.h"
#include "app/widgets/row_layout.h"
#include "core/failure.h"
#include "core/whitespace.h"
#include "lookup/corrections_file.h"
#include "lookup/set_aside_notice.h"

namespace vokra {

namespace {

// Outside edit mode the save keeps the page as it is shown, and the word is not fetched again.
const QString KEEP_SHOWN_TIP = "表示中の結果を修正データとして保存します（次回からサイトに問い合わせずに表示）";

}  // namespace

EditMode::EditMode(WindowContext& context, const Shown& shown)
    : QObject(context.window), context_(context), shown_(shown) {}

void EditMode::add_buttons(QHBoxLayout* row) {
    edit_btn_ = new QPushButton("修正", context_.window);
    edit_btn_->setObjectName("edit_btn");
    connect(edit_btn_, &QPushButton::clicked, this, [this] { toggle(); });
    add_spaced(row, edit_btn_, 12, 4);
    save_btn_ = new QPushButton("保存", context_.window);
    save_btn_->setObjectName("save_edit_btn");
    connect(save_btn_, &QPushButton::clicked, this, [this] { save(); });
    add_spaced(row, save_btn_, 4, 4);
    save_btn_->setToolTip(KEEP_SHOWN_TIP);
}

bool EditMode::view_is_blank() const { return is_blank(context_.view->toPlainText().toStdString()); }

bool EditMode::unsaved() const { return on_ && context_.view->document()->isModified(); }

void EditMode::set(bool on) {
    on_ = on;
    ResultView* view = context_.view;
    view->set_editable(on);
    // Background and text come from the application's one palette, in either mode.
    QPalette palette = QApplication::palette(view);
    // The tint is worked out from the application's base colour, not from the view's present one,
    // so switching the mode on twice does not tint a tint.
    if (on) palette.setColor(QPalette::Base, edit_background(palette.color(QPalette::Base)));
    view->setPalette(palette);
    edit_btn_->setText(on ? "修正を終える" : "修正");
    save_btn_->setToolTip(on ? "修正した内容を保存します（次回からこの内容を表示）" : KEEP_SHOWN_TIP);
    // Leaving the mode writes no status here; toggle() and save() write theirs after this call.
    if (!on) return;
    view->setFocus();
    context_.set_status("修正モード：画面の文字を直接書き換えられます。終わったら［保存］を押してください。");
}

void EditMode::toggle() {
    if (on_) {
        if (unsaved() &&
            !context_.dialogs->ask("修正を終える", "修正内容はまだ保存されていません。\n保存しないで修正モードを終えますか？",
                                  DefaultAnswer::Yes)) {
            return;
        }
        set(false);
        context_.set_status("修正モードを終えました。");
        return;
    }
    if (view_is_blank()) {
        context_.dialogs->information("修正", "修正する検索結果がまだありません。");
        return;
    }
    set(true);
}

std::vector<ResultRow> EditMode::rows() const { return rows_from_document(*context_.view->document()); }

void EditMode::save() {
    // A long result's rest is on its way: what is saved is the whole, under its own word, once
    // the run that brings it has finished its display, so that the save's status is the last.
    if (context_.view->partial()) {
        context_.view->once_whole([this] {
            QMetaObject::invokeMethod(
                this, [this, whole = QPointer<QTextDocument>(context_.view->document())] {
                    // The document is noted when it is whole and compared when the queued call
                    // runs: if another has taken its place by then, nothing is saved.
                    if (whole && context_.view->document() == whole) save();
                },
                Qt::QueuedConnection);
        });
        return;
    }
    if (shown_.word.empty() || view_is_blank()) {
        context_.dialogs->information("保存", "保存する検索結果がまだありません。");
        return;
    }
    std::optional<std::filesystem::path> set_aside;
    try {
        set_aside = save_correction(context_.paths.edits, shown_.key, shown_.word, rows(),
                                    saved_timestamp(std::chrono::system_clock::now()));
    } catch (const Failure& failure) {
        // Returning here leaves the mode and the modified flag as they were, so edits still count
        // as unsaved and the user can try again.
        context_.dialogs->error("保存", std::string("保存できませんでした: ") + failure.what());
        return;
    }
    // Cleared also when the save came from outside edit mode, so that a later switch to editing
    // does not start with unsaved changes.
    context_.view->document()->setModified(false);
    set(false);
    std::string status = "「" + shown_.word + "」の修正データを保存しました（次回から、この内容を表示します）";
    if (set_aside) status += "　" + corrections_set_aside_notice(*set_aside);
    context_.set_status(status);
}

// With the mode off, or nothing changed, this returns true without asking. On a refusal the mode
// stays on, and the caller must not replace the document.
bool EditMode::may_drop_edit(const std::string& title, const std::string& question) {
    if (unsaved() && !context_.dialogs->ask(title, "修正内容がまだ保存されていません。\n" + question, DefaultAnswer::Yes)) return false;
    set(false);
    return true;
}

}  // namespace vokra

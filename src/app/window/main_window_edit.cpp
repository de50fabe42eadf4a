// Corrections: the view's edit mode, saving what it shows, and finding a saved correction.
#include <QApplication>
#include <QCheckBox>
#include <QPalette>
#include <QPushButton>
#include <QTextEdit>

#include <chrono>

#include "lookup/corrections_file.h"
#include "app/window/main_window.h"
#include "lookup/result_key.h"
#include "app/view/result_view.h"
#include "lookup/session_trail.h"
#include "app/view/view_content.h"
#include "core/failure.h"
#include "core/whitespace.h"

namespace vokra {

bool MainWindow::view_is_blank() const { return is_blank(txt_->toPlainText().toStdString()); }

// Leaving the mode returns before any status is written, so a caller that ends it has to report
// the outcome itself, after this call.
void MainWindow::set_edit(bool on) {
    edit_mode_ = on;
    txt_->setReadOnly(!on);
    // Background and text come from the application's one palette, in either mode.
    QPalette palette = QApplication::palette(txt_);
    // The tint goes on a palette freshly taken from the application, so it never builds up over
    // repeated switches, and switching off needs no undoing.
    if (on) palette.setColor(QPalette::Base, edit_background(palette.color(QPalette::Base)));
    txt_->setPalette(palette);
    edit_btn_->setText(on ? "修正を終える" : "修正");
    if (!on) return;
    txt_->setFocus();
    set_status("修正モード：画面の文字を直接書き換えられます。終わったら［保存］を押してください。");
}

void MainWindow::do_edit_toggle() {
    if (edit_mode_) {
        if (txt_->document()->isModified() &&
            !dialogs_->ask("修正を終える", "修正内容はまだ保存されていません。\n保存しないで修正モードを終えますか？")) {
            return;
        }
        set_edit(false);
        set_status("修正モードを終えました。");
        return;
    }
    if (view_is_blank()) {
        dialogs_->information("修正", "修正する検索結果がまだありません。");
        return;
    }
    set_edit(true);
}

std::vector<ResultRow> MainWindow::result_from_widget() const { return rows_from_document(*txt_->document()); }

// Files the rows read back from the view under shown_.key, the key of the result on screen,
// whatever the word field holds by now. An empty shown_.word means nothing can be saved; show()
// clears it when a search finds no rows.
void MainWindow::do_save_edits() {
    if (shown_.word.empty() || view_is_blank()) {
        dialogs_->information("保存", "保存する検索結果がまだありません。");
        return;
    }
    std::optional<std::filesystem::path> set_aside;
    try {
        // On failure the return comes before the modified flag and the edit mode are touched, so
        // the text stays editable and a later move away still asks about it.
        set_aside = save_correction(paths_.edits, shown_.key, shown_.word, result_from_widget(),
                                    saved_timestamp(std::chrono::system_clock::now()));
    } catch (const Failure& failure) {
        dialogs_->error("保存", std::string("保存できませんでした: ") + failure.what());
        return;
    }
    txt_->document()->setModified(false);
    set_edit(false);
    std::string status = "「" + shown_.word + "」の修正データを保存しました（次回から、この内容を表示します）";
    if (set_aside) status += "　※読めなかった修正データのファイルは " + set_aside->filename().string() + " に移しました";
    set_status(status);
}

// False means the user chose to keep unsaved changes, and nothing has been altered; callers must
// then stop. On true the edit mode is off, whether or not it was on before.
bool MainWindow::leave_edit_mode(const std::string& title, const std::string& question) {
    if (edit_mode_ && txt_->document()->isModified() &&
        !dialogs_->ask(title, "修正内容がまだ保存されていません。\n" + question)) {
        return false;
    }
    forget_latest_run();
    set_edit(false);
    return true;
}

// A returned key tells run_search to go on to the site. No value tells it to stop, either because
// the user kept unsaved edits or because a saved correction is being shown instead.
std::optional<std::string> MainWindow::corrections_step(const std::string& word) {
    if (!leave_edit_mode("検索", "破棄して検索しますか？")) return std::nullopt;
    std::string key = edit_key(word, cur_dict());
    if (!use_saved_->isChecked()) return key;
    const auto correction = find_correction(load_edits(paths_.edits), key);
    if (!correction) return key;
    auto rows = std::make_shared<const std::vector<ResultRow>>(correction->rows);
    // The callback runs once the document is built, so the dictionary is captured now; the choice
    // in the window may differ by then.
    show_stored(rows, [this, key, word, dict = cur_dict(), rows, saved = correction->saved] {
        shown_ = {key, word};
        result_shown({word, dict, key, now_seconds(), rows}, ResultSource::Correction, "");
        set_status("「" + word + "」：保存した修正データを表示しています（" + saved +
                   "）　※元のデータを取得し直すには、［保存した修正データを使う］のチェックを外して検索");
    });
    return std::nullopt;
}

}  // namespace vokra

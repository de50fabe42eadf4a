#pragma once

#include <QFont>
#include <QWidget>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "lookup/api_keys.h"
#include "lookup/app_paths.h"
#include "lookup/credentials.h"
#include "app/widgets/dialogs.h"
#include "lookup/dict_loader.h"
#include "lookup/session_trail.h"
#include "lookup/settings.h"
#include "app/widgets/ui_fonts.h"
#include "core/types.h"
#include "history/store.h"

class QBoxLayout;
class QCompleter;
class QHBoxLayout;
class QStringListModel;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextDocument;
class QTextEdit;
class QToolButton;
class QWheelEvent;

namespace vokra {

class EntryListDialog;
class GuiQueue;
class HistoryClient;
class ResultView;
class StatusLine;
class Translator;
class UiStyle;
struct ViewColours;

// What the window is built on; tests pass fakes.
struct WindowParts {
    std::shared_ptr<VokraSearcher> searcher;
    std::shared_ptr<CredentialStore> credentials;
    AppPaths paths;
    std::shared_ptr<Translator> translator;
    std::shared_ptr<Dialogs> dialogs;  // the real message boxes and save dialog when empty
};

// The record of the displayed result: its key, and the word while a found result is shown.
struct Shown {
    std::string key;
    std::string word;
};

// The application's one window: its controls, the settings, the text size, the API keys and
// the dictionary list. Everything here belongs to the GUI thread.
class MainWindow : public QWidget {
    Q_OBJECT

public:
    explicit MainWindow(WindowParts parts);
    ~MainWindow() override;

    // The value of the selected dictionary, or nothing while no listed one is selected.
    std::optional<std::string> cur_dict() const;
    // The code of the selected engine, or the first code when none is selected.
    std::string_view selected_engine() const;
    // Stores the engine, the two stored check boxes and the keys. Never fails.
    void save_settings();

    int text_size() const { return size_; }
    void apply_size();
    void bump(int d);
    void reset_size();
    void on_wheel(const QWheelEvent& event);

    // The search run, started by "検索" and by the Return key in the word field.
    void run_search();
    // Escape: the latest run is dropped, and its fetch cut.
    void abandon_latest_run();
    // Replaces the view's content with a result's document, built in `colours`; `found` tells
    // whether it had rows (an empty result shows the not-found text).
    void show(std::shared_ptr<QTextDocument> document, bool found, const ViewColours& colours);
    // Whether a result that the program holds is still being built for the view as the latest
    // request.
    bool stored_result_pending() const { return latest_run_ && latest_run_->stored; }
    using QWidget::show;
    // Writes the last result page fetched from the site to a file the user chooses.
    void save_html();
    const Shown& shown() const { return shown_; }

    // Corrections: the edit mode of the view, and saving what it shows.
    void set_edit(bool on);
    void do_edit_toggle();
    void do_save_edits();
    std::vector<ResultRow> result_from_widget() const;
    bool edit_mode() const { return edit_mode_; }

    // History: back and forward through this session's results, the stored list, answers
    // without the network and the word book.
    void go_back();
    void go_forward();
    void show_history_list();
    void toggle_word_book();
    void show_word_book();
    // A request handed over by a later start of the program: raise the window and look the
    // word up (an empty word only raises it).
    void look_up(const std::string& word);
protected:
    // Closing the window saves the settings and the keys, as a search run does.
    void closeEvent(QCloseEvent* event) override;

private:
    void build_top_row(QBoxLayout* column);
    void build_options_row(QBoxLayout* column);
    void build_keys_row(QBoxLayout* column);
    void build_status_row(QBoxLayout* column);
    void build_result_area(QBoxLayout* column);
    // The dictionary list: loaded once at start, and again after a failure at the next search
    // run that reaches the site or when the user opens the box.
    void load_dict_list();
    void retry_dict_list();
    void apply(const DictionaryList& pairs);
    void connect_actions();
    void set_status(const std::string& text);
    bool view_is_blank() const;
    // The corrections' part of a search run: the key of the run, or nothing when the run ends
    // here (the user kept unsaved changes, or a saved correction is shown).
    std::optional<std::string> corrections_step(const std::string& word);
    // Asks before unsaved corrections are dropped; false when the user keeps them.
    bool leave_edit_mode(const std::string& title, const std::string& question);

    void build_nav_buttons(QHBoxLayout* row);
    void build_star(QHBoxLayout* row);
    void build_list_buttons(QHBoxLayout* row);
    void connect_history();
    void ask_completions(const QString& text);
    // A result has just been shown: the session trail, the store (for the search run and a
    // saved correction) and the word-book mark follow.
    void result_shown(Visit visit, ResultSource source, const std::string& engine);
    // Shows a visit once its document is built, with its status; `new_visit` puts it on the
    // session's trail.
    void show_visit(Visit visit, std::string status, bool new_visit);
    // Builds the document of rows the program holds off the GUI thread and shows it, then runs
    // `then`, unless a newer request has come in the meantime.
    void show_stored(std::shared_ptr<const std::vector<ResultRow>> rows, std::function<void()> then);
    // A search that could not reach the site shows what the store holds for the word, if the
    // user has not moved on since.
    void answer_offline(std::uint64_t run, const std::string& word, const std::optional<std::string>& dict,
                        const std::string& key, const std::string& kind, const std::string& message);
    void refresh_history_controls();
    void refresh_history_list();
    void refresh_word_book();
    void export_word_book(bool tsv);
    std::string dict_label(const std::optional<std::string>& dict) const;
    bool is_latest(std::uint64_t run) const { return latest_run_ && latest_run_->id == run; }
    // The styles' colours for the view's background now, which a result is built with.
    ViewColours result_colours() const;
    // A newer request takes over the view and the status line.
    void forget_latest_run() { latest_run_.reset(); }

    std::shared_ptr<VokraSearcher> searcher_;
    std::shared_ptr<Translator> translator_;
    std::shared_ptr<Dialogs> dialogs_;
    AppPaths paths_;
    std::shared_ptr<GuiQueue> gui_queue_;
    Settings settings_;
    int size_;
    QFont body_font_;
    QFont entry_font_;
    UiFonts ui_fonts_;
    UiStyle* ui_style_ = nullptr;  // the check boxes' and the symbol buttons'; a child of the window
    DictionaryList dict_values_;
    enum class DictListState { Loading, Loaded, Failed };
    DictListState dict_list_ = DictListState::Loading;

    QLineEdit* entry_ = nullptr;
    QPushButton* btn_ = nullptr;
    QPushButton* edit_btn_ = nullptr;
    QPushButton* save_edit_btn_ = nullptr;
    QComboBox* dict_box_ = nullptr;
    QCheckBox* keep_en_ = nullptr;
    QComboBox* engine_box_ = nullptr;
    QCheckBox* remember_ = nullptr;
    QCheckBox* use_saved_ = nullptr;
    QLineEdit* gkey_entry_ = nullptr;
    QLineEdit* key_entry_ = nullptr;
    QPushButton* save_btn_ = nullptr;
    QLabel* size_label_ = nullptr;
    StatusLine* status_ = nullptr;
    ResultView* txt_ = nullptr;
    // Controls whose width is counted in average characters of their font.
    std::vector<std::pair<QWidget*, int>> char_widths_;

    std::unique_ptr<KeyField> gkey_field_;
    std::unique_ptr<KeyField> key_field_;
    std::unique_ptr<ApiKeys> api_keys_;

    Shown shown_;
    bool edit_mode_ = false;

    std::unique_ptr<HistoryClient> history_;
    SessionTrail trail_;
    QToolButton* back_btn_ = nullptr;
    QToolButton* forward_btn_ = nullptr;
    QToolButton* star_btn_ = nullptr;
    QCompleter* completer_ = nullptr;
    QStringListModel* completions_ = nullptr;
    EntryListDialog* history_list_ = nullptr;
    EntryListDialog* word_book_ = nullptr;
    std::uint64_t views_shown_ = 0;  // every display counts
    // Where the export dialog starts: the home folder, then the folder last exported to.
    std::filesystem::path export_folder_;

    // Only the latest request's run posts to the view and the status line; the Search button
    // waits until no run is left. A stored result being built for the view is a request too.
    struct LatestRun {
        std::uint64_t id;
        std::shared_ptr<std::atomic<bool>> abandoned;
        bool stored = false;
    };
    std::uint64_t runs_started_ = 0;
    std::optional<LatestRun> latest_run_;
    int runs_left_ = 0;
};

}  // namespace vokra

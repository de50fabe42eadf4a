/*
 * Builds the window from its parts, lays them out in rows and passes calls between them. The parts
 * share one WindowContext, whose entry, set_status and view are filled in only while the rows are
 * added, so a part's constructor must not use them. After the layout, connect_parts() joins the
 * parts by callbacks: a found result goes from the search runs to the trail, and from there to the
 * word book and the speaker. Most public methods just forward to one part.
 */
#include "app/window/main_window.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/run/gui_queue.h"
#include "app/view/result_view.h"
#include "app/widgets/dialogs.h"
#include "app/widgets/row_layout.h"
#include "app/widgets/status_line.h"
#include "app/widgets/ui_style.h"
#include "app/widgets/word_field.h"
#include "app/window/cyrillic_input.h"
#include "app/window/dictionary_box.h"
#include "app/window/edit_mode.h"
#include "app/window/forms_source.h"
#include "app/window/history_controls.h"
#include "app/window/html_export.h"
#include "app/window/option_rows.h"
#include "app/window/reading_pane.h"
#include "app/window/result_display.h"
#include "app/window/row_disclosure.h"
#include "app/window/search_runs.h"
#include "app/window/start_screen.h"
#include "app/window/speak_control.h"
#include "app/window/text_sizer.h"
#include "app/window/window_fitter.h"
#include "app/window/word_book_controls.h"
#include "app/window/word_forms.h"
#include "core/control_chars.h"
#include "lookup/history_client.h"
#include "lookup/set_aside_notice.h"
#include "lookup/text_or_word.h"
#include "net/url.h"
#include "site/searcher.h"

namespace vokra {

namespace {

// Between the word forms' line and the result view.
constexpr int FORMS_GAP = 4;

}  // namespace

MainWindow::MainWindow(WindowParts parts) : settings_(parts.paths.settings) {
    // Set before any part is made, as parts such as EditMode and HtmlExport take the window from
    // the context as their QObject parent.
    context_.window = this;
    context_.style = new UiStyle;
    context_.style->setParent(this);
    context_.queue = std::make_shared<GuiQueue>(this);
    context_.dialogs = parts.dialogs ? std::move(parts.dialogs) : std::make_shared<QtDialogs>(this);
    context_.paths = parts.paths;
    // Only the starting folder: HtmlExport changes it to the one the user last chose.
    context_.export_folder = parts.paths.settings.parent_path();
    setWindowTitle(QString("ウクライナ語→日本語辞典（") + QString::fromStdString(url_host(parts.searcher->base_url())) +
                   " 変換）");
    resize(1000, 760);

    // The closure looks up set_status when it is called and not now, because add_status_row() has
    // yet to fill it in.
    history_ = std::make_unique<HistoryClient>(context_.paths.history, context_.queue,
                                               [this](const std::string& text) { context_.set_status(text); });
    // The order follows the references between the parts: the display needs the word forms, edit
    // mode needs the display's shown record, the runs need edit mode and the export, the trail
    // needs the runs, and the word book needs the trail. A part moved above one it refers to would
    // be given a null pointer's target.
    sizer_ = new TextSizer(context_, settings_);
    dicts_ = new DictionaryBox(context_, parts.searcher);
    options_ = new OptionRows(context_, settings_, *sizer_);
    forms_source_ = new FormsSource(context_, std::move(parts.forms));
    forms_ = new WordForms(context_);
    display_ = new ResultDisplay(context_, *forms_);
    edit_ = new EditMode(context_, display_->shown());
    cyrillic_ = new CyrillicInput(context_, settings_);
    export_ = new HtmlExport(context_, parts.searcher);
    runs_ = new SearchRuns(
        context_, {parts.searcher, std::move(parts.translator), *options_, *dicts_, *edit_, *history_, *forms_source_, *forms_, *export_},
        *display_);
    trail_ = new HistoryControls(context_, {*history_, *runs_, *edit_, *dicts_});
    book_ = new WordBookControls(context_, {*history_, *trail_, *edit_, *dicts_});
    speak_ = new SpeakControl(context_, display_->shown(), std::move(parts.speech));
    reading_ = new ReadingPane(context_, {*history_, *forms_source_, [this](const std::string& word) { look_up(word); },
                                          [this](const std::string& text) { speak_->speak(text); }});
    disclosure_ = new RowDisclosure(this);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    add_top_row(column);
    disclosure_->add_row(options_->add_options_row(column));
    disclosure_->add_row(options_->add_keys_row(column));
    add_status_row(column);
    add_result_area(column);

    options_->load_keys(std::move(parts.credentials));
    sizer_->install_bindings();
    speak_->install();
    // Comes after the rows, which have by then registered their widgets with the sizer through
    // keep_width(), keep_square() and set_height_reference().
    sizer_->apply();
    // The first write of the start has just kept an unreadable settings file aside.
    if (const auto kept = settings_.take_set_aside()) context_.set_status(settings_set_aside_notice(*kept));
    connect_parts();
    context_.entry->setFocus();
    dicts_->load();
    // Needs the view and the forms line from add_result_area(), and the same gap that is set
    // there. setVisible() uses the fitter, so the window must not be shown before this line.
    fitter_ = new WindowFitter(this, {context_.view, forms_line_, FORMS_GAP, disclosure_});
}

// Other holders share the queue, the forms loader's closure among them, so it can outlive the
// window. It is closed here, before the members and child widgets that posted closures point to
// are destroyed.
MainWindow::~MainWindow() { context_.queue->close(); }

// The order of the calls is the order on the row, from left to right. The word field and the back
// and forward buttons made here are needed later by connect_parts().
void MainWindow::add_top_row(QBoxLayout* column) {
    QHBoxLayout* row = add_row(column, {8, 8, 8, 8});
    const auto [back, forward] = trail_->add_nav_buttons(row);
    add_spaced(row, new QLabel("単語:", this));
    context_.entry = make_word_field(this);
    install_word_field_keys(this, context_.entry);
    add_spaced(row, context_.entry, 4, 4);
    QToolButton* speak = speak_->add_button(row);
    // The symbol buttons are as tall as the push buttons beside them.
    sizer_->set_height_reference(runs_->add_search_button(row));
    edit_->add_buttons(row);
    cyrillic_->add_toggle(row);
    // Wider where a placeholder takes more room, so that neither is ever cut.
    sizer_->keep_width(context_.entry, 24, WidthFit::OrSizeHint);
    // On a short row (a laptop's screen at the largest sizes) the list gives way, not a line more;
    // its stretch gives it back its whole width wherever its line has the room, ahead of the
    // row's closing stretch.
    QComboBox* dict_box = dicts_->add_to(row);
    row->setStretchFactor(dict_box, 1);
    sizer_->keep_width(dict_box, 30, WidthFit::Exact, 20);
    // add_star() runs inside this list, which places the star after the dictionary box and before
    // the disclosure button.
    for (QToolButton* symbol : {back, forward, speak, book_->add_star(row)}) sizer_->keep_square(symbol);
    disclosure_->add_button(row);
    row->addStretch();
}

void MainWindow::add_status_row(QBoxLayout* column) {
    // Seen from the left: the status text, then the controls placed from the right edge.
    QHBoxLayout* row = add_row(column, {8, 4, 8, 4});
    // Every part reports on this one line, and a new text replaces the last, so an action that
    // reports twice shows only its final message.
    StatusLine* status = make_status_line(this);
    // Outside text (a word, a server's reason phrase) stays on the one line, shown as written.
    context_.set_status = [status](const std::string& text) {
        status->setText(QString::fromStdString(escape_control_characters(text)));
    };
    add_spaced(row, status, 0, 0, 1);
    reading_->add_button(row);
    trail_->add_list_button(row);
    book_->add_list_button(row);
    sizer_->add_controls(row);
    export_->add_button(row);
}

void MainWindow::add_result_area(QBoxLayout* column) {
    auto* area = new QHBoxLayout;
    area->setContentsMargins(8, 8, 8, 8);
    column->addLayout(area);
    // The word forms' line, while it shows, above the result.
    auto* stack = new QVBoxLayout;
    stack->setSpacing(FORMS_GAP);
    forms_line_ = forms_->add_line(stack);
    context_.view = new ResultView(this);
    context_.view->setObjectName("txt");
    stack->addWidget(context_.view);
    // The reading pane, while it is open, beside the result, the two sharing the width.
    area->addWidget(reading_->make_pane(this), 1);
    area->addLayout(stack, 1);
    // The result area takes the height that the rows above leave over.
    column->setStretchFactor(area, 1);
}

// Runs after the rows, since the completion needs the word field and the navigation buttons. The
// trail holds a reference to the runs, and the runs reach the trail only through the callbacks set
// here.
void MainWindow::connect_parts() {
    runs_->on_found([this](Visit visit, ResultSource source, const std::string& engine) {
        trail_->record(std::move(visit), source, engine);
        // Asked after the record, on the same store thread: the new word is in the history then.
        reading_->refresh_marks();
    });
    runs_->on_show_visit([this](Visit visit, std::string status, bool new_visit) {
        trail_->show_visit(std::move(visit), std::move(status), new_visit);
    });
    // Set before add_completion(), whose refresh() calls it at once and so gives the star and the
    // speaker their first state.
    trail_->on_moved([this](const Visit* current) {
        book_->follow(current);
        speak_->refresh();
    });
    trail_->add_completion();
    start_ = new StartScreen(context_, *history_, {[this](const std::string& word) { look_up(word); },
                                                   [this] { book_->show_list(); }});
    start_->refresh();
    // A chosen form searches directly. It skips look_up(), which would also raise the window and
    // might take the word for a text to read.
    forms_->on_chosen([this](const std::string& word) {
        context_.entry->setText(QString::fromStdString(word));
        runs_->run_search();
    });
}

std::optional<std::string> MainWindow::cur_dict() const { return dicts_->current(); }

std::string_view MainWindow::selected_engine() const { return options_->engine(); }

void MainWindow::save_settings() { options_->save(); }

int MainWindow::text_size() const { return sizer_->size(); }

void MainWindow::bump(int d) { sizer_->bump(d); }

void MainWindow::run_search() { runs_->run_search(); }

void MainWindow::show(std::shared_ptr<QTextDocument> document, bool found, const ViewColours& colours) {
    display_->show(std::move(document), found, colours);
}

const Shown& MainWindow::shown() const { return display_->shown(); }

bool MainWindow::stored_result_pending() const { return runs_->held_pending(); }

bool MainWindow::forms_loading() const { return forms_source_->loading(); }

void MainWindow::save_html() { export_->save_html(); }

bool MainWindow::edit_mode() const { return edit_->editing(); }

void MainWindow::do_save_edits() { edit_->save(); }

void MainWindow::go_back() { trail_->go_back(); }

void MainWindow::go_forward() { trail_->go_forward(); }

void MainWindow::show_word_book() { book_->show_list(); }

// No value only brings the window to the front, while an empty string means that nothing was
// selected and says so on the status line. Longer text that counts as reading matter opens in the
// reading pane, and the rest is looked up as a word.
void MainWindow::look_up(const std::optional<std::string>& word) {
    // Only the minimized bit is taken out: a window that was minimized and maximized comes back
    // maximized and active.
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    // Qualified because this class has a show() of its own, which displays a result. The call
    // still reaches setVisible() below.
    QWidget::show();
    raise();
    activateWindow();
    if (!word) return;
    if (word->empty()) {
        context_.set_status("選択中の文字列がありません");
        return;
    }
    if (is_text_to_read(*word)) {
        reading_->open_with(*word);
        return;
    }
    runs_->look_up(*word);
}

void MainWindow::setVisible(bool visible) {
    // Fitted only on the way from hidden to visible, and before it appears. Qt counts a minimized
    // window as visible, so bringing one back keeps the size the user gave it.
    if (visible && !isVisible()) fitter_->fit();
    QWidget::setVisible(visible);
}

// Options and the reading place are saved here and not in the destructor, so a window destroyed
// without being closed does not save them.
void MainWindow::closeEvent(QCloseEvent* event) {
    options_->save();
    reading_->keep_place();
    QWidget::closeEvent(event);
}

}  // namespace vokra

#pragma once

#include <QWidget>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/window/speak_control.h"
#include "app/window/window_context.h"
#include "core/types.h"
#include "forms/forms_dictionary.h"
#include "lookup/settings.h"

class QBoxLayout;
class QTextDocument;

namespace vokra {

class CredentialStore;
class CyrillicInput;
class DictionaryBox;
class EditMode;
class HistoryClient;
class HistoryControls;
class HtmlExport;
class OptionRows;
class RowDisclosure;
class ResultDisplay;
class SearchRuns;
class StartScreen;
class TextSizer;
class Translator;
class VokraSearcher;
class WindowFitter;
class WordBookControls;
class FormsSource;
class ReadingPane;
class WordForms;
struct ViewColours;

// What the window is built on; tests pass fakes.
struct WindowParts {
    std::shared_ptr<VokraSearcher> searcher;
    std::shared_ptr<CredentialStore> credentials;
    AppPaths paths;
    std::shared_ptr<Translator> translator;
    std::shared_ptr<Dialogs> dialogs;  // the real message boxes and save dialog when empty
    FormsDictionaryPaths forms = FormsDictionaryPaths::system();
    SpeechParts speech;
};

// The application's one window: it builds its parts, lays out their controls and connects
// them. Everything here belongs to the GUI thread; the calls below are the parts' own.
class MainWindow : public QWidget {
    Q_OBJECT

public:
    explicit MainWindow(WindowParts parts);
    ~MainWindow() override;

    std::optional<std::string> cur_dict() const;
    std::string_view selected_engine() const;
    void save_settings();
    int text_size() const;
    void bump(int d);
    void run_search();
    void show(std::shared_ptr<QTextDocument> document, bool found, const ViewColours& colours);
    using QWidget::show;
    // Sized for its screen before the window system first sees it.
    void setVisible(bool visible) override;
    bool stored_result_pending() const;
    bool forms_loading() const;
    void save_html();
    const Shown& shown() const;
    bool edit_mode() const;
    void do_save_edits();
    void go_back();
    void go_forward();
    void show_word_book();
    SpeakControl& speech() { return *speak_; }
    ReadingPane& reading() { return *reading_; }
    // A request handed over by a later start of the program: raise the window and look the
    // word up. No word only raises it; an empty one, from a selection that held nothing, says so.
    void look_up(const std::optional<std::string>& word);

protected:
    // Closing the window saves the settings and the keys, as a search run does.
    void closeEvent(QCloseEvent* event) override;

private:
    void add_top_row(QBoxLayout* column);
    void add_status_row(QBoxLayout* column);
    void add_result_area(QBoxLayout* column);
    void connect_parts();

    WindowContext context_;
    Settings settings_;
    std::unique_ptr<HistoryClient> history_;
    TextSizer* sizer_;
    DictionaryBox* dicts_;
    OptionRows* options_;
    RowDisclosure* disclosure_;
    EditMode* edit_;
    ResultDisplay* display_;
    SearchRuns* runs_;
    HtmlExport* export_;
    HistoryControls* trail_;
    WordBookControls* book_;
    StartScreen* start_ = nullptr;
    WindowFitter* fitter_;
    FormsSource* forms_source_;
    WordForms* forms_;
    QWidget* forms_line_ = nullptr;
    CyrillicInput* cyrillic_;
    SpeakControl* speak_;
    ReadingPane* reading_;
};

}  // namespace vokra

#pragma once

#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/window/window_context.h"
#include "core/types.h"
#include "history/store.h"
#include "lookup/form_corrections.h"
#include "lookup/latest_request.h"
#include "lookup/session_trail.h"

class QHBoxLayout;
class QPushButton;
class QTextDocument;

namespace vokra {

class DictionaryBox;
class FormsSource;
class HistoryClient;
class HtmlExport;
class OptionRows;
class ResultDisplay;
class Translator;
class VokraSearcher;
struct SearchWord;
class WordForms;
struct ViewColours;

// The search runs: the latest request, a saved correction found for the word, and the answer
// from the store when the site cannot be reached.
class SearchRuns : public QObject {
public:
    struct Parts {
        std::shared_ptr<VokraSearcher> searcher;
        std::shared_ptr<Translator> translator;
        OptionRows& options;
        DictionaryBox& dicts;
        EditGuard& edit;
        HistoryClient& history;
        FormsSource& forms_source;
        WordForms& forms;
        HtmlExport& page_export;
    };
    // A result has been shown: by a search run, a saved correction or, with `status`, from
    // what the program holds.
    using Found = std::function<void(Visit visit, ResultSource source, const std::string& engine)>;
    using ShowVisit = std::function<void(Visit visit, std::string status, bool new_visit)>;

    SearchRuns(WindowContext& context, Parts parts, ResultDisplay& display);

    QPushButton* add_search_button(QHBoxLayout* row);
    void on_found(Found found) { found_ = std::move(found); }
    void on_show_visit(ShowVisit show_visit) { show_visit_ = std::move(show_visit); }

    // The search run, started by "検索" and by the Return key in the word field.
    void run_search();
    // A word handed over by a later start of the program: it goes into the field and is looked up.
    void look_up(const std::string& handed_over);
    // Escape: the latest run is dropped, and its fetch cut.
    void abandon();
    // Builds the document of rows the program holds off the GUI thread and shows it, then runs
    // `then`, unless a newer request has come in the meantime.
    void show_held(std::shared_ptr<const std::vector<ResultRow>> rows, Shown record, std::function<void()> then);
    using HeldRows = std::shared_ptr<const std::vector<ResultRow>>;
    // As show_held, with rows that `load` hands over later (read from the store), the request
    // counting from now. A long result's packed `beginning`, when the program holds it, is
    // unpacked off the GUI thread and on view while they are read. `on_view` runs once the view
    // shows the result, `held` gets its rows. Nothing is shown when none come.
    struct Loading {
        std::function<void(std::function<void(HeldRows)>)> load;
        PackedBeginning beginning;
        Shown record;
        std::function<void()> on_view;
        std::function<void(HeldRows)> held;
    };
    void show_loaded(Loading loading);
    bool held_pending() const { return latest_.held_pending(); }

private:
    // What a run that goes to the site starts with: the search's key, and the saved corrections
    // of the base forms it may show in place of an empty page.
    struct RunStart {
        std::string key;
        FindFormCorrections form_corrections;
    };
    // Nothing when the run ends here (the user kept unsaved changes, or a saved correction is
    // shown). A corrections file set aside as unreadable adds its notice to `notice`, which goes
    // before the run's statuses.
    std::optional<RunStart> corrections_step(const std::string& word, std::string& notice);
    void search(const SearchWord& typed);
    // `notice` goes before every status of the run.
    void start_run(const std::string& word, RunStart begun, const std::string& notice);
    // show_held's document, for the request `run`; built whole at once in place of `completes`,
    // their first screen, while that is on view.
    void build_held(std::uint64_t run, HeldRows rows, const Shown& record, std::function<void()> then,
                    std::weak_ptr<QTextDocument> completes = {});
    // show_loaded without a beginning on view: the loaded rows are shown once they come.
    void load_and_show(std::uint64_t run, const std::shared_ptr<const Loading>& loading);
    // A search that could not reach the site shows what the store holds for the word, if the
    // user has not moved on since.
    void answer_offline(std::uint64_t run, const std::string& word, const std::optional<std::string>& dict,
                        const std::string& key, const std::string& kind, const std::string& message);
    // A long page's first screen, shown while the run is the latest.
    void show_first_screen(std::uint64_t run, std::shared_ptr<QTextDocument> document, const ViewColours& colours);
    // Whether the view shows the latest run's first screen, the answer the user asked for.
    bool first_screen_on_view() const;

    WindowContext& context_;
    Parts parts_;
    ResultDisplay& display_;
    Found found_;
    ShowVisit show_visit_;
    QPushButton* btn_ = nullptr;
    LatestRequest latest_;
};

}  // namespace vokra

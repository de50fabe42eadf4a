#pragma once

#include <QObject>

#include <functional>
#include <utility>
#include <string>

#include "history/store.h"
#include "lookup/session_trail.h"

class QCompleter;
class QHBoxLayout;
class QPushButton;
class QStringListModel;
class QToolButton;

namespace vokra {

class DictionaryBox;
class EditGuard;
class EntryListDialog;
class HistoryClient;
class SearchRuns;
struct WindowContext;

// History in the window: back and forward through this session's results, completion of the
// word field from the store, and the list of stored searches.
class HistoryControls : public QObject {
public:
    struct Parts {
        HistoryClient& history;
        SearchRuns& runs;
        EditGuard& edit;
        const DictionaryBox& dicts;
    };

    HistoryControls(WindowContext& context, Parts parts);

    // ← and →, with Alt+← and Alt+→, the mouse's buttons and Control+H.
    std::pair<QToolButton*, QToolButton*> add_nav_buttons(QHBoxLayout* row);
    void add_list_button(QHBoxLayout* row);
    // Once the word field is there.
    void add_completion();
    // Called whenever the trail's current visit may have changed.
    void on_moved(std::function<void(const Visit* current)> moved) { moved_ = std::move(moved); }

    const SessionTrail& trail() const { return trail_; }
    // A result has just been shown: the store and the trail follow.
    void record(Visit visit, ResultSource source, const std::string& engine);
    // Shows a visit once its document is built, with its status; `new_visit` puts it on the
    // session's trail.
    void show_visit(Visit visit, std::string status, bool new_visit);
    void go_back();
    void go_forward();
    void show_list();

private:
    // One step along the trail, with the rows from the store when the trail let them go.
    void go(const Visit* (SessionTrail::*step)(), bool can);
    void ask_completions(const QString& text);
    void refresh();
    void refresh_list();
    // What cannot work without the store is disabled, its tooltip saying why.
    void follow_store();

    WindowContext& context_;
    Parts parts_;
    SessionTrail trail_;
    std::function<void(const Visit*)> moved_;
    QToolButton* back_btn_ = nullptr;
    QToolButton* forward_btn_ = nullptr;
    QCompleter* completer_ = nullptr;
    QStringListModel* completions_ = nullptr;
    EntryListDialog* list_ = nullptr;
    QPushButton* list_btn_ = nullptr;
    QPushButton* clear_btn_ = nullptr;
};

}  // namespace vokra

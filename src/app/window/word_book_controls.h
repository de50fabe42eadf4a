#pragma once

#include <QObject>

#include <string>

class QHBoxLayout;
class QPushButton;
class QToolButton;

namespace vokra {

class DictionaryBox;
class EditGuard;
class EntryListDialog;
class HistoryClient;
class HistoryControls;
struct Visit;
struct WindowContext;

// The word book in the window: the star that puts the shown word in or out, the list, and the
// exports for flash cards and spreadsheets.
class WordBookControls : public QObject {
public:
    struct Parts {
        HistoryClient& history;
        HistoryControls& trail;
        EditGuard& edit;
        const DictionaryBox& dicts;
    };

    WordBookControls(WindowContext& context, Parts parts);

    QToolButton* add_star(QHBoxLayout* row);
    void add_list_button(QHBoxLayout* row);
    // The star follows the visit shown now.
    void follow(const Visit* current);
    void toggle();
    void show_list();

private:
    void mark(const std::string& key, bool in_book);
    // What cannot work without the store is disabled, its tooltip saying why.
    void follow_store();
    void refresh_list();
    void export_book(bool tsv);

    WindowContext& context_;
    Parts parts_;
    QToolButton* star_ = nullptr;
    QPushButton* book_btn_ = nullptr;
    QPushButton* tsv_btn_ = nullptr;
    QPushButton* csv_btn_ = nullptr;
    bool in_book_ = false;  // of the visit shown now, as the store last answered
    EntryListDialog* list_ = nullptr;
};

}  // namespace vokra

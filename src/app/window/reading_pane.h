#pragma once

#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "lookup/reading_planner.h"
#include "reading/reading_plan.h"

class QHBoxLayout;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QTimer;
class QWidget;

namespace vokra {

class FormsSource;
class HistoryClient;
class ReadingView;
struct WindowContext;

// The reading pane beside the result: a pasted text whose every Ukrainian word is a link that
// looks it up as a typed word is, with what the history knows of each word (a gloss, the word
// book's colour, the count of words never looked up). The text and the place in it are kept in
// the history store for the next start.
class ReadingPane : public QObject {
public:
    struct Parts {
        HistoryClient& history;
        FormsSource& forms;
        std::function<void(const std::string& word)> look_up;
        std::function<void(const std::string& text)> speak;
    };
    static constexpr const char* SHORTCUT = "Ctrl+Shift+O";
    // Reads the current word's sentence aloud.
    static constexpr const char* SPEAK_SENTENCE = "Ctrl+Shift+R";

    ReadingPane(WindowContext& context, Parts parts);

    // "文章を読む", which opens and closes the pane, and its shortcut.
    QPushButton* add_button(QHBoxLayout* row);
    // The pane itself, hidden until opened.
    QWidget* make_pane(QWidget* parent);
    // Opens the pane on `text` (raw bytes: a file, standard input or a long selection).
    void open_with(std::string text);
    void set_open(bool open);
    bool is_open() const;
    // A search was recorded: the words' marks may have changed.
    void refresh_marks();
    // Keeps the place in the text now, as closing the window does.
    void keep_place();

    ReadingView* view() const { return view_; }
    const ReadingPlan* plan() const { return plan_.get(); }
    bool busy() const { return planner_.planning() || marking_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void read(std::string text);
    void plan_when_ready();
    void planned(std::optional<ReadingPlan> plan);
    void edit();
    void add_to_book();
    std::string sentence_text(std::size_t sentence) const;
    void speak_sentence(std::size_t sentence);
    // Without the white space around it, as a flash card shows it.
    std::string trimmed_sentence(std::size_t sentence) const;

    WindowContext& context_;
    Parts parts_;
    ReadingPlanner planner_;
    std::shared_ptr<const ReadingPlan> plan_;
    std::string waiting_;           // a text that waits for the form dictionary
    std::size_t restore_at_ = 0;    // the place to go back to once the text is planned
    bool marking_ = false;
    bool restored_ = false;
    QWidget* pane_ = nullptr;
    QPushButton* button_ = nullptr;
    QStackedWidget* stack_ = nullptr;
    ReadingView* view_ = nullptr;
    QPlainTextEdit* editor_ = nullptr;
    QPushButton* edit_button_ = nullptr;
    QPushButton* book_button_ = nullptr;
    QLabel* count_ = nullptr;
    QTimer* place_timer_ = nullptr;
};

}  // namespace vokra

#pragma once

#include <QAbstractScrollArea>
#include <QFont>
#include <QFontMetrics>

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "app/view/reading_layout.h"
#include "history/store.h"
#include "reading/reading_plan.h"

namespace vokra {

// A planned text for reading: every word a link, drawn with the short gloss of the words already
// looked up above it, as ruby is; the words of the word book in the link colour, the words never
// looked up underlined. A click or Return chooses a word; Tab and Shift+Tab go from word to word
// (past the last or the first, the focus moves on). The current word is marked.
class ReadingView : public QAbstractScrollArea {
public:
    struct Replies {
        std::function<void(std::size_t run)> chosen;        // a word run, by index into the plan's runs
        std::function<void(std::size_t sentence)> speak;   // the context menu's "この文を読み上げる"
    };

    explicit ReadingView(QWidget* parent);

    void on_replies(Replies replies) { replies_ = std::move(replies); }
    // A new text; the standings come later (set_standings), by word index into the plan.
    void show_plan(std::shared_ptr<const ReadingPlan> plan);
    void set_standings(std::vector<WordStanding> standings);
    const ReadingPlan* plan() const { return plan_.get(); }
    const std::vector<WordStanding>& standings() const { return standings_; }

    std::optional<std::size_t> current_run() const { return current_; }
    void set_current_run(std::size_t run);
    // The byte offset of the text at the top of the view, and the scroll that puts it there.
    std::size_t position() const;
    void scroll_to_position(std::size_t offset);
    // Where a word run is drawn, in the viewport's coordinates (for tests and the pointer).
    QRect word_rect(std::size_t run) const;
    // The word run at a point of the viewport, if any.
    std::optional<std::size_t> run_at(const QPoint& point) const;
    // The link colour, from the result view's styles for this background.
    void set_link_colour(const QColor& colour);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    static constexpr int MARGIN = 8;  // around the text, in pixels

    void lay_out();
    int line_height() const;
    QFont gloss_font() const;
    std::optional<std::size_t> next_word(std::size_t from, bool forward) const;
    void choose(std::size_t run);
    void scroll_to_line(std::size_t line);

    // What each distinct stretch of the text measures in the view's font: words repeat, and a
    // plan is laid out again when its glosses come and at every width.
    int text_width(std::string_view text);

    std::shared_ptr<const ReadingPlan> plan_;
    std::unordered_map<std::string_view, int> widths_;
    QFontMetrics metrics_;  // of the view's font
    std::vector<WordStanding> standings_;
    ReadingLines lines_;
    int laid_out_width_ = -1;
    std::optional<std::size_t> current_;
    QColor link_;
    Replies replies_;
};

}  // namespace vokra

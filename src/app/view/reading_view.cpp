/*
 * Shows a plan as scrollable lines of words to choose from by mouse or keyboard. A new plan, new
 * standings, a new size or a new font leads to lay_out(), which fills lines_ and sets the scroll
 * range; hit tests, scrolling and painting then read lines_. lay_out() does nothing when the width
 * is the one it last used, so whatever else changes the measures must first set laid_out_width_ to
 * -1. Scroll places are kept across layouts as byte offsets into the text, since line numbers
 * change with the width.
 */
#include "app/view/reading_view.h"

#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>

#include <algorithm>

namespace vokra {

namespace {

// The gloss's size beside the text's: small enough to read as a note above it.
constexpr double GLOSS_SCALE = 0.55;

}  // namespace

ReadingView::ReadingView(QWidget* parent) : QAbstractScrollArea(parent), metrics_(font()) {
    setObjectName("reading_view");
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, move events come only while a button is held, and the pointer would not
    // change over a word.
    viewport()->setMouseTracking(true);
    verticalScrollBar()->setSingleStep(20);
}

void ReadingView::show_plan(std::shared_ptr<const ReadingPlan> plan) {
    plan_ = std::move(plan);
    // The keys are views into the old plan's text, which may be gone by now, so no width may be
    // looked up before this.
    widths_.clear();
    standings_.clear();
    current_.reset();
    laid_out_width_ = -1;
    lay_out();
    verticalScrollBar()->setValue(0);
    viewport()->update();
}

void ReadingView::set_standings(std::vector<WordStanding> standings) {
    standings_ = std::move(standings);
    // Glosses widen their words.
    laid_out_width_ = -1;
    // widths_ can stay, as it holds the text's widths only; glosses are measured anew in each
    // layout.
    lay_out();
    viewport()->update();
}

void ReadingView::set_link_colour(const QColor& colour) {
    link_ = colour;
    viewport()->update();
}

QFont ReadingView::gloss_font() const {
    QFont font = this->font();
    // A 12 point font gives a gloss of 6.6; a 10 point one would give 5.5 and is held at 6.
    font.setPointSizeF(std::max(6.0, font.pointSizeF() * GLOSS_SCALE));
    return font;
}

// Each line has this height, with or without a gloss, so a line is found from a y by division
// alone.
int ReadingView::line_height() const {
    return QFontMetrics(gloss_font()).lineSpacing() + QFontMetrics(font()).lineSpacing() + 2;
}

void ReadingView::lay_out() {
    const int width = viewport()->width() - 2 * MARGIN;
    // A hidden pane is laid out once it shows.
    if (!plan_ || width <= 0) {
        laid_out_width_ = -1;
        lines_ = {};
        verticalScrollBar()->setRange(0, 0);
        return;
    }
    if (width == laid_out_width_) return;
    laid_out_width_ = width;
    const QFontMetrics gloss_metrics(gloss_font());
    ReadingMeasures measures{
        [&](std::string_view part) { return text_width(part); },
        [&](std::size_t word) {
            // The standings may not have come yet; a width of 0 leaves the word its own width.
            if (word >= standings_.size() || standings_[word].gloss.empty()) return 0;
            return gloss_metrics.horizontalAdvance(QString::fromStdString(standings_[word].gloss));
        }};
    lines_ = lay_out_reading(*plan_, measures, width);
    const int height = static_cast<int>(lines_.lines) * line_height() + 2 * MARGIN;
    verticalScrollBar()->setPageStep(viewport()->height());
    // With 40 lines of 30 and both margins the height is 1216, so a viewport of 400 scrolls up to
    // 816.
    verticalScrollBar()->setRange(0, std::max(0, height - viewport()->height()));
}

int ReadingView::text_width(std::string_view text) {
    // The key compares by content, so a word that repeats is measured once. The 0 only holds the
    // place until the width is filled in.
    const auto [found, added] = widths_.try_emplace(text, 0);
    if (added) {
        found->second = metrics_.horizontalAdvance(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    }
    return found->second;
}

void ReadingView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // Must be read before lay_out(), which replaces the lines it is worked out from.
    const std::size_t at = position();
    lay_out();
    scroll_to_position(at);
}

void ReadingView::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        const std::size_t at = position();
        // The widths, the metrics and the layout all belong to the old font. The viewport's width
        // may be the same as before, so the layout has to be forced.
        widths_.clear();
        metrics_ = QFontMetrics(font());
        laid_out_width_ = -1;
        lay_out();
        scroll_to_position(at);
    }
}

QRect ReadingView::word_rect(std::size_t run) const {
    const PlacedPiece* found = lines_.first_of_run(run);
    if (!found) return {};
    const int y = MARGIN + static_cast<int>(found->line) * line_height() - verticalScrollBar()->value();
    return QRect(MARGIN + found->x, y, found->width, line_height());
}

// Gives plain runs as well as words, so callers test is_word themselves. A result implies that
// plan_ is set.
std::optional<std::size_t> ReadingView::run_at(const QPoint& point) const {
    if (!plan_ || lines_.pieces.empty()) return std::nullopt;
    const int y = point.y() + verticalScrollBar()->value() - MARGIN;
    if (y < 0) return std::nullopt;
    const auto line = static_cast<std::size_t>(y / line_height());
    if (line >= lines_.lines) return std::nullopt;
    for (std::size_t p = lines_.first_piece[line], end = lines_.end_of_line(line); p < end; ++p) {
        const PlacedPiece& piece = lines_.pieces[p];
        if (point.x() >= MARGIN + piece.x && point.x() < MARGIN + piece.x + piece.width) return piece.run;
    }
    return std::nullopt;
}

std::size_t ReadingView::position() const {
    if (lines_.pieces.empty()) return 0;
    // The first line whose top is in view.
    const int height = line_height();
    auto line = static_cast<std::size_t>(std::max(0, verticalScrollBar()->value() - MARGIN + height - 1) / height);
    for (; line < lines_.lines; ++line) {
        const std::size_t first = lines_.first_piece[line];
        // A blank line shares its index with the next line and so answers with the text after it;
        // only blank lines at the very end fall through.
        if (first < lines_.pieces.size()) return lines_.pieces[first].span.begin;
    }
    return lines_.pieces.back().span.begin;
}

void ReadingView::scroll_to_position(std::size_t offset) {
    // Finds the first piece that ends after the offset. With pieces over bytes 0 to 4 and 5 to 9,
    // offset 4 is the space between and leads to the second.
    const auto found = std::lower_bound(lines_.pieces.begin(), lines_.pieces.end(), offset,
                                        [](const PlacedPiece& piece, std::size_t at) { return piece.span.end <= at; });
    if (found == lines_.pieces.end()) return;
    verticalScrollBar()->setValue(found->line == 0 ? 0 : MARGIN + static_cast<int>(found->line) * line_height());
}

void ReadingView::scroll_to_line(std::size_t line) {
    const int top = MARGIN + static_cast<int>(line) * line_height();
    QScrollBar* bar = verticalScrollBar();
    if (top < bar->value()) {
        bar->setValue(top - MARGIN);
    } else if (top + line_height() > bar->value() + viewport()->height()) {
        bar->setValue(top + line_height() - viewport()->height() + MARGIN);
    }
}

void ReadingView::set_current_run(std::size_t run) {
    if (!plan_ || run >= plan_->runs.size() || !plan_->runs[run].is_word) return;
    current_ = run;
    if (const PlacedPiece* found = lines_.first_of_run(run)) scroll_to_line(found->line);
    viewport()->update();
}

// The search includes `from` itself, so callers step past the current word first.
std::optional<std::size_t> ReadingView::next_word(std::size_t from, bool forward) const {
    if (!plan_) return std::nullopt;
    const std::vector<ReadingRun>& runs = plan_->runs;
    if (forward) {
        for (std::size_t r = from; r < runs.size(); ++r) {
            if (runs[r].is_word) return r;
        }
    } else {
        // Testing before the decrement reaches run 0 without wrapping. For a plan with no runs,
        // `from` comes in as the largest value, and adding 1 turns it to 0, so the loop never
        // starts.
        for (std::size_t r = std::min(from + 1, runs.size()); r-- > 0;) {
            if (runs[r].is_word) return r;
        }
    }
    return std::nullopt;
}

void ReadingView::choose(std::size_t run) {
    // Done before the reply, so that current_run() already names the chosen word when the callback
    // runs.
    set_current_run(run);
    if (replies_.chosen) replies_.chosen(run);
}

void ReadingView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QAbstractScrollArea::mousePressEvent(event);
    setFocus(Qt::MouseFocusReason);
    const std::optional<std::size_t> run = run_at(event->position().toPoint());
    if (run && plan_->runs[*run].is_word) choose(*run);
}

void ReadingView::mouseMoveEvent(QMouseEvent* event) {
    const std::optional<std::size_t> run = run_at(event->position().toPoint());
    viewport()->setCursor(run && plan_->runs[*run].is_word ? Qt::PointingHandCursor : Qt::ArrowCursor);
    QAbstractScrollArea::mouseMoveEvent(event);
}

void ReadingView::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && current_) return choose(*current_);
    QAbstractScrollArea::keyPressEvent(event);
}

bool ReadingView::focusNextPrevChild(bool next) {
    if (!hasFocus()) return QAbstractScrollArea::focusNextPrevChild(next);
    std::optional<std::size_t> to;
    if (!current_) {
        to = next_word(next ? 0 : plan_ ? plan_->runs.size() - 1 : 0, next);
    } else if (next) {
        to = next_word(*current_ + 1, true);
    } else if (*current_ > 0) {
        // At run 0 there is nothing before, and subtracting would wrap; `to` stays empty and the
        // focus moves on.
        to = next_word(*current_ - 1, false);
    }
    // Past either end the focus moves on, so that the keyboard never stays caught in the text.
    if (!to) return QAbstractScrollArea::focusNextPrevChild(next);
    set_current_run(*to);
    return true;
}

void ReadingView::contextMenuEvent(QContextMenuEvent* event) {
    std::optional<std::size_t> run = run_at(event->pos());
    // A menu opened away from any piece speaks the current word's sentence.
    if (!run) run = current_;
    if (!run || !replies_.speak) return;
    // Copied out now, because the menu runs an event loop of its own, in which the plan may be
    // replaced.
    const std::size_t sentence = plan_->runs[*run].sentence;
    QMenu menu(this);
    menu.addAction("この文を読み上げる", this, [this, sentence] { replies_.speak(sentence); });
    menu.exec(event->globalPos());
}

}  // namespace vokra

#include "app/view/progressive_layout.h"

#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTimerEvent>

#include <algorithm>
#include <chrono>
#include <climits>

namespace vokra {

namespace {

// Short enough that a step and a paint of the window stay well within a frame.
constexpr std::chrono::milliseconds LAYOUT_STEP_BUDGET{2};

// The view learns of the growing size this often while the steps run: each time, it redraws its
// scroll bar.
constexpr std::chrono::milliseconds ANNOUNCE_EVERY{100};

// A new layout's steps begin after this, so that the view paints its first screen first.
constexpr int FIRST_LAYOUT_STEP_DELAY_MS = 20;

// A block measured further ahead than this takes to lay out gets its place from the steps; the
// measures of a frame (a cursor's move asks several times) share the time.
constexpr std::chrono::milliseconds MEASURE_BUDGET{4};
constexpr std::chrono::milliseconds MEASURE_FRAME{16};

// An edit that brings more text than this is laid out in steps like a new document.
constexpr int EDIT_LIMIT = 20000;

// Without a page width lines are not wrapped (QTextLine's own limit).
constexpr qreal UNBOUNDED = INT_MAX / 256;

// Qt's own layout lets the margins of neighbouring blocks overlap, and leaves out the top
// margin of the first block and the bottom margin of the last.
qreal gap_between(const QTextBlock& above, const QTextBlock& below) {
    return std::max(above.blockFormat().bottomMargin(), below.blockFormat().topMargin());
}

// The part of a selection from `from` to `to` that a block's layout draws: Qt marks a selected
// line separator as a space, and a row's end, like a block's, is drawn unmarked.
void add_selection(QList<QTextLayout::FormatRange>& ranges, const QString& text, int from, int to,
                   const QTextCharFormat& format) {
    to = std::min(to, static_cast<int>(text.size()));
    for (int at = std::max(from, 0); at < to;) {
        const auto found = static_cast<int>(text.indexOf(QChar::LineSeparator, at));
        const int end = found < 0 ? to : std::min(found, to);
        if (end > at) ranges.append({at, end - at, format});
        at = end + 1;
    }
}

}  // namespace

ProgressiveLayout::ProgressiveLayout(QTextDocument* document)
    : QAbstractTextDocumentLayout(document), blocks_(document->blockCount()) {}

qreal ProgressiveLayout::line_width() const {
    const qreal page = document()->pageSize().width();
    return page > 0 ? page - 2 * document()->documentMargin() : UNBOUNDED;
}

qreal ProgressiveLayout::next_top(const QTextBlock& block) const {
    if (placed_.empty()) return document()->documentMargin();
    return placed_.back().bottom + gap_between(block.previous(), block);
}

ProgressiveLayout::Placed ProgressiveLayout::lay_out(const QTextBlock& block, qreal top) const {
    QTextLayout* layout = block.layout();
    layout->setTextOption(document()->defaultTextOption());
    const qreal width = line_width();
    qreal height = 0;
    layout->beginLayout();
    for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
        line.setLeadingIncluded(true);
        line.setLineWidth(width);
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout->endLayout();
    layout->setPosition(QPointF(document()->documentMargin(), top));
    widest_ = std::max(widest_, layout->maximumWidth());
    schedule();
    return {top, top + height};
}

template <typename More>
void ProgressiveLayout::extend(More more) const {
    for (QTextBlock block = document()->findBlockByNumber(static_cast<int>(placed_.size())); block.isValid() && more();
         block = block.next()) {
        placed_.push_back(lay_out(block, next_top(block)));
    }
}

void ProgressiveLayout::extend_to_block(int number) const {
    extend([&] { return static_cast<int>(placed_.size()) <= number; });
}

void ProgressiveLayout::extend_to_y(qreal y) const {
    extend([&] { return placed_.empty() || placed_.back().bottom < y; });
}

bool ProgressiveLayout::complete() const { return static_cast<int>(placed_.size()) == document()->blockCount(); }

int ProgressiveLayout::block_at_y(qreal y) const {
    const auto it = std::lower_bound(placed_.begin(), placed_.end(), y,
                                     [](const Placed& placed, qreal at) { return placed.bottom < at; });
    const auto number = static_cast<int>(it - placed_.begin());
    return std::min(number, static_cast<int>(placed_.size()) - 1);
}

QSizeF ProgressiveLayout::documentSize() const {
    const qreal margin = document()->documentMargin();
    const qreal page = document()->pageSize().width();
    // Unwrapped, it is as wide as the widest line laid out so far.
    const qreal width = page > 0 ? page : widest_ + 2 * margin;
    return {width, placed_.empty() ? 0 : placed_.back().bottom + margin};
}

QRectF ProgressiveLayout::frameBoundingRect(QTextFrame* frame) const {
    if (frame != document()->rootFrame()) return {};
    return {QPointF(0, 0), documentSize()};
}

QRectF ProgressiveLayout::blockBoundingRect(const QTextBlock& block) const {
    if (!block.isValid()) return {};
    // The view asks for the cursor's place after every move, Control+End's too, and so does an
    // input method: the rest of a long document must not be laid out there and then.
    const auto now = std::chrono::steady_clock::now();
    if (now >= measure_frame_end_) {
        measure_frame_end_ = now + MEASURE_FRAME;
        measure_deadline_ = now + MEASURE_BUDGET;
    }
    extend([&] {
        return static_cast<int>(placed_.size()) <= block.blockNumber() &&
               std::chrono::steady_clock::now() < measure_deadline_;
    });
    if (!laid_out(block)) return {QPointF(document()->documentMargin(), documentSize().height()), QSizeF(0, 0)};
    const QTextLayout* layout = block.layout();
    return layout->boundingRect().translated(layout->position());
}

QRectF ProgressiveLayout::exact_rect(const QTextBlock& block) const {
    if (!block.isValid()) return {};
    extend_to_block(block.blockNumber());
    return blockBoundingRect(block);
}

void ProgressiveLayout::lay_out_to(qreal y) {
    extend_to_y(y);
    announce();
}

int ProgressiveLayout::hitTest(const QPointF& point, Qt::HitTestAccuracy accuracy) const {
    extend_to_y(point.y());
    const int number = block_at_y(point.y());
    const QTextBlock block = document()->findBlockByNumber(number);
    // As Qt's own layout answers: a point below a block is after it, a point above the block's
    // top margin is before it, at its start.
    const bool after = point.y() > placed_[number].bottom;
    if (after || point.y() < placed_[number].top - block.blockFormat().topMargin()) {
        if (accuracy == Qt::ExactHit) return -1;
        return after ? std::min(document()->characterCount() - 1, block.position() + block.length()) : block.position();
    }
    const QTextLayout* layout = block.layout();
    const QPointF at = point - layout->position();
    int offset = 0;
    bool exact = false;
    for (int i = 0; i < layout->lineCount(); ++i) {
        const QTextLine line = layout->lineAt(i);
        const QRectF rect = line.naturalTextRect();
        if (rect.top() > at.y()) break;
        if (rect.bottom() <= at.y()) {
            offset = line.textStart() + line.textLength();
            continue;
        }
        exact = rect.left() <= at.x() && at.x() <= rect.right();
        offset = line.xToCursor(at.x(), accuracy == Qt::ExactHit ? QTextLine::CursorOnCharacter
                                                                  : QTextLine::CursorBetweenCharacters);
        break;
    }
    if (accuracy == Qt::ExactHit && !exact) return -1;
    return block.position() + offset;
}

void ProgressiveLayout::draw(QPainter* painter, const PaintContext& context) {
    const QRectF clip = context.clip.isValid() ? context.clip : QRectF(frameBoundingRect(document()->rootFrame()));
    extend_to_y(clip.bottom());
    if (placed_.empty()) return;
    const int cursor_width = property("cursorWidth").isValid() ? property("cursorWidth").toInt() : 1;
    painter->setPen(context.palette.color(QPalette::Text));
    int number = block_at_y(clip.top());
    for (QTextBlock block = document()->findBlockByNumber(number);
         block.isValid() && number < static_cast<int>(placed_.size()) && placed_[number].top <= clip.bottom();
         block = block.next(), ++number) {
        const int start = block.position();
        const int length = block.length();
        QList<QTextLayout::FormatRange> selections;
        const QString text = context.selections.isEmpty() ? QString() : block.text();
        for (const Selection& selection : context.selections) {
            const int from = selection.cursor.selectionStart() - start;
            const int to = selection.cursor.selectionEnd() - start;
            if (from < length && to > 0 && to > from) add_selection(selections, text, from, to, selection.format);
        }
        QTextLayout* layout = block.layout();
        layout->draw(painter, QPointF(0, 0), selections, clip);
        const int cursor = context.cursorPosition;
        if (cursor >= start && cursor < start + length) {
            layout->drawCursor(painter, QPointF(0, 0), cursor - start, cursor_width);
        } else if (cursor < -1 && !layout->preeditAreaText().isEmpty()) {
            // While an input method composes, the cursor stands inside its text.
            layout->drawCursor(painter, QPointF(0, 0), layout->preeditAreaPosition() - (cursor + 2), cursor_width);
        }
    }
}

void ProgressiveLayout::schedule() const {
    if (retired_) return;
    // Laying out only fills a cache: what it changes is told to the view from the next step.
    if (!timer_.isActive()) timer_.start(0, const_cast<ProgressiveLayout*>(this));
}

void ProgressiveLayout::restart() {
    QTextBlock block = document()->begin();
    for (std::size_t i = 0; i < placed_.size() && block.isValid(); ++i, block = block.next()) block.clearLayout();
    placed_.clear();
    widest_ = 0;
    blocks_ = document()->blockCount();
    timer_.start(FIRST_LAYOUT_STEP_DELAY_MS, this);
    announce();
    emit update();
}

void ProgressiveLayout::relayout(int first, int last, int gained_blocks) {
    const auto laid = static_cast<int>(placed_.size());
    if (first >= laid) return;
    // The blocks below the edit keep their lines and move by what the edit changed in height.
    const int below = std::min(last - gained_blocks + 1, laid);
    const std::vector<Placed> tail(placed_.begin() + std::max(below, first), placed_.end());
    placed_.resize(static_cast<std::size_t>(first));
    QTextBlock block = document()->findBlockByNumber(first);
    for (; block.isValid() && block.blockNumber() <= last; block = block.next()) {
        placed_.push_back(lay_out(block, next_top(block)));
    }
    if (tail.empty() || !block.isValid()) return;
    const qreal shift = next_top(block) - tail.front().top;
    for (const Placed& old : tail) {
        if (!block.isValid()) break;
        placed_.push_back({old.top + shift, old.bottom + shift});
        if (shift != 0) block.layout()->setPosition(QPointF(document()->documentMargin(), old.top + shift));
        block = block.next();
    }
}

void ProgressiveLayout::retire() {
    retired_ = true;
    timer_.stop();
}

void ProgressiveLayout::documentChanged(int from, int removed, int added) {
    if (retired_) return;
    const int length = document()->characterCount();
    if ((from == 0 && removed == 0 && added >= length) || added > EDIT_LIMIT) {
        restart();
        return;
    }
    const int count = document()->blockCount();
    const int first = document()->findBlock(from).blockNumber();
    const QTextBlock end = document()->findBlock(from + added);
    const int last = end.isValid() ? end.blockNumber() : count - 1;
    const int gained = count - blocks_;
    blocks_ = count;
    relayout(first, last, gained);
    schedule();
    announce();
    emit update();
}

void ProgressiveLayout::timerEvent(QTimerEvent* event) {
    if (event->timerId() != timer_.timerId()) {
        QAbstractTextDocumentLayout::timerEvent(event);
        return;
    }
    const auto deadline = std::chrono::steady_clock::now() + LAYOUT_STEP_BUDGET;
    extend([&] { return std::chrono::steady_clock::now() < deadline; });
    if (complete()) {
        timer_.stop();
    } else {
        timer_.start(0, this);
        if (std::chrono::steady_clock::now() - announced_at_ < ANNOUNCE_EVERY) return;
    }
    announce();
}

void ProgressiveLayout::announce() {
    const QSizeF size = documentSize();
    announced_at_ = std::chrono::steady_clock::now();
    if (size.height() == announced_height_) return;
    const qreal from = std::min(announced_height_, size.height());
    const qreal to = std::max(announced_height_, size.height());
    announced_height_ = size.height();
    emit documentSizeChanged(size);
    // What grew was blank until now; what shrank is blank from now on.
    emit update(QRectF(0, from, size.width(), to - from));
}

}  // namespace vokra

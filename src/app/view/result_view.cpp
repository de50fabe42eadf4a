#include "app/view/result_view.h"

#include <QColor>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimerEvent>

#include <utility>

#include "app/view/progressive_layout.h"
#include "app/view/retired_document.h"
#include "app/view/typing_styles.h"

namespace vokra {

namespace {

// The view follows the layout towards the cursor at the pace of a frame.
constexpr int FOLLOW_EVERY_MS = 16;

// The view's own settings of a document it shows. The margin is a format change that the
// document would count as an edit; these settings are no edit of the result.
void prepare(QTextDocument& document, const QFont& font) {
    document.setDocumentMargin(0);
    document.setDefaultFont(font);
    document.setDocumentLayout(new ProgressiveLayout(&document));
    document.clearUndoRedoStacks();
    document.setModified(false);
}

}  // namespace

ResultView::ResultView(QWidget* parent) : QTextEdit(parent) {
    setLineWrapMode(QTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Pasted text brings no fonts or colours of its own, as in a plain text widget.
    setAcceptRichText(false);
    setReadOnly(true);
    prepare(*document(), font());
    setViewportMargins(10, 8, 10, 8);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    connect(verticalScrollBar(), &QScrollBar::actionTriggered, this, [this] { following_.stop(); });
}

ResultView::~ResultView() {
    // The text control lets go of the document before it goes.
    if (shown_) setDocument(nullptr);
}

void ResultView::show_document(std::shared_ptr<QTextDocument> document, bool partial) {
    const int scrolled = verticalScrollBar()->value();
    prepare(*document, font());
    setDocument(document.get());
    // The view's first document belongs to its text control, which has deleted it already.
    std::shared_ptr<QTextDocument> old = std::exchange(shown_, std::move(document));
    if (partial && !partial_) {
        behind_ = {std::move(old), scrolled};
    } else if (old) {
        new RetiredDocument(std::move(old), this);
    }
    if (!partial && behind_.document) new RetiredDocument(std::exchange(behind_, {}).document, this);
    partial_ = partial;
    following_.stop();
    // What waited for the whole of the document shown before never concerns this one.
    once_whole_.clear();
    set_editable(editable_);
}

void ResultView::show_whole(const std::weak_ptr<QTextDocument>& part, std::shared_ptr<QTextDocument> whole) {
    if (!shows_part(part)) return;
    const int scrolled = verticalScrollBar()->value();
    const QTextCursor before = textCursor();
    const int anchor = before.anchor();
    const int position = before.position();
    std::vector<std::function<void()>> steps = std::move(once_whole_);
    show_document(std::move(whole));
    // The part is the whole's beginning, so every position in it stands for the same text.
    QTextCursor cursor(document());
    cursor.setPosition(anchor);
    cursor.setPosition(position, QTextCursor::KeepAnchor);
    setTextCursor(cursor);
    if (auto* layout = dynamic_cast<ProgressiveLayout*>(document()->documentLayout())) {
        layout->lay_out_to(scrolled + viewport()->height());
    }
    verticalScrollBar()->setValue(scrolled);
    for (const auto& step : steps) step();
}

bool ResultView::withdraw(const std::weak_ptr<QTextDocument>& part) {
    if (!shows_part(part) || !behind_.document) return false;
    const Behind back = std::exchange(behind_, {});
    // The text size may have changed meanwhile.
    back.document->setDefaultFont(font());
    setDocument(back.document.get());
    new RetiredDocument(std::exchange(shown_, back.document), this);
    partial_ = false;
    once_whole_.clear();
    following_.stop();
    if (auto* layout = dynamic_cast<ProgressiveLayout*>(document()->documentLayout())) {
        layout->lay_out_to(back.scrolled + viewport()->height());
    }
    verticalScrollBar()->setValue(back.scrolled);
    set_editable(editable_);
    return true;
}

void ResultView::set_editable(bool editable) {
    editable_ = editable;
    setReadOnly(!editable || partial_);
}

qreal ResultView::line_top(int position) const {
    const QTextBlock block = document()->findBlock(position);
    const QAbstractTextDocumentLayout* layout = document()->documentLayout();
    const auto* progressive = dynamic_cast<const ProgressiveLayout*>(layout);
    const qreal block_top = (progressive ? progressive->exact_rect(block) : layout->blockBoundingRect(block)).top();
    const QTextLine line = block.layout()->lineForTextPosition(position - block.position());
    return block_top + (line.isValid() ? line.y() : 0);
}

template <typename Step>
void ResultView::keeping_top_line(Step step) {
    // A block holds many rows, so the line at the top is found by a position within it.
    const int top = cursorForPosition(QPoint(0, 0)).position();
    const qreal into_line = verticalScrollBar()->value() - line_top(top);
    step();
    auto* layout = dynamic_cast<ProgressiveLayout*>(document()->documentLayout());
    if (!layout) return;
    const qreal new_top = line_top(top) + into_line;
    // The view can only scroll as far as the text is laid out.
    layout->lay_out_to(new_top + viewport()->height());
    verticalScrollBar()->setValue(qRound(new_top));
}

void ResultView::resizeEvent(QResizeEvent* event) {
    keeping_top_line([&] { QTextEdit::resizeEvent(event); });
}

void ResultView::changeEvent(QEvent* event) {
    if (event->type() != QEvent::FontChange) {
        QTextEdit::changeEvent(event);
        return;
    }
    keeping_top_line([&] { QTextEdit::changeEvent(event); });
}

template <typename Step>
void ResultView::restyled(Step step) {
    const QTextCursor before = textCursor();
    const int from = before.selectionStart();
    const int replaced = before.selectionEnd() - from;
    const int length = document()->characterCount();
    // One edit block, so that one undo takes back the typing and its styles together.
    QTextCursor step_block(document());
    step_block.beginEditBlock();
    step();
    // New text stands where the selection (or the cursor) was.
    const int inserted = document()->characterCount() - length + replaced;
    if (inserted > 0) apply_neighbour_styles(*document(), from, from + inserted, colours_);
    step_block.endEditBlock();
}

void ResultView::keyPressEvent(QKeyEvent* event) {
    // Undo and redo bring back text as it was, styles included.
    if (event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo)) {
        QTextEdit::keyPressEvent(event);
        return;
    }
    restyled([&] { QTextEdit::keyPressEvent(event); });
    follow_cursor();
}

void ResultView::follow_cursor() {
    const auto* layout = dynamic_cast<const ProgressiveLayout*>(document()->documentLayout());
    if (layout && !layout->laid_out(textCursor().block())) {
        following_.start(FOLLOW_EVERY_MS, this);
    } else {
        following_.stop();
    }
}

void ResultView::timerEvent(QTimerEvent* event) {
    if (event->timerId() != following_.timerId()) {
        QTextEdit::timerEvent(event);
        return;
    }
    follow_cursor();
    ensureCursorVisible();
}

void ResultView::mousePressEvent(QMouseEvent* event) {
    following_.stop();
    QTextEdit::mousePressEvent(event);
}

void ResultView::wheelEvent(QWheelEvent* event) {
    following_.stop();
    QTextEdit::wheelEvent(event);
}

void ResultView::inputMethodEvent(QInputMethodEvent* event) {
    restyled([&] { QTextEdit::inputMethodEvent(event); });
}

void ResultView::insertFromMimeData(const QMimeData* source) {
    restyled([&] { QTextEdit::insertFromMimeData(source); });
}

}  // namespace vokra

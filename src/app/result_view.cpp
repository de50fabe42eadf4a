#include "app/result_view.h"

#include <QColor>
#include <QKeyEvent>
#include <QTextCursor>
#include <QTextDocument>

#include "app/typing_styles.h"

namespace vokra {

namespace {

QTextCharFormat head_format(const QColor& colour) {
    QTextCharFormat format;
    format.setProperty(HEAD_STYLE, true);
    // head_font differs from the view's body font only in its weight, so the weight alone keeps
    // the heading's size in step with every size change.
    format.setFontWeight(QFont::Bold);
    format.setForeground(colour);
    return format;
}

QTextCharFormat ja_format(const QColor& colour) {
    QTextCharFormat format;
    format.setProperty(JA_STYLE, true);
    format.setForeground(colour);
    return format;
}

}  // namespace

QTextCharFormat style_format(bool head, bool ja, const ViewColours& colours) {
    QTextCharFormat format;
    if (head) format.merge(head_format(colours.head));
    if (ja) format.merge(ja_format(colours.ja));
    return format;
}

QTextBlockFormat head_block_format() {
    QTextBlockFormat format;
    format.setTopMargin(10);
    format.setBottomMargin(4);
    return format;
}

ResultView::ResultView(QWidget* parent) : QTextEdit(parent) {
    setLineWrapMode(QTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Pasted text brings no fonts or colours of its own, as in a plain text widget.
    setAcceptRichText(false);
    setReadOnly(true);
    document()->setDocumentMargin(0);
    setViewportMargins(10, 8, 10, 8);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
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
}

void ResultView::inputMethodEvent(QInputMethodEvent* event) {
    restyled([&] { QTextEdit::inputMethodEvent(event); });
}

void ResultView::insertFromMimeData(const QMimeData* source) {
    restyled([&] { QTextEdit::insertFromMimeData(source); });
}

}  // namespace vokra

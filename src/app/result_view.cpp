#include "app/result_view.h"

#include <QColor>
#include <QTextDocument>

namespace vokra {

namespace {

QTextCharFormat head_format() {
    QTextCharFormat format;
    format.setProperty(HEAD_STYLE, true);
    // head_font differs from the view's body font only in its weight, so the weight alone keeps
    // the heading's size in step with every size change.
    format.setFontWeight(QFont::Bold);
    format.setForeground(QColor("#1f4e8c"));
    return format;
}

QTextCharFormat ja_format() {
    QTextCharFormat format;
    format.setProperty(JA_STYLE, true);
    format.setForeground(QColor("#0b6b3a"));
    return format;
}

}  // namespace

QTextCharFormat style_format(bool head, bool ja) {
    QTextCharFormat format;
    if (head) format.merge(head_format());
    if (ja) format.merge(ja_format());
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

}  // namespace vokra

#include "app/widgets/status_line.h"

#include <QEvent>
#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

#include <algorithm>

#include "app/widgets/boundary_elide.h"

namespace vokra {

StatusLine::StatusLine(QWidget* parent) : QLabel(parent) {}

QString StatusLine::one_line() const {
    QString line = text();
    for (QChar& c : line) {
        if (c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator) c = u' ';
    }
    return line;
}

QString StatusLine::displayed_text() const {
    return elide_at_boundaries(one_line(), fontMetrics(), contentsRect().width());
}

QSize StatusLine::sizeHint() const {
    const QMargins margins = contentsMargins();
    // The height of a line with Latin, Cyrillic and Japanese, whose fallback face is the
    // tallest: whatever the text, the same.
    const int line = std::max(fontMetrics().height(),
                              fontMetrics().boundingRect(QRect(), Qt::TextSingleLine, "Ай字").height());
    return {fontMetrics().horizontalAdvance(one_line()) + margins.left() + margins.right(),
            line + margins.top() + margins.bottom()};
}

// Room for a short text even when its row is narrow.
QSize StatusLine::minimumSizeHint() const { return {fontMetrics().averageCharWidth() * 16, sizeHint().height()}; }

bool StatusLine::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        if (elided()) {
            QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), text(), this);
        } else {
            QToolTip::hideText();
            event->ignore();
        }
        return true;
    }
    return QLabel::event(event);
}

void StatusLine::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    style()->drawItemText(&painter, contentsRect(), Qt::AlignLeft | Qt::AlignVCenter, palette(), isEnabled(),
                          displayed_text(), foregroundRole());
}

StatusLine* make_status_line(QWidget* parent) {
    auto* status = new StatusLine(parent);
    status->setObjectName("status");
    status->setTextFormat(Qt::PlainText);
    // A long text is cut, and never widens the window; the height is one line's.
    status->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    return status;
}

}  // namespace vokra

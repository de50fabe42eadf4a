#include "app/widgets/status_line.h"

#include <QEvent>
#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

#include <algorithm>

#include "app/widgets/boundary_elide.h"

namespace vokra {

namespace {

// Widths in Japanese letters, which are twice as wide as the average one: the line wants room
// for a whole status such as "「слово」完了（Google翻訳（無料））" whatever it shows now, so that
// the window does not change its width with its status, and keeps room for a short one.
constexpr int WANTED_WIDE_LETTERS = 30;
constexpr int LEAST_WIDE_LETTERS = 12;

int wide_letters(const QFontMetrics& metrics, int count) {
    return metrics.horizontalAdvance(QString(count, QChar(0x3042)));
}

}  // namespace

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
    return {wide_letters(fontMetrics(), WANTED_WIDE_LETTERS) + margins.left() + margins.right(),
            line + margins.top() + margins.bottom()};
}

QSize StatusLine::minimumSizeHint() const {
    return {wide_letters(fontMetrics(), LEAST_WIDE_LETTERS), sizeHint().height()};
}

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

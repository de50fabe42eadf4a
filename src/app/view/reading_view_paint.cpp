// The reading view's drawing: the visible lines only, each word with its gloss above it.
#include "app/view/reading_view.h"

#include <QFontMetrics>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace vokra {

namespace {

// The span counts bytes, not characters, so the cut is made in the UTF-8 text before it is
// converted.
QString view_of(std::string_view text, TextSpan span) {
    return QString::fromUtf8(text.data() + span.begin, static_cast<qsizetype>(span.end - span.begin));
}

// Between the text's colour and the background's: a gloss is read after its word.
QColor muted(const QColor& text, const QColor& background) {
    // Two parts text to one part background: black on white gives 85 for each channel, white on
    // black gives 170.
    return QColor((text.red() * 2 + background.red()) / 3, (text.green() * 2 + background.green()) / 3,
                  (text.blue() * 2 + background.blue()) / 3);
}

}  // namespace

void ReadingView::paintEvent(QPaintEvent*) {
    // A scroll area's content is drawn on its viewport, not on the widget itself.
    QPainter painter(viewport());
    const QPalette& colours = palette();
    if (!plan_ || lines_.pieces.empty()) return;
    const int height = line_height();
    const QFontMetrics text_metrics(font());
    const QFont glosses = gloss_font();
    const QFontMetrics gloss_metrics(glosses);
    const int gloss_height = gloss_metrics.lineSpacing();
    const QColor text_colour = colours.color(QPalette::Text);
    const QColor gloss_colour = muted(text_colour, colours.color(QPalette::Base));
    QColor mark = colours.color(QPalette::Highlight);
    // Translucent, so the mark tints the background instead of covering it.
    mark.setAlpha(70);
    const int top = verticalScrollBar()->value();
    const std::size_t first_line = static_cast<std::size_t>(std::max(0, (top - MARGIN) / height));
    const std::size_t last_line = static_cast<std::size_t>((top + viewport()->height()) / height) + 1;
    for (std::size_t line = first_line; line < std::min(last_line + 1, lines_.lines); ++line) {
        const std::size_t end = lines_.end_of_line(line);
        const int y = MARGIN + static_cast<int>(line) * height - top;
        for (std::size_t p = lines_.first_piece[line]; p < end; ++p) {
            const PlacedPiece& piece = lines_.pieces[p];
            const ReadingRun& run = plan_->runs[piece.run];
            const QString shown = view_of(plan_->text, piece.span);
            const int x = MARGIN + piece.x;
            if (!run.is_word) {
                painter.setFont(font());
                painter.setPen(text_colour);
                // drawText() takes the baseline. The gloss's row is left free here as well, so
                // plain text and words stand on the same baseline.
                painter.drawText(x, y + gloss_height + text_metrics.ascent(), shown);
                continue;
            }
            // Null until the standings come; the word is then drawn plain, with no gloss, link
            // colour or underline.
            const WordStanding* standing = run.word < standings_.size() ? &standings_[run.word] : nullptr;
            const int word_width = text_metrics.horizontalAdvance(shown);
            // The piece may be wider than its word because of the gloss: a word of 30 in a piece
            // of 48 starts 9 to the right.
            const int word_x = x + (piece.width - word_width) / 2;
            // Filled before the gloss and the word, which would otherwise lie under the tint. The
            // height leaves out the 2 pixels that line_height() adds between lines.
            if (current_ == piece.run) painter.fillRect(QRect(x, y, piece.width, height - 2), mark);
            if (standing && !standing->gloss.empty()) {
                painter.setFont(glosses);
                painter.setPen(gloss_colour);
                const QString gloss = QString::fromStdString(standing->gloss);
                const int gloss_width = gloss_metrics.horizontalAdvance(gloss);
                painter.drawText(x + (piece.width - gloss_width) / 2, y + gloss_metrics.ascent(), gloss);
            }
            painter.setFont(font());
            // link_ is invalid until set_link_colour() is called, and words in the book take the
            // text's colour until then.
            painter.setPen(standing && standing->in_book && link_.isValid() ? link_ : text_colour);
            const int baseline = y + gloss_height + text_metrics.ascent();
            painter.drawText(word_x, baseline, shown);
            if (standing && !standing->looked_up) {
                QPen underline(text_colour, 1, Qt::DotLine);
                painter.setPen(underline);
                // At least 2 pixels below the baseline, even in a small font: a descent of 5 gives
                // 2, one of 8 gives 4.
                const int under = baseline + std::max(2, text_metrics.descent() / 2);
                painter.drawLine(word_x, under, word_x + word_width, under);
            }
        }
    }
}

}  // namespace vokra

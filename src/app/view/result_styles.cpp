#include "app/view/result_styles.h"

#include <QColor>
#include <QFont>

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

}  // namespace vokra

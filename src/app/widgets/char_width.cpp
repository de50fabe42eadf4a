#include "app/widgets/char_width.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>

#include <algorithm>

namespace vokra {

namespace {

// QLineEdit's own space between its frame and its text.
constexpr int LINE_EDIT_MARGIN = 2;

int framed_width(const QLineEdit& edit, int text_width) {
    QStyleOptionFrame option;
    option.initFrom(&edit);
    option.lineWidth = edit.hasFrame() ? edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &edit) : 0;
    const QMargins text = edit.textMargins();
    // QLineEdit's own hint: a field whose hint asks for its text's width measures it with this.
    const QSize inner(text_width + 2 * LINE_EDIT_MARGIN + text.left() + text.right(), edit.QLineEdit::sizeHint().height());
    return edit.style()->sizeFromContents(QStyle::CT_LineEdit, &option, inner, &edit).width();
}

int framed_width(const QComboBox& box, int text_width) {
    QStyleOptionComboBox option;
    option.initFrom(&box);
    option.editable = box.isEditable();
    option.frame = box.hasFrame();
    return box.style()->sizeFromContents(QStyle::CT_ComboBox, &option, QSize(text_width, box.sizeHint().height()), &box)
        .width();
}

int framed_width(const QPushButton& button, int text_width) {
    // Without text in the option, so that the style adds its frame but not its minimum width
    // for text buttons.
    QStyleOptionButton option;
    option.initFrom(&button);
    return button.style()
        ->sizeFromContents(QStyle::CT_PushButton, &option, QSize(text_width, button.sizeHint().height()), &button)
        .width();
}

}  // namespace

namespace {

int width_in_chars(const QWidget* control, int chars) {
    const int text_width = QFontMetrics(control->font()).averageCharWidth() * chars;
    if (const auto* edit = qobject_cast<const QLineEdit*>(control)) return framed_width(*edit, text_width);
    if (const auto* box = qobject_cast<const QComboBox*>(control)) return framed_width(*box, text_width);
    if (const auto* button = qobject_cast<const QPushButton*>(control)) return framed_width(*button, text_width);
    return -1;
}

}  // namespace

void set_width_in_chars(QWidget* control, int chars, WidthFit fit, int least_chars) {
    int width = width_in_chars(control, chars);
    if (width < 0) return;
    if (fit == WidthFit::OrSizeHint) width = std::max(width, control->sizeHint().width());
    control->setMaximumWidth(width);
    control->setMinimumWidth(least_chars > 0 ? width_in_chars(control, least_chars) : width);
}

int width_showing(const QLineEdit& edit, const QString& text) {
    // With half a character to spare: a text that touches the frame reads as cut.
    const QFontMetrics metrics(edit.font());
    return framed_width(edit, metrics.horizontalAdvance(text) + metrics.averageCharWidth() / 2);
}

}  // namespace vokra

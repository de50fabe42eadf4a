/*
 * A tool button that is never wider than it is high, whatever its style asks for.
 */
#include "app/widgets/symbol_button.h"

#include <algorithm>

namespace vokra {

SymbolButton::SymbolButton(QWidget* parent, const char* text, const char* name, const char* tip, QStyle* style)
    : QToolButton(parent) {
    setText(text);
    setObjectName(name);
    setToolTip(tip);
    setFocusPolicy(Qt::StrongFocus);
    // QWidget::setStyle takes no ownership: the style must outlive the button.
    setStyle(style);
}

QSize SymbolButton::sizeHint() const {
    const QSize hint = QToolButton::sizeHint();
    // A hint of 40 by 28 becomes 28 by 28.
    return {std::min(hint.width(), hint.height()), hint.height()};
}

}  // namespace vokra

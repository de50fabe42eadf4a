#pragma once

#include <QToolButton>

class QStyle;

namespace vokra {

// A square button for one symbol (←, →, ☆), so that the top row keeps its room for the word
// field and the dictionaries; in the focus chain like the other controls, and drawn in `style`.
class SymbolButton : public QToolButton {
public:
    SymbolButton(QWidget* parent, const char* text, const char* name, const char* tip, QStyle* style);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
};

}  // namespace vokra

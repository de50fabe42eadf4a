#pragma once

#include <QHBoxLayout>

#include <vector>

class QLayoutItem;

namespace vokra {

// A row of controls that folds into further lines when the window is too narrow for it,
// keeping the controls' order. It is a QHBoxLayout, so that every part adds its controls as
// it always has (`add_spaced`, `addStretch`); only the geometry differs:
// - the space between two controls (their spacings added together) is kept within a line and
//   dropped at a line's start;
// - a label stays on the line of the control after it, which it names;
// - a line gives its room to the controls with a stretch, else to those that expand (a text
//   field) up to their maximum width, and takes room from controls that can shrink when one
//   of its controls is wider than the line (a text field down to its minimum width).
// Collapsed, it hides its controls and takes no room, but still measures them: the window can
// tell what expanding it would take.
class FlowRow : public QHBoxLayout {
public:
    FlowRow() = default;

    void set_collapsed(bool collapsed);
    bool collapsed() const { return collapsed_; }
    // The height it takes at `width` when expanded.
    int expanded_height(int width) const { return arrange(QRect(0, 0, width, 0), false); }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    int minimumHeightForWidth(int width) const override { return heightForWidth(width); }
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    QSize maximumSize() const override;
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    void setGeometry(const QRect& rect) override;

private:
    struct Piece {
        QLayoutItem* item;
        int gap;  // the space before it, after the piece before
        int hint;
        int least;
        int most;
        int height;
        int stretch;
        bool expands;
        bool keeps_next;  // no line ends after it
    };

    std::vector<Piece> pieces() const;
    // Lays the pieces out in `rect`, placing them when `place`, and returns the height used.
    int arrange(const QRect& rect, bool place) const;

    bool collapsed_ = false;
};

}  // namespace vokra

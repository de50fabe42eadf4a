#pragma once

#include <QLabel>

namespace vokra {

// The status line: one line whatever its text, of a height that only its font sets. A text
// too long for it is cut in the middle with "…" at white space or punctuation, so that both the
// start (what happened) and the end (where to look next) stay visible and no word is split; the
// whole text then shows as a tooltip.
class StatusLine : public QLabel {
public:
    explicit StatusLine(QWidget* parent);

    // What the line shows of its text at its present width.
    QString displayed_text() const;
    bool elided() const { return displayed_text() != one_line(); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QString one_line() const;
};

// The status line of the window, set up for the status row.
StatusLine* make_status_line(QWidget* parent);

}  // namespace vokra

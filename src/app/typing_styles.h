#pragma once

#include <QObject>

class QTextDocument;

namespace vokra {

// Gives typed text the styles ("head", "ja") that both characters around it carry, instead of
// Qt's rule of taking the format before the cursor. Changes made while `paused` is set (the
// program filling the view) are left alone.
class TypingStyles : public QObject {
public:
    explicit TypingStyles(QTextDocument* document);

    void set_paused(bool paused) { paused_ = paused; }

private:
    void on_change(int position, int removed, int added);

    QTextDocument* document_;
    bool paused_ = false;
    bool restyling_ = false;
};

}  // namespace vokra

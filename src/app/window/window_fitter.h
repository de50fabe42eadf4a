#pragma once

#include <QObject>
#include <QSize>

class QWidget;

namespace vokra {

// Keeps the window within its screen's available area while its rows fold as it narrows: the
// least width is the narrowest at which everything still fits the screen's height, the least
// height what the rows and a few lines of result need at the window's width. The window keeps
// the size that the user gave it; it grows only as far as its text needs, and goes back to
// the user's size when the text shrinks again.
class WindowFitter : public QObject {
public:
    // `window` has its layout; `view` keeps room for a few lines of its text.
    WindowFitter(QWidget* window, QWidget* view);

    void fit();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow_screen();

    QWidget* window_;
    QWidget* view_;
    QSize wanted_;
    bool chosen_by_user_ = false;
    QSize requested_;
    bool fitting_ = false;
    bool following_screen_ = false;
};

}  // namespace vokra

#pragma once

#include <QMargins>
#include <QObject>
#include <QSize>

#include "lookup/window_fit.h"

class QWidget;

namespace vokra {

class RowDisclosure;

// What the window keeps room for besides its rows.
struct FitParts {
    QWidget* view;  // keeps room for a few lines of its text
    // Shown now and then above the view (the word forms' line), `gap` above the view: counted
    // as shown when the rows are opened or folded, so that its coming and going moves no row.
    QWidget* occasional;
    int gap;
    RowDisclosure* disclosure;  // the rows that fold away on a short screen
};

// Keeps the window within its screen's available area while its rows fold as it narrows: the
// least width is the narrowest at which everything still fits the screen's height, the least
// height what the rows and a few lines of result need at the window's width. The window keeps
// the size that the user gave it; it grows only as far as its text needs, and goes back to
// the user's size when the text shrinks again. Where the screen is too short for all of it, the
// disclosure's rows fold away; opened by the user there, they take room from the view.
class WindowFitter : public QObject {
public:
    // `window` has its layout.
    WindowFitter(QWidget* window, FitParts parts);

    void fit();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow_screen();
    int view_height(int lines) const;
    bool short_of_room(const Extent& area) const;

    QWidget* window_;
    FitParts parts_;
    QMargins frame_;
    QSize wanted_;
    bool chosen_by_user_ = false;
    QSize requested_;
    bool fitting_ = false;
    bool following_screen_ = false;
};

}  // namespace vokra

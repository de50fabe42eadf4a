#pragma once

#include <QTextEdit>

#include <memory>

#include "app/view/view_colours.h"

namespace vokra {

// The result view: word-wrapping rich text, read-only at start, with a vertical scroll bar that
// is always there. Its inner margins belong to the view, not to the document, so that they
// stay whatever replaces the content, and they take the view's background.
// Text typed or pasted into it takes the styles that both of its neighbours carry.
// Its documents are laid out progressively, so that a long one never holds the window.
class ResultView : public QTextEdit {
public:
    explicit ResultView(QWidget* parent);

    ~ResultView() override;

    // The styles' colours of what the view shows, which typed text takes too.
    void set_colours(const ViewColours& colours) { colours_ = colours; }
    const ViewColours& colours() const { return colours_; }
    // Shows a document built for this view, which keeps it; the one shown before goes.
    void show_document(std::shared_ptr<QTextDocument> document);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Runs one input step of the base class and restyles what it inserted.
    template <typename Step>
    void restyled(Step step);
    // The top of the line that holds `position`, in the document.
    qreal line_top(int position) const;
    // Runs a step that lays the document out anew, and keeps the text at the top in view.
    template <typename Step>
    void keeping_top_line(Step step);

    ViewColours colours_ = view_colours(Qt::white);
    std::shared_ptr<QTextDocument> shown_;  // empty while the view shows its own first document
};

}  // namespace vokra

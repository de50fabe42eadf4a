#pragma once

#include <QBasicTimer>
#include <QTextEdit>

#include <functional>
#include <memory>
#include <vector>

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
    // Shows a document built for this view, which keeps it; the one shown before goes. A
    // partial document, a long result's first screen, stays read-only until its whole follows;
    // the result it replaced is kept behind it until then.
    void show_document(std::shared_ptr<QTextDocument> document, bool partial = false);
    // Takes `part`, if the view still shows it, away again: the result it replaced comes back
    // where the user left it. False when there is none (the view showed its own first
    // document); the part stays then.
    bool withdraw(const std::weak_ptr<QTextDocument>& part);
    // Replaces `part`, if the view still shows it, by the whole document it begins, with the
    // scroll position, the cursor and the selection where they were.
    void show_whole(const std::weak_ptr<QTextDocument>& part, std::shared_ptr<QTextDocument> whole);
    bool partial() const { return partial_; }
    // Whether the view shows `part` and waits for its whole.
    bool shows_part(const std::weak_ptr<QTextDocument>& part) const {
        return partial_ && shown_ && part.lock() == shown_;
    }
    // Runs `step` once the partial document shown has been completed; never if another
    // result, partial or not, replaces it first.
    void once_whole(std::function<void()> step) { once_whole_.push_back(std::move(step)); }
    // Whether the user may edit the text: read-only otherwise, and while the document is partial.
    void set_editable(bool editable);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    // Runs one input step of the base class and restyles what it inserted.
    template <typename Step>
    void restyled(Step step);
    // After a move of the cursor to text not laid out yet (Control+End in a long result), the
    // view follows the layout's steps until it can show the cursor; the user's own scrolling
    // or a click ends that.
    void follow_cursor();
    // The top of the line that holds `position`, in the document.
    qreal line_top(int position) const;
    // Runs a step that lays the document out anew, and keeps the text at the top in view.
    template <typename Step>
    void keeping_top_line(Step step);

    ViewColours colours_ = view_colours(Qt::white);
    std::shared_ptr<QTextDocument> shown_;  // empty while the view shows its own first document
    struct Behind {
        std::shared_ptr<QTextDocument> document;
        int scrolled = 0;
    };
    Behind behind_;  // what a partial document replaced
    bool partial_ = false;
    bool editable_ = false;
    std::vector<std::function<void()>> once_whole_;
    QBasicTimer following_;
};

}  // namespace vokra

#pragma once

#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextEdit>
#include <QTextFormat>

#include <memory>

#include "app/view/view_colours.h"

namespace vokra {

// Each named style marks the text that carries it with a property of its own, so that the
// view's text can be read back with the boundaries of both styles.
inline constexpr int HEAD_STYLE = QTextFormat::UserProperty;
inline constexpr int JA_STYLE = QTextFormat::UserProperty + 1;

// The character format of text that carries "head", "ja", both or neither, in the colours
// given. "ja" is defined after "head" and wins where both set something: Japanese heading text
// is bold and in the colour of "ja".
QTextCharFormat style_format(bool head, bool ja, const ViewColours& colours);

// The extra space above and below a line that carries "head".
QTextBlockFormat head_block_format();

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
    // Runs a step that lays the document out anew, and keeps the text at the top in view.
    template <typename Step>
    void keeping_top_line(Step step);

    ViewColours colours_ = view_colours(Qt::white);
    std::shared_ptr<QTextDocument> shown_;  // empty while the view shows its own first document
};

}  // namespace vokra

#pragma once

#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextEdit>
#include <QTextFormat>

#include "app/view_colours.h"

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
class ResultView : public QTextEdit {
public:
    explicit ResultView(QWidget* parent);

    // The styles' colours of what the view shows, which typed text takes too.
    void set_colours(const ViewColours& colours) { colours_ = colours; }
    const ViewColours& colours() const { return colours_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    // Runs one input step of the base class and restyles what it inserted.
    template <typename Step>
    void restyled(Step step);

    ViewColours colours_ = view_colours(Qt::white);
};

}  // namespace vokra

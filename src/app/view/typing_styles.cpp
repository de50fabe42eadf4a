#include "app/view/typing_styles.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "app/view/result_styles.h"

namespace vokra {

namespace {

struct Styles {
    bool head = false;
    bool ja = false;
};

Styles styles_of(const QTextCharFormat& format) {
    return {format.boolProperty(HEAD_STYLE), format.boolProperty(JA_STYLE)};
}

// The styles of the character at `position`; a block's closing line feed carries the character
// format of the block it opens. Outside the text there is no character and so no style.
Styles styles_at(const QTextDocument& document, int position) {
    if (position < 0 || position >= document.characterCount() - 1) return {};
    const QTextBlock block = document.findBlock(position);
    if (position == block.position() + block.length() - 1) return styles_of(block.next().charFormat());
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (fragment.contains(position)) return styles_of(fragment.charFormat());
    }
    return {};
}

}  // namespace

void apply_neighbour_styles(QTextDocument& document, int from, int to, const ViewColours& colours) {
    if (to <= from) return;
    const Styles before = styles_at(document, from - 1);
    const Styles after = styles_at(document, to);
    QTextCursor cursor(&document);
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    cursor.setCharFormat(style_format(before.head && after.head, before.ja && after.ja, colours));
}

}  // namespace vokra

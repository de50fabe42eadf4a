#include "app/widgets/reading_editor.h"

#include <QMimeData>
#include <QTextCursor>

#include "reading/pasted_text.h"

namespace vokra {

ReadingEditor::ReadingEditor(QWidget* parent, std::function<void()> cut)
    : QPlainTextEdit(parent), cut_(std::move(cut)) {}

void ReadingEditor::insertFromMimeData(const QMimeData* source) {
    if (!source->hasText()) return;
    QString text = source->text();
    // Counted in UTF-16 units, never fewer than the characters: the room is never overstated. The
    // document counts the paragraph separator at its end as well.
    const qsizetype kept = document()->characterCount() - 1 - textCursor().selectedText().size();
    const qsizetype room = std::max<qsizetype>(0, static_cast<qsizetype>(MAX_READING_CHARACTERS) - kept);
    if (text.size() > room) {
        text.truncate(room);
        // Not half a character.
        if (!text.isEmpty() && text.back().isHighSurrogate()) text.chop(1);
        if (cut_) cut_();
    }
    textCursor().insertText(text);
}

}  // namespace vokra

#include "app/view/view_content.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QThread>

#include "app/view/result_styles.h"

namespace vokra {

namespace {

void append_piece(ResultRow& row, bool ja, const QString& text) {
    if (text.isEmpty()) return;
    if (!row.pieces.empty() && row.pieces.back().is_ja == ja) {
        row.pieces.back().text += text.toStdString();
    } else {
        row.pieces.push_back({ja, text.toStdString()});
    }
}

void replace_content(QTextCursor& cursor, const std::vector<ResultRow>& rows, const ViewColours& colours) {
    // Removing the text, not clear(), keeps the document's own settings (its margin above all).
    cursor.select(QTextCursor::Document);
    cursor.removeSelectedText();
    cursor.setBlockFormat(QTextBlockFormat());
    cursor.setBlockCharFormat(QTextCharFormat());
    if (rows.empty()) {
        cursor.insertText(NOT_FOUND_TEXT, QTextCharFormat());
        return;
    }
    for (const ResultRow& row : rows) {
        const bool head = row.kind == "head";
        cursor.setBlockFormat(head ? head_block_format() : QTextBlockFormat());
        for (const RowPiece& piece : row.pieces) {
            cursor.insertText(QString::fromStdString(piece.text), style_format(head, piece.is_ja, colours));
        }
        // The new block's character format is the style of the line feed that opens it.
        cursor.insertBlock(QTextBlockFormat(), style_format(head, false, colours));
    }
}

}  // namespace

void fill_document(QTextDocument& document, const std::vector<ResultRow>& rows, const ViewColours& colours) {
    QTextCursor cursor(&document);
    // One edit block, so that a view lays the new content out once instead of after every piece;
    // it is closed whatever happens while filling.
    cursor.beginEditBlock();
    struct EndBlock {
        QTextCursor& cursor;
        ~EndBlock() { cursor.endEditBlock(); }
    } end{cursor};
    replace_content(cursor, rows, colours);
}

std::shared_ptr<QTextDocument> result_document(const std::vector<ResultRow>& rows, const ViewColours& colours,
                                               QThread* owner) {
    auto document = std::make_shared<QTextDocument>();
    document->setUndoRedoEnabled(false);
    fill_document(*document, rows, colours);
    document->setUndoRedoEnabled(true);
    document->setModified(false);
    document->moveToThread(owner);
    return document;
}

std::vector<ResultRow> rows_from_document(const QTextDocument& document) {
    std::vector<ResultRow> rows;
    ResultRow current;
    bool any_head = false;
    const auto end_row = [&] {
        current.kind = any_head ? "head" : "body";
        rows.push_back(std::move(current));
        current = ResultRow();
        any_head = false;
    };
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const bool head = fragment.charFormat().boolProperty(HEAD_STYLE);
            const bool ja = fragment.charFormat().boolProperty(JA_STYLE);
            // A line separator (Shift+Enter) ends a row like a line feed.
            const QStringList lines = fragment.text().split(QChar::LineSeparator);
            for (qsizetype i = 0; i < lines.size(); ++i) {
                if (i > 0) end_row();
                if (!lines[i].isEmpty()) any_head = any_head || head;
                append_piece(current, ja, lines[i]);
            }
        }
        if (block.next().isValid()) {
            end_row();
        } else if (!current.pieces.empty()) {
            end_row();
        }
    }
    return rows;
}

}  // namespace vokra

#include "app/view/view_content.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QThread>

#include <string>
#include <string_view>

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

// The four character formats a result uses, made once: indexed by head * 2 + ja.
struct ResultFormats {
    explicit ResultFormats(const ViewColours& colours) {
        for (int i = 0; i < 4; ++i) formats[i] = style_format(i >= 2, i % 2 == 1, colours);
    }
    const QTextCharFormat& of(bool head, bool ja) const { return formats[(head ? 2 : 0) + (ja ? 1 : 0)]; }
    QTextCharFormat formats[4];
};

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
    // Each insertion costs far more than its text, so a run of one format goes in at once, the
    // rows' ends with it as paragraph separators; each separator carries the style of the line
    // feed that opens the next block.
    // The run is gathered as UTF-8 and converted once.
    const ResultFormats formats(colours);
    const QTextCharFormat* run_format = nullptr;
    std::string run;
    const auto add = [&](const QTextCharFormat& format, std::string_view text) {
        if (run_format != &format && !run.empty()) {
            cursor.insertText(QString::fromUtf8(run), *run_format);
            run.clear();
        }
        run_format = &format;
        run += text;
    };
    constexpr std::string_view paragraph_separator = "\u2029";
    for (const ResultRow& row : rows) {
        const bool head = row.kind == "head";
        for (const RowPiece& piece : row.pieces) add(formats.of(head, piece.is_ja), piece.text);
        add(formats.of(head, false), paragraph_separator);
    }
    cursor.insertText(QString::fromUtf8(run), *run_format);
    // New blocks take the block format of the one they were split from, the plain one; only the
    // heading rows' blocks need theirs.
    QTextBlock block = cursor.document()->begin();
    const QTextBlockFormat head_format = head_block_format();
    for (const ResultRow& row : rows) {
        if (row.kind == "head") QTextCursor(block).setBlockFormat(head_format);
        block = block.next();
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

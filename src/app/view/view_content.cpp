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

// The four character formats a result uses, made once: indexed by head * 2 + ja; and each
// marked as that of a line separator the text holds itself.
struct ResultFormats {
    explicit ResultFormats(const ViewColours& colours) {
        for (int i = 0; i < 4; ++i) {
            formats[i] = style_format(i >= 2, i % 2 == 1, colours);
            own_separators[i] = formats[i];
            own_separators[i].setProperty(OWN_LINE_SEPARATOR, true);
        }
    }
    const QTextCharFormat& of(bool head, bool ja) const { return formats[index(head, ja)]; }
    const QTextCharFormat& own_separator(bool head, bool ja) const { return own_separators[index(head, ja)]; }
    static int index(bool head, bool ja) { return (head ? 2 : 0) + (ja ? 1 : 0); }
    QTextCharFormat formats[4];
    QTextCharFormat own_separators[4];
};

constexpr std::string_view PARAGRAPH_SEPARATOR = "\u2029";
constexpr std::string_view LINE_SEPARATOR = "\u2028";

// Hands the text of a piece that holds line separators of its own to `add` in stretches, each
// separator apart, since the rows' ends are line separators too.
template <typename Add>
void add_separated_piece(const Add& add, const ResultFormats& formats, bool head, const RowPiece& piece) {
    std::string_view text = piece.text;
    for (std::size_t at = text.find(LINE_SEPARATOR); at != std::string_view::npos; at = text.find(LINE_SEPARATOR)) {
        if (at > 0) add(formats.of(head, piece.is_ja), text.substr(0, at));
        add(formats.own_separator(head, piece.is_ja), LINE_SEPARATOR);
        text.remove_prefix(at + LINE_SEPARATOR.size());
    }
    if (!text.empty()) add(formats.of(head, piece.is_ja), text);
}

// Whether the text holds a line separator: its first byte is rare in a result.
bool holds_line_separator(std::string_view text) {
    for (std::size_t at = text.find(LINE_SEPARATOR[0]); at != std::string_view::npos;
         at = text.find(LINE_SEPARATOR[0], at + 1)) {
        if (text.substr(at, LINE_SEPARATOR.size()) == LINE_SEPARATOR) return true;
    }
    return false;
}

bool is_head(const ResultRow& row) { return row.kind == "head"; }

// A row ends its block unless it and the next are body rows.
bool ends_block(std::span<const ResultRow> rows, std::size_t i) {
    return i + 1 == rows.size() || is_head(rows[i]) || is_head(rows[i + 1]);
}

void replace_content(QTextCursor& cursor, std::span<const ResultRow> rows, const ViewColours& colours) {
    // Removing the text, not clear(), keeps the document's own settings (its margin above all).
    cursor.select(QTextCursor::Document);
    cursor.removeSelectedText();
    cursor.setBlockFormat(QTextBlockFormat());
    cursor.setBlockCharFormat(QTextCharFormat());
    if (rows.empty()) {
        cursor.insertText(NOT_FOUND_TEXT, QTextCharFormat());
        return;
    }
    // Each insertion costs far more than its text, and each block more than a fragment, so a run
    // of one format goes in at once, the rows' ends with it, and neighbouring body rows share a
    // block: a line separator ends each but the last, which the layout places exactly as a new
    // block without margins. A heading keeps a block of its own for its margins. Each row's end
    // carries the style of the line feed that opens the next row.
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
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const bool head = is_head(rows[i]);
        for (const RowPiece& piece : rows[i].pieces) {
            if (holds_line_separator(piece.text)) {
                add_separated_piece(add, formats, head, piece);
            } else {
                add(formats.of(head, piece.is_ja), piece.text);
            }
        }
        add(formats.of(head, false), ends_block(rows, i) ? PARAGRAPH_SEPARATOR : LINE_SEPARATOR);
    }
    cursor.insertText(QString::fromUtf8(run), *run_format);
    // New blocks take the block format of the one they were split from, the plain one; only the
    // headings' blocks need theirs.
    QTextBlock block = cursor.document()->begin();
    const QTextBlockFormat head_format = head_block_format();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (is_head(rows[i])) QTextCursor(block).setBlockFormat(head_format);
        if (ends_block(rows, i)) block = block.next();
    }
}

void fill(QTextDocument& document, std::span<const ResultRow> rows, const ViewColours& colours) {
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

}  // namespace

void fill_document(QTextDocument& document, const std::vector<ResultRow>& rows, const ViewColours& colours) {
    fill(document, rows, colours);
}

std::shared_ptr<QTextDocument> result_document(std::span<const ResultRow> rows, const ViewColours& colours,
                                               QThread* owner) {
    auto document = std::make_shared<QTextDocument>();
    document->setUndoRedoEnabled(false);
    fill(*document, rows, colours);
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
            if (fragment.charFormat().boolProperty(OWN_LINE_SEPARATOR)) {
                any_head = any_head || head;
                append_piece(current, ja, fragment.text());
                continue;
            }
            // Any other line separator (the view's own, or Shift+Enter) ends a row like a line feed.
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

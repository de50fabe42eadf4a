#include "core/local_time.h"
#include "history/book_export.h"


#include "core/style_colours.h"

namespace vokra {

namespace {

// Line feeds become <br>, so that a multi-line piece keeps its lines in a card.
std::string html_field(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\t': out += "&#9;"; break;
            case '\n': out += "<br>"; break;
            case '\r': out += "&#13;"; break;
            default: out += c;
        }
    }
    return out;
}

std::string rows_html(const std::vector<ResultRow>& rows) {
    std::string out;
    for (const ResultRow& row : rows) {
        const bool head = row.kind == "head";
        out += head ? std::string("<div style=\"color:") + HEAD_COLOUR + ";font-weight:bold\">" : "<div>";
        for (const RowPiece& piece : row.pieces) {
            if (piece.is_ja) {
                out += std::string("<span style=\"color:") + JA_COLOUR + "\">" + html_field(piece.text) + "</span>";
            } else {
                out += html_field(piece.text);
            }
        }
        out += "</div>";
    }
    return out;
}

std::string rows_plain(const std::vector<ResultRow>& rows) {
    std::string out;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (i > 0) out += '\n';
        for (const RowPiece& piece : rows[i].pieces) out += piece.text;
    }
    return out;
}

std::string csv_field(std::string_view text) {
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

}  // namespace

std::string book_tsv(const std::vector<BookEntry>& book) {
    std::string out;
    for (const BookEntry& entry : book) out += html_field(entry.word) + "\t" + rows_html(entry.rows) + "\n";
    return out;
}

std::string book_csv(const std::vector<BookEntry>& book) {
    std::string out = "word,dictionary,added,result\r\n";
    for (const BookEntry& entry : book) {
        out += csv_field(entry.word) + "," + csv_field(entry.dict.value_or("")) + "," + csv_field(local_minutes(entry.added)) +
               "," + csv_field(rows_plain(entry.rows)) + "\r\n";
    }
    return out;
}

}  // namespace vokra

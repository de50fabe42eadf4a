/*
 * Writes the word book as one text, either tab-separated HTML notes or CSV records, with the
 * header first, so an empty book gives the header alone. Each field is escaped on its own before
 * the separators are added, which keeps a field's content from being read as a separator. Rows
 * become coloured HTML for the cards and plain lines for the CSV.
 */
#include "core/local_time.h"
#include "history/book_export.h"


#include "core/control_chars.h"
#include "core/style_colours.h"

namespace vokra {

namespace {

// Line feeds become <br>, so that a multi-line piece keeps its lines in a card. Other control
// characters are written out ("\x00"), as the status line shows them.
std::string html_field(std::string_view raw) {
    const std::string text = escape_control_characters_but_layout(raw);
    std::string out;
    out.reserve(text.size());
    // Going byte by byte is enough: in UTF-8 the bytes of a longer character are all 0x80 or above
    // and match no case.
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

// The pieces are escaped here, before the tags go round them, so the result must not pass through
// html_field again. A Japanese piece in a head row stays bold but takes its own colour from the
// inner span.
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

// Line feeds stand only between rows, so two rows give "a\nb", which csv_field then quotes.
std::string rows_plain(const std::vector<ResultRow>& rows) {
    std::string out;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (i > 0) out += '\n';
        for (const RowPiece& piece : rows[i].pieces) out += piece.text;
    }
    return out;
}

// RFC 4180 quoting: quote marks doubled.
std::string quoted(std::string_view lead, std::string_view text) {
    std::string out = "\"";
    // The lead goes inside the quote marks and is not doubled itself: lead ' and text =A"1 give
    // "'=A""1".
    out += lead;
    for (const char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

// Anki skips a line whose first field starts with "#"; a quoted field never does.
std::string tsv_field(const std::string& html) { return html.starts_with('#') ? quoted("", html) : html; }

// A spreadsheet runs a cell that starts with one of these as a formula.
bool looks_like_formula(std::string_view text) {
    return !text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos;
}

std::string csv_field(std::string_view raw) {
    const std::string text = escape_control_characters_but_layout(raw);
    // Tested before the plain case, because a cell such as -ся needs the leading ' though it holds
    // nothing that calls for quoting.
    if (looks_like_formula(text)) return quoted("'", text);
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    return quoted("", text);
}

std::string label_of(const DictLabels& labels, const std::optional<std::string>& dict) {
    const auto found = labels.find(dict);
    // A value without a label is shown as it is, and a missing value without a label as an empty
    // cell.
    return found != labels.end() ? found->second : dict.value_or("");
}

}  // namespace

std::string book_tsv(const std::vector<BookEntry>& book) {
    std::string out = "#separator:tab\n#html:true\n#columns:表面\t裏面\t例文\n";
    for (const BookEntry& entry : book) {
        // tsv_field comes last, since it looks at the finished field: the word #1 becomes "#1" in
        // quotes. Quote marks in the word are &quot; by then, so none are left to double.
        out += tsv_field(html_field(entry.word)) + "\t" + tsv_field(rows_html(entry.rows)) + "\t" +
               tsv_field(html_field(entry.example)) + "\n";
    }
    return out;
}

std::string book_csv(const std::vector<BookEntry>& book, const DictLabels& labels) {
    std::string out = "単語,辞書,追加日時,結果\r\n";
    for (const BookEntry& entry : book) {
        out += csv_field(entry.word) + "," + csv_field(label_of(labels, entry.dict)) + "," + csv_field(local_minutes(entry.added)) +
               "," + csv_field(rows_plain(entry.rows)) + "\r\n";
    }
    return out;
}

}  // namespace vokra

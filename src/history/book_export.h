#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "history/store.h"

namespace vokra {

// For flash-card programs, as Anki reads a text file: its header lines (tab separator, HTML on,
// the column names: the two of Anki's Japanese basic note type and 例文), then one note per line,
// "front<TAB>back<TAB>example", all fields HTML (the back the rows with the styles' colours, the
// example the sentence the word was added from, empty for most). Tabs and line
// feeds inside a field are written as HTML, so that no field needs quoting but one that starts
// with "#", which Anki would read as a comment line. UTF-8 without a byte-order mark.
std::string book_tsv(const std::vector<BookEntry>& book);

// The label that the dictionary list shows for a dictionary value; the key std::nullopt is the
// label of entries saved without a value.
using DictLabels = std::map<std::optional<std::string>, std::string>;

// RFC 4180: a Japanese header line, then word, dictionary (its label, or the value when it has
// none), date added and the rows as plain text, one line per row; CRLF between records, fields
// quoted where they must be. A cell that a spreadsheet would take for a formula gets a leading
// "'" (OWASP's advice on CSV injection).
std::string book_csv(const std::vector<BookEntry>& book, const DictLabels& labels);

}  // namespace vokra

#pragma once

#include <string>
#include <vector>

#include "history/store.h"

namespace vokra {

// For flash-card programs: one note per line, "front<TAB>back", both fields HTML (the back the
// rows with the styles' colours). Tabs and line feeds inside a field are written as HTML
// character references, so that no field needs quoting. UTF-8 without a byte-order mark.
std::string book_tsv(const std::vector<BookEntry>& book);

// RFC 4180: a header line, then word, dictionary, date added and the rows as plain text, one
// line per row; CRLF between records, fields quoted where they must be.
std::string book_csv(const std::vector<BookEntry>& book);

}  // namespace vokra

// Writes the word book's two exports for a book given as JSON, so that a script can read them
// back the way other programs do: book_export_tool BOOK.json OUT.tsv OUT.csv
#include <nlohmann/json.hpp>

#include <fstream>
#include <iostream>
#include <iterator>

#include "core/row_form.h"
#include "history/book_export.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: book_export_tool BOOK.json OUT.tsv OUT.csv\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const auto json = nlohmann::ordered_json::parse(std::string(std::istreambuf_iterator<char>(in), {}));
    std::vector<vokra::BookEntry> book;
    for (const auto& entry : json) {
        book.push_back({0, entry["word"].get<std::string>(),
                        entry["dict"].is_null() ? std::nullopt : std::optional(entry["dict"].get<std::string>()),
                        entry["added"].get<std::int64_t>(), vokra::rows_from_json(entry["rows"])});
    }
    std::ofstream(argv[2], std::ios::binary) << vokra::book_tsv(book);
    std::ofstream(argv[3], std::ios::binary) << vokra::book_csv(book);
    return 0;
}

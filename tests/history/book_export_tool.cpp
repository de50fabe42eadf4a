// Writes the word book's two exports for a book given as JSON, so that a script can read them
// back the way other programs do: book_export_tool BOOK.json OUT.tsv OUT.csv
// BOOK.json: {"labels": [[dict value or null, label], …], "book": [entry, …]}
#include <nlohmann/json.hpp>

#include <fstream>
#include <iostream>
#include <iterator>

#include "core/row_form.h"
#include "history/book_export.h"

namespace {

std::optional<std::string> dict_of(const nlohmann::ordered_json& value) {
    return value.is_null() ? std::nullopt : std::optional(value.get<std::string>());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: book_export_tool BOOK.json OUT.tsv OUT.csv\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const auto json = nlohmann::ordered_json::parse(std::string(std::istreambuf_iterator<char>(in), {}));
    vokra::DictLabels labels;
    for (const auto& pair : json["labels"]) labels.emplace(dict_of(pair[0]), pair[1].get<std::string>());
    std::vector<vokra::BookEntry> book;
    for (const auto& entry : json["book"]) {
        book.push_back({0, entry["word"].get<std::string>(), dict_of(entry["dict"]), entry["added"].get<std::int64_t>(),
                        vokra::rows_from_json(entry["rows"]), entry["example"].get<std::string>()});
    }
    std::ofstream(argv[2], std::ios::binary) << vokra::book_tsv(book);
    std::ofstream(argv[3], std::ios::binary) << vokra::book_csv(book, labels);
    return 0;
}

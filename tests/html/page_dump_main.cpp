// The dumps of pages over one parser's DOM, for comparing the parsers: reference_dump over gumbo
// (the differential test's reference), candidate_dump over myhtml. Writes into OUT: "parser" with
// the parser's name, "names" with the inputs' names one a line, and the dump of the n-th input
// (counted from 1) in the file named n.
//   reference_dump OUT NAME...   candidate_dump OUT NAME...
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "html/dom.h"
#include "page_dump.h"

namespace {

bool write(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: " << argv[0] << " OUT NAME...\n";
        return 2;
    }
    const std::filesystem::path out = argv[1];
    std::filesystem::create_directories(out);
    bool ok = write(out / "parser", std::string(vokra::html_parser_name()));
    std::string names;
    int n = 0;
    for (const std::string& name : vokra::test::expand_inputs(std::vector<std::string>(argv + 2, argv + argc))) {
        names += name + "\n";
        ok = write(out / std::to_string(++n), vokra::test::dump_page(vokra::test::input_text(name))) && ok;
    }
    return write(out / "names", names) && ok ? 0 : 1;
}

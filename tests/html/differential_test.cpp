// myhtml, the candidate parser, against gumbo, the program's: both must give the program the same
// lines, forms and payloads. gumbo's side runs in a program of its own (reference_dump), since
// each executable holds one DOM.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "html/dom.h"
#include "page_dump.h"

namespace vokra::test {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps every byte as written, so the comparison is exact. A path that cannot be
// opened reads as an empty string.
std::string read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Single quotes stop the shell from interpreting the argument. A quote inside would end the
// quoting early, so it throws instead of being escaped.
std::string quoted(const std::string& arg) {
    if (arg.find('\'') != std::string::npos) throw std::runtime_error("unexpected quote in " + arg);
    return "'" + arg + "'";
}

void expect_same_as_reference(const std::vector<std::string>& names) {
    // With another parser here, gumbo could end up compared with itself.
    ASSERT_EQ(html_parser_name(), "myhtml");
    const std::vector<std::string> inputs = expand_inputs(names);
    ASSERT_FALSE(inputs.empty());

    // The process id keeps runs going on at the same time out of each other's folder.
    const fs::path out = fs::temp_directory_path() / ("vokra_differential_" + std::to_string(::getpid()));
    std::string command = quoted(VOKRA_REFERENCE_DUMP) + " " + quoted(out.string());
    for (const auto& name : names) command += " " + quoted(name);
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    ASSERT_EQ(read(out / "parser"), "gumbo");

    // The reference got the names unexpanded, so its own list must show the same inputs in the
    // same order before files are paired by number.
    std::string expected_names;
    for (const auto& name : inputs) expected_names += name + "\n";
    EXPECT_EQ(read(out / "names"), expected_names);
    // The dumps are numbered from 1: inputs[0] is compared with file "1".
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        EXPECT_EQ(dump_page(input_text(inputs[i])), read(out / std::to_string(i + 1))) << inputs[i];
    }
    fs::remove_all(out);
}

TEST(Differential, Fixtures) {
    expect_same_as_reference({VOKRA_SOURCE "/tests/site/fixtures", VOKRA_SOURCE "/tests/text/fixtures/lines",
                              VOKRA_SOURCE "/tests/app/e2e/home.html", VOKRA_SOURCE "/tests/app/e2e/result.html"});
}

TEST(Differential, BenchmarkResultPages) {
    expect_same_as_reference({"page:0", "page:1", "page:7", "page:150", "page:600"});
}

}  // namespace
}  // namespace vokra::test

#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vokra::test {

// Everything the program reads from a page, as text: the lines that extract_lines gives, and for
// every form the check box each phrase finds and the payload with and without a dictionary value,
// plus which form is the search form. Two parsers that agree on these agree for the program.
std::string dump_page(std::string_view html);

// The pages the parsers are compared on, by name: a file's path, or "page:N" for the benchmark's
// result page with N entries; a folder stands for its files, in name order.
std::vector<std::string> expand_inputs(const std::vector<std::string>& names);
std::string input_text(const std::string& name);

}  // namespace vokra::test

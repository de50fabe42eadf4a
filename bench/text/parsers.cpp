#include "parsers.h"

#include <benchmark/benchmark.h>
#include <gumbo.h>

namespace vokra {

// gumbo with its own malloc and free, and the DOM's option.
void gumbo_parse_and_destroy(std::string_view page) {
    GumboOptions options = kGumboDefaultOptions;
    options.max_errors = 0;
    GumboOutput* output = gumbo_parse_with_options(&options, page.data(), page.size());
    benchmark::DoNotOptimize(output->root);
    gumbo_destroy_output(&options, output);
}

}  // namespace vokra

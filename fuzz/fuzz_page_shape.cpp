#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/failure.h"
#include "fuzz_check.h"
#include "html/page_shape.h"

// The scan never fails on its own account, and refuses exactly the pages whose figures pass a limit.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view html(reinterpret_cast<const char*>(data), size);
    const vokra::PageShape shape = vokra::measure_page_shape(html);
    const bool beyond = shape.depth > vokra::MAX_PAGE_DEPTH || shape.open_formatting > vokra::MAX_OPEN_FORMATTING ||
                        shape.scope_steps > vokra::max_scope_steps(html.size());
    bool refused = false;
    try {
        vokra::check_page_shape(html);
    } catch (const vokra::RuntimeError&) {
        refused = true;
    }
    FUZZ_CHECK(refused == beyond);
    return 0;
}

#pragma once

#include <functional>

namespace vokra::test {

// Runs `body` in a child process that file permissions bind, as the user "nobody" when the
// tests run as root, and gives its result: false as well when the child could not run. `body`
// must report through its result, not through test assertions.
bool run_unprivileged(const std::function<bool()>& body);

}  // namespace vokra::test

#pragma once

#include <cstdint>

#include "history/schema.h"

namespace vokra {

// What a step that rewrites a whole store tells and asks on the way: says each whole percent
// once and asks whether to stop, between the rows of a loop and from the hook during one long
// statement.
class UpgradeLook {
public:
    explicit UpgradeLook(const UpgradeWatch& watch) : watch_(watch) {}

    // `done` of `total` rows of the part that spans percents [from, to). Asked at every row: a
    // row may hold a word of megabytes. Throws StoreError with SQLITE_INTERRUPT to stop.
    void row(std::int64_t done, std::int64_t total, int from, int to);
    // The next long statement takes about `steps` steps of the virtual machine, spanning percents
    // [from, to).
    void expect_steps(std::int64_t steps, int from, int to);
    // The hook's question: true to stop. The end of the span waits for the statement's end.
    bool stop();
    void say(int percent);

private:
    const UpgradeWatch& watch_;
    int said_ = -1;
    std::int64_t steps_ = 1;
    std::int64_t taken_ = 0;
    int from_ = 0;
    int to_ = 0;
};

}  // namespace vokra

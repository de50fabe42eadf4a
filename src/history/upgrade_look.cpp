/*
 * Turns work done into percentages and passes on a wish to stop: between rows by throwing, from
 * the hook by its return value. Both report through say(), which drops a percent not above the
 * last.
 */
#include "history/upgrade_look.h"

#include <algorithm>

#include "history/sqlite.h"

namespace vokra {

void UpgradeLook::row(std::int64_t done, std::int64_t total, int from, int to) {
    if (watch_.stop && watch_.stop()) throw StoreError("the upgrade was stopped", SQLITE_INTERRUPT);
    say(from + static_cast<int>((to - from) * done / std::max<std::int64_t>(total, 1)));
}

void UpgradeLook::expect_steps(std::int64_t steps, int from, int to) {
    steps_ = std::max<std::int64_t>(steps, 1);
    taken_ = 0;
    from_ = from;
    to_ = to;
}

bool UpgradeLook::stop() {
    taken_ += STOP_HOOK_STEPS;
    // Capped one step short: spanning 50 to 100, 5000 taken of 1000 expected gives 50 + 50 * 999 /
    // 1000 = 99.
    say(from_ + static_cast<int>((to_ - from_) * std::min(taken_, steps_ - 1) / steps_));
    return watch_.stop && watch_.stop();
}

void UpgradeLook::say(int percent) {
    if (percent <= said_) return;
    said_ = percent;
    if (watch_.progress) watch_.progress(percent);
}

}  // namespace vokra

#include "lookup/session_trail.h"

#include <chrono>
#include <string_view>

#include "history/row_codec.h"
#include "lookup/first_screen.h"

namespace vokra {

std::int64_t now_seconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

std::uint64_t SessionTrail::push(Visit visit) {
    if (!visits_.empty()) {
        for (std::size_t i = current_ + 1; i < visits_.size(); ++i) {
            if (visits_[i].rows) released_.push_back(std::move(visits_[i].rows));
        }
        visits_.resize(current_ + 1);
        left_ = visits_[current_].serial;
    }
    visit.serial = next_serial_++;
    visits_.push_back(std::move(visit));
    current_ = visits_.size() - 1;
    let_go();
    return visits_[current_].serial;
}

void SessionTrail::stored(std::uint64_t serial, std::int64_t stored_id) {
    for (Visit& visit : visits_) {
        if (visit.serial == serial) visit.stored_id = stored_id;
    }
    let_go();
}

const Visit* SessionTrail::back() {
    if (!can_go_back()) return nullptr;
    left_ = visits_[current_].serial;
    --current_;
    let_go();
    return &visits_[current_];
}

const Visit* SessionTrail::forward() {
    if (!can_go_forward()) return nullptr;
    left_ = visits_[current_].serial;
    ++current_;
    let_go();
    return &visits_[current_];
}

bool SessionTrail::hold(std::uint64_t serial, std::shared_ptr<const std::vector<ResultRow>> rows) {
    if (visits_.empty() || visits_[current_].serial != serial || !rows) return false;
    visits_[current_].rows = std::move(rows);
    return true;
}

void SessionTrail::keep_beginning(Visit& visit) {
    if (!visit.rows) return;
    const bool long_result = shown_in_two(visit.rows->size());
    if (!long_result && visit.serial == left_) return;
    // Packed once, when the rows go: the visit keeps it while it is held again.
    if (long_result && !visit.beginning) {
        const std::vector<ResultRow> first_screen(visit.rows->begin(),
                                                  visit.rows->begin() + static_cast<std::ptrdiff_t>(FIRST_SCREEN_ROWS));
        // Copied to its own length: the packer's buffer is as long as the text that it packs.
        visit.beginning = std::make_shared<const std::string>(std::string_view(pack_rows(first_screen)));
    }
    released_.push_back(std::move(visit.rows));
}

// Lets the store hold what it holds, with the beginnings of the newest long results as long as
// they fit in the budget, of which a step shows the first screen at once (even while the store
// is busy); of the rest, the newest few stay with their rows, and so do the few rows of the
// visit just left.
void SessionTrail::let_go() {
    std::size_t unstored = 0;
    std::size_t beginnings = 0;
    for (std::size_t i = visits_.size(); i-- > 0;) {
        Visit& visit = visits_[i];
        if (visit.stored_id != 0) {
            if (i != current_) keep_beginning(visit);
            if (visit.beginning) {
                beginnings += visit.beginning->size();
                if (beginnings > beginnings_budget_) visit.beginning.reset();
            }
        } else if (++unstored > kept_unstored_ && i != current_) {
            if (visit.rows) released_.push_back(std::move(visit.rows));
            visits_.erase(visits_.begin() + static_cast<std::ptrdiff_t>(i));
            if (i < current_) --current_;
        }
    }
    Released released = std::move(released_);
    released_.clear();
    if (release_ && !released.empty()) release_(std::move(released));
}

}  // namespace vokra

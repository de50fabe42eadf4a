#include "lookup/session_trail.h"

#include <chrono>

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
    visits_[current_].beginning.reset();
    return true;
}

void SessionTrail::keep_beginning(Visit& visit) {
    if (!visit.rows || !shown_in_two(visit.rows->size())) return;
    const auto first_screen = visit.rows->begin() + static_cast<std::ptrdiff_t>(FIRST_SCREEN_ROWS);
    visit.beginning = std::make_shared<const std::vector<ResultRow>>(visit.rows->begin(), first_screen);
    released_.push_back(std::move(visit.rows));
}

// Lets the store hold what it holds, but for the visit just left, of which a step back shows
// the first screen at once (even while the store is busy); of the rest, the newest few stay
// with their rows.
void SessionTrail::let_go() {
    std::size_t unstored = 0;
    for (std::size_t i = visits_.size(); i-- > 0;) {
        Visit& visit = visits_[i];
        if (i == current_) {
            if (visit.stored_id == 0) ++unstored;
            continue;
        }
        if (visit.stored_id != 0) {
            if (visit.serial == left_) {
                keep_beginning(visit);
            } else {
                if (visit.rows) released_.push_back(std::move(visit.rows));
                visit.beginning.reset();
            }
        } else if (++unstored > kept_unstored_) {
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

#include "lookup/session_trail.h"

#include <chrono>

namespace vokra {

std::int64_t now_seconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

void SessionTrail::push(Visit visit) {
    if (!visits_.empty()) visits_.resize(current_ + 1);
    visits_.push_back(std::move(visit));
    current_ = visits_.size() - 1;
}

const Visit* SessionTrail::back() {
    if (!can_go_back()) return nullptr;
    return &visits_[--current_];
}

const Visit* SessionTrail::forward() {
    if (!can_go_forward()) return nullptr;
    return &visits_[++current_];
}

}  // namespace vokra

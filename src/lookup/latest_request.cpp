#include "lookup/latest_request.h"

namespace vokra {

LatestRequest::Ticket LatestRequest::start(bool held) {
    Ticket ticket{++started_, std::make_shared<std::atomic<bool>>(false)};
    latest_ = Latest{ticket, held};
    return ticket;
}

bool LatestRequest::abandon() {
    if (!latest_) return false;
    latest_->ticket.abandoned->store(true);
    working_.erase(latest_->ticket.id);
    latest_.reset();
    return true;
}

void LatestRequest::finish(std::uint64_t id) {
    if (is_latest(id)) latest_.reset();
}

}  // namespace vokra

/*
 * Numbers requests from 1 upwards and keeps at most one as the latest, so that a late answer can
 * be told from the current one by its id.
 */
#include "lookup/latest_request.h"

namespace vokra {

LatestRequest::Ticket LatestRequest::start(bool held) {
    abandon();
    Ticket ticket{++started_, std::make_shared<std::atomic<bool>>(false)};
    latest_ = Latest{ticket, held};
    return ticket;
}

// Out of line: inlined into callers, GCC takes the optional's reads for uninitialised ones.
bool LatestRequest::is_latest(std::uint64_t id) const { return latest_ && latest_->ticket.id == id; }

bool LatestRequest::held_pending() const { return latest_ && latest_->held; }

bool LatestRequest::abandon() {
    if (!latest_) return false;
    latest_->ticket.abandoned->store(true);
    working_.erase(latest_->ticket.id);
    latest_.reset();
    return true;
}

void LatestRequest::finish(std::uint64_t id) {
    // A run that a newer request has overtaken still ends with its old id, which must leave the
    // newer one pending.
    if (is_latest(id)) latest_.reset();
}

LatestRequest::Ticket LatestRequest::start_run() {
    Ticket ticket = start(false);
    working_.insert(ticket.id);
    return ticket;
}

void LatestRequest::end_run(std::uint64_t id) {
    finish(id);
    working_.erase(id);
}

}  // namespace vokra

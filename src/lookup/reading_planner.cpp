#include "lookup/reading_planner.h"

#include <exception>
#include <thread>

#include "forms/forms_dictionary.h"
#include "lookup/owner_queue.h"

namespace vokra {

ReadingPlanner::ReadingPlanner(std::shared_ptr<OwnerQueue> queue, Planned planned)
    : queue_(std::move(queue)), planned_(std::move(planned)) {}

void ReadingPlanner::plan(std::string text, std::shared_ptr<const FormsDictionary> forms) {
    const std::uint64_t request = ++latest_;
    ++*pending_;
    // The closure posted back runs on the owner's thread while the owner is there: `this` with it.
    std::thread([this, request, text = std::move(text), forms = std::move(forms), queue = queue_,
                 pending = pending_]() mutable {
        std::optional<ReadingPlan> plan;
        try {
            plan = plan_text(text, *forms);
        } catch (const std::exception&) {
            // Out of memory: the pane says it cannot show the text, as for one it cannot read.
        }
        text.clear();
        text.shrink_to_fit();
        queue->post([this, request, pending, plan = std::move(plan)]() mutable {
            --*pending;
            if (request == latest_) planned_(std::move(plan));
        });
    }).detach();
}

}  // namespace vokra

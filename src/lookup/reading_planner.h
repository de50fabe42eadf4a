#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "reading/reading_plan.h"

namespace vokra {

class FormsDictionary;
class OwnerQueue;

// Plans the reading pane's texts away from the owner's thread, on a thread for each text: the
// owner's thread never waits for a plan. Only the plan of the latest text reaches `planned`, on
// the owner's thread: nothing when that text is not UTF-8.
class ReadingPlanner {
public:
    using Planned = std::function<void(std::optional<ReadingPlan>)>;
    ReadingPlanner(std::shared_ptr<OwnerQueue> queue, Planned planned);

    void plan(std::string text, std::shared_ptr<const FormsDictionary> forms);
    bool planning() const { return *pending_ > 0; }

private:
    std::shared_ptr<OwnerQueue> queue_;
    Planned planned_;
    std::uint64_t latest_ = 0;
    // Shared with the closures that the threads post, which may run after a newer text came.
    std::shared_ptr<int> pending_ = std::make_shared<int>(0);
};

}  // namespace vokra

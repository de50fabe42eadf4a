#include "app/gui_queue.h"

#include <QMetaObject>
#include <QObject>

namespace vokra {

void GuiQueue::post(std::function<void()> task) {
    // Held while posting, so that the target cannot be destroyed in between.
    std::lock_guard lock(mutex_);
    if (target_) QMetaObject::invokeMethod(target_, std::move(task), Qt::QueuedConnection);
}

void GuiQueue::close() {
    std::lock_guard lock(mutex_);
    target_ = nullptr;
}

}  // namespace vokra

#include "app/run/gui_queue.h"

#include <QMetaObject>
#include <QObject>

#include <mutex>

namespace vokra {

void GuiQueue::post(std::function<void()> task) {
    // Held while posting, so that the target cannot be destroyed in between.
    std::shared_lock lock(mutex_);
    if (target_) QMetaObject::invokeMethod(target_, std::move(task), Qt::QueuedConnection);
}

bool GuiQueue::while_open(const std::function<void(QThread* target_thread)>& task) {
    std::shared_lock lock(mutex_);
    if (!target_) return false;
    task(target_->thread());
    return true;
}

void GuiQueue::close() {
    std::unique_lock lock(mutex_);
    target_ = nullptr;
}

}  // namespace vokra

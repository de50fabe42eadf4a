#include "app/window/forms_source.h"

#include <QEvent>
#include <QWidget>

#include "app/run/gui_queue.h"
#include "app/window/window_context.h"

namespace vokra {

FormsSource::FormsSource(WindowContext& context, FormsDictionaryPaths paths)
    : QObject(context.window), context_(context), paths_(std::move(paths)) {
    context_.window->installEventFilter(this);
}

FormsSource::~FormsSource() = default;

bool FormsSource::eventFilter(QObject* watched, QEvent* event) {
    if (watched == context_.window && event->type() == QEvent::Paint) start_loading();
    return false;
}

void FormsSource::start_loading() {
    if (loader_) return;
    context_.window->removeEventFilter(this);
    // The closure runs on the loading thread; what it posts runs on the window's thread while
    // the window, and so this part, is there.
    loader_ = std::make_unique<FormsDictionaryLoader>(
        paths_, [queue = context_.queue, this] { queue->post([this] { tell_failure(); }); });
    // A loader that could not start its thread has failed already and never calls back.
    if (loader_->state() == FormsDictionaryLoader::State::failed) context_.queue->post([this] { tell_failure(); });
}

std::shared_ptr<const FormsDictionary> FormsSource::dictionary() {
    start_loading();
    return loader_->dictionary();
}

bool FormsSource::loading() const { return !loader_ || loader_->state() == FormsDictionaryLoader::State::loading; }

void FormsSource::tell_failure() {
    if (const auto failure = loader_->failure()) context_.set_status(failure->what());
}

}  // namespace vokra

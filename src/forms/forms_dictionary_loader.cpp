#include "forms/forms_dictionary_loader.h"

#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

namespace vokra {

struct FormsDictionaryLoader::Shared {
    mutable std::mutex mutex;
    mutable std::condition_variable finished;
    State state = State::loading;
    std::shared_ptr<const FormsDictionary> dictionary;
    std::optional<FormsDictionaryMissing> failure;
};

FormsDictionaryLoader::FormsDictionaryLoader(FormsDictionaryPaths paths, std::function<void()> on_finished)
    : shared_(std::make_shared<Shared>()) {
    try {
        start(paths, std::move(on_finished));
    } catch (const std::system_error& e) {
        // No thread to be had: no forms this session, said once like a missing file.
        const std::lock_guard lock(shared_->mutex);
        shared_->failure = FormsDictionaryMissing(paths.dic, e.what());
        shared_->state = State::failed;
    }
}

void FormsDictionaryLoader::start(const FormsDictionaryPaths& paths, std::function<void()> on_finished) {
    std::thread([shared = shared_, paths, on_finished = std::move(on_finished)] {
        std::shared_ptr<const FormsDictionary> dictionary;
        std::optional<FormsDictionaryMissing> failure;
        try {
            dictionary = std::make_shared<const FormsDictionary>(paths);
        } catch (const FormsDictionaryMissing& e) {
            failure = e;
        } catch (const std::exception& e) {
            // Hunspell's own allocations, say: still one notice naming the dictionary.
            failure = FormsDictionaryMissing(paths.dic, e.what());
        }
        {
            const std::lock_guard lock(shared->mutex);
            shared->dictionary = std::move(dictionary);
            shared->failure = std::move(failure);
            shared->state = shared->dictionary ? State::ready : State::failed;
        }
        shared->finished.notify_all();
        if (on_finished) on_finished();
    }).detach();
}

// Taking Hunspell's tables apart costs about as much as the load, so the loader's share of the
// dictionary is let go on a thread of its own as well.
FormsDictionaryLoader::~FormsDictionaryLoader() {
    std::shared_ptr<const FormsDictionary> dictionary;
    {
        const std::lock_guard lock(shared_->mutex);
        dictionary = std::move(shared_->dictionary);
    }
    if (!dictionary) return;
    try {
        std::thread([dictionary = std::move(dictionary)]() mutable { dictionary.reset(); }).detach();
    } catch (const std::system_error&) {
        // No thread to be had: the dictionary goes here after all.
    }
}

FormsDictionaryLoader::State FormsDictionaryLoader::state() const {
    const std::lock_guard lock(shared_->mutex);
    return shared_->state;
}

std::shared_ptr<const FormsDictionary> FormsDictionaryLoader::dictionary() const {
    const std::lock_guard lock(shared_->mutex);
    return shared_->dictionary;
}

std::optional<FormsDictionaryMissing> FormsDictionaryLoader::failure() const {
    const std::lock_guard lock(shared_->mutex);
    return shared_->failure;
}

bool FormsDictionaryLoader::wait_for(std::chrono::milliseconds timeout) const {
    std::unique_lock lock(shared_->mutex);
    return shared_->finished.wait_for(lock, timeout, [&] { return shared_->state != State::loading; });
}

}  // namespace vokra

#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "forms/forms_dictionary.h"

namespace vokra {

// Loads the word-form dictionary on a thread of its own, started by the constructor, so that
// nobody waits for it: until it is ready, dictionary() gives nothing and a search goes on
// without forms. The thread is detached and holds the shared state, so that a slow disk holds
// neither the caller nor the loader's destructor, which lets go of the dictionary on another
// thread too (that takes about as long as the load).
class FormsDictionaryLoader {
public:
    enum class State { loading, ready, failed };

    // `on_finished` runs once on the loading thread when the outcome is known, possibly after
    // the loader is gone: it should only post to the thread that wants to know. When no thread
    // can be started, the loader has failed when the constructor returns and it never runs.
    explicit FormsDictionaryLoader(FormsDictionaryPaths paths = FormsDictionaryPaths::system(),
                                   std::function<void()> on_finished = {});
    ~FormsDictionaryLoader();
    FormsDictionaryLoader(const FormsDictionaryLoader&) = delete;
    FormsDictionaryLoader& operator=(const FormsDictionaryLoader&) = delete;

    // Never blocks beyond a short lock.
    State state() const;
    // The loaded dictionary, or nothing while loading and after a failure.
    std::shared_ptr<const FormsDictionary> dictionary() const;
    // Why loading failed (its message is the status notice), or nothing.
    std::optional<FormsDictionaryMissing> failure() const;

    // Waits at most `timeout` for the outcome, for tests and benchmarks; the window never calls
    // it. True when loading has finished, either way.
    bool wait_for(std::chrono::milliseconds timeout) const;

private:
    struct Shared;
    void start(const FormsDictionaryPaths& paths, std::function<void()> on_finished);

    std::shared_ptr<Shared> shared_;
};

}  // namespace vokra

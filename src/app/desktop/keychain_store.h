#pragma once

#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>

#include "lookup/credentials.h"

namespace vokra {

// The desktop's credential store through QtKeychain (Secret Service, macOS Keychain, Windows
// Credential Manager). The jobs run on a thread of their own, never on the GUI thread (without
// a session bus, libdbus may fork to look for one); their answers arrive on the thread that made
// the store. Once the store has said that it is unavailable, it is not asked again: every later
// operation fails at once. An entry that cannot be read counts as absent; no plain-text
// fallback is ever used.
class KeychainStore : public CredentialStore {
public:
    explicit KeychainStore(QString service = CREDENTIAL_SERVICE);
    ~KeychainStore() override;

    void read(const std::string& entry, ReadDone done) override;
    void store(const std::string& entry, const std::string& secret, WriteDone done = nullptr) override;
    void remove(const std::string& entry, WriteDone done = nullptr) override;

    // Runs the event loop until every write and removal started so far has been answered, or
    // `limit` has passed: at exit, so that what the closing window saved reaches the store.
    void wait_for_writes(std::chrono::milliseconds limit);

private:
    struct Outcome {
        int error = 0;
        QString text;
    };
    // Makes and starts a job on the keychain thread; `answer` gets its outcome here.
    void start(std::function<QObject*()> make_job, std::function<void(const Outcome&)> answer);

    // The way back from the keychain thread, closed when the store goes.
    struct Way {
        std::mutex mutex;
        QObject* answers = nullptr;
    };

    QString service_;
    // Context of the jobs' answers: answers that arrive after the store has gone are dropped.
    QObject answers_;
    std::shared_ptr<Way> way_ = std::make_shared<Way>();
    // Lives on the keychain thread; the jobs are started through it.
    QObject* worker_;
    bool unavailable_ = false;
    // Writes not yet answered; shared with their answers.
    std::shared_ptr<int> writes_left_ = std::make_shared<int>(0);
};

}  // namespace vokra

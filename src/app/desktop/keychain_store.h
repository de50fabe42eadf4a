#pragma once

#include <QObject>
#include <QString>

#include <chrono>
#include <memory>

#include "lookup/credentials.h"

namespace vokra {

// The desktop's credential store through QtKeychain (Secret Service, macOS Keychain, Windows
// Credential Manager). Lives on the GUI thread; its answers arrive there through the event loop.
// An entry that cannot be read counts as absent; no plain-text fallback is ever used.
class KeychainStore : public CredentialStore {
public:
    explicit KeychainStore(QString service = CREDENTIAL_SERVICE);

    void read(const std::string& entry, ReadDone done) override;
    void store(const std::string& entry, const std::string& secret, WriteDone done = nullptr) override;
    void remove(const std::string& entry, WriteDone done = nullptr) override;

    // Runs the event loop until every write and removal started so far has been answered, or
    // `limit` has passed: at exit, so that what the closing window saved reaches the store.
    void wait_for_writes(std::chrono::milliseconds limit);

private:
    void start_write(QObject* job, WriteDone done);

    QString service_;
    // Context of the jobs' answers: answers that arrive after the store has gone are dropped.
    QObject answers_;
    // Writes not yet answered; shared with their answers.
    std::shared_ptr<int> writes_left_ = std::make_shared<int>(0);
};

}  // namespace vokra

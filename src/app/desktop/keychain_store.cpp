#include "app/desktop/keychain_store.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <qt6keychain/keychain.h>

namespace vokra {

namespace {

// One thread for every store of the process: QtKeychain keeps its job queue in an object of its
// own, which lives on the thread that used it first.
QThread* running_thread = nullptr;

QThread* keychain_thread() {
    if (!running_thread) {
        running_thread = new QThread;
        running_thread->setObjectName("keychain");
        running_thread->start();
        // Ended with the application, once its windows and stores are gone.
        qAddPostRoutine([] {
            running_thread->quit();
            if (running_thread->wait(2000)) delete running_thread;
            running_thread = nullptr;
        });
    }
    return running_thread;
}

// A job with no answer is no sign of an unavailable store (a keyring waiting for its password).
bool says_unavailable(int error) {
    return error == QKeychain::NoBackendAvailable || error == QKeychain::NotImplemented || error == QKeychain::OtherError;
}

// Jobs delete themselves once they have finished; one that never finishes is left behind.
template <typename JobType>
JobType* make_job(const QString& service, const std::string& entry) {
    auto* job = new JobType(service);
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    job->setKey(QString::fromStdString(entry));
    return job;
}

}  // namespace

KeychainStore::KeychainStore(QString service) : service_(std::move(service)), worker_(new QObject) {
    way_->answers = &answers_;
    worker_->moveToThread(keychain_thread());
}

KeychainStore::~KeychainStore() {
    {
        std::lock_guard lock(way_->mutex);
        way_->answers = nullptr;
    }
    worker_->deleteLater();
}

void KeychainStore::start(std::function<QObject*()> make, std::function<void(const Outcome&)> answer) {
    // Wrapped so that it runs only while the store is there; `this` is alive whenever it runs.
    auto deliver = [this, answer = std::move(answer)](const Outcome& outcome) {
        if (says_unavailable(outcome.error)) unavailable_ = true;
        answer(outcome);
    };
    if (unavailable_) {
        // Answered later all the same, as a job would be.
        QMetaObject::invokeMethod(&answers_, [deliver] { deliver({QKeychain::NoBackendAvailable, {}}); },
                                  Qt::QueuedConnection);
        return;
    }
    QMetaObject::invokeMethod(
        worker_,
        [way = way_, make = std::move(make), deliver = std::move(deliver)] {
            auto* job = static_cast<QKeychain::Job*>(make());
            // Read on the keychain thread, before the job deletes itself.
            QObject::connect(job, &QKeychain::Job::finished, job, [way, deliver](QKeychain::Job* done) {
                Outcome outcome{done->error(), {}};
                if (auto* read = qobject_cast<QKeychain::ReadPasswordJob*>(done)) outcome.text = read->textData();
                std::lock_guard lock(way->mutex);
                if (way->answers) {
                    QMetaObject::invokeMethod(way->answers, [deliver, outcome] { deliver(outcome); }, Qt::QueuedConnection);
                }
            });
            job->start();
        },
        Qt::QueuedConnection);
}

void KeychainStore::wait_for_writes(std::chrono::milliseconds limit) {
    QElapsedTimer waited;
    waited.start();
    while (*writes_left_ > 0 && waited.elapsed() < limit.count()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    }
}

void KeychainStore::read(const std::string& entry, ReadDone done) {
    start([service = service_, entry] { return make_job<QKeychain::ReadPasswordJob>(service, entry); },
          [done = std::move(done)](const Outcome& outcome) {
              if (outcome.error != QKeychain::NoError) return done(std::nullopt);
              done(outcome.text.toStdString());
          });
}

void KeychainStore::store(const std::string& entry, const std::string& secret, WriteDone done) {
    ++*writes_left_;
    start(
        [service = service_, entry, secret] {
            auto* job = make_job<QKeychain::WritePasswordJob>(service, entry);
            job->setTextData(QString::fromStdString(secret));
            return job;
        },
        [left = writes_left_, done = std::move(done)](const Outcome& outcome) {
            --*left;
            if (done) done(outcome.error == QKeychain::NoError);
        });
}

void KeychainStore::remove(const std::string& entry, WriteDone done) {
    ++*writes_left_;
    start([service = service_, entry] { return make_job<QKeychain::DeletePasswordJob>(service, entry); },
          [left = writes_left_, done = std::move(done)](const Outcome& outcome) {
              --*left;
              if (done) done(outcome.error == QKeychain::NoError);
          });
}

}  // namespace vokra

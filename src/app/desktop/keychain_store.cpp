#include "app/desktop/keychain_store.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <qt6keychain/keychain.h>

namespace vokra {

namespace {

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

void KeychainStore::start_write(QObject* job_object, WriteDone done) {
    auto* job = static_cast<QKeychain::Job*>(job_object);
    ++*writes_left_;
    QObject::connect(job, &QKeychain::Job::finished, &answers_,
                     [left = writes_left_, done = std::move(done)](QKeychain::Job* finished) {
                         --*left;
                         if (done) done(finished->error() == QKeychain::NoError);
                     });
    job->start();
}

void KeychainStore::wait_for_writes(std::chrono::milliseconds limit) {
    QElapsedTimer waited;
    waited.start();
    while (*writes_left_ > 0 && waited.elapsed() < limit.count()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    }
}

KeychainStore::KeychainStore(QString service) : service_(std::move(service)) {}

void KeychainStore::read(const std::string& entry, ReadDone done) {
    auto* job = make_job<QKeychain::ReadPasswordJob>(service_, entry);
    QObject::connect(job, &QKeychain::Job::finished, &answers_, [job, done = std::move(done)] {
        if (job->error() != QKeychain::NoError) return done(std::nullopt);
        done(job->textData().toStdString());
    });
    job->start();
}

void KeychainStore::store(const std::string& entry, const std::string& secret, WriteDone done) {
    auto* job = make_job<QKeychain::WritePasswordJob>(service_, entry);
    job->setTextData(QString::fromStdString(secret));
    start_write(job, std::move(done));
}

void KeychainStore::remove(const std::string& entry, WriteDone done) {
    start_write(make_job<QKeychain::DeletePasswordJob>(service_, entry), std::move(done));
}

}  // namespace vokra

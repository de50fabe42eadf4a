#include "app/desktop/single_instance.h"

#include <QClipboard>
#include <QDeadlineTimer>
#include <QFile>
#include <QLocalSocket>
#include <QThread>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "app/desktop/instance_request.h"
#include "app/desktop/instance_server.h"

namespace vokra {

namespace {

// A window answers at once; one that does not is hung, or no window of ours.
constexpr int ANSWER_MS = 1000;
// How long a start waits for the start that took the lock to open its window and listen.
constexpr int OPENING_MS = 10000;
constexpr unsigned long RETRY_MS = 25;

enum class Reply { Taken, NoListener, Refused };

Reply ask_window(const QString& socket_name, const QByteArray& request) {
    const QDeadlineTimer deadline(ANSWER_MS);
    QLocalSocket socket;
    socket.connectToServer(socket_name);
    if (!socket.waitForConnected(deadline.remainingTime())) {
        const auto error = socket.error();
        const bool nobody = error == QLocalSocket::ServerNotFoundError || error == QLocalSocket::ConnectionRefusedError;
        return nobody ? Reply::NoListener : Reply::Refused;
    }
    // Checked before a word goes out: a listener of another user gets nothing.
    if (!peer_is_this_user(socket.socketDescriptor())) return Reply::Refused;
    socket.write(request);
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(deadline.remainingTime())) return Reply::Refused;
    }
    while (!socket.canReadLine()) {
        if (deadline.hasExpired() || !socket.waitForReadyRead(deadline.remainingTime())) return Reply::Refused;
    }
    return socket.readLine().trimmed() == "ok" ? Reply::Taken : Reply::Refused;
}

}  // namespace

SingleInstance::SingleInstance() : place_(instance_place()) {}

SingleInstance::~SingleInstance() { release_lock(); }

bool SingleInstance::hand_over(const InstanceRequest& asked) {
    if (!place_ || lock_ >= 0) return false;
    const QByteArray request = request_line(asked);
    const QDeadlineTimer opening(OPENING_MS);
    for (;;) {
        const Reply reply = ask_window(place_->socket, request);
        if (reply == Reply::Taken) return true;
        // Whoever listens without the lock is a crashed window's leftover or no window of ours.
        const Lock lock = take_lock();
        if (lock != Lock::Busy || reply == Reply::Refused || opening.hasExpired()) return false;
        // Another start holds the lock and is still opening its window.
        QThread::msleep(RETRY_MS);
    }
}

bool SingleInstance::serve(QObject* context, std::function<void(const InstanceRequest& request)> on_request) {
    if (lock_ < 0 || serving_) return false;
    auto* server = new InstanceServer(context, std::move(on_request));
    if (server->listen(place_->socket)) return serving_ = true;
    delete server;
    release_lock();  // so that a later start may try
    return false;
}

SingleInstance::Lock SingleInstance::take_lock() {
    if (lock_ >= 0) return Lock::Taken;
    const int lock = ::open(QFile::encodeName(place_->lock).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (lock < 0) return Lock::Unusable;
    if (::flock(lock, LOCK_EX | LOCK_NB) != 0) {
        const bool busy = errno == EWOULDBLOCK;
        ::close(lock);
        return busy ? Lock::Busy : Lock::Unusable;
    }
    lock_ = lock;
    return Lock::Taken;
}

void SingleInstance::release_lock() {
    if (lock_ >= 0) ::close(lock_);
    lock_ = -1;
}

std::string selected_text(const QClipboard& clipboard) {
    QString text = clipboard.supportsSelection() ? clipboard.text(QClipboard::Selection) : QString();
    if (text.simplified().isEmpty()) text = clipboard.text(QClipboard::Clipboard);
    return text.simplified().toStdString();
}

}  // namespace vokra

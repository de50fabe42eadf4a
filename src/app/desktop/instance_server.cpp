/*
 * Accepts local connections, reads one request line from each, answers "ok" and hands the parsed
 * request to a callback. A socket is in open_ from acceptance until it is answered or closed, and
 * read_request and close_connection ignore one that is no longer there, so a signal, the time
 * limit and the connection cap may all reach the same socket. A timer started by the first
 * successful listen revives a server that has stopped listening.
 */
#include "app/desktop/instance_server.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

#include <algorithm>

#include "app/desktop/instance_access.h"
#include "app/desktop/instance_request.h"

namespace vokra {

namespace {

constexpr int REQUEST_TIME_MS = 2000;
// A real start connects, writes one line and is gone: a few at a time, never dozens.
constexpr std::size_t MAX_CONNECTIONS = 32;
constexpr int WATCH_MS = 500;

}  // namespace

InstanceServer::InstanceServer(QObject* parent, std::function<void(const InstanceRequest& request)> on_request)
    : QObject(parent), server_(new QLocalServer(this)), watch_(new QTimer(this)), on_request_(std::move(on_request)) {
    // Set before listen, which creates the socket with these access rights.
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, [this] { take_connections(); });
    watch_->setInterval(WATCH_MS);
    connect(watch_, &QTimer::timeout, this, [this] { listen_again(); });
}

bool InstanceServer::listen(const QString& socket_name) {
    socket_name_ = socket_name;
    QLocalServer::removeServer(socket_name_);
    if (!server_->listen(socket_name_)) return false;
    watch_->start();
    return true;
}

void InstanceServer::listen_again() {
    if (server_->isListening()) return;
    QLocalServer::removeServer(socket_name_);
    // A failure here needs no handling: the timer keeps running and tries again half a second
    // later.
    server_->listen(socket_name_);
}

void InstanceServer::take_connections() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        if (!peer_is_this_user(socket->socketDescriptor())) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // With 32 open, the oldest goes before the new one is added, so open_ never holds more
        // than 32.
        if (open_.size() >= MAX_CONNECTIONS) close_connection(open_.front());
        open_.push_back(socket);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { read_request(socket); });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] { close_connection(socket); });
        // Counted from acceptance, so bytes trickling in do not extend it.
        QTimer::singleShot(REQUEST_TIME_MS, socket, [this, socket] { close_connection(socket); });
        read_request(socket);  // what arrived with the connection
    }
}

void InstanceServer::read_request(QLocalSocket* socket) {
    const auto open = std::find(open_.begin(), open_.end(), socket);
    if (open == open_.end()) return;  // answered or closed already
    if (!socket->canReadLine()) {
        if (socket->bytesAvailable() > MAX_REQUEST) close_connection(socket);
        return;
    }
    const auto request = parse_request(socket->readLine(MAX_REQUEST + 1));
    if (!request) {
        close_connection(socket);
        return;
    }
    open_.erase(open);
    socket->disconnect(this);
    socket->write("ok\n");
    socket->flush();
    socket->disconnectFromServer();
    socket->deleteLater();
    // Called last, after the answer is flushed, so that the asking start need not wait for the
    // callback's work.
    on_request_(*request);
}

void InstanceServer::close_connection(QLocalSocket* socket) {
    const auto open = std::find(open_.begin(), open_.end(), socket);
    if (open == open_.end()) return;  // answered or closed already
    open_.erase(open);
    // Disconnected first, as abort can emit disconnected, which would call this method again.
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
}

}  // namespace vokra

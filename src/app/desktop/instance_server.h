#pragma once

#include <QObject>
#include <QString>

#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "app/desktop/instance_request.h"

class QLocalServer;
class QLocalSocket;
class QTimer;

namespace vokra {

// The serving window's side of the socket: one request per connection, from this user only,
// passed on. A connection that has not sent its whole request within two seconds is closed, and
// so is the oldest one when too many are open. Qt closes a server whose accept fails (no file
// descriptor left, for one): it then listens again.
class InstanceServer : public QObject {
    Q_OBJECT

public:
    InstanceServer(QObject* parent, std::function<void(const InstanceRequest& request)> on_request);

    // The caller holds the lock, so whatever is at the name is replaced.
    bool listen(const QString& socket_name);

private:
    void take_connections();
    void read_request(QLocalSocket* socket);
    void close_connection(QLocalSocket* socket);
    void listen_again();

    QLocalServer* server_;
    QTimer* watch_;
    QString socket_name_;
    std::deque<QLocalSocket*> open_;  // oldest first
    std::function<void(const InstanceRequest& request)> on_request_;
};

}  // namespace vokra

#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <string>

class QClipboard;
class QLocalServer;
class QLocalSocket;

namespace vokra {

// The per-user name of the running window's socket: a path in $XDG_RUNTIME_DIR (private to the
// user and to the session), or without one, a name for the temporary folder made of the user id
// and a digest of the home folder.
QString instance_socket_name();

// Hands a request to the running window: the word to look up, or none to raise it only. True
// when a window took it; false when none listens (a stale socket included).
bool hand_over(const QString& socket_name, const std::optional<std::string>& word, int timeout_ms = 3000);

// The text selected on the desktop, with white space runs made single blanks and trimmed; the
// clipboard's when the platform has no selection or nothing is selected.
std::string selected_text(const QClipboard& clipboard);

// The first window's side: listens on the socket and passes each request on.
class InstanceServer : public QObject {
    Q_OBJECT

public:
    enum class Start { Listening, OtherRunning, Failed };

    InstanceServer(QObject* parent, std::function<void(const std::optional<std::string>& word)> on_request);

    // Listens on the name; a socket left by a crashed window, which nobody answers, is replaced.
    Start start(const QString& socket_name);

private:
    void take_connection();
    void read_request(QLocalSocket* socket);

    QLocalServer* server_;
    std::function<void(const std::optional<std::string>& word)> on_request_;
};

}  // namespace vokra

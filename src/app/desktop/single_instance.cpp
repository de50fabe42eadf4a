#include "app/desktop/single_instance.h"

#include <QClipboard>
#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>

#include <nlohmann/json.hpp>
#include <unistd.h>

namespace vokra {

namespace {

// One request per connection: a JSON object on one line, {"word": "…"} or {}; the window
// answers "ok" once it has it. Anything longer than this is no request of ours.
constexpr qint64 MAX_REQUEST = 64 * 1024;

QByteArray request_line(const std::optional<std::string>& word) {
    nlohmann::json request = nlohmann::json::object();
    if (word) request["word"] = *word;
    return QByteArray::fromStdString(request.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n");
}

std::optional<std::optional<std::string>> parse_request(const QByteArray& line) {
    const auto request = nlohmann::json::parse(line.toStdString(), nullptr, false);
    if (!request.is_object()) return std::nullopt;
    const auto word = request.find("word");
    if (word == request.end()) return std::optional<std::string>();
    if (!word->is_string()) return std::nullopt;
    return std::optional<std::string>(word->get<std::string>());
}

}  // namespace

QString instance_socket_name() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir(runtime).exists()) return QDir(runtime).filePath("vokra-ja.socket");
    const QByteArray home = QDir::homePath().toUtf8();
    const QByteArray digest = QCryptographicHash::hash(home, QCryptographicHash::Sha256).toHex().left(16);
    return QString("vokra-ja-%1-%2").arg(::getuid()).arg(QString::fromLatin1(digest));
}

bool hand_over(const QString& socket_name, const std::optional<std::string>& word, int timeout_ms) {
    QLocalSocket socket;
    socket.connectToServer(socket_name);
    if (!socket.waitForConnected(timeout_ms)) return false;
    socket.write(request_line(word));
    if (!socket.waitForBytesWritten(timeout_ms)) return false;
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(timeout_ms)) return false;
    }
    return socket.readLine().trimmed() == "ok";
}

std::string selected_text(const QClipboard& clipboard) {
    QString text = clipboard.supportsSelection() ? clipboard.text(QClipboard::Selection) : QString();
    if (text.simplified().isEmpty()) text = clipboard.text(QClipboard::Clipboard);
    return text.simplified().toStdString();
}

InstanceServer::InstanceServer(QObject* parent, std::function<void(const std::optional<std::string>& word)> on_request)
    : QObject(parent), server_(new QLocalServer(this)), on_request_(std::move(on_request)) {
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, [this] { take_connection(); });
}

InstanceServer::Start InstanceServer::start(const QString& socket_name) {
    // Asked first, because listening with access options renames a new socket over the name,
    // live or not. Someone answering is a window of ours; a socket file that nobody answers was
    // left behind by a crash.
    QLocalSocket probe;
    probe.connectToServer(socket_name);
    if (probe.waitForConnected(1000)) return Start::OtherRunning;
    QLocalServer::removeServer(socket_name);
    return server_->listen(socket_name) ? Start::Listening : Start::Failed;
}

void InstanceServer::take_connection() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { read_request(socket); });
        read_request(socket);  // what arrived with the connection
    }
}

void InstanceServer::read_request(QLocalSocket* socket) {
    if (!socket->canReadLine()) {
        if (socket->bytesAvailable() > MAX_REQUEST) socket->abort();
        return;
    }
    const auto request = parse_request(socket->readLine(MAX_REQUEST));
    if (!request) {
        socket->abort();
        return;
    }
    socket->write("ok\n");
    socket->flush();
    socket->disconnectFromServer();
    on_request_(*request);
}

}  // namespace vokra

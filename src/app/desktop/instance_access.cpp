#include "app/desktop/instance_access.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vokra {

namespace {

// Looked at with lstat, so that a link to a private folder does not pass for one.
bool is_private_folder(const QString& path) {
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0) return false;
    return S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() && (info.st_mode & 07777) == 0700;
}

}  // namespace

std::optional<InstancePlace> instance_place() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && is_private_folder(runtime)) {
        const QDir folder(runtime);
        return InstancePlace{folder.filePath("vokra-ja.socket"), folder.filePath("vokra-ja.lock")};
    }
    // Anyone can work out this name, and may have made it first: hence the checks.
    const QString path = QDir(QDir::tempPath()).filePath(QString("vokra-ja-%1").arg(::geteuid()));
    ::mkdir(QFile::encodeName(path).constData(), 0700);
    if (!is_private_folder(path)) return std::nullopt;
    // Two homes of one user (the tests have many) keep apart.
    const QByteArray home = QDir::homePath().toUtf8();
    const QString digest = QString::fromLatin1(QCryptographicHash::hash(home, QCryptographicHash::Sha256).toHex().left(16));
    const QDir folder(path);
    return InstancePlace{folder.filePath(digest + ".socket"), folder.filePath(digest + ".lock")};
}

bool peer_is_this_user(qintptr descriptor) {
    ucred peer{};
    socklen_t size = sizeof peer;
    if (::getsockopt(static_cast<int>(descriptor), SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0) return false;
    return size == sizeof peer && peer.uid == ::geteuid();
}

}  // namespace vokra

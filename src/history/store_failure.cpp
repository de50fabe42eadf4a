/*
 * Sorts SQLite codes and errno values into the kinds of StoreFailure and gives the Japanese cause
 * and advice for each kind. The SQLite code decides first; errno is consulted only where that code
 * leaves the reason open, for a file that cannot be opened and for an I/O error. Codes without a
 * case of their own become Other.
 */
#include "history/store_failure.h"

#include <sqlite3.h>

#include <cerrno>

namespace vokra {

StoreFailure classify_errno(int error) {
    switch (error) {
        case 0: return StoreFailure::None;
        case ENOSPC:
        case EDQUOT:
        case EFBIG: return StoreFailure::DiskFull;
        case EACCES:
        case EPERM:
        case EROFS: return StoreFailure::NoAccess;
        case ELOOP:
        case ENAMETOOLONG:
        case ENOTDIR:
        case EISDIR: return StoreFailure::BadPath;
        case EIO: return StoreFailure::IoError;
        default: return StoreFailure::Other;
    }
}

StoreFailure classify_store_failure(int sqlite_code, int system_errno) {
    // The low byte of an extended code is its primary code: SQLITE_IOERR_WRITE is 778, or 3 * 256
    // + 10, and the mask leaves 10, SQLITE_IOERR.
    switch (sqlite_code & 0xFF) {
        case SQLITE_OK: return StoreFailure::None;
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT: return StoreFailure::Broken;
        case SQLITE_BUSY:
        case SQLITE_LOCKED: return StoreFailure::Locked;
        case SQLITE_FULL: return StoreFailure::DiskFull;
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_AUTH: return StoreFailure::NoAccess;
        case SQLITE_CANTOPEN: {
            const StoreFailure cause = classify_errno(system_errno);
            // An errno of 0 or one without its own kind, such as ENOENT, counts as NoAccess, while
            // ENOSPC stays DiskFull.
            return cause == StoreFailure::None || cause == StoreFailure::Other ? StoreFailure::NoAccess : cause;
        }
        case SQLITE_IOERR: {
            // A -shm that cannot grow on a full disk is an I/O error whose errno says why.
            const StoreFailure cause = classify_errno(system_errno);
            // Other causes, ELOOP for example, stay IoError.
            return cause == StoreFailure::DiskFull || cause == StoreFailure::NoAccess ? cause : StoreFailure::IoError;
        }
        default: return StoreFailure::Other;
    }
}

std::string failure_cause(StoreFailure failure) {
    switch (failure) {
        case StoreFailure::None: return {};
        case StoreFailure::Broken: return "履歴データベースが壊れています";
        case StoreFailure::Locked: return "ほかのプログラムが使用中です";
        case StoreFailure::DiskFull: return "ディスクがいっぱいです";
        case StoreFailure::IoError: return "ディスクの読み書きに失敗しました";
        case StoreFailure::NoAccess: return "履歴ファイルを読み書きする権限がありません";
        case StoreFailure::BadPath: return "履歴ファイルの場所を調べられません";
        case StoreFailure::Other: return "履歴データベースでエラーが起きました";
    }
    // Reached only by a value outside the enum. Without a default case, a compiler can warn about
    // a new kind that has no text.
    return {};
}

std::string failure_advice(StoreFailure failure) {
    switch (failure) {
        case StoreFailure::None: return {};
        case StoreFailure::DiskFull: return "（空きを作ってから起動し直してください）";
        case StoreFailure::NoAccess: return "（ファイルとフォルダーの権限を確かめてください）";
        case StoreFailure::BadPath: return "（リンクとその先のフォルダーを確かめてください）";
        case StoreFailure::Broken:
        case StoreFailure::Locked:
        case StoreFailure::IoError:
        case StoreFailure::Other: return "（次の起動でもう一度試します）";
    }
    return {};
}

}  // namespace vokra

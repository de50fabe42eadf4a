/*
 * Turns an errno into a short Japanese reason and builds the export's error text from it. Some
 * related codes share one reason, and a code without its own case gets a general sentence with its
 * number, so that it can still be identified. The caller passes the value in, and should save it
 * right after the failure, before another call overwrites errno.
 */
#include "lookup/write_failure.h"

#include <cerrno>

namespace vokra {

std::string write_failure_reason(int error) {
    switch (error) {
    case EACCES:
    case EPERM: return "書き込みの権限がありません";
    case EROFS: return "読み取り専用の場所です";
    case ENOSPC: return "ディスクの空きがありません";
    case EDQUOT: return "ディスクの使用量の上限を超えています";
    case ENOENT:
    case ENOTDIR: return "保存先のフォルダーがありません";
    case EISDIR: return "同じ名前のフォルダーがあります";
    case ENAMETOOLONG: return "ファイル名が長すぎます";
    case EFBIG: return "ファイルが大きすぎます";
    case EIO: return "ディスクの読み書きでエラーが起きました";
    case EMFILE:
    case ENFILE: return "開いているファイルが多すぎます";
    default: return "予期しないエラーです（errno " + std::to_string(error) + "）";
    }
}

std::string export_failure_text(const std::filesystem::path& path, int error) {
    return "書き出せませんでした（" + write_failure_reason(error) + "）: " + path.string();
}

}  // namespace vokra

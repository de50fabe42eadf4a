#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "lookup/write_failure.h"

namespace vokra {
namespace {

TEST(WriteFailure, TheCommonReasonsAreSaidInJapanese) {
    const struct {
        int error;
        const char* reason;
    } cases[] = {
        {EACCES, "書き込みの権限がありません"},
        {EPERM, "書き込みの権限がありません"},
        {EROFS, "読み取り専用の場所です"},
        {ENOSPC, "ディスクの空きがありません"},
        {EDQUOT, "ディスクの使用量の上限を超えています"},
        {ENOENT, "保存先のフォルダーがありません"},
        {ENOTDIR, "保存先のフォルダーがありません"},
        {EISDIR, "同じ名前のフォルダーがあります"},
        {ENAMETOOLONG, "ファイル名が長すぎます"},
        {EIO, "ディスクの読み書きでエラーが起きました"},
        {EXDEV, "予期しないエラーです（errno 18）"},
    };
    for (const auto& c : cases) EXPECT_EQ(write_failure_reason(c.error), c.reason) << c.error;
}

TEST(WriteFailure, TheExportTextNamesTheReasonAndTheFile) {
    EXPECT_EQ(export_failure_text("/srv/out/book.tsv", ENOSPC),
              "書き出せませんでした（ディスクの空きがありません）: /srv/out/book.tsv");
}

}  // namespace
}  // namespace vokra

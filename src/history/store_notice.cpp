/*
 * Turns an OpenReport into the sentence for the status line: the state picks the wording, and
 * failure_cause and failure_advice fill in the reason where one is shown.
 */
#include "history/store_notice.h"

namespace vokra {

std::optional<std::string> open_notice(const OpenReport& report) {
    using State = OpenReport::State;
    switch (report.state) {
        case State::Ready:
            // A newly made store is Ready too but brings no notice, since connect sets `upgraded`
            // only when the version found was above 0.
            if (report.upgraded) return std::string("履歴データベースを新しい版に更新しました");
            return std::nullopt;
        case State::Stopped: return std::nullopt;
        case State::ReadOnly:
            return "履歴は読み取り専用です: " + failure_cause(report.failure) + "（新しい検索は記録されません）";
        case State::Recreated:
            return "履歴データベースが読めなかったため " + report.moved_to.filename().string() + " に移し、新しく作りました";
        case State::Vanished: return std::string("履歴ファイルが見つからなくなったため、新しく作りました");
        case State::Newer: return std::string("履歴データベースが新しい版で作られているため、今回は履歴を使いません");
        case State::Unavailable:
            return "履歴を使えません: " + failure_cause(report.failure) + failure_advice(report.failure);
    }
    return std::nullopt;
}

std::string upgrade_notice(int percent) {
    return "履歴データベースを新しい版に更新しています（" + std::to_string(percent) + "%）…";
}

}  // namespace vokra

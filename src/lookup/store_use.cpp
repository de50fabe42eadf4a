/*
 * Turns the outcome of opening the history store into what the window may do with it, adding a
 * Japanese reason whenever something is off. ReadOnly is the one state that still allows reading
 * while it refuses writing.
 */
#include "lookup/store_use.h"

#include "history/store_failure.h"

namespace vokra {

StoreUse store_use(const OpenReport& report) {
    using State = OpenReport::State;
    switch (report.state) {
        case State::Ready:
        case State::Recreated:
        // The defaults of StoreUse apply: both abilities on and no reason.
        case State::Vanished: return {};
        case State::ReadOnly: return {true, false, "履歴は読み取り専用のため使えません（" + failure_cause(report.failure) + "）"};
        case State::Newer: return {false, false, "履歴データベースが新しい版で作られているため、今回は使えません"};
        case State::Unavailable: return {false, false, "履歴を使えません（" + failure_cause(report.failure) + "）"};
        case State::Stopped: return {false, false, "履歴を使えません"};
    }
    // The switch has no default, so a compiler can point out a state without a case; such a value
    // is refused here.
    return {false, false, "履歴を使えません"};
}

}  // namespace vokra

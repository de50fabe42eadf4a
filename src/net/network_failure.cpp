/*
 * Turns a libcurl result code into the kind and Japanese message that SafeSession::exchange() puts
 * into its NetworkError; only a timeout has its own kind, and the other codes count as connection
 * errors.
 */
#include "net/network_failure.h"

#include <curl/curl.h>

namespace vokra {

NetworkFailureText network_failure_text(int code, long verify_result) {
    switch (static_cast<CURLcode>(code)) {
        case CURLE_OPERATION_TIMEDOUT: return {"Timeout", "時間内に応答がありませんでした"};
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY: return {"ConnectionError", "ホストが見つかりません"};
        case CURLE_COULDNT_CONNECT: return {"ConnectionError", "サーバーに接続できません"};
        case CURLE_PEER_FAILED_VERIFICATION:
            // libcurl checks the host name itself once OpenSSL has trusted the chain.
            if (verify_result == 0) return {"ConnectionError", "サーバーの証明書がホスト名と一致しません"};
            return {"ConnectionError", "サーバーの証明書を検証できません"};
        case CURLE_SSL_CACERT_BADFILE: return {"ConnectionError", "サーバーの証明書を検証できません"};
        // The number stays in the text so that a code without its own wording can still be told
        // apart.
        default: return {"ConnectionError", "通信に失敗しました（コード " + std::to_string(code) + "）"};
    }
}

}  // namespace vokra

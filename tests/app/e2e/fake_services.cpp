// The dictionary site and the translation services that vokra-ja-e2e is built to reach, on the
// fixed local ports of its endpoints. Prints "ready" once every port listens and one line per
// request ("METHOD target" and the body, if any); ends on SIGTERM or SIGINT, or by itself after
// a minute so that a broken run leaves nothing behind.
#include <signal.h>

#include <ctime>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <mutex>
#include <string>

#include "support/fake_server.h"
#include "translate/engine_fakes.h"

namespace vokra::test {
namespace {

// What the key-less endpoint knows; anything else comes back marked as unknown.
const std::map<std::string, std::string> JAPANESE = {
    {"cat", "猫"},
    {"tomcat", "雄猫"},
    {"she-cat", "雌猫"},
    {"Idioms", "慣用句"},
    {"to play cat and mouse", "いたちごっこをする"},
    {"black cat", "黒猫"},
};

std::string to_japanese(const std::string& english) {
    const auto it = JAPANESE.find(english);
    return it == JAPANESE.end() ? "（不明: " + english + "）" : it->second;
}

std::string page(const char* name) {
    std::ifstream in(std::string(VOKRA_E2E_PAGES) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

Handler logged(Handler handler) {
    static std::mutex out;
    return [handler = std::move(handler)](const httplib::Request& req, httplib::Response& res) {
        {
            std::lock_guard lock(out);
            std::cout << req.method << ' ' << req.target << (req.body.empty() ? "" : " ") << req.body << std::endl;
        }
        handler(req, res);
    };
}

Handler html(std::string text) {
    return [text = std::move(text)](const httplib::Request&, httplib::Response& res) {
        res.set_content(text, "text/html; charset=utf-8");
    };
}

void serve_until_signal() {
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTERM);
    sigaddset(&stop, SIGINT);
    // Blocked before the servers' threads start, so that only this thread takes the signals.
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);

    FakeServer site(VOKRA_E2E_SITE_PORT);
    FakeServer google_api(VOKRA_E2E_GOOGLE_API_PORT);
    FakeServer google_free(VOKRA_E2E_GOOGLE_FREE_PORT);
    FakeServer deepl_free(VOKRA_E2E_DEEPL_FREE_PORT);
    FakeServer deepl_pro(VOKRA_E2E_DEEPL_PRO_PORT);
    site.on("/", logged(html(page("home.html"))));
    // The site lacks the inflected "котові", so that the window searches its base form, and the
    // misspelt "котт", for which it offers corrections.
    site.on("/search", logged([found = html(page("result.html")), empty = html("<html><body></body></html>")](
                                  const httplib::Request& req, httplib::Response& res) {
        const std::string word = req.get_param_value("word");
        (word == "котові" || word == "котт" ? empty : found)(req, res);
    }));
    google_free.on(FREE_PATH, logged(free_service(to_japanese)));
    // Without keys the application must never call the keyed services.
    google_api.on(GOOGLE_PATH, logged(status_reply(500)));
    deepl_free.on(DEEPL_PATH, logged(status_reply(500)));
    deepl_pro.on(DEEPL_PATH, logged(status_reply(500)));
    std::cout << "ready" << std::endl;

    const timespec life{60, 0};
    sigtimedwait(&stop, nullptr, &life);
}

}  // namespace
}  // namespace vokra::test

int main() {
    try {
        vokra::test::serve_until_signal();
    } catch (const std::exception& e) {
        std::cerr << "fake services: " << e.what() << std::endl;
        return 1;
    }
    return 0;
}

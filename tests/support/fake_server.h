#pragma once

#include <httplib.h>

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vokra::test {

// What the fake server saw of one request.
struct RecordedRequest {
    std::string method;
    std::string path;
    std::string target;  // path and query exactly as sent
    std::string query;   // raw query string, without "?"
    std::multimap<std::string, std::string, httplib::detail::ci> headers;
    std::string body;

    std::string header(const std::string& name) const;
};

using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

// An in-process HTTP server on 127.0.0.1 with a free port. Records every request and answers
// from the handler of its path (exact match), or 404.
class FakeServer {
public:
    FakeServer();
    ~FakeServer();
    FakeServer(const FakeServer&) = delete;
    FakeServer& operator=(const FakeServer&) = delete;

    void on(const std::string& path, Handler handler);
    std::string url(const std::string& path = "/") const;  // "http://127.0.0.1:PORT" + path
    int port() const { return port_; }

    std::vector<RecordedRequest> requests() const;
    std::size_t count(const std::string& path) const;

private:
    void dispatch(const httplib::Request& req, httplib::Response& res);

    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::map<std::string, Handler> handlers_;
    std::vector<RecordedRequest> requests_;
};

// Accepts connections and never answers, until destroyed.
class SilentServer {
public:
    SilentServer();
    ~SilentServer();
    std::string url(const std::string& path = "/") const;

private:
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::vector<int> accepted_;  // touched by the accepting thread only, until it is joined
    std::thread thread_;
};

}  // namespace vokra::test

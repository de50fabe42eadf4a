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
    // Header values as cpp-httplib hands them over: it percent-decodes them. Use RawServer where
    // the exact bytes of a header matter.
    std::multimap<std::string, std::string, httplib::detail::ci> headers;
    std::string body;

    std::string header(const std::string& name) const;
};

using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

// Answers with `piece` every 100 ms for eight seconds: never idle, and done only long after any
// deadline of the tests. Of a type that the server does not compress, so that each piece goes
// out at once.
Handler dripping_reply(std::string piece);

// An in-process HTTP server on 127.0.0.1, on a free port unless given one. Records every request
// and answers from the handler of its path (exact match), or 404.
class FakeServer {
public:
    explicit FakeServer(int port = 0);
    ~FakeServer();
    FakeServer(const FakeServer&) = delete;
    FakeServer& operator=(const FakeServer&) = delete;

    void on(const std::string& path, Handler handler);
    std::string url(const std::string& path = "/") const;  // "http://127.0.0.1:PORT" + path
    int port() const { return port_; }

    std::vector<RecordedRequest> requests() const;
    std::size_t count(const std::string& path) const;
    // The value of the form field `field` of every request to `path`, in order ("" where absent).
    std::vector<std::string> form_values(const std::string& path, const std::string& field) const;

private:
    void dispatch(const httplib::Request& req, httplib::Response& res);

    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::map<std::string, Handler> handlers_;
    std::vector<RecordedRequest> requests_;
};

// A bare HTTP/1.1 server for exact bytes: records each request's head (request line and headers,
// as received) and answers it with what `reply` returns for it, or never when that is empty.
class RawServer {
public:
    using Reply = std::function<std::string(const std::string& head)>;

    explicit RawServer(Reply reply);
    ~RawServer();
    RawServer(const RawServer&) = delete;
    RawServer& operator=(const RawServer&) = delete;

    std::string url(const std::string& path = "/") const;
    std::vector<std::string> heads() const;

private:
    void serve(int fd);

    Reply reply_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::vector<std::string> heads_;
    std::vector<int> held_;  // connections left unanswered, closed at the end
    std::thread thread_;
};

// Accepts connections and never answers, until destroyed.
class SilentServer : public RawServer {
public:
    SilentServer() : RawServer([](const std::string&) { return std::string(); }) {}
};

}  // namespace vokra::test

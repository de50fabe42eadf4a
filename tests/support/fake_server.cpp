/*
 * Provides two HTTP servers on the loopback address, each with its loop on a thread of its own.
 * FakeServer lets cpp-httplib parse the requests, records them and answers through handlers chosen
 * by path, while RawServer works on plain sockets so that tests see and send exact bytes. The
 * test's thread and the serving threads share the records under mutex_. Both destructors end the
 * loop and join its thread before the members it uses go away.
 */
#include "support/fake_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace vokra::test {

// Names are compared without regard to case. An absent header gives "", the same as one sent with
// an empty value.
std::string RecordedRequest::header(const std::string& name) const {
    const auto it = headers.find(name);
    return it == headers.end() ? std::string() : it->second;
}

Handler dripping_reply(std::string piece) {
    return [piece = std::move(piece)](const httplib::Request&, httplib::Response& res) {
        // Computed for each request, so the eight seconds start when that request is handled.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(8);
        // cpp-httplib calls the provider again and again after the handler has returned, which is
        // why it holds its own copy of the piece.
        res.set_chunked_content_provider("application/octet-stream", [piece, end](size_t, httplib::DataSink& sink) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            if (std::chrono::steady_clock::now() > end) {
                sink.done();
                return true;
            }
            // A failed write, as when the client has hung up, returns false and ends the reply
            // early.
            return sink.write(piece.data(), piece.size());
        });
    };
}

FakeServer::FakeServer(int port) {
    const Handler any = [this](const httplib::Request& req, httplib::Response& res) { dispatch(req, res); };
    server_.Get(".*", any);
    server_.Post(".*", any);
    server_.Put(".*", any);
    server_.Delete(".*", any);
    // bind_to_any_port returns the port it got, bind_to_port only whether it succeeded. Both are
    // brought to one form, a positive port or a failure, for the check below.
    port_ = port == 0 ? server_.bind_to_any_port("127.0.0.1") : server_.bind_to_port("127.0.0.1", port) ? port : -1;
    if (port_ <= 0) throw std::runtime_error("fake server: cannot bind port " + std::to_string(port));
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // stop() does nothing before the loop runs, so a quick destructor would join forever.
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

FakeServer::~FakeServer() {
    server_.stop();
    thread_.join();
}

// May be called while the server runs; a second handler for the same path replaces the first.
void FakeServer::on(const std::string& path, Handler handler) {
    std::lock_guard lock(mutex_);
    handlers_[path] = std::move(handler);
}

std::string FakeServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<RecordedRequest> FakeServer::requests() const {
    std::lock_guard lock(mutex_);
    // Returns a copy, so the caller can walk it while new requests are being recorded.
    return requests_;
}

std::vector<std::string> FakeServer::form_values(const std::string& path, const std::string& field) const {
    std::vector<std::string> values;
    // The lock is taken inside requests(). Taking it here too would deadlock, since the mutex is
    // not recursive.
    for (const RecordedRequest& request : requests()) {
        if (request.path != path) continue;
        httplib::Params params;
        httplib::detail::parse_query_text(request.body, params);
        const auto found = params.find(field);
        values.push_back(found == params.end() ? "" : found->second);
    }
    return values;
}

std::size_t FakeServer::count(const std::string& path) const {
    std::lock_guard lock(mutex_);
    std::size_t n = 0;
    for (const auto& r : requests_) n += r.path == path;
    return n;
}

void FakeServer::dispatch(const httplib::Request& req, httplib::Response& res) {
    RecordedRequest record;
    record.method = req.method;
    record.path = req.path;
    record.target = req.target;
    // For the target "/a?x=1" the query is "x=1"; without a "?" it is empty.
    const auto q = req.target.find('?');
    record.query = q == std::string::npos ? std::string() : req.target.substr(q + 1);
    for (const auto& [name, value] : req.headers) record.headers.emplace(name, value);
    record.body = req.body;
    Handler handler;
    {
        // The request is recorded before its handler runs, so a client that has its answer will
        // find it in requests(). The handler is copied out and called after the lock is released,
        // so it may be slow or call the server's own methods without blocking other threads.
        std::lock_guard lock(mutex_);
        requests_.push_back(std::move(record));
        const auto it = handlers_.find(req.path);
        if (it != handlers_.end()) handler = it->second;
    }
    if (handler) {
        handler(req, res);
    } else {
        res.status = 404;
        res.set_content("not found", "text/plain");
    }
}

RawServer::RawServer(Reply reply) : reply_(std::move(reply)) {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port was left at zero, which makes the system pick a free one; getsockname then reads it
    // back into addr.
    socklen_t len = sizeof addr;
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&addr), len) != 0 || ::listen(listener_, 16) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        throw std::runtime_error("raw server: cannot listen");
    }
    port_ = ntohs(addr.sin_port);
    thread_ = std::thread([this] {
        while (!stop_) {
            pollfd p{listener_, POLLIN, 0};
            // The 20 ms limit brings the loop back to check stop_. A bare accept would wait for a
            // client and hold up the destructor's join.
            if (::poll(&p, 1, 20) <= 0 || !(p.revents & POLLIN)) continue;
            const int fd = ::accept(listener_, nullptr, nullptr);
            if (fd >= 0) serve(fd);
        }
    });
}

// One request per connection; the reply must say "Connection: close".
void RawServer::serve(int fd) {
    std::string head;
    char buffer[4096];
    // The head may arrive in several reads, so the blank line that ends it is searched for in
    // everything received so far.
    while (head.find("\r\n\r\n") == std::string::npos && !stop_) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 20) <= 0) continue;
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        // The peer closed or the read failed; reply_ is still called with whatever came.
        if (n <= 0) break;
        head.append(buffer, static_cast<std::size_t>(n));
    }
    // Called before the lock is taken, so a reply function may use heads() itself.
    const std::string answer = reply_(head);
    std::lock_guard lock(mutex_);
    heads_.push_back(head);
    // Keeping the descriptor open leaves the client waiting instead of seeing a closed connection.
    if (answer.empty()) {
        held_.push_back(fd);
        return;
    }
    // One write may accept only part of the answer, so the rest is sent from where it stopped.
    for (std::size_t sent = 0; sent < answer.size();) {
        const ssize_t n = ::write(fd, answer.data() + sent, answer.size() - sent);
        if (n <= 0) break;
        sent += static_cast<std::size_t>(n);
    }
    ::close(fd);
}

RawServer::~RawServer() {
    stop_ = true;
    // After the join no other thread touches the descriptors, so they can be closed without the
    // lock.
    thread_.join();
    ::close(listener_);
    for (int fd : held_) ::close(fd);
}

std::string RawServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<std::string> RawServer::heads() const {
    std::lock_guard lock(mutex_);
    return heads_;
}

}  // namespace vokra::test

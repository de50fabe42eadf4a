#include "lookup/history_client.h"

#include <atomic>

#include "lookup/owner_queue.h"
#include "core/files.h"
#include "history/store_notice.h"

namespace vokra {

std::optional<std::string> open_status(const OpenReport& report) { return open_notice(report); }

namespace {

StoreThread::Reports reports(const std::shared_ptr<OwnerQueue>& queue, std::function<void(const std::string&)> status) {
    auto said_failure = std::make_shared<std::atomic<bool>>(false);
    return {
        [queue, status](const OpenReport& report) {
            if (auto text = open_status(report)) queue->post([status, text = *text] { status(text); });
        },
        [queue, status, said_failure](const std::string& message) {
            if (said_failure->exchange(true)) return;
            queue->post([status, text = "履歴を読み書きできませんでした: " + message] { status(text); });
        },
    };
}

}  // namespace

HistoryClient::HistoryClient(const std::filesystem::path& path, std::shared_ptr<OwnerQueue> queue,
                             std::function<void(const std::string&)> status)
    : queue_(queue), thread_(path, reports(queue, std::move(status))) {}

template <typename Result>
void HistoryClient::ask(std::function<Result(HistoryStore&)> query, std::function<void(Result)> reply) {
    thread_.post([queue = queue_, query = std::move(query), reply = std::move(reply)](HistoryStore& store) {
        queue->post([reply, result = query(store)]() mutable { reply(std::move(result)); });
    });
}

void HistoryClient::run(std::function<void(HistoryStore&)> task, std::function<void()> done) {
    thread_.post([queue = queue_, task = std::move(task), done = std::move(done)](HistoryStore& store) {
        task(store);
        queue->post(done);
    });
}

void HistoryClient::record(SearchRecord record, std::shared_ptr<const std::vector<ResultRow>> rows,
                           std::function<void(std::int64_t)> stored) {
    thread_.post([queue = queue_, record = std::move(record), rows = std::move(rows),
                  stored = std::move(stored)](HistoryStore& store) mutable {
        record.rows = *rows;
        // The rows go before the reply: the trail lets its own copy go on the strength of it.
        rows.reset();
        const std::int64_t id = store.record(record);
        record.rows.clear();
        record.rows.shrink_to_fit();
        if (stored) queue->post([stored, id] { stored(id); });
    });
}

void HistoryClient::completions(std::string prefix, std::function<void(std::vector<std::string>)> reply) {
    ask<std::vector<std::string>>([prefix = std::move(prefix)](HistoryStore& s) { return s.completions(prefix, 20); },
                                  std::move(reply));
}

void HistoryClient::entries(std::string filter, std::function<void(std::vector<HistoryEntry>)> reply) {
    ask<std::vector<HistoryEntry>>([filter = std::move(filter)](HistoryStore& s) { return s.entries(filter, 1000); },
                                   std::move(reply));
}

void HistoryClient::result(std::int64_t id, std::function<void(std::optional<StoredResult>)> reply) {
    ask<std::optional<StoredResult>>([id](HistoryStore& s) { return s.result(id); }, std::move(reply));
}

void HistoryClient::latest(std::string word, std::optional<std::string> dict,
                           std::function<void(std::optional<StoredResult>)> reply) {
    ask<std::optional<StoredResult>>(
        [word = std::move(word), dict = std::move(dict)](HistoryStore& s) { return s.latest(word, dict); },
        std::move(reply));
}

void HistoryClient::remove(std::vector<std::int64_t> ids, std::function<void()> done) {
    run([ids = std::move(ids)](HistoryStore& s) { s.remove(ids); }, std::move(done));
}

void HistoryClient::clear(std::function<void()> done) {
    run([](HistoryStore& s) { s.clear(); }, std::move(done));
}

void HistoryClient::in_book(std::string word, std::optional<std::string> dict, std::function<void(bool)> reply) {
    ask<bool>([word = std::move(word), dict = std::move(dict)](HistoryStore& s) { return s.in_book(word, dict); },
              std::move(reply));
}

void HistoryClient::set_in_book(SearchRecord record, bool on, std::function<void(bool)> reply) {
    ask<bool>(
        [record = std::move(record), on](HistoryStore& s) {
            if (on) {
                s.add_to_book(record);
            } else {
                s.remove_from_book(record.word, record.dict);
            }
            return on;
        },
        std::move(reply));
}

void HistoryClient::book(std::function<void(std::vector<BookEntry>)> reply) {
    ask<std::vector<BookEntry>>([](HistoryStore& s) { return s.book(); }, std::move(reply));
}

void HistoryClient::remove_from_book(std::vector<std::int64_t> ids, std::function<void()> done) {
    run([ids = std::move(ids)](HistoryStore& s) { s.remove_from_book(ids); }, std::move(done));
}

void HistoryClient::export_book(std::filesystem::path path,
                                std::function<std::string(const std::vector<BookEntry>&)> render,
                                std::function<void(bool)> reply) {
    ask<bool>([path = std::move(path), render = std::move(render)](HistoryStore& s) {
        return write_file_atomically(path, render(s.book()));
    },
              std::move(reply));
}

}  // namespace vokra

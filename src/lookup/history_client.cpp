/*
 * Turns each call from the GUI thread into a closure for the store's thread and sends the outcome
 * back through the owner queue. Calls that answer with a value go through ask, those that only
 * signal completion go through run, and record posts its own closure because it also manages how
 * long the rows stay in memory. The closures hold the queue and the use watch by shared pointer
 * and never capture `this`, so one that is still waiting does not reach into the client. Opening
 * reports, failures and upgrade progress take the same way back.
 */
#include "lookup/history_client.h"

#include <atomic>
#include <set>

#include "lookup/owner_queue.h"
#include "core/control_chars.h"
#include "core/files.h"
#include "history/store_notice.h"
#include "lookup/result_key.h"
#include "reading/sentence_stress.h"

namespace vokra {

namespace {

// A word reaches the store with its control characters written out ("\x00", "\u009b"), as the
// status line shows it: never raw. The same word is always written the same way, so it still
// finds its own entries.
std::string stored_word(std::string_view word) { return escape_control_characters(word); }

}  // namespace

// Called while thread_ is being constructed, so it may use only queue_ and watch_, which are
// declared before it. The callbacks it returns touch neither the status line nor the watchers
// themselves: they post that work to the queue.
StoreThread::Reports HistoryClient::reports(std::function<void(const std::string&)> status) {
    // Shared, so that copies of the callback below still see one flag and the first failure is
    // told once.
    auto said_failure = std::make_shared<std::atomic<bool>>(false);
    return {
        [queue = queue_, status, watch = watch_](const OpenReport& report) {
            if (auto text = open_notice(report)) queue->post([status, text = *text] { status(text); });
            // A use equal to the default restricts nothing, which is what watchers were told on
            // registering, so nothing is posted for it.
            if (StoreUse use = store_use(report); use != StoreUse{}) {
                queue->post([watch, use = std::move(use)] {
                    watch->use = use;
                    for (const auto& changed : watch->watchers) changed(use);
                });
            }
        },
        [queue = queue_, status, said_failure](const std::string& message) {
            // exchange gives the old value: false for the first failure, which goes on, and true
            // for later ones, which stop here.
            if (said_failure->exchange(true)) return;
            queue->post([status, text = "履歴を読み書きできませんでした: " + message] { status(text); });
        },
        [queue = queue_, status](int percent) {
            queue->post([status, text = upgrade_notice(percent)] { status(text); });
        },
    };
}

HistoryClient::HistoryClient(const std::filesystem::path& path, std::shared_ptr<OwnerQueue> queue,
                             std::function<void(const std::string&)> status)
    : queue_(std::move(queue)), thread_(path, reports(std::move(status))) {}

// Belongs on the GUI thread: `use` and `watchers` have no lock, and the posted opening report
// reads and writes them there. For the same reason no report can slip in between the first call
// and the registration.
void HistoryClient::watch_use(std::function<void(const StoreUse&)> changed) {
    changed(watch_->use);
    watch_->watchers.push_back(std::move(changed));
}

template <typename Result>
void HistoryClient::ask(std::function<Result(HistoryStore&)> query, std::function<void(Result)> reply) {
    thread_.post([queue = queue_, query = std::move(query), reply = std::move(reply)](HistoryStore& store) {
        // The capture runs query(store) here, on the store's thread, before anything is posted;
        // only the reply waits for the owner's thread. The result is moved into the reply, so the
        // closure is good for one run. If the query throws, no reply is posted.
        queue->post([reply, result = query(store)]() mutable { reply(std::move(result)); });
    });
}

void HistoryClient::run(std::function<void(HistoryStore&)> task, std::function<void()> done) {
    thread_.post([queue = queue_, task = std::move(task), done = std::move(done)](HistoryStore& store) {
        task(store);
        // Reached only when the task returned normally. `done` is passed on without a check for
        // null, which is why callers with nothing to do afterwards give an empty lambda.
        queue->post(done);
    });
}

void HistoryClient::record(SearchRecord record, std::shared_ptr<const std::vector<ResultRow>> rows,
                           std::function<void(std::int64_t)> stored) {
    record.word = stored_word(record.word);
    thread_.post([queue = queue_, record = std::move(record), rows = std::move(rows),
                  stored = std::move(stored)](HistoryStore& store) mutable {
        // `rows` must not be null. The record holds its own copy from here on.
        record.rows = *rows;
        // The rows go before the reply: the trail lets its own copy go on the strength of it.
        rows.reset();
        const std::int64_t id = store.record(record);
        // clear alone keeps the capacity; shrink_to_fit asks for the memory back now instead of
        // when the closure is destroyed.
        record.rows.clear();
        record.rows.shrink_to_fit();
        // `stored` is null by default, and then nobody is told the id.
        if (stored) queue->post([stored, id] { stored(id); });
    });
}

void HistoryClient::completions(std::string prefix, std::function<void(std::vector<std::string>)> reply) {
    // The prefix is escaped as the stored words are, or one with a control character would not
    // match them.
    ask<std::vector<std::string>>([prefix = stored_word(prefix)](HistoryStore& s) { return s.completions(prefix, 20); },
                                  std::move(reply));
}

void HistoryClient::recent_words(int count, std::function<void(std::vector<std::string>)> reply) {
    ask<std::vector<std::string>>(
        [count](HistoryStore& s) {
            std::vector<std::string> words;
            std::set<std::string> keys;
            // The searches of a few sessions are enough to find that many words.
            for (const HistoryEntry& entry : s.entries("", 50 * count)) {
                if (static_cast<int>(words.size()) == count) break;
                // The key leaves the dictionary out, so a word searched in two dictionaries counts
                // once. With entries "Run", "run", "go" and a count of 2, "Run" is kept, "run"
                // folds to the same key and is passed over, and "go" completes the list. When the
                // entries run out first, the list is shorter than `count`.
                if (keys.insert(edit_key(entry.word, std::nullopt)).second) words.push_back(entry.word);
            }
            return words;
        },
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
        [word = stored_word(word), dict = std::move(dict)](HistoryStore& s) { return s.latest(word, dict); },
        std::move(reply));
}

void HistoryClient::remove(std::vector<std::int64_t> ids, std::function<void()> done) {
    run([ids = std::move(ids)](HistoryStore& s) { s.remove(ids); }, std::move(done));
}

void HistoryClient::clear(std::function<void()> done) {
    run([](HistoryStore& s) { s.clear(); }, std::move(done));
}

void HistoryClient::in_book(std::string word, std::optional<std::string> dict, std::function<void(bool)> reply) {
    ask<bool>([word = stored_word(word), dict = std::move(dict)](HistoryStore& s) { return s.in_book(word, dict); },
              std::move(reply));
}

void HistoryClient::set_in_book(SearchRecord record, bool on, std::function<void(bool)> reply) {
    record.word = stored_word(record.word);
    ask<bool>(
        [record = std::move(record), on](HistoryStore& s) {
            // The reply repeats `on` once the store's call has returned; the book is not read
            // again to confirm it. Taking out needs only the word and dictionary of the record.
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

void HistoryClient::marks(std::shared_ptr<const ReadingPlan> plan, std::function<void(ReadingMarks)> reply) {
    // The plan is shared, not copied, and must not be null.
    ask<ReadingMarks>([plan = std::move(plan)](HistoryStore& s) { return mark_words(*plan, s); }, std::move(reply));
}

void HistoryClient::stressed(std::string sentence, std::function<void(std::string)> reply) {
    ask<std::string>([sentence = std::move(sentence)](HistoryStore& s) { return stressed_sentence(sentence, s); },
                     std::move(reply));
}

void HistoryClient::save_reading(std::string text, std::int64_t position) {
    run([text = std::move(text), position](HistoryStore& s) { s.save_reading(text, position); }, [] {});
}

// Sends the position alone, so that a move within the text need not hand over the whole text
// again.
void HistoryClient::save_reading_place(std::int64_t position) {
    run([position](HistoryStore& s) { s.save_reading_place(position); }, [] {});
}

void HistoryClient::reading(std::function<void(std::optional<SavedReading>)> reply) {
    ask<std::optional<SavedReading>>([](HistoryStore& s) { return s.reading(); }, std::move(reply));
}

void HistoryClient::add_looked_up_to_book(std::vector<BookCandidate> words, std::function<void(int added)> reply) {
    ask<int>(
        [words = std::move(words)](HistoryStore& s) {
            int added = 0;
            for (const BookCandidate& word : words) {
                // Spellings are tried in order, and the first one found in the history settles the
                // word, whether or not it is then added. For "running", "run" with only "run" in
                // the history, the first lookup finds nothing and the second adds "run". Had
                // "running" been found and already been in the book, "run" would not be tried and
                // `added` would stay as it was.
                for (const std::string& spelling : word.spellings) {
                    std::optional<StoredResult> stored = s.latest(stored_word(spelling), std::nullopt);
                    if (!stored) continue;
                    // One already in the book keeps its place and what it came with.
                    if (!s.in_book(stored->entry.word, stored->entry.dict)) {
                        SearchRecord record;
                        // Assigns only the ShownResult part of the record; the rows are not in it
                        // and are moved over separately.
                        static_cast<ShownResult&>(record) = stored->entry;
                        record.rows = std::move(stored->rows);
                        s.add_to_book(record, stored_word(word.example));
                        ++added;
                    }
                    break;
                }
            }
            return added;
        },
        std::move(reply));
}

void HistoryClient::export_book(std::filesystem::path path,
                                std::function<std::string(const std::vector<BookEntry>&)> render,
                                std::function<void(int error)> reply) {
    ask<int>([path = std::move(path), render = std::move(render)](HistoryStore& s) {
        // Both `render` and the file write run on the store's thread, so `render` must not touch
        // what belongs to the GUI thread. An empty book is rendered and written too.
        return write_file_atomically(path, render(s.book())).error;
    },
              std::move(reply));
}

}  // namespace vokra

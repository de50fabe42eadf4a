#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/types.h"
#include "history/schema.h"
#include "history/store_failure.h"

namespace vokra {

class Database;

inline constexpr const char* HISTORY_FILE = ".vokra_ja_history.sqlite3";

// Where a shown result came from.
enum class ResultSource { Search = 0, Correction = 1 };

// What the store keeps of one shown result besides its rows. `time` is in seconds since the epoch.
struct ShownResult {
    std::string word;
    std::optional<std::string> dict;
    std::int64_t time = 0;
    std::string engine;  // the translator's last engine; empty when none
    ResultSource source = ResultSource::Search;
    bool operator==(const ShownResult&) const = default;
};

// One shown result as the window hands it over.
struct SearchRecord : ShownResult {
    std::vector<ResultRow> rows;
};

// One stored search as the history lists it.
struct HistoryEntry : ShownResult {
    std::int64_t id = 0;
    bool operator==(const HistoryEntry&) const = default;
};

struct StoredResult {
    HistoryEntry entry;
    std::vector<ResultRow> rows;
};

struct BookEntry {
    std::int64_t id = 0;
    std::string word;
    std::optional<std::string> dict;
    std::int64_t added = 0;
    std::vector<ResultRow> rows;
    std::string example;  // the sentence of a text that the word was added from; empty when none
};

// What the history knows of one word of a text: whether it was looked up, the gloss of its
// newest result (empty when none has one), and whether it is in the word book (any dictionary).
struct WordStanding {
    bool looked_up = false;
    std::string gloss;
    bool in_book = false;
    bool operator==(const WordStanding&) const = default;
};

// The reading pane's text and where the reader was in it (a byte offset into the text).
struct SavedReading {
    std::string text;
    std::int64_t position = 0;
    bool operator==(const SavedReading&) const = default;
};

// What opening found. Only Ready, ReadOnly, Recreated and Vanished give a store.
struct OpenReport {
    enum class State {
        Ready,
        ReadOnly,     // readable but not writable (`failure` says why); nothing new is recorded
        Recreated,    // the old file was no database or failed its check; it was moved aside
        Vanished,     // the open file was deleted or moved away; a new one was made at the path
        Newer,        // written by a newer version of the program; left untouched
        Unavailable,  // off for this session (`failure` says why); the file is left as it is
        Stopped,      // the upgrade was stopped on the way; the file stays at its old version
    };
    State state = State::Ready;
    bool upgraded = false;                      // a file of an older version was brought up to this one
    StoreFailure failure = StoreFailure::None;  // with ReadOnly, Recreated and Unavailable
    std::filesystem::path moved_to;             // with Recreated
    std::string problem;                        // SQLite's or the system's words, for the error log only
};

// The SQLite store of shown results and of the word book. Not thread-safe: one thread owns it
// (see StoreThread). Every method but open throws StoreError when SQLite fails.
class HistoryStore {
public:
    // Opens without reading the whole file: the integrity check is check_integrity's. The upgrade
    // of a file of an older version reports to `watch` and stops (State::Stopped) when it asks.
    static std::unique_ptr<HistoryStore> open(const std::filesystem::path& path, OpenReport& report,
                                              const UpgradeWatch& watch = {});
    // The file as it is, not upgraded, for the searches made while an upgrade was on the way
    // when it had to stop: recording needs only what the first version has. Null when it cannot
    // be opened.
    static std::unique_ptr<HistoryStore> open_without_upgrade(const std::filesystem::path& path);
    // For a file found broken once open, with its store closed: moves it aside (report.moved_to)
    // and opens a new one, as open does with a file found broken; report.problem is kept.
    static std::unique_ptr<HistoryStore> recreate(const std::filesystem::path& path, OpenReport& report);
    ~HistoryStore();

    enum class Check { Passed, Stopped };
    // SQLite's quick check, which reads the whole file. Stopped when `stop` turned true on the way
    // (it is asked every few microseconds; the check may run again); throws StoreError, Broken
    // when the file fails it.
    Check check_integrity(const std::function<bool()>& stop);

    // True when the open file is no longer at the path it was opened at (deleted, moved or
    // replaced): what is written goes into a file that nobody will open again.
    bool file_gone() const;

    std::int64_t record(const SearchRecord& record);
    // Up to `limit` words whose folded form begins with the folded prefix, newest first, each
    // once, spelled as it was typed last.
    std::vector<std::string> completions(std::string_view prefix, int limit);
    // Newest first; `filter` keeps entries whose folded word contains the folded filter.
    std::vector<HistoryEntry> entries(std::string_view filter, int limit);
    std::optional<StoredResult> result(std::int64_t id);
    // The newest result for the same folded word and dictionary; with no dictionary, of any
    // dictionary (none is selected while the list of dictionaries could not be loaded).
    std::optional<StoredResult> latest(std::string_view word, const std::optional<std::string>& dict);
    void remove(const std::vector<std::int64_t>& ids);
    void clear();

    bool in_book(std::string_view word, const std::optional<std::string>& dict);
    // Replaces any entry of the same folded word and dictionary.
    // `example`: the sentence of a text that the word was added from.
    void add_to_book(const SearchRecord& record, std::string_view example = {});
    void remove_from_book(std::string_view word, const std::optional<std::string>& dict);
    void remove_from_book(const std::vector<std::int64_t>& ids);
    // Oldest first, the order in which the words were marked.
    std::vector<BookEntry> book();

    // For each of `words`, in their order, what the history knows of it, as the result key folds
    // it: all of them in one query, however many. Needs a store at this version.
    std::vector<WordStanding> standings(const std::vector<std::string>& words);
    // Replaces the saved text and position; the position is kept within the text.
    void save_reading(std::string_view text, std::int64_t position);
    // Moves the saved position alone, kept within the saved text; nothing without one.
    void save_reading_place(std::int64_t position);
    // Nothing when no text was saved.
    std::optional<SavedReading> reading();

    // Frees the pages that SQLite keeps cached for the connection, which fill up to the cache's
    // bound as the file grows; what is read next comes from the file again.
    void release_cache();

private:
    explicit HistoryStore(std::unique_ptr<Database> db);
    std::int64_t result_for(const SearchRecord& record, const std::string& folded, const std::string& rows);

    std::unique_ptr<Database> db_;
    // False in a file left at an older version (open_without_upgrade), which has no glosses yet:
    // the upgrade makes them all.
    bool keeps_glosses_ = false;
};

}  // namespace vokra

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <utility>
#include <string>
#include <vector>

#include "core/utf8.h"
#include "history/row_codec.h"
#include "history/schema.h"
#include "history/sqlite.h"
#include "history/store.h"
#include "search_fill.h"

namespace vokra {
namespace {

namespace fs = std::filesystem;

// The sizes of history measured; every word is looked up twice on average.
constexpr int SIZES[] = {10'000, 100'000, 1'000'000};
constexpr int ROW_VARIANTS = 2000;  // distinct packed results, copied for every word

std::string random_word(std::mt19937& random, int min_letters, int max_letters) {
    std::uniform_int_distribution<int> length(min_letters, max_letters);
    std::uniform_int_distribution<int> letter(0x430, 0x44F);  // а … я
    std::string word;
    for (int n = length(random); n > 0; --n) append_utf8(word, static_cast<char32_t>(letter(random)));
    return word;
}

std::string random_japanese(std::mt19937& random, int chars) {
    std::uniform_int_distribution<int> kana(0x3041, 0x3093);
    std::string text;
    for (int n = 0; n < chars; ++n) append_utf8(text, static_cast<char32_t>(kana(random)));
    return text;
}

// A typical entry: the headword, a grammar line and eight numbered senses, each a Ukrainian
// phrase with its Japanese translation; about 1.1 KB in the stored row form.
std::vector<ResultRow> typical_rows(const std::string& word, std::mt19937& random) {
    std::vector<ResultRow> rows{{"head", {{false, word}}}, {"body", {{false, "ім. ч. р. "}, {true, "名"}}}};
    for (int sense = 1; sense <= 8; ++sense) {
        rows.push_back({"body",
                        {{false, std::to_string(sense) + ". " + random_word(random, 4, 9) + " " + random_word(random, 3, 8)},
                         {true, random_japanese(random, 12)}}});
    }
    return rows;
}

std::vector<std::string> distinct_words(int count) {
    std::mt19937 random(7);
    std::vector<std::string> words;
    for (int i = 0; i < count; ++i) words.push_back(random_word(random, 4, 12));
    return words;
}

// A folder of the run's own, removed when the program ends: the largest store is some 600 MB.
struct BenchFolder {
    BenchFolder() { fs::create_directories(path); }
    ~BenchFolder() { fs::remove_all(path); }
    const fs::path path = fs::temp_directory_path() / ("vokra_history_bench_" + std::to_string(::getpid()));
};

const BenchFolder& bench_folder() {
    static const BenchFolder folder;
    return folder;
}

// Fills a store of `searches` searches, each word's rows a copy of one of a few thousand packed
// results (deflating a million results one by one would take the better part of a minute).
void fill_store(const fs::path& file, int searches) {
    const std::vector<std::string> words = distinct_words(searches / 2);
    std::mt19937 random(11);
    std::vector<std::string> packed;
    for (int i = 0; i < ROW_VARIANTS; ++i) packed.push_back(pack_rows(typical_rows(words[static_cast<std::size_t>(i) % words.size()], random)));
    Database db(file);
    db.exec("PRAGMA synchronous = OFF");
    fill_searches(db, words, packed, searches, random);
    db.exec("PRAGMA wal_checkpoint(TRUNCATE)");
}

// A store of `searches` searches at this version, made once per run through its own schema.
fs::path full_store(int searches) {
    static std::map<int, fs::path> made;
    if (const auto found = made.find(searches); found != made.end()) return found->second;
    const fs::path file = bench_folder().path / ("history-" + std::to_string(searches) + ".sqlite3");
    {
        OpenReport report;
        auto store = HistoryStore::open(file, report);
    }
    fill_store(file, searches);
    made[searches] = file;
    return file;
}

// A store at an older `version` of the schema, made once per run: 1 is before the words tables,
// the one before this version before the glosses.
fs::path older_store(int version, int searches) {
    static std::map<std::pair<int, int>, fs::path> made;
    if (const auto found = made.find({version, searches}); found != made.end()) return found->second;
    const fs::path file =
        bench_folder().path / ("history-v" + std::to_string(version) + "-" + std::to_string(searches) + ".sqlite3");
    {
        Database db(file);
        db.exec("PRAGMA journal_mode = WAL");
        migrate(db, migrations().first(1));
    }
    // Filled before the words' triggers exist, which would take minutes for a million searches.
    fill_store(file, searches);
    {
        Database db(file);
        migrate(db, migrations().first(static_cast<std::size_t>(version)));
    }
    made[{version, searches}] = file;
    return file;
}

// Opens a fresh copy of a store of the first version each time: the upgrade to this one, until
// the store is closed and its log folded into the file.
void upgrade_copies(benchmark::State& state, const fs::path& original) {
    const fs::path copy = bench_folder().path / "upgrade.sqlite3";
    for (auto _ : state) {
        state.PauseTiming();
        fs::copy_file(original, copy, fs::copy_options::overwrite_existing);
        state.ResumeTiming();
        OpenReport report;
        auto store = HistoryStore::open(copy, report);
        if (!store || !report.upgraded) state.SkipWithError("no upgrade");
        store.reset();
        state.PauseTiming();
        fs::remove(copy);
        state.ResumeTiming();
    }
}

// From the first version (every step), and from the one before the glosses (the last step alone).
void BM_UpgradeStore(benchmark::State& state) {
    const int searches = static_cast<int>(state.range(1));
    upgrade_copies(state, older_store(static_cast<int>(state.range(0)), searches));
    state.counters["searches_per_second"] = benchmark::Counter(searches, benchmark::Counter::kIsIterationInvariantRate);
}
// One run each: the largest copy alone is some 100 MB.
BENCHMARK(BM_UpgradeStore)
    ->ArgNames({"from_version", "searches"})
    ->ArgsProduct({{1, 2}, {SIZES[0], SIZES[1], SIZES[2]}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// The upgrade of a store of two searches whose words are `letters` letters long, as an older
// release stored whole selections: the time follows the letters, not their square.
void BM_UpgradeLongWords(benchmark::State& state) {
    const auto letters = static_cast<int>(state.range(0));
    const fs::path original = bench_folder().path / ("history-long-" + std::to_string(letters) + ".sqlite3");
    {
        Database db(original);
        db.exec("PRAGMA journal_mode = WAL");
        migrate(db, migrations().first(1));
        std::mt19937 random(5);
        Statement result(db, "INSERT INTO results(rows) VALUES (?1)");
        result.bind_blob(1, pack_rows({})).step();
        Statement search(db,
                         "INSERT INTO searches(time, word, folded, dict, engine, source, result_id) "
                         "VALUES (1, ?1, ?1, NULL, '', 0, 1)");
        for (int i = 0; i < 2; ++i) {
            search.bind(1, random_word(random, letters, letters)).step();
            search.reset();
        }
    }
    upgrade_copies(state, original);
    state.SetBytesProcessed(state.iterations() * 2 * letters * 2);
}
BENCHMARK(BM_UpgradeLongWords)->ArgName("letters")->Arg(100'000)->Arg(1'000'000)->Arg(10'000'000)->Unit(benchmark::kMillisecond);

std::uintmax_t store_bytes(const fs::path& path) {
    std::uintmax_t bytes = fs::file_size(path);
    if (fs::exists(path.string() + "-wal")) bytes += fs::file_size(path.string() + "-wal");
    return bytes;
}

// Opening includes the version read, the integrity check and the migration step.
void BM_OpenStore(benchmark::State& state) {
    const int searches = static_cast<int>(state.range(0));
    const fs::path path = full_store(searches);
    for (auto _ : state) {
        OpenReport report;
        auto store = HistoryStore::open(path, report);
        benchmark::DoNotOptimize(store.get());
    }
    state.counters["bytes_per_search"] = static_cast<double>(store_bytes(path)) / searches;
}
BENCHMARK(BM_OpenStore)->ArgName("searches")->Arg(SIZES[0])->Arg(SIZES[1])->Arg(SIZES[2])->Unit(benchmark::kMillisecond);

// One letter is the widest prefix: a thirty-second of all words.
void BM_Completion(benchmark::State& state) {
    OpenReport report;
    auto store = HistoryStore::open(full_store(static_cast<int>(state.range(0))), report);
    const std::vector<std::string> prefixes = {"п", "ПР", "при", "с", "ко", "прия"};
    const std::string& prefix = prefixes[static_cast<std::size_t>(state.range(1))];
    std::size_t found = 0;
    for (auto _ : state) found = store->completions(prefix, 20).size();
    state.SetLabel(prefix + " → " + std::to_string(found));
}
BENCHMARK(BM_Completion)
    ->ArgsProduct({{SIZES[0], SIZES[1], SIZES[2]}, {0, 1, 2, 3, 4, 5}})
    ->Unit(benchmark::kMicrosecond);

void BM_RecordSearch(benchmark::State& state) {
    OpenReport report;
    auto store = HistoryStore::open(full_store(static_cast<int>(state.range(0))), report);
    std::mt19937 random(3);
    const std::vector<ResultRow> rows = typical_rows("новеслово", random);
    std::int64_t time = 1'800'000'000;
    for (auto _ : state) store->record({{random_word(random, 5, 10), "en-uk", ++time, "free", ResultSource::Search}, rows});
}
BENCHMARK(BM_RecordSearch)->Arg(SIZES[0])->Arg(SIZES[1])->Arg(SIZES[2])->Unit(benchmark::kMicrosecond);

void BM_LatestResult(benchmark::State& state) {
    OpenReport report;
    const int searches = static_cast<int>(state.range(0));
    auto store = HistoryStore::open(full_store(searches), report);
    const std::vector<std::string> words = distinct_words(searches / 2);
    std::size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(store->latest(words[i++ % words.size()], "en-uk"));
}
BENCHMARK(BM_LatestResult)->Arg(SIZES[0])->Arg(SIZES[1])->Arg(SIZES[2])->Unit(benchmark::kMicrosecond);

// The history dialog's list: the newest 1000, without and with a filter (two letters, then
// one, then four that no word holds).
void BM_HistoryList(benchmark::State& state) {
    OpenReport report;
    auto store = HistoryStore::open(full_store(static_cast<int>(state.range(0))), report);
    const std::vector<std::string> filters = {"", "ко", "о", "ґ", "прия"};
    const std::string& filter = filters[static_cast<std::size_t>(state.range(1))];
    std::size_t found = 0;
    for (auto _ : state) found = store->entries(filter, 1000).size();
    state.SetLabel(filter + " → " + std::to_string(found));
}
BENCHMARK(BM_HistoryList)->ArgsProduct({{SIZES[0], SIZES[1], SIZES[2]}, {0, 1, 2, 3, 4}})->Unit(benchmark::kMillisecond);

// The full integrity check, which the store's thread runs once the store is open.
void BM_IntegrityCheck(benchmark::State& state) {
    OpenReport report;
    auto store = HistoryStore::open(full_store(static_cast<int>(state.range(0))), report);
    const std::function<bool()> never = [] { return false; };
    for (auto _ : state) benchmark::DoNotOptimize(store->check_integrity(never));
}
BENCHMARK(BM_IntegrityCheck)->Arg(SIZES[0])->Arg(SIZES[1])->Arg(SIZES[2])->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vokra

BENCHMARK_MAIN();

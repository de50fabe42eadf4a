#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/utf8.h"
#include "history/store.h"

namespace vokra {
namespace {

namespace fs = std::filesystem;

constexpr int kSearches = 100000;
constexpr int kDistinctWords = 50000;  // every word looked up twice on average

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
    std::vector<ResultRow> rows{{"head", {{false, word}}}, {"body", {{false, "ім. ч. р. "}, {true, "名詞"}}}};
    for (int sense = 1; sense <= 8; ++sense) {
        rows.push_back({"body",
                        {{false, std::to_string(sense) + ". " + random_word(random, 4, 9) + " " + random_word(random, 3, 8)},
                         {true, random_japanese(random, 12)}}});
    }
    return rows;
}

std::vector<std::string> distinct_words() {
    std::mt19937 random(7);
    std::vector<std::string> words;
    for (int i = 0; i < kDistinctWords; ++i) words.push_back(random_word(random, 4, 12));
    return words;
}

// A folder of the run's own, removed when the program ends: the store is some 60 MB.
struct BenchFolder {
    BenchFolder() { fs::create_directories(path); }
    ~BenchFolder() { fs::remove_all(path); }
    const fs::path path = fs::temp_directory_path() / ("vokra_history_bench_" + std::to_string(::getpid()));
};

fs::path full_store() {
    static const BenchFolder folder;
    static const fs::path path = [] {
        const fs::path file = folder.path / "history.sqlite3";
        const std::vector<std::string> words = distinct_words();
        std::mt19937 random(11);
        std::vector<std::vector<ResultRow>> results;
        for (const auto& word : words) results.push_back(typical_rows(word, random));
        std::uniform_int_distribution<std::size_t> pick(0, words.size() - 1);
        OpenReport report;
        auto store = HistoryStore::open(file, report);
        for (int i = 0; i < kSearches; ++i) {
            // The first pass looks every word up once, the rest at random.
            const std::size_t w = i < kDistinctWords ? static_cast<std::size_t>(i) : pick(random);
            store->record({{words[w], "en-uk", 1'700'000'000 + i, "free", ResultSource::Search}, results[w]});
        }
        return file;
    }();
    return path;
}

std::uintmax_t store_bytes(const fs::path& path) {
    std::uintmax_t bytes = fs::file_size(path);
    if (fs::exists(path.string() + "-wal")) bytes += fs::file_size(path.string() + "-wal");
    return bytes;
}

// Opening includes the version read, the integrity check and the migration step.
void BM_OpenStore(benchmark::State& state) {
    const fs::path path = full_store();
    for (auto _ : state) {
        OpenReport report;
        auto store = HistoryStore::open(path, report);
        benchmark::DoNotOptimize(store.get());
    }
    state.counters["bytes_per_search"] = static_cast<double>(store_bytes(path)) / kSearches;
}
BENCHMARK(BM_OpenStore)->Unit(benchmark::kMillisecond);

// One letter is the widest prefix: a thirty-second of all words.
void BM_Completion(benchmark::State& state) {
    OpenReport report;
    auto store = HistoryStore::open(full_store(), report);
    const std::vector<std::string> prefixes = {"п", "ПР", "при", "с", "ко"};
    const std::string& prefix = prefixes[static_cast<std::size_t>(state.range(0))];
    std::size_t found = 0;
    for (auto _ : state) found = store->completions(prefix, 20).size();
    state.SetLabel(prefix + " → " + std::to_string(found));
}
BENCHMARK(BM_Completion)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

void BM_RecordSearch(benchmark::State& state) {
    OpenReport report;
    auto store = HistoryStore::open(full_store(), report);
    std::mt19937 random(3);
    const std::vector<ResultRow> rows = typical_rows("новеслово", random);
    std::int64_t time = 1'800'000'000;
    for (auto _ : state) store->record({{random_word(random, 5, 10), "en-uk", ++time, "free", ResultSource::Search}, rows});
}
BENCHMARK(BM_RecordSearch)->Unit(benchmark::kMicrosecond);

void BM_LatestResult(benchmark::State& state) {
    OpenReport report;
    auto store = HistoryStore::open(full_store(), report);
    const std::vector<std::string> words = distinct_words();
    std::size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(store->latest(words[i++ % words.size()], "en-uk"));
}
BENCHMARK(BM_LatestResult)->Unit(benchmark::kMicrosecond);

// The history dialog's list: the newest 1000, without and with a filter.
void BM_HistoryList(benchmark::State& state) {
    OpenReport report;
    auto store = HistoryStore::open(full_store(), report);
    const std::string filter = state.range(0) ? "ко" : "";
    for (auto _ : state) benchmark::DoNotOptimize(store->entries(filter, 1000));
}
BENCHMARK(BM_HistoryList)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vokra

BENCHMARK_MAIN();

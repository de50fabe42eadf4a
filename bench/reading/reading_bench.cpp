#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/utf8.h"
#include "forms/forms_dictionary.h"
#include "history/row_codec.h"
#include "history/schema.h"
#include "history/sqlite.h"
#include "history/store.h"
#include "reading/reading_plan.h"
#include "reading/word_marks.h"
#include "search_fill.h"

namespace vokra {
namespace {

namespace fs = std::filesystem;

constexpr int SEARCHES = 1'000'000;  // every word is looked up twice on average
constexpr int TEXT_WORDS = 2000;
constexpr int RESULT_SHAPES = 100;  // distinct packed results, copied for every word

std::vector<std::string> frequency_list() {
    std::ifstream in(VOKRA_FREQUENCY_LIST);
    std::vector<std::string> words;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty()) words.push_back(line);
    }
    return words;
}

const std::vector<std::string>& listed_words() {
    static const std::vector<std::string> words = frequency_list();
    return words;
}

// Words of the list, the frequent ones far more often (their rank spread evenly on a log scale,
// as in running text), in sentences of four to fifteen words.
std::string sample_text() {
    const std::vector<std::string>& words = listed_words();
    std::mt19937 random(23);
    std::uniform_real_distribution<double> log_rank(0, std::log(static_cast<double>(words.size())));
    std::uniform_int_distribution<int> sentence_length(4, 15);
    std::string text;
    int left = sentence_length(random);
    for (int i = 0; i < TEXT_WORDS; ++i) {
        text += words[static_cast<std::size_t>(std::exp(log_rank(random))) - 1];
        if (--left == 0) {
            text += ". ";
            left = sentence_length(random);
        } else {
            text += i % 7 == 6 ? ", " : " ";
        }
    }
    return text;
}

std::string random_word(std::mt19937& random) {
    std::uniform_int_distribution<int> length(4, 12);
    std::uniform_int_distribution<int> letter(0x430, 0x44F);
    std::string word;
    for (int n = length(random); n > 0; --n) append_utf8(word, static_cast<char32_t>(letter(random)));
    return word;
}

// A head, a grammar label and three senses with their translations.
std::vector<ResultRow> result_rows(int shape) {
    const std::string n = std::to_string(shape);
    return {{"head", {{false, "слово" + n}}},
            {"body", {{false, "ім. "}, {true, "名"}}},
            {"body", {{false, "1. значення "}, {true, "意味" + n + "、語義"}}},
            {"body", {{false, "2. інше "}, {true, "別の意味"}}},
            {"body", {{false, "3. ще "}, {true, "もう一つ"}}}};
}

// Every other word of the list among the searches, and made-up words for the rest of half a
// million distinct words: the text has words looked up and words never seen.
std::vector<std::string> history_words() {
    std::vector<std::string> words;
    for (std::size_t i = 0; i < listed_words().size(); i += 2) words.push_back(listed_words()[i]);
    std::mt19937 random(29);
    while (words.size() < SEARCHES / 2) words.push_back(random_word(random));
    return words;
}

struct BenchFolder {
    BenchFolder() { fs::create_directories(path); }
    ~BenchFolder() { fs::remove_all(path); }
    const fs::path path = fs::temp_directory_path() / ("vokra_reading_bench_" + std::to_string(::getpid()));
};

// Made once per run: its tables of the first version written directly in one transaction (a
// million record() calls would take minutes, and so would the triggers of the later versions),
// then upgraded to this one.
fs::path history_store() {
    static const BenchFolder folder;
    static fs::path made;
    if (!made.empty()) return made;
    const fs::path file = folder.path / "history.sqlite3";
    std::vector<std::string> packed;
    for (int shape = 0; shape < RESULT_SHAPES; ++shape) packed.push_back(pack_rows(result_rows(shape)));
    const std::vector<std::string> words = history_words();
    {
        Database db(file);
        db.exec("PRAGMA journal_mode = WAL");
        db.exec("PRAGMA synchronous = OFF");
        migrate(db, migrations().first(1));
        std::mt19937 random(31);
        fill_searches(db, words, packed, SEARCHES, random);
    }
    OpenReport report;
    if (!HistoryStore::open(file, report) || !report.upgraded) throw std::runtime_error("the bench store was not upgraded");
    made = file;
    return file;
}

const FormsDictionary& dictionary() {
    static const FormsDictionary forms([] {
        FormsDictionaryPaths paths = FormsDictionaryPaths::system();
        paths.frequency = VOKRA_FREQUENCY_LIST;
        return paths;
    }());
    return forms;
}

void BM_PlanText(benchmark::State& state) {
    const std::string text = sample_text();
    std::size_t distinct = 0;
    for (auto _ : state) {
        const auto plan = plan_text(text, dictionary());
        distinct = plan->words.size();
    }
    state.counters["distinct_words"] = static_cast<double>(distinct);
}
BENCHMARK(BM_PlanText)->Unit(benchmark::kMillisecond);

void BM_MarkWords(benchmark::State& state) {
    OpenReport report;
    auto store = HistoryStore::open(history_store(), report);
    const auto plan = plan_text(sample_text(), dictionary());
    std::size_t unseen = 0;
    for (auto _ : state) unseen = mark_words(*plan, *store).unseen;
    state.counters["unseen"] = static_cast<double>(unseen);
}
BENCHMARK(BM_MarkWords)->Unit(benchmark::kMillisecond);

// The pane's whole work, from the pasted text to every word's mark.
void BM_PlanWithMarks(benchmark::State& state) {
    OpenReport report;
    auto store = HistoryStore::open(history_store(), report);
    const std::string text = sample_text();
    for (auto _ : state) {
        const auto plan = plan_text(text, dictionary());
        benchmark::DoNotOptimize(mark_words(*plan, *store));
    }
}
BENCHMARK(BM_PlanWithMarks)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vokra

BENCHMARK_MAIN();

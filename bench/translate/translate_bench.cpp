#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cache_data.h"
#include "core/files.h"
#include "result_page.h"
#include "text/lines.h"
#include "text/segments.h"
#include "translate/convert.h"
#include "translate/cache_file.h"
#include "translate/translator.h"

namespace vokra {
namespace {

namespace fs = std::filesystem;

constexpr int CACHE_ENTRIES = 100000;

fs::path bench_dir() {
    static const fs::path dir = [] {
        fs::path d = fs::temp_directory_path() / ("vokra_translate_bench_" + std::to_string(::getpid()));
        fs::create_directories(d);
        return d;
    }();
    return dir;
}

// Nothing may reach a service: every engine points at a closed port.
TranslatorOptions offline_options(const fs::path& cache_path) {
    TranslatorOptions options;
    options.cache_path = cache_path;
    const std::string nowhere = "http://127.0.0.1:9";
    options.roots = {nowhere, nowhere, nowhere, nowhere};
    return options;
}

// The English texts of a 150-entry result page, in reading order, repetitions included.
std::vector<std::string> page_english() {
    std::vector<std::string> texts;
    for (const PageLine& line : extract_lines(make_result_page(150))) {
        for (const Segment& s : split_segments(line.text)) {
            if (s.is_english) texts.push_back(s.text);
        }
    }
    return texts;
}

void BM_TranslateManyAllCached(benchmark::State& state) {
    const std::vector<std::string> texts = page_english();
    TranslationCache cache;
    for (const auto& text : texts) {
        if (!abbrev_ja(text) && !cache.contains(text)) cache.set(text, "訳" + text);
    }
    const fs::path path = bench_dir() / "page_cache.json";
    write_file_atomically(path, cache_file_text(cache));
    Translator translator("", "", "auto", offline_options(path));
    for (auto _ : state) benchmark::DoNotOptimize(translator.translate_many(texts));
    if (translator.status().last_engine != "cache") state.SkipWithError("texts were sent");
    state.counters["texts"] = static_cast<double>(texts.size());
    state.counters["distinct_cached"] = static_cast<double>(cache.size());
}
BENCHMARK(BM_TranslateManyAllCached)->Unit(benchmark::kMicrosecond);

// The whole local pipeline of one search on the same page, with every text cached: lines,
// segments, translation from the cache and the rows. The label names the parser behind the DOM.
void BM_LocalPipeline(benchmark::State& state) {
    const std::string page = make_result_page(150);
    TranslationCache cache;
    for (const auto& text : page_english()) {
        if (!abbrev_ja(text) && !cache.contains(text)) cache.set(text, "訳" + text);
    }
    const fs::path path = bench_dir() / "pipeline_cache.json";
    write_file_atomically(path, cache_file_text(cache));
    Translator translator("", "", "auto", offline_options(path));
    std::size_t rows = 0;
    for (auto _ : state) {
        const std::vector<ResultRow> result = convert(extract_lines(page), translator);
        rows = result.size();
        benchmark::DoNotOptimize(result);
    }
    if (translator.status().last_engine != "cache") state.SkipWithError("texts were sent");
    state.counters["page_KB"] = static_cast<double>(page.size()) / 1024;
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_LocalPipeline)->Unit(benchmark::kMillisecond);

const std::string& cache_bytes() {
    static const std::string bytes = cache_file_text(make_cache(CACHE_ENTRIES));
    return bytes;
}

void BM_ReadCacheAtConstruction(benchmark::State& state) {
    const fs::path path = bench_dir() / "big_cache.json";
    write_file_atomically(path, cache_bytes());
    for (auto _ : state) {
        Translator translator("", "", "auto", offline_options(path));
        benchmark::DoNotOptimize(&translator);
    }
    state.counters["file_MB"] = static_cast<double>(cache_bytes().size()) / 1e6;
    state.counters["entries"] = CACHE_ENTRIES;
}
BENCHMARK(BM_ReadCacheAtConstruction)->Unit(benchmark::kMillisecond);

// What _save_cache does: under the file lock, the one-line text of the whole map written to a
// temporary file, flushed and renamed. With `reread`, another instance wrote the file since this
// one's last write, so it is read again and merged first.
void BM_SaveCache(benchmark::State& state) {
    const bool reread = state.range(0) != 0;
    TranslationCache cache = make_cache(CACHE_ENTRIES);
    const fs::path path = bench_dir() / "saved_cache.json";
    std::optional<FileStamp> written;
    for (auto _ : state) {
        if (reread) written.reset();
        if (!write_cache_file(path, cache, written)) state.SkipWithError("write failed");
    }
    state.counters["file_MB"] = static_cast<double>(fs::file_size(path)) / 1e6;
}
BENCHMARK(BM_SaveCache)->ArgName("reread")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The floor under the save: the same bytes with one plain write.
void BM_PlainWriteOfSameBytes(benchmark::State& state) {
    const std::string& bytes = cache_bytes();
    const std::string path = (bench_dir() / "plain.json").string();
    for (auto _ : state) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const bool ok = fd >= 0 && ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
        if (fd < 0 || ::close(fd) != 0 || !ok) state.SkipWithError("write failed");
    }
    state.counters["file_MB"] = static_cast<double>(bytes.size()) / 1e6;
}
BENCHMARK(BM_PlainWriteOfSameBytes)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vokra

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(vokra::bench_dir());
}

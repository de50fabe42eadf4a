/*
 * Prepares a page whose conversion can be timed without a network: its English segments get
 * made-up translations, which a Translator then reads from a temporary file. The constructor's own
 * run has to come before the folder is removed.
 */
#include "cached_page.h"

#include <unistd.h>

#include <filesystem>

#include "core/files.h"
#include "result_page.h"
#include "text/lines.h"
#include "text/segments.h"
#include "translate/cache_file.h"
#include "translate/convert.h"

namespace vokra {

namespace fs = std::filesystem;

CachedPage::CachedPage(int entries) : page_(make_result_page(entries)) {
    TranslationCache cache;
    for (const PageLine& line : extract_lines(page_)) {
        for (const Segment& s : split_segments(line.text)) {
            // Segments that abbrev_ja answers are left out, and a repeated text is stored once.
            if (s.is_english && !abbrev_ja(s.text) && !cache.contains(s.text)) cache.set(s.text, "訳" + s.text);
        }
    }
    // The process id keeps two benchmarks running at once out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("vokra_pipeline_bench_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path path = dir / ("cache_" + std::to_string(entries) + ".json");
    write_file_atomically(path, cache_file_text(cache));
    TranslatorOptions options;
    options.cache_path = path;
    const std::string nowhere = "http://127.0.0.1:9";  // nothing may reach a service
    options.roots = {nowhere, nowhere, nowhere, nowhere};
    translator_ = std::make_unique<Translator>("", "", "auto", options);
    rows_ = run().size();  // the cache is read and warm from here on
    fs::remove_all(dir);
}

std::vector<ResultRow> CachedPage::run() { return convert(extract_lines(page_), *translator_); }

}  // namespace vokra

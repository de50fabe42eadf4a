// How well the word tools serve a reader, on real Ukrainian text no one here wrote: the gold sets
// that make_gold.py built from Debian's Ukrainian manual pages. Each benchmark runs its set once
// and reports shares as counters; the twenty worst misses go to the standard error.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "forms/forms_dictionary.h"
#include "forms/forms_to_try.h"
#include "forms_uk.h"

namespace vokra {
namespace {

// One line of a gold set: the word as met, the right answer, a weight or kind, the half.
struct GoldLine {
    std::string word;
    std::string answer;
    std::string third;
    std::string half;
};

std::vector<GoldLine> read_gold(const std::string& name, const std::string& half) {
    std::ifstream in(std::string(VOKRA_GOLD_DIR) + "/" + name);
    std::vector<GoldLine> lines;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        GoldLine gold;
        std::getline(fields, gold.word, '\t');
        std::getline(fields, gold.answer, '\t');
        std::getline(fields, gold.third, '\t');
        std::getline(fields, gold.half, '\t');
        if (gold.half == half) lines.push_back(std::move(gold));
    }
    return lines;
}

using bench::uk;

std::string joined(const std::vector<std::string>& words) {
    std::string out;
    for (const auto& word : words) out += (out.empty() ? "" : ", ") + word;
    return out;
}

struct Miss {
    double weight;
    std::string text;
};

void print_worst(const std::string& title, std::vector<Miss> misses) {
    std::stable_sort(misses.begin(), misses.end(), [](const Miss& a, const Miss& b) { return a.weight > b.weight; });
    std::cerr << title << ": " << misses.size() << " misses, the worst:\n";
    for (std::size_t i = 0; i < std::min<std::size_t>(20, misses.size()); ++i) std::cerr << "  " << misses[i].text << "\n";
}

// The first form tried is the dictionary form, and the dictionary form is among those tried, per
// token of the text (a form counts as often as it occurs) and per distinct form.
void GoldBaseForms(benchmark::State& state, const std::string& half) {
    const auto gold = read_gold("forms_gold.tsv", half);
    double tokens = 0, first = 0, tried = 0, first_types = 0;
    std::vector<Miss> misses;
    for (auto _ : state) {
        for (const auto& line : gold) {
            const double count = std::stod(line.third);
            const auto forms = forms_to_try(line.word, uk().base_forms(line.word), uk().frequency());
            const bool is_first = !forms.empty() && forms.front() == line.answer;
            tokens += count;
            first += is_first ? count : 0;
            first_types += is_first ? 1 : 0;
            tried += std::find(forms.begin(), forms.end(), line.answer) != forms.end() ? count : 0;
            if (!is_first) {
                misses.push_back({count, line.word + " ×" + line.third + " → " + line.answer + " (tried: " + joined(forms) + ")"});
            }
        }
    }
    state.counters["tokens"] = tokens;
    state.counters["forms"] = static_cast<double>(gold.size());
    state.counters["first_right_%"] = 100 * first / tokens;
    state.counters["first_right_forms_%"] = 100 * first_types / static_cast<double>(gold.size());
    state.counters["right_tried_%"] = 100 * tried / tokens;
    print_worst("base forms, " + half, std::move(misses));
}
BENCHMARK_CAPTURE(GoldBaseForms, tune, std::string("tune"))->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(GoldBaseForms, held, std::string("held"))->Iterations(1)->Unit(benchmark::kMillisecond);

// The intended word comes first, or among the first three, and the median time a list takes.
void GoldSuggestions(benchmark::State& state, const std::string& half) {
    const auto gold = read_gold("typos_gold.tsv", half);
    double first = 0, top3 = 0;
    std::map<std::string, std::pair<int, int>> by_kind;  // first, all
    std::vector<double> times;
    std::vector<Miss> misses;
    for (auto _ : state) {
        for (const auto& line : gold) {
            const auto start = std::chrono::steady_clock::now();
            const auto found = uk().suggestions(line.word);
            times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            const auto at = std::find(found.begin(), found.end(), line.answer);
            const auto place = at - found.begin();
            first += place == 0;
            top3 += place < 3;
            auto& kind = by_kind[line.third];
            kind.first += place == 0;
            ++kind.second;
            if (place != 0) {
                misses.push_back({static_cast<double>(place), line.word + " → " + line.answer + " [" + line.third +
                                                                  "] (got: " + joined(found) + ")"});
            }
        }
    }
    std::sort(times.begin(), times.end());
    const auto n = static_cast<double>(gold.size());
    state.counters["typos"] = n;
    state.counters["first_%"] = 100 * first / n;
    state.counters["top3_%"] = 100 * top3 / n;
    state.counters["median_ms"] = times.empty() ? 0 : times[times.size() / 2];
    state.counters["p90_ms"] = times.empty() ? 0 : times[times.size() * 9 / 10];
    std::cerr << "suggestions, " << half << ", intended first by kind:\n";
    for (const auto& [kind, counts] : by_kind) {
        std::cerr << "  " << kind << ": " << 100 * counts.first / counts.second << " % of " << counts.second << "\n";
    }
    print_worst("suggestions, " + half, std::move(misses));
}
BENCHMARK_CAPTURE(GoldSuggestions, tune, std::string("tune"))->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(GoldSuggestions, held, std::string("held"))->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vokra

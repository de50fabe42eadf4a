#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "forms/cyrillic_typing.h"
#include "forms/forms_dictionary.h"
#include "forms/forms_dictionary_loader.h"
#include "forms_uk.h"

namespace vokra {
namespace {

// Inflected forms as a reader copies them from running text: nouns in every case, verbs,
// adjectives, names, with capitals, stress marks and each apostrophe.
const std::vector<std::string> INFLECTED = {
    "котові",   "книгою",    "Києві",     "замків",     "пишу",      "столами",   "містах",
    "дітьми",   "людей",     "очима",     "руках",      "дорогою",   "вікнами",   "словникові",
    "мовою",    "українською", "японської", "читала",   "прочитаю",  "говорили", "писатиме",
    "ходжу",    "їдемо",     "бачив",     "зробимо",    "великому",  "новими",    "гарної",
    "найкращих", "синього",  "Львові",    "Одесою",     "Харкова",   "Дніпрі",    "Шевченкові",
    "м'ясом",   "м\u2019ясі", "п\u02BCятьох", "сім'ї",  "кни\u0301гою", "зима\u0301ми", "весною",
    "сестрі",   "братові",   "батьками",  "матері",     "друзями",   "вчителькою", "студентів",
    "роботою",
};

const std::vector<std::string> MISSPELLED = {
    "котт", "книгга", "Киев", "словнек", "моваа", "прация", "дякуую", "будьласка", "прывіт", "сабака",
    "щасття", "украйна",
};

using bench::uk;

void BaseForms(benchmark::State& state) {
    const auto& dictionary = uk();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(dictionary.base_forms(INFLECTED[i]));
        i = (i + 1) % INFLECTED.size();
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(std::to_string(INFLECTED.size()) + " words, one a call");
}
BENCHMARK(BaseForms)->Unit(benchmark::kMicrosecond);

void Suggestions(benchmark::State& state) {
    const auto& dictionary = uk();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(dictionary.suggestions(MISSPELLED[i]));
        i = (i + 1) % MISSPELLED.size();
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(std::to_string(MISSPELLED.size()) + " words, one a call");
}
// Every word twice, so that the mean is over the whole list.
BENCHMARK(Suggestions)->Unit(benchmark::kMillisecond)->Iterations(2 * static_cast<benchmark::IterationCount>(MISSPELLED.size()));

// The longest suggestions can take: a word of the greatest length handed to Hunspell.
void SuggestionsLongestWord(benchmark::State& state) {
    const auto& dictionary = uk();
    const std::string word = "найнеперепідвипотрошувальніщогоьйщзхжкпрвдлорж";
    for (auto _ : state) benchmark::DoNotOptimize(dictionary.suggestions(word));
}
BENCHMARK(SuggestionsLongestWord)->Unit(benchmark::kMillisecond)->Iterations(3);

// The load alone; taking the dictionary apart again is timed on its own below.
void Load(benchmark::State& state) {
    for (auto _ : state) {
        auto dictionary = std::make_unique<FormsDictionary>(FormsDictionaryPaths::system());
        state.PauseTiming();
        dictionary.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(Load)->Unit(benchmark::kMillisecond)->Iterations(5);

// Whoever lets go of the dictionary last pays this; the loader does it on a thread of its own.
void Unload(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto dictionary = std::make_unique<FormsDictionary>(FormsDictionaryPaths::system());
        state.ResumeTiming();
        dictionary.reset();
    }
}
BENCHMARK(Unload)->Unit(benchmark::kMillisecond)->Iterations(5);

// What the caller of the loader pays: starting the thread, not the load.
void LoaderStart(benchmark::State& state) {
    for (auto _ : state) {
        auto loader = std::make_unique<FormsDictionaryLoader>();
        benchmark::DoNotOptimize(loader.get());
        state.PauseTiming();
        loader->wait_for(std::chrono::minutes(1));
        loader.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(LoaderStart)->Unit(benchmark::kMicrosecond)->Iterations(5);

// What the owner of a loaded loader pays at its end.
void LoaderEnd(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto loader = std::make_unique<FormsDictionaryLoader>();
        loader->wait_for(std::chrono::minutes(1));
        state.ResumeTiming();
        loader.reset();
    }
}
BENCHMARK(LoaderEnd)->Unit(benchmark::kMicrosecond)->Iterations(5);

// A whole word typed key by key, each key's edit applied.
void TypeWord(benchmark::State& state) {
    const std::u32string keys = U"shchaslyvishoji";
    for (auto _ : state) {
        CyrillicTyping typing;
        std::size_t erased = 0;
        for (const char32_t key : keys) {
            const auto edit = typing.type(key);
            erased += edit ? edit->erase : 0;
            benchmark::DoNotOptimize(edit);
        }
        benchmark::DoNotOptimize(erased);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(keys.size()));
}
BENCHMARK(TypeWord)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vokra

BENCHMARK_MAIN();

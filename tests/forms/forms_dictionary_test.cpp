/*
 * Queries a real Ukrainian dictionary for base forms, suggestions and whether a word is known.
 * Most tests share the instance from test::uk_dictionary(), and the last two use it or build
 * others from several threads. Words pass through the same normalisation as word_key, so spelling
 * variants must agree and whatever word_key refuses must get empty answers. Expectations use whole
 * lists where the answer is certain and membership where the dictionary may offer more.
 */
#include "forms/forms_dictionary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <barrier>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "forms/word_key.h"
#include "support/uk_dictionary.h"

namespace vokra {
namespace {

bool contains(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

// includes need not be the full answer: further base forms do not fail the test.
struct FormsCase {
    std::string word;
    std::vector<std::string> includes;
};

TEST(FormsDictionary, BaseFormsOfInflectedWords) {
    const std::vector<FormsCase> cases = {
        {"котові", {"кіт"}},
        {"книгою", {"книга"}},
        {"Києві", {"Київ", "кий"}},
        {"КИЄВІ", {"Київ"}},
        {"замків", {"замок"}},
        {"пишу", {"писати"}},
        {"кни\u0301гою", {"книга"}},
        {"  котові ", {"кіт"}},
    };
    for (const auto& c : cases) {
        const auto forms = test::uk_dictionary().base_forms(c.word);
        for (const auto& form : c.includes) EXPECT_TRUE(contains(forms, form)) << c.word << " lacks " << form;
    }
    // "котові" and "книгою" are forms of one word only.
    EXPECT_EQ(test::uk_dictionary().base_forms("котові"), std::vector<std::string>{"кіт"});
    EXPECT_EQ(test::uk_dictionary().base_forms("книгою"), std::vector<std::string>{"книга"});
}

TEST(FormsDictionary, BaseFormsInHunspellsOrderOnceEachWithoutTheWordItself) {
    for (const std::string word : {"Києві", "кіт", "коти", "м'ясо", "книга", "пишу", "столи", "мами"}) {
        const auto forms = test::uk_dictionary().base_forms(word);
        // Dereferenced unchecked, so a word added to this list must be one that word_key accepts.
        const auto key = *word_key(word);
        // Compared with the key rather than the typed word, because base forms are in the
        // dictionary's spelling.
        EXPECT_FALSE(contains(forms, key)) << word;
        for (auto it = forms.begin(); it != forms.end(); ++it) {
            // Searching only behind the current element finds a later duplicate without matching
            // the element itself.
            EXPECT_EQ(std::find(it + 1, forms.end(), *it), forms.end()) << word << " repeats " << *it;
        }
    }
    // Hunspell gives кий, Київ, Кий for "Києві": the lower-case common noun comes first.
    const auto kyjevi = test::uk_dictionary().base_forms("Києві");
    // Both must be present before positions are compared: if Київ were missing, find would return
    // end() and кий would still count as earlier.
    ASSERT_TRUE(contains(kyjevi, "кий") && contains(kyjevi, "Київ"));
    EXPECT_LT(std::find(kyjevi.begin(), kyjevi.end(), "кий"), std::find(kyjevi.begin(), kyjevi.end(), "Київ"));
    // A dictionary form's only stem is itself.
    EXPECT_EQ(test::uk_dictionary().base_forms("м'ясо"), std::vector<std::string>{});
}

TEST(FormsDictionary, SuggestionsOnlyForWordsThatAreNoForm) {
    // More than eight words are one slip from "кот" (кіт, кит, кота, коти, рот…): the cap holds.
    const auto corrections = test::uk_dictionary().suggestions("кот");
    // Equality, not an upper bound: there are more candidates than the cap, so a shorter list
    // would mean that some were lost.
    EXPECT_EQ(corrections.size(), FormsDictionary::MAX_SUGGESTIONS);
    EXPECT_TRUE(contains(test::uk_dictionary().suggestions("котт"), "кота"));
    EXPECT_FALSE(contains(test::uk_dictionary().suggestions("котт"), "котт"));

    // Known forms get no suggestions, and the stress mark in the second word does not turn it into
    // an unknown one.
    EXPECT_EQ(test::uk_dictionary().suggestions("котові"), std::vector<std::string>{});
    EXPECT_EQ(test::uk_dictionary().suggestions("кі\u0301т"), std::vector<std::string>{});
}

struct TypoCase {
    std::string typed;
    std::string first;
};

// Hunspell itself puts another word first for each of these.
TEST(FormsDictionary, SuggestionsTheLearnersConfusionsFirstTheMostFrequentFirst) {
    // The slips are и for і, і for ї, ш for щ, е for є, г for ґ, a missing ь or apostrophe, and a
    // ь too many.
    const std::vector<TypoCase> cases = {
        {"мисто", "місто"},   {"краіна", "країна"}, {"вечир", "вечір"},  {"привит", "привіт"},
        {"чоловик", "чоловік"}, {"борш", "борщ"},   {"шука", "щука"},    {"працюе", "працює"},
        {"ганок", "ґанок"},   {"батко", "батько"},  {"мясо", "м'ясо"},   {"сімя", "сім'я"},
        {"пять", "п'ять"},    {"мьама", "мама"},
    };
    for (const auto& c : cases) {
        const auto corrections = test::uk_dictionary().suggestions(c.typed);
        // front() on an empty vector is undefined, so an empty answer has to end the test here.
        ASSERT_FALSE(corrections.empty()) << c.typed;
        EXPECT_EQ(corrections.front(), c.first) << c.typed;
    }
}

TEST(FormsDictionary, HunspellsSlowSuggestionsOnlyWhenNoneIsFoundFastAndNotOnceCancelled) {
    // Two slips: no word is one away, and only Hunspell finds будь ласка.
    EXPECT_TRUE(contains(test::uk_dictionary().suggestions("будьласка"), "будь ласка"));
    // The callback reports cancellation from the first time it is asked, and the answer is then an
    // empty list.
    EXPECT_EQ(test::uk_dictionary().suggestions("будьласка", [] { return true; }), std::vector<std::string>{});
    // One slip away: found without Hunspell's suggestions, so cancelling changes nothing.
    EXPECT_EQ(test::uk_dictionary().suggestions("мисто", [] { return true; }), test::uk_dictionary().suggestions("мисто"));
}

TEST(FormsDictionary, WithoutTheFrequencyListTheDictionaryStillWorks) {
    // A copy of the shared paths with only the frequency list changed, so the dictionary files
    // themselves still load.
    auto paths = test::uk_paths();
    paths.frequency = std::string(VOKRA_FIXTURES) + "/no such list.txt";
    const FormsDictionary unranked(paths);
    // A missing frequency list leaves an empty ranking, unlike a missing .aff or .dic, which makes
    // construction throw.
    EXPECT_TRUE(unranked.frequency().empty());
    EXPECT_EQ(unranked.base_forms("котові"), std::vector<std::string>{"кіт"});
    // Only membership is checked, since the order of suggestions draws on the frequencies that are
    // absent here.
    EXPECT_TRUE(contains(unranked.suggestions("мисто"), "місто"));
}

TEST(FormsDictionary, StressMarksAndEveryApostropheAreKnown) {
    // In the quoted word the outer marks are dropped as quotes, while the same U+2019 between м
    // and я is kept as an apostrophe.
    for (const std::string word : {"м'ясо", "м\u02BCясо", "м\u2019ясо", "м\u2018ясо", "м`ясо", "м\u00B4ясо",
                                   "\u2018м\u2019ясо\u2019", "кни\u0301гою", "кіт", "Київ"}) {
        EXPECT_TRUE(test::uk_dictionary().is_known(word)) << word;
    }
    EXPECT_FALSE(test::uk_dictionary().is_known("котт"));
    // Whichever apostrophe was typed, the base form comes back with the dictionary's own '.
    for (const std::string word : {"м\u2019ясом", "м\u02BCясом", "м\u2018ясом", "м`ясом", "м\u00B4ясом"}) {
        EXPECT_EQ(test::uk_dictionary().base_forms(word), std::vector<std::string>{"м'ясо"}) << word;
    }
    // Compares two calls with each other, so it holds whatever the dictionary suggests for this
    // slip.
    EXPECT_EQ(test::uk_dictionary().suggestions("м`ясл"), test::uk_dictionary().suggestions("м'ясл"));
}

TEST(FormsDictionary, LatinAndMixedScriptsGetNothing) {
    // Hunspell alone accepts "kit": the dictionary's input conversion blanks out Latin letters.
    for (const std::string word : {"kit", "Kyjiv", "\u043Ai\u0442", "Kиєві", "котові1", "кіт кіт"}) {
        // All three queries must refuse the word; one that skipped the script check would let
        // Hunspell's blanked-out input through.
        EXPECT_FALSE(test::uk_dictionary().is_known(word)) << word;
        EXPECT_EQ(test::uk_dictionary().base_forms(word), std::vector<std::string>{}) << word;
        EXPECT_EQ(test::uk_dictionary().suggestions(word), std::vector<std::string>{}) << word;
    }
}

TEST(FormsDictionary, HostileWordsEndQuietly) {
    std::string longest;
    // Exactly the greatest accepted length, counted in letters and not in their two bytes each.
    // The list below also holds the same word with one letter more, which is just over the limit.
    for (std::size_t i = 0; i < MAX_ANALYSED_LENGTH; ++i) longest += i % 2 ? "щ" : "ї";
    std::string hyphens;
    for (std::size_t i = 0; i < MAX_ANALYSED_LENGTH / 2; ++i) hyphens += "а-";
    // The explicit length 7 keeps the NUL: three letters of two bytes and the zero byte. Without
    // it the string would end as plain кіт.
    const std::vector<std::string> words = {
        "", "\xD0", "\xFF\xFE", std::string("кіт\0", 7), std::string(100000, 'a'),
        std::string(100000, '\''), longest, longest + "щ", hyphens, "''''''''", "-",
    };
    for (const auto& word : words) {
        const auto forms = test::uk_dictionary().base_forms(word);
        const auto corrections = test::uk_dictionary().suggestions(word);
        // Long words within the limit are analysed, so they may get suggestions; only the cap is
        // required of them.
        EXPECT_LE(corrections.size(), FormsDictionary::MAX_SUGGESTIONS);
        if (!word_key(word)) {
            EXPECT_TRUE(forms.empty() && corrections.empty() && !test::uk_dictionary().is_known(word)) << word.substr(0, 20);
        }
    }
}

TEST(FormsDictionary, CallsFromManyThreadsAgreeWithOneThread) {
    const std::vector<std::string> words = {"котові", "книгою", "Києві", "котт", "м’ясо", "замків", "kit", "пишу"};
    struct Answer {
        std::vector<std::string> forms;
        std::vector<std::string> corrections;
        bool known;
        bool operator==(const Answer&) const = default;
    };
    const FormsDictionary& uk = test::uk_dictionary();
    std::vector<Answer> expected;
    // The expected answers are taken before any thread starts, so they come from undisturbed
    // calls.
    for (const auto& w : words) expected.push_back({uk.base_forms(w), uk.suggestions(w), uk.is_known(w)});

    constexpr int THREADS = 6;
    // Each thread writes only its own element and the main thread reads after join, so the
    // counters need no lock.
    std::vector<int> mismatches(THREADS, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < 5; ++round) {
                for (std::size_t i = 0; i < words.size(); ++i) {
                    // The offset t makes threads ask for different words at the same moment:
                    // thread 0 starts with котові, thread 1 with книгою. With eight words, thread
                    // 5 wraps round to index 0 at i = 3.
                    const auto& w = words[(i + t) % words.size()];
                    const Answer got{uk.base_forms(w), uk.suggestions(w), uk.is_known(w)};
                    if (!(got == expected[(i + t) % words.size()])) ++mismatches[t];
                }
            }
        });
    }
    for (auto& thread : threads) thread.join();
    for (int t = 0; t < THREADS; ++t) EXPECT_EQ(mismatches[t], 0) << "thread " << t;
}

// Dictionaries made and freed on several threads at once, as loaders that a window abandons are,
// leave the one that stays whole.
TEST(FormsDictionary, DictionariesMadeAndFreedAtOnceOnManyThreads) {
    const FormsDictionary& kept = test::uk_dictionary();
    // Each dictionary takes about 100 MB, and several times that under AddressSanitizer.
    constexpr int THREADS = 4;
    // Used twice by each thread, first to start the constructions together and then to free the
    // dictionaries together. A thread that returned between the two waits would leave the others
    // blocked.
    std::barrier together(THREADS);
    std::vector<int> wrong(THREADS, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t) {
        threads.emplace_back([&, t] {
            together.arrive_and_wait();
            auto dictionary = std::make_unique<FormsDictionary>(FormsDictionaryPaths::system());
            // A wrong answer is counted instead of ending the thread, so that the second wait is
            // still reached.
            if (dictionary->base_forms("котові") != std::vector<std::string>{"кіт"}) ++wrong[t];
            together.arrive_and_wait();
            dictionary.reset();
        });
    }
    for (auto& thread : threads) thread.join();
    for (int t = 0; t < THREADS; ++t) EXPECT_EQ(wrong[t], 0) << "thread " << t;
    // Asked after the others are gone: freeing them must not have released anything that this one
    // still uses.
    EXPECT_EQ(kept.base_forms("книгою"), std::vector<std::string>{"книга"});
}

}  // namespace
}  // namespace vokra

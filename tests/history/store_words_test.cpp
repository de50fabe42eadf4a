// The completion and the filtered list against a plain model of the history, over enough words
// that both ways of reading the words table are taken, and after removals and a migration.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "history/schema.h"
#include "history/sqlite.h"
#include "history/store.h"
#include "history/word_fold.h"
#include "support/temp_folder.h"

namespace vokra {
namespace {

struct Searched {
    std::int64_t id;
    std::string word;
};

// The history as a list, newest last, and the answers read from it the slow way.
struct Model {
    std::vector<Searched> searches;

    std::vector<std::string> completions(const std::string& prefix, std::size_t limit) const {
        const std::string folded = fold_word(prefix);
        std::vector<std::string> words;
        std::set<std::string> seen;
        if (folded.empty()) return words;
        for (auto s = searches.rbegin(); s != searches.rend() && words.size() < limit; ++s) {
            const std::string f = fold_word(s->word);
            if (f.rfind(folded, 0) == 0 && seen.insert(f).second) words.push_back(s->word);
        }
        return words;
    }
    std::vector<std::int64_t> entries(const std::string& filter, std::size_t limit) const {
        const std::string folded = fold_word(filter);
        std::vector<std::int64_t> ids;
        for (auto s = searches.rbegin(); s != searches.rend() && ids.size() < limit; ++s) {
            if (fold_word(s->word).find(folded) != std::string::npos) ids.push_back(s->id);
        }
        return ids;
    }
};

std::vector<std::int64_t> ids_of(const std::vector<HistoryEntry>& entries) {
    std::vector<std::int64_t> ids;
    for (const HistoryEntry& entry : entries) ids.push_back(entry.id);
    return ids;
}

// 3,000 searches of 1,200 words, most beginning with "с", some words looked up again later
// with other capitals.
void fill(HistoryStore& store, Model& model) {
    std::mt19937 random(5);
    const std::vector<std::string> starts = {"с", "С", "сл", "ко", "при", "ж"};
    std::vector<std::string> words;
    for (int i = 0; i < 1200; ++i) {
        std::string word = starts[random() % starts.size()] + std::to_string(random() % 100000) + "о";
        if (i % 2 == 0) word = "с" + word;
        words.push_back(word);
    }
    for (int i = 0; i < 3000; ++i) {
        const std::string& word = words[i < 1200 ? i : random() % words.size()];
        const std::int64_t id = store.record({{word, "en-uk", i, "free", ResultSource::Search}, {}});
        model.searches.push_back({id, word});
    }
}

void expect_same(HistoryStore& store, const Model& model) {
    for (const char* prefix : {"с", "сс", "С1", "сл", "ко", "ко1", "при", "прия", "ж", "x", "с12"}) {
        for (const std::size_t limit : {1u, 20u, 2000u}) {
            EXPECT_EQ(store.completions(prefix, static_cast<int>(limit)), model.completions(prefix, limit))
                << prefix << " " << limit;
        }
    }
    for (const char* filter : {"", "о", "1", "ж", "2о", "ко", "Сс", "999", "нема"}) {
        for (const std::size_t limit : {1u, 10u, 1000u, 5000u}) {
            EXPECT_EQ(ids_of(store.entries(filter, static_cast<int>(limit))), model.entries(filter, limit))
                << filter << " " << limit;
        }
    }
}

TEST(StoreWords, CompletionsAndFilteredListsMatchTheHistoryBeforeAndAfterRemovals) {
    test::TempFolder folder;
    OpenReport report;
    auto store = HistoryStore::open(folder / "h.sqlite3", report);
    Model model;
    fill(*store, model);
    expect_same(*store, model);

    // Every third search removed, the newest ones of many words among them.
    std::vector<std::int64_t> removed;
    std::vector<Searched> kept;
    for (std::size_t i = 0; i < model.searches.size(); ++i) {
        (i % 3 == 0 || i > 2900 ? removed.push_back(model.searches[i].id) : kept.push_back(model.searches[i]));
    }
    store->remove(removed);
    model.searches = kept;
    expect_same(*store, model);

    store->clear();
    model.searches.clear();
    expect_same(*store, model);
}

// A file written before the words table existed gets it, filled from its searches.
TEST(StoreWords, AnOlderFileMigratesWithItsWords) {
    test::TempFolder folder;
    const auto path = folder / "h.sqlite3";
    Model model;
    {
        Database db(path);
        migrate(db, migrations().first(1));
        for (int i = 0; i < 300; ++i) {
            const std::string word = (i % 2 ? "Слово" : "сон") + std::to_string(i % 40);
            Statement search(db,
                             "INSERT INTO searches(time, word, folded, dict, engine, source, result_id) "
                             "VALUES (1, ?1, ?2, 'en-uk', 'free', 0, 1)");
            search.bind(1, word).bind(2, fold_word(word)).step();
            model.searches.push_back({db.last_insert_id(), word});
        }
    }
    OpenReport report;
    auto store = HistoryStore::open(path, report);
    ASSERT_TRUE(store);
    EXPECT_EQ(report.state, OpenReport::State::Ready);
    expect_same(*store, model);
    store->remove({model.searches.back().id});
    model.searches.pop_back();
    expect_same(*store, model);
}

}  // namespace
}  // namespace vokra

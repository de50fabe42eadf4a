#include "history/glosses_fill.h"

#include <cstdint>
#include <future>
#include <string>
#include <vector>

#include "history/gloss.h"
#include "history/row_codec.h"
#include "history/sqlite.h"
#include "history/upgrade_look.h"

namespace vokra {

namespace {

// Unpacking the rows is nearly all the work (some 30 µs a result), so a batch of results is
// unpacked on several threads while SQLite waits; a batch is small enough for a stop to come soon.
constexpr std::size_t BATCH_RESULTS = 512;
constexpr std::size_t BATCH_BYTES = 2u << 20;
constexpr std::size_t WORKERS = 4;

struct Result {
    std::int64_t id = 0;
    std::string rows;
    std::string gloss;
};

// Rows that the program cannot show either get no gloss, as a result without meanings.
std::string gloss_of_packed(const std::string& rows) {
    try {
        return gloss_of(unpack_rows(rows));
    } catch (const StoreError&) {
        return {};
    }
}

void find_glosses(std::vector<Result>& batch) {
    std::vector<std::future<void>> workers;
    for (std::size_t first = 0; first < WORKERS; ++first) {
        workers.push_back(std::async(std::launch::async, [&batch, first] {
            for (std::size_t i = first; i < batch.size(); i += WORKERS) batch[i].gloss = gloss_of_packed(batch[i].rows);
        }));
    }
    for (auto& worker : workers) worker.get();
}

}  // namespace

void fill_glosses(Database& db, const UpgradeWatch& watch) {
    UpgradeLook look(watch);
    look.say(0);
    Statement count(db, "SELECT count(*) FROM results");
    const std::int64_t total = count.step() ? count.integer(0) : 0;
    // In the order of the ids, so that the new table is written at its end only.
    Statement results(db, "SELECT id, rows FROM results ORDER BY id");
    Statement insert(db, "INSERT INTO glosses(result_id, gloss) VALUES (?1, ?2)");
    std::vector<Result> batch;
    std::size_t bytes = 0;
    std::int64_t done = 0;
    const auto write = [&] {
        find_glosses(batch);
        for (const Result& result : batch) {
            if (result.gloss.empty()) continue;
            insert.bind(1, result.id).bind(2, result.gloss).step();
            insert.reset();
        }
        batch.clear();
        bytes = 0;
    };
    while (results.step()) {
        batch.push_back({results.integer(0), results.blob(1), {}});
        bytes += batch.back().rows.size();
        if (batch.size() == BATCH_RESULTS || bytes >= BATCH_BYTES) write();
        look.row(++done, total, 0, 100);
    }
    write();
    look.say(100);
}

}  // namespace vokra

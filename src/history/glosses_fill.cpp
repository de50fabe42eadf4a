#include "history/glosses_fill.h"

#include <cstdint>
#include <string>

#include "history/gloss.h"
#include "history/row_codec.h"
#include "history/sqlite.h"
#include "history/upgrade_look.h"

namespace vokra {

void fill_glosses(Database& db, const UpgradeWatch& watch) {
    UpgradeLook look(watch);
    look.say(0);
    Statement count(db, "SELECT count(*) FROM results");
    const std::int64_t total = count.step() ? count.integer(0) : 0;
    // In the order of the ids, so that the new table is written at its end only.
    Statement results(db, "SELECT id, rows FROM results ORDER BY id");
    Statement insert(db, "INSERT INTO glosses(result_id, gloss) VALUES (?1, ?2)");
    std::int64_t done = 0;
    while (results.step()) {
        std::string gloss;
        try {
            gloss = gloss_of(unpack_rows(results.blob(1)));
        } catch (const StoreError&) {
            // Rows that the program cannot show either: no gloss, as for a result without meanings.
        }
        if (!gloss.empty()) {
            insert.bind(1, results.integer(0)).bind(2, gloss).step();
            insert.reset();
        }
        look.row(++done, total, 0, 100);
    }
    look.say(100);
}

}  // namespace vokra

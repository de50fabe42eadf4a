// One of several processes that create and fill the same new store at once: waits for the
// agreed moment, opens the store and records COUNT searches of its own. Exits 0 when all of it
// worked.
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "history/store.h"

int main(int argc, char** argv) {
    using namespace vokra;
    if (argc != 5) {
        std::fprintf(stderr, "usage: store_race_tool PATH START_NS COUNT TAG\n");
        return 2;
    }
    const std::chrono::system_clock::time_point start{std::chrono::nanoseconds(std::stoll(argv[2]))};
    const int count = std::stoi(argv[3]);
    const std::string tag = argv[4];
    while (std::chrono::system_clock::now() < start) std::this_thread::yield();
    OpenReport report;
    auto store = HistoryStore::open(argv[1], report);
    if (!store || report.state != OpenReport::State::Ready) {
        std::fprintf(stderr, "%s: state %d: %s\n", tag.c_str(), static_cast<int>(report.state), report.problem.c_str());
        return 1;
    }
    try {
        for (int i = 0; i < count; ++i) {
            store->record({{tag + "-" + std::to_string(i), "en-uk", i, "free", ResultSource::Search},
                           {{"head", {{false, tag}}}}});
        }
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "%s: %s\n", tag.c_str(), failure.what());
        return 1;
    }
    return 0;
}

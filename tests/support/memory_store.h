#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "lookup/credentials.h"

namespace vokra::test {

// A credential store in memory. Answers at once, unless reads are held back (a keyring that
// has not answered yet) or the store is broken (every operation fails).
class MemoryStore : public CredentialStore {
public:
    std::map<std::string, std::string> entries;
    bool hold_reads = false;
    bool broken = false;
    int writes = 0;  // store and remove calls

    void read(const std::string& entry, ReadDone done) override {
        if (hold_reads) {
            held_.emplace_back(entry, std::move(done));
        } else {
            done(lookup(entry));
        }
    }

    void store(const std::string& entry, const std::string& secret, WriteDone done) override {
        ++writes;
        if (!broken) entries[entry] = secret;
        if (done) done(!broken);
    }

    void remove(const std::string& entry, WriteDone done) override {
        ++writes;
        const bool removed = !broken && entries.erase(entry) > 0;
        if (done) done(removed);
    }

    // Answers the reads held back so far.
    void release_reads() {
        auto held = std::move(held_);
        held_.clear();
        for (auto& [entry, done] : held) done(lookup(entry));
    }

private:
    std::optional<std::string> lookup(const std::string& entry) const {
        const auto it = entries.find(entry);
        if (broken || it == entries.end()) return std::nullopt;
        return it->second;
    }

    std::vector<std::pair<std::string, ReadDone>> held_;
};

}  // namespace vokra::test

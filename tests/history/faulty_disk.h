#pragma once

namespace vokra::test {

// SQLite's default file system with faults on demand: installed as SQLite's default when the
// test program starts, so the store meets them as it would meet a real full or failing disk.
// Faults last while the object lives.
class FaultyDisk {
public:
    enum class Fault {
        Full,        // writes fail with SQLITE_FULL, and the -shm cannot grow (ENOSPC)
        ReadErrors,  // reads fail with an I/O error (EIO)
    };
    explicit FaultyDisk(Fault fault);
    ~FaultyDisk();
    FaultyDisk(const FaultyDisk&) = delete;
    FaultyDisk& operator=(const FaultyDisk&) = delete;
};

}  // namespace vokra::test

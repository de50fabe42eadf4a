/*
 * Wraps SQLite's default file system in one that forwards calls to it, except that reads, writes
 * or the mapping of shared memory fail while a fault is set. It registers itself during static
 * initialisation, so connections that use the default file system come through open(), which puts
 * a wrapper File in front of the real one and gives SQLite our method table. The methods unwrap
 * that File again and call the real one's methods. A FaultyDisk sets the mode for the whole
 * process, and the methods look at it on each call, so files that are already open are hit too.
 */
#include "faulty_disk.h"

#include <sqlite3.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace vokra::test {

namespace {

enum class Mode { None, Full, ReadErrors };
// Shared by all threads of the process; atomic, so one may switch it while another is inside
// SQLite.
std::atomic<Mode> mode{Mode::None};

sqlite3_vfs* real_vfs = nullptr;

// Our file, with the real one right behind it.
struct File {
    // Must stay first: SQLite holds a pointer to this member, and file() casts it back to the
    // File.
    sqlite3_file base;
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

File* file(sqlite3_file* f) { return reinterpret_cast<File*>(f); }
const sqlite3_io_methods* real_methods(sqlite3_file* f) { return file(f)->real()->pMethods; }

thread_local int fault_errno = 0;

int fault(int code, int error) {
    fault_errno = error;
    return code;
}

int close(sqlite3_file* f) { return real_methods(f)->xClose(file(f)->real()); }
int read(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset) {
    if (mode == Mode::ReadErrors) return fault(SQLITE_IOERR_READ, EIO);
    return real_methods(f)->xRead(file(f)->real(), buffer, amount, offset);
}
int write(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset) {
    // The kind of file is not looked at, so the log and the journal fail as the database does.
    if (mode == Mode::Full) return fault(SQLITE_FULL, ENOSPC);
    return real_methods(f)->xWrite(file(f)->real(), buffer, amount, offset);
}
int truncate(sqlite3_file* f, sqlite3_int64 size) { return real_methods(f)->xTruncate(file(f)->real(), size); }
int sync(sqlite3_file* f, int flags) { return real_methods(f)->xSync(file(f)->real(), flags); }
int file_size(sqlite3_file* f, sqlite3_int64* size) { return real_methods(f)->xFileSize(file(f)->real(), size); }
int lock(sqlite3_file* f, int level) { return real_methods(f)->xLock(file(f)->real(), level); }
int unlock(sqlite3_file* f, int level) { return real_methods(f)->xUnlock(file(f)->real(), level); }
int check_reserved(sqlite3_file* f, int* out) { return real_methods(f)->xCheckReservedLock(file(f)->real(), out); }
int file_control(sqlite3_file* f, int op, void* arg) { return real_methods(f)->xFileControl(file(f)->real(), op, arg); }
int sector_size(sqlite3_file* f) { return real_methods(f)->xSectorSize(file(f)->real()); }
int device(sqlite3_file* f) { return real_methods(f)->xDeviceCharacteristics(file(f)->real()); }
int shm_map(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
    // As the unix file system reports a -shm that cannot be grown on a full disk.
    if (mode == Mode::Full) return fault(SQLITE_IOERR_SHMSIZE, ENOSPC);
    return real_methods(f)->xShmMap(file(f)->real(), page, size, extend, out);
}
int shm_lock(sqlite3_file* f, int offset, int n, int flags) {
    return real_methods(f)->xShmLock(file(f)->real(), offset, n, flags);
}
void shm_barrier(sqlite3_file* f) { real_methods(f)->xShmBarrier(file(f)->real()); }
int shm_unmap(sqlite3_file* f, int remove) { return real_methods(f)->xShmUnmap(file(f)->real(), remove); }
int fetch(sqlite3_file*, sqlite3_int64 offset, int amount, void** out) {
    // No memory-mapped reads: every read goes through read() and its fault.
    *out = nullptr;
    (void)offset;
    (void)amount;
    // Success with a null page makes SQLite fall back to xRead.
    return SQLITE_OK;
}
int unfetch(sqlite3_file* f, sqlite3_int64 offset, void* page) {
    (void)f;
    (void)offset;
    (void)page;
    return SQLITE_OK;
}

// Version 3 covers the shared memory methods, which WAL mode needs, and fetch and unfetch.
const sqlite3_io_methods methods = {3,         close,     read,         write,      truncate,   sync,
                                    file_size, lock,      unlock,       check_reserved, file_control,
                                    sector_size, device,  shm_map,      shm_lock,   shm_barrier, shm_unmap,
                                    fetch,     unfetch};

int open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* f, int flags, int* out_flags) {
    (void)vfs;
    File* ours = file(f);
    // SQLite calls xClose even after a failed open if pMethods is set, so it stays null until the
    // real open has succeeded.
    ours->base.pMethods = nullptr;
    const int rc = real_vfs->xOpen(real_vfs, name, ours->real(), flags, out_flags);
    if (rc == SQLITE_OK) ours->base.pMethods = &methods;
    return rc;
}

// Every other call of the file system goes to the real one.
int last_error(sqlite3_vfs*, int n, char* text) {
    (void)n;
    (void)text;
    return mode == Mode::None ? errno : fault_errno;
}

sqlite3_vfs make_vfs() {
    real_vfs = sqlite3_vfs_find(nullptr);
    sqlite3_vfs vfs = *real_vfs;
    vfs.zName = "vokra-faulty-disk";
    // SQLite allocates this many bytes for a file: the wrapper, then the real file that real()
    // finds behind it.
    vfs.szOsFile = static_cast<int>(sizeof(File)) + real_vfs->szOsFile;
    vfs.pNext = nullptr;
    vfs.xOpen = open;
    vfs.xGetLastError = last_error;
    return vfs;
}

void install() {
    // Static, since SQLite keeps the pointer. It has to be built before the next line makes it the
    // default, or real_vfs would be the wrapper itself and open() would call itself without end.
    static sqlite3_vfs vfs = make_vfs();
    static const bool installed = sqlite3_vfs_register(&vfs, 1) == SQLITE_OK;
    (void)installed;
}

// From the start of the program, so that a connection opened before a fault meets it too.
const bool installed_at_start = (install(), true);

}  // namespace

FaultyDisk::FaultyDisk(Fault fault) {
    install();
    mode = fault == Fault::Full ? Mode::Full : Mode::ReadErrors;
}

// Goes back to None, not to the mode before, so two objects must not overlap.
FaultyDisk::~FaultyDisk() { mode = Mode::None; }

}  // namespace vokra::test

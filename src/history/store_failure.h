#pragma once

#include <string>

namespace vokra {

// Why the store could not do what was asked, in kinds that say what the user can do about it.
// Only Broken ever lets a file be moved aside.
enum class StoreFailure {
    None,
    Broken,    // SQLite says it is no database or corrupt, or it failed the integrity check
    Locked,    // another program held it longer than the busy time-out
    DiskFull,
    IoError,
    NoAccess,  // the file or its folder may not be read or written
    BadPath,   // the path cannot be examined (a link into a closed folder, a loop of links) or is no file
    Other,
};

// From SQLite's extended result code and the system's errno behind it.
StoreFailure classify_store_failure(int sqlite_code, int system_errno);
// From the errno of a failed system call on the store's path.
StoreFailure classify_errno(int error);

// What the user reads, in Japanese: the cause alone ("ディスクがいっぱいです"), then what to do
// about it ("（次の起動でもう一度試します）"). Never SQLite's own words.
std::string failure_cause(StoreFailure failure);
std::string failure_advice(StoreFailure failure);

}  // namespace vokra

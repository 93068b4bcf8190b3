#pragma once

#include "persistence/AtomicFile.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Who has a document open, as a small text file beside it that a sync
// service carries to the other machines: ".name.stz.lock". It only warns;
// nothing ever refuses to read a locked document.
struct LockOwner {
    std::string user;
    std::string host;
    long processId = 0;
    std::string since;  // local time "YYYY-MM-DDTHH:MM:SS"; empty: unknown
    // False for a lock that is there but cannot be read as one: another's
    // file the user may not read, a link, a FIFO, a folder, garbage. Its
    // owner is unknown; the other fields are empty.
    bool readable = true;
};

// This process on this machine, since now.
LockOwner ThisProcess();

// The lock file of the document at `documentPath`.
std::string LockFilePath(const std::string& documentPath);

// The largest lock file read; a larger one is not a lock of this program.
constexpr std::size_t kMaxLockBytes = 4096;

// The lock beside the document; nullopt when there is none. Never follows a
// link and never waits on what is no regular file.
std::optional<LockOwner> ReadLock(const std::string& documentPath);

// The lock file's text read as one: "key=value" lines of user, host, pid
// and since; without a user and a host it is an unknown owner's.
LockOwner ParseLock(std::string_view text);

// Writes `owner`'s lock beside the document. Creates it when there is none
// and replaces only a regular file; never writes through a link or into
// anything else found under the lock's name (EEXIST then).
WriteResult WriteLock(const std::string& documentPath, const LockOwner& owner);

// Removes the lock beside the document while it holds what `owner`'s lock
// holds; another's, and anything that is no regular file, stays.
void RemoveLock(const std::string& documentPath, const LockOwner& owner);

// Whether anything at all is found under the lock's name.
bool LockExists(const std::string& documentPath);

enum class LockState {
    Free,     // no lock, or one of `self`
    Stale,    // of this machine, by a process that is gone
    Foreign,  // of another user, machine or running process
};

// What the lock `lock` means for `self`. A process counts as gone only when
// the system says there is no such process; an unreadable lock is another's.
LockState JudgeLock(const std::optional<LockOwner>& lock, const LockOwner& self);

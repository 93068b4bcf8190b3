#pragma once

#include "persistence/AtomicFile.h"

#include <optional>
#include <string>

// Who has a document open, as a small text file beside it that a sync
// service carries to the other machines: ".name.stz.lock". It only warns;
// nothing ever refuses to read a locked document.
struct LockOwner {
    std::string user;
    std::string host;
    long processId = 0;
    std::string since;  // local time "YYYY-MM-DDTHH:MM:SS"; empty: unknown
};

// This process on this machine, since now.
LockOwner ThisProcess();

// The lock file of the document at `documentPath`.
std::string LockFilePath(const std::string& documentPath);

// The lock beside the document; nullopt when there is none or it cannot be
// read as one.
std::optional<LockOwner> ReadLock(const std::string& documentPath);

// Writes `owner`'s lock beside the document, replacing any.
WriteResult WriteLock(const std::string& documentPath, const LockOwner& owner);

// Removes the lock beside the document while it is `owner`'s; another's
// stays.
void RemoveLock(const std::string& documentPath, const LockOwner& owner);

enum class LockState {
    Free,     // no lock, or one of `self`
    Stale,    // of this machine, by a process that is gone
    Foreign,  // of another user, machine or running process
};

// What the lock `lock` means for `self`. A process counts as gone only when
// the system says there is no such process.
LockState JudgeLock(const std::optional<LockOwner>& lock, const LockOwner& self);

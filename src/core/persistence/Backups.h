#pragma once

#include <cstdint>
#include <string>
#include <vector>

// How many previous versions of one document are kept.
inline constexpr int kBackupsKept = 10;

struct BackupResult {
    bool ok = true;
    std::string message;  // on failure, in German
};

// Copies the document at `path`, if there is a regular file, into `folder`
// (created with its parents) as "<name>_<YYYY-MM-DD_HH-MM-SS><ext>" after its
// modification time in local time, then deletes the oldest copies of the same
// document name beyond `keep`. Never touches `path` itself.
BackupResult BackupDocument(const std::string& path, const std::string& folder, int keep = kBackupsKept);

struct BackupEntry {
    std::string path;         // the copy
    std::string document;     // the name of the document it was taken from
    std::string stamp;        // "YYYY-MM-DD HH:MM:SS", local time of the version
    std::uintmax_t size = 0;  // bytes
};

// The copies in `folder`, newest first; none when the folder is missing.
std::vector<BackupEntry> ListBackups(const std::string& folder);

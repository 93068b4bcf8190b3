#pragma once

#include <cstdint>
#include <string>
#include <vector>

// How many previous versions of one document are kept.
inline constexpr int kBackupsKept = 10;

struct BackupResult {
    bool ok = true;
    std::string message;  // on failure, in German, with the reason
};

// Keeps the version of the document at `path` that is about to be replaced.
// Each document has its own subfolder of `folder` (created with its parents),
// decided by its full path, so that two documents of the same name in two
// folders never share their copies. The copy is named
// "<name>_<YYYY-MM-DD_HH-MM-SS><ext>" after the version's modification time in
// local time and written like a save: a copy that is listed is whole. No copy
// is made when there is no regular file at `path` or when it equals the
// newest copy already kept; so the last `keep` copies are distinct versions,
// however often an unchanged document is saved. The oldest copies beyond
// `keep` are deleted. Never touches `path` itself.
BackupResult BackupDocument(const std::string& path, const std::string& folder, int keep = kBackupsKept);

// The same for a version of the document at `documentPath` that lies
// elsewhere (a sync service's conflict copy): kept among its copies, named
// after the document and the version's time. Never touches either file.
BackupResult BackupVersion(const std::string& documentPath, const std::string& path, const std::string& folder,
                           int keep = kBackupsKept);

struct BackupEntry {
    std::string path;      // the copy
    std::string document;  // the name of the document it was taken from
    // The folder the document lies in; empty for copies kept by name only,
    // as older versions of the program kept them.
    std::string documentFolder;
    std::string stamp;        // "YYYY-MM-DD HH:MM:SS", local time of the version
    std::uintmax_t size = 0;  // bytes
};

// The copies in `folder`, newest first; none when the folder is missing.
std::vector<BackupEntry> ListBackups(const std::string& folder);
// The copies kept of the document at `documentPath` alone, newest first.
std::vector<BackupEntry> ListBackupsOf(const std::string& documentPath, const std::string& folder);

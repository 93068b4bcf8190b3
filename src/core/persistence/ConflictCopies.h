#pragma once

#include <string>
#include <vector>

// Whether `name` is what a sync service calls its copy of the file named
// `documentName` when two machines changed it at once:
//   Syncthing           "name.sync-conflict-YYYYMMDD-HHMMSS-DEVICE.stz"
//   Nextcloud, ownCloud "name (conflicted copy YYYY-MM-DD HHMMSS).stz"
//   Dropbox             "name (… conflicted copy …).stz",
//                       "name (… in Konflikt stehende Kopie …).stz"
// Letters of the service's words in any case.
bool IsConflictCopyName(const std::string& name, const std::string& documentName);

// The regular files beside the document at `documentPath` that are its
// conflict copies, as paths, oldest first by modification time.
std::vector<std::string> FindConflictCopies(const std::string& documentPath);

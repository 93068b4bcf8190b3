#pragma once

#include <string>
#include <vector>

// Whether `name` is what a sync service calls its copy of the file named
// `documentName` when two machines changed it at once:
//   Syncthing           "name.sync-conflict-YYYYMMDD-HHMMSS-DEVICE.stz"
//   Nextcloud, ownCloud "name (conflicted copy YYYY-MM-DD HHMMSS).stz"
//   Dropbox             "name (WHO's conflicted copy YYYY-MM-DD).stz",
//                       "name (in Konflikt stehende Kopie von WHO YYYY-MM-DD).stz"
// The tag stands right after the name's stem and is the only one: the copy of
// "name (alt).stz" is no copy of "name.stz". Letters of the service's words in
// any case.
bool IsConflictCopyName(const std::string& name, const std::string& documentName);

// The regular files beside the document at `documentPath` that are its
// conflict copies, as paths, oldest first by modification time.
std::vector<std::string> FindConflictCopies(const std::string& documentPath);

#pragma once

#include "persistence/AtomicFile.h"
#include "persistence/CarefulOpen.h"
#include "persistence/Document.h"
#include "persistence/DocumentReader.h"

#include <string>

struct FileIdentity;

// Reads the file at `path` into `doc`, all or nothing (see ReadDocument, also
// for `over`). The message of a failure names the path and the reason, in
// German. After a read, `read` (when given) tells which version of the file
// it was. A file the program found beside another (a conflict copy, a backup)
// is read with Links::Refuse.
ReadResult LoadTimeSheetFile(const std::string& path, Document& doc, FileIdentity* read = nullptr,
                             const ReadOver* over = nullptr, Links links = Links::Follow);

// Writes a document or "options.dat", the current layout, to `path` through
// WriteFileAtomically: on any failure the old file stays as it was, and a
// target that is no regular file the user may write is refused. `kept` as
// for WriteDocument.
WriteResult SaveDocumentFile(const std::string& path, const SettingsVersions& settings, const TimeStore& store,
                             const PrinterCodes& printer, const KeptExtension* kept = nullptr);
// The same, and `written` tells which version of the file the write left.
WriteResult SaveDocumentFile(const std::string& path, const SettingsVersions& settings, const TimeStore& store,
                             const PrinterCodes& printer, FileIdentity& written, const KeptExtension* kept = nullptr);
WriteResult SaveDocumentFile(const std::string& path, const Document& doc);

struct KeepResult {
    bool ok = false;
    std::string keptAs;   // the new path, when ok
    std::string message;  // on failure, in German
};

// Keeps the file at `path` as it is now under `path` + ".defekt-" + `stamp`
// (adding "-2", "-3"... when that name is taken), the file itself staying
// where it is: a hard link, which a later write replacing the file leaves
// alone, or a copy where links are not possible. Never replaces a file.
KeepResult KeepCopyOfFile(const std::string& path, const std::string& stamp);

// Moves a file that could not be read out of the way before it would be
// overwritten: renames `path` to `path` + ".defekt-" + `stamp`, adding "-2",
// "-3"... when that name is taken. Never replaces an existing file.
KeepResult KeepUnreadableFile(const std::string& path, const std::string& stamp);

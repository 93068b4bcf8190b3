#pragma once

#include "persistence/Document.h"
#include "persistence/DocumentReader.h"

#include <string>

// Reads the file at `path` into `doc`, all or nothing (see ReadDocument).
// The message of a failure names the path and the reason, in German.
ReadResult LoadOptionsFile(const std::string& path, Document& doc);

struct WriteResult {
    bool ok = true;
    // On failure: what went wrong, in German, with the path.
    std::string message;
};

// Writes the current layout to `path` atomically: a temporary file in the same
// folder is written, flushed to disk and renamed over `path`. On any failure
// the old file stays as it was and the temporary file is removed. A target
// that is there but is no regular file (a device, a pipe, a folder), is read-
// only or is a loop of symbolic links is refused with the German reason.
WriteResult SaveOptionsFile(const std::string& path, const SettingsVersions& settings, const TimeStore& store,
                            const PrinterCodes& printer);
WriteResult SaveOptionsFile(const std::string& path, const Document& doc);

struct KeepResult {
    bool ok = false;
    std::string keptAs;   // the new path, when ok
    std::string message;  // on failure, in German
};

// Moves a file that could not be read out of the way before it would be
// overwritten: renames `path` to `path` + ".defekt-" + `stamp`, adding "-2",
// "-3"... when that name is taken. Never replaces an existing file.
KeepResult KeepUnreadableFile(const std::string& path, const std::string& stamp);

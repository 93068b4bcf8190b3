#pragma once

#include "persistence/Document.h"
#include "persistence/DocumentReader.h"

#include <iosfwd>
#include <string>

// Reads the document at `path` for a command, either layout. On any failure
// (missing, unreadable, refused, damaged) writes a German message to `err`
// and returns false; `doc` is then unchanged. `over`: see ReadDocument.
// `read`, when given, receives the whole result (what was kept unread, for a
// write back in place).
bool LoadDocumentForCli(const std::string& path, Document& doc, std::ostream& err, const ReadOver* over = nullptr,
                        ReadResult* read = nullptr);

#pragma once

#include "persistence/AtomicFile.h"

#include <string>
#include <string_view>

// Writes an export (CSV, PDF, a spreadsheet) given as its finished bytes to
// `path` through WriteFileAtomically, with the same refusals as a document.
// On failure the old file stays as it was; the message names the path and the
// reason, in German.
WriteResult SaveExportFile(const std::string& path, std::string_view bytes);

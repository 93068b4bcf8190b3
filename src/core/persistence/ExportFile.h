#pragma once

#include "persistence/OptionsFile.h"

#include <string>
#include <string_view>

// Writes `bytes` to `path` atomically, like SaveOptionsFile: a temporary file
// in the same folder, flushed and renamed over `path`. On failure the old
// file stays as it was; the message names the path and the reason, in German.
WriteResult SaveExportFile(const std::string& path, std::string_view bytes);

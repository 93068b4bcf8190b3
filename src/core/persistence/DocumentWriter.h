#pragma once

#include "persistence/Document.h"
#include "settings/SettingsVersions.h"

class ByteSink;
class TimeStore;

// Writes the current layout, every section, to `sink`: the sections with the
// newest version of the settings, then, only when there are older versions
// or a setting of no section is not at its start value, the extension block. Returns false as soon as the sink
// refuses bytes (its Error says why); what was written by then is
// incomplete. Texts of the store go out as UTF-16; times of the time pickers
// as their time of day; flags as 0 or 1.
// `kept`, when given, is what the file read held unread after its sections:
// a block of a later version goes out instead of this program's block,
// records of unknown types at the end of it.
bool WriteDocument(ByteSink& sink, const SettingsVersions& settings, const TimeStore& store,
                   const PrinterCodes& printer, const KeptExtension* kept = nullptr);

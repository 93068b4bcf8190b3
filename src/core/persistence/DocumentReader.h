#pragma once

#include "persistence/Document.h"

#include <cstddef>
#include <optional>
#include <string>
#include <utility>

class ByteReader;
class ByteSource;
struct FontSetting;

// An earlier version of a document a read fills in from; see ReadDocument.
struct ReadOver {
    const SettingsVersions& settings;
    const TimeStore& store;
    std::optional<PrinterCodes> printer;
};

enum class ReadStatus {
    Read,           // the whole file was read and applied
    NotFound,       // there is no such file
    Unreadable,     // it exists but cannot be opened (rights, a folder...)
    RefusedMarker,  // a layout this program does not read; nothing applied
    Damaged,        // cut short or invalid; nothing applied
};

struct ReadResult {
    ReadResult() = default;
    ReadResult(ReadStatus readStatus, std::string readMessage, std::string readNotice = {})
        : status(readStatus), message(std::move(readMessage)), notice(std::move(readNotice))
    {
    }

    ReadStatus status = ReadStatus::Read;
    // For every status but Read: what happened, in German, for the user.
    std::string message;
    // With Read: what the user should still know, in German (an extension
    // block that was ignored, settings another program changed); "" mostly.
    std::string notice;
    // With Read: what followed the sections and was kept unread.
    KeptExtension kept;
    // With Read: bytes after the sections were neither read nor kept (a
    // damaged block); the next write of the file drops them.
    bool extensionDamaged = false;
};

// Reads a file of either layout into `doc`, all or nothing: the read goes into
// a staging copy that starts with the settings of doc's newest version, its
// printer codes and an empty store, so settings that the file lacks keep
// their values; only a complete read replaces doc. The sections give the
// newest version of the settings, the extension block after them the older
// ones and the settings of no section; a block that does not check out is ignored (the
// notice says so). Any bytes are safe to pass.
//
// With `over`, the read is one side of a merge and starts from that earlier
// version instead (every version of its settings, its printer codes), and
// what the file does not hold stays as there: a missing carry-over section
// keeps its carry-overs, and a file cut short before its last section (which
// so holds no extension block) keeps its older versions and the settings of
// no section.
ReadResult ReadDocument(ByteSource& source, Document& doc, const ReadOver* over = nullptr);

// The longest one-line setting text (currency, name, header line) a file
// gives, in UTF-16 units; the rest of a longer one is passed over.
constexpr std::size_t kMaxSettingTextUnits = 1000;

// One wide string: int32 count n, then n UTF-16LE code units, of which the
// first kMaxSettingTextUnits are kept (without a half surrogate pair at the
// cut). False (and the reader failed) on a negative count or one beyond the
// bytes left.
bool ReadWideString(ByteReader& reader, std::u16string& text);

// One font record into `font`, fields in file order, the pixels per inch
// before the size. False (and the reader failed) when the record is cut.
bool ReadFontRecord(ByteReader& reader, FontSetting& font);

// The time of day of a time picker's value: its fraction of a day, 0 <= t < 1;
// 0 for NaN and infinities.
double TimeOfDay(double value);

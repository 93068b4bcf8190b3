#pragma once

#include "persistence/Document.h"
#include "settings/SettingsVersions.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

// The extension block after the last section, as docs/file-format.md
// describes it: what the sections cannot hold (the older versions of the
// settings, the settings declared in no section), where readers of the
// sections alone pass it by.
namespace detail {

// "RRVX", CR LF, Ctrl-Z, LF: text tools and transfers that mangle line ends
// or stop at Ctrl-Z break it visibly.
inline constexpr std::array<std::byte, 8> kExtensionMarker{std::byte{'R'},  std::byte{'R'},  std::byte{'V'},
                                                           std::byte{'X'},  std::byte{'\r'}, std::byte{'\n'},
                                                           std::byte{0x1A}, std::byte{'\n'}};
constexpr std::int32_t kExtensionVersion = 1;

// The common CRC-32 (zlib's) of `bytes`, going on from `crc` (0 to start).
std::uint32_t Crc32(std::uint32_t crc, std::span<const std::byte> bytes);

// Whether a file of `versions` needs the block: there is more than one
// version, or a setting that only the block keeps is not at its start value.
bool NeedsExtension(const SettingsVersions& versions);

// The whole block for `versions`: every version as a record of its from-month
// and its versioned settings by name, the document-wide settings that only
// the block keeps when one of them is not at its start value, then
// `keptRecords` as they are. `sectionsCrc` is the CRC-32 of every byte before
// the block.
std::vector<std::byte> EncodeExtension(const SettingsVersions& versions, std::uint32_t sectionsCrc,
                                       std::span<const std::byte> keptRecords = {});

// Reads the block that `tail` (every byte after the last section) begins
// with into `versions`, whose one version holds what the sections hold.
// The sections' settings stay those of the newest version; the block adds
// the older versions and what only it keeps. A block that does not check out
// changes nothing. `sectionsCrc` gives the CRC-32 of the bytes before the
// block; it is asked only of a block that checks out. Answers what the user
// should hear, in German ("" when the block was read as written): a block
// that was ignored, or sections changed by another program. `kept` gets a
// block of a later version whole, and the records of unknown types of a
// block that was read; `damaged` tells that the tail was neither read nor
// kept.
std::string DecodeExtension(std::span<const std::byte> tail, const std::function<std::uint32_t()>& sectionsCrc,
                            SettingsVersions& versions, KeptExtension& kept, bool& damaged);

}  // namespace detail

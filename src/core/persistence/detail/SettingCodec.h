#pragma once

#include "settings/SettingDeclarations.h"

#include <cstddef>
#include <vector>

class ByteReader;

namespace detail {

// One setting's value as the file keeps it, into `settings`; a tick section
// holds `ticks` entries. A damaged value fails the reader.
void ReadSetting(ByteReader& reader, const SettingDeclaration& setting, std::size_t ticks, Settings& settings);

// One setting's value as the writer writes it; the holiday ticks all of them.
std::vector<std::byte> EncodeSetting(const SettingDeclaration& setting, const Settings& settings);

}  // namespace detail

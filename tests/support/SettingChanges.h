#pragma once

#include "settings/SettingDeclarations.h"

// Gives the declared setting in `settings` another value of its kind, one
// the file keeps exactly: a number moves by 1.5, a time by three hours, a
// flag and every holiday tick turn over, a text and a face name grow, the
// own holidays gain one.
void ChangeSetting(const SettingDeclaration& setting, Settings& settings);

// Defaults with every declared setting changed so.
Settings EverySettingChanged();

// `settings` with every setting that only the extension block keeps at its
// start value: what a file of sections alone holds.
Settings SectionsOnly(Settings settings);

#pragma once

// Settings that only the test build declares (RERA_TEST_SETTINGS), one of
// each kind. They change nothing but Settings and its declarations: the
// reader and the writer are the program's own.

#include <cstdint>
#include <string>

struct TestSettings {
    double rate{};               // per version, in the extension block
    std::u16string footLine;     // for the whole document, in the extension block
    std::int32_t lastSection{};  // at the end of the last section
    bool operator==(const TestSettings&) const = default;
};

// Expanded in the list of SettingDeclarations.cpp. A real setting never goes
// into a section: readers of the format read the sections by their fixed
// sizes. Here it shows that the walk alone carries one there too.
// clang-format off
#define RERA_TEST_SETTING_DECLARATIONS                                                        \
    Number("test.rate", ExtensionBlock, kVersioned, FIELD(test.rate), 2.5),                   \
    Text("test.footLine", ExtensionBlock, kShared, FIELD(test.footLine), u"Fu\u00DFzeile"),   \
    WholeNumber("test.lastSection", NightOnHolidays, kShared, FIELD(test.lastSection), 7),
// clang-format on

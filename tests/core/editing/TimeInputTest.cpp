/*
 * Checks how typed keys build a time buffer and how a committed buffer becomes a fraction of a
 * day. AppendTimeKey inserts the colon after two digits, pads a single hour digit before a typed
 * colon and reports the key that completes hh:mm. ParseTimeBuffer pads short buffers, repairs a
 * bad four-character one and rejects hours past 23 or minutes past 59.
 */
#include "editing/TimeInput.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

struct TypingCase {
    const char* name;
    std::u16string keys;
    std::u16string buffer;  // after the keys
    int completeAt;         // index of the key that completes the time, -1 none
};

TEST(TimeInputTest, KeysBuildTheBuffer)
{
    const std::vector<TypingCase> cases = {
        {"digits only get the separator after two", u"0830", u"08:30", 3},
        {"colon after one digit supplies the zero", u"7:30", u"07:30", 3},
        {"colon after one digit, then one more", u"7:3", u"07:3", -1},
        {"colon after the automatic one is ignored", u"08:", u"08:", -1},
        {"colon in the minutes is ignored", u"08:3:", u"08:3", -1},
        {"three digits", u"253", u"25:3", -1},
    };
    for (const TypingCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The first key starts the edit as it is.
        std::u16string buffer(1, c.keys[0]);
        int completedAt = -1;
        for (std::size_t i = 1; i < c.keys.size(); ++i) {
            // A true return marks the key that completed the time.
            if (AppendTimeKey(buffer, c.keys[i])) {
                completedAt = static_cast<int>(i);
            }
        }
        EXPECT_EQ(buffer, c.buffer);
        EXPECT_EQ(completedAt, c.completeAt);
    }
}

struct ParseCase {
    const char* name;
    std::u16string buffer;
    std::optional<int> minutes;  // stored time in minutes of the day
};

TEST(TimeInputTest, CommittedBufferIsReadWithRepairs)
{
    // A lone 8 reads as 08:00; 25:3 fails as hour 25, so dropping the 5 and moving the colon gives
    // 2:53; the same repair of 99:9 gives 9:99, which is still rejected.
    const std::vector<ParseCase> cases = {
        {"a lone digit is whole hours", u"8", 8 * 60},
        {"three characters get 00", u"08:", 8 * 60},
        {"four characters read as they are first", u"08:3", 8 * 60 + 3},
        {"complete", u"08:30", 8 * 60 + 30},
        {"four characters repaired: third dropped, colon after first", u"25:3", 2 * 60 + 53},
        {"midnight", u"00:00", 0},
        {"last minute", u"23:59", 23 * 60 + 59},
        {"hour 25 even with 00", u"25:", std::nullopt},
        {"hour 24", u"24:00", std::nullopt},
        {"minute 75", u"08:75", std::nullopt},
        {"repair gives minute 99", u"99:9", std::nullopt},
        {"empty", u"", std::nullopt},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<double> time = ParseTimeBuffer(c.buffer);
        ASSERT_EQ(time.has_value(), c.minutes.has_value());
        if (time) {
            // Times are stored as minutes / 1440, e.g. 08:30 as 510 / 1440.
            EXPECT_DOUBLE_EQ(*time, *c.minutes / 1440.0);
        }
    }
}

TEST(TimeInputTest, StoredTimeIsFractionOfADay)
{
    EXPECT_EQ(ParseTimeBuffer(u"08:30"), 8.5 / 24);
    EXPECT_EQ(ParseTimeBuffer(u"12:00"), 0.5);
}

}  // namespace

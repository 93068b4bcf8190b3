/*
 * Applies the Settings default checks to TSettings, whose members carry the names the row labels
 * use. The expected numbers, flags, texts, colours, fonts and ticks match those of Settings row
 * for row, so both types must start from the same defaults.
 */
#include "settings/TSettings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(TSettingsTest, NumberDefaults)
{
    const TSettings s;
    struct Case {
        const char* name;
        double value;
        double expected;
    };
    // The values are copied from the single default-constructed s as the table is built.
    const std::vector<Case> cases = {
        {"KrankEd", s.KrankEd, 5},
        {"UrlaubEd", s.UrlaubEd, 5},
        {"FreiEd", s.FreiEd, 5},
        {"LohnEd", s.LohnEd, 10},
        {"FeierFEd", s.FeierFEd, 1.5},
        {"SonnTagFEd", s.SonnTagFEd, 1.5},
        {"SamstagFEd", s.SamstagFEd, 1},
        {"Schicht1FEd", s.Schicht1FEd, 1},
        {"JUrlaubEd", s.JUrlaubEd, 30},
        {"RandEd", s.RandEd, 15},
        {"ZellEd", s.ZellEd, 1},
        {"Std1", s.Std1, 8},
        {"Faktor1Ed", s.Faktor1Ed, 1.2},
        {"Std3", s.Std3, 160},
        {"Faktor3Ed is an amount", s.Faktor3Ed, 5},
        {"NachtFaktorEd", s.NachtFaktorEd, 1.2},
        // Times are fractions of a day.
        {"break Monday", s.DateTimePicker2, 0},
        {"break Sunday", s.DateTimePicker8, 0},
        {"night from 20:00", s.DateTimePicker9, 20.0 / 24},
        {"night to 06:00", s.DateTimePicker10, 6.0 / 24},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        // Compared with a tolerance of a few units in the last place, so fractions such as 6.0/24
        // compare equal.
        EXPECT_DOUBLE_EQ(row.value, row.expected);
    }
    EXPECT_EQ(s.mark1ed, 8);
    EXPECT_EQ(s.mark2ed, 14);
}

TEST(TSettingsTest, FlagsTextsColoursAndFonts)
{
    const TSettings s;
    EXPECT_EQ(s.WaehrEd, u"\u20AC");
    EXPECT_EQ(s.NameEd, u"Ihr Name");
    EXPECT_TRUE(s.KopfzeileEd.empty());
    // Day counts and hh:mm sums are shown; no rule or marking is switched on.
    EXPECT_TRUE(s.ShowUrlaubeCheck);
    EXPECT_TRUE(s.ShowSumFormatCheck);
    // Every flag in this list must start switched off.
    for (bool flag : {s.TimeAusGleich, s.DonotShowEURCheck, s.CheckBox1, s.UeberAbzugCheck, s.CheckBox2, s.CheckBox3,
                      s.CheckBox4, s.CheckBox5, s.NachtStundenCheck, s.NoNightOnHolidaysCheck, s.markcheck1,
                      s.markcheck2})
        EXPECT_FALSE(flag);

    // Colours are compared as whole 32-bit values.
    EXPECT_EQ(s.ColorComboBox1, 0x00FFFFFFu);
    EXPECT_EQ(s.ColorComboBox2, 0x00C4FFC4u);
    EXPECT_EQ(s.ColorComboBox3, 0x00C4C4FFu);
    EXPECT_EQ(s.ColorComboBox4, 0x0000FFFFu);

    EXPECT_EQ(s.FontDialog1.name, u"Tahoma");
    EXPECT_EQ(s.FontDialog1.size, 8);
    EXPECT_EQ(s.FontDialog2.name, u"Arial Black");
    EXPECT_EQ(s.FontDialog2.size, 12);
    EXPECT_EQ(s.FontDialog4.name, u"Arial Narrow");
    EXPECT_EQ(s.FontDialog4.size, 8);
}

TEST(TSettingsTest, AllHolidaysButTheAustrianDaysAreTicked)
{
    const TSettings s;
    // Here DefaultHolidayTicks is the static member of TSettings, not a free function.
    EXPECT_EQ(s.FeiertageList, TSettings::DefaultHolidayTicks());
    for (int p = 0; p < kHolidayCount; ++p)
        EXPECT_EQ(s.FeiertageList[static_cast<std::size_t>(p)], p < kHolidayCount - 3) << "position " << p;
}

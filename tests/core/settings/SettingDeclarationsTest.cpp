/*
 * Checks the table of setting declarations. Each name must match a lowercase dotted pattern,
 * appear only once and be found by lookup, and each entry's field accessor must reach a field that
 * no other entry shares. ChangeSetting alters one declared value at a time, so its effect on all
 * the other values can be compared with a default Settings.
 */
#include "settings/SettingDeclarations.h"

#include "support/SettingChanges.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

TEST(SettingDeclarationsTest, NamesAreDottedUniqueAndFound)
{
    // Each segment starts with a lowercase letter followed by letters or digits, so
    // "pay.hourlyWage" matches while "Pay.x" and "pay..x" do not.
    const std::regex dotted("[a-z][A-Za-z0-9]*(\\.[a-z][A-Za-z0-9]*)*");
    std::set<std::string_view> names;
    for (const SettingDeclaration& setting : SettingDeclarations()) {
        SCOPED_TRACE(setting.name);
        EXPECT_TRUE(std::regex_match(std::string(setting.name), dotted));
        // insert returns false in second for a name already seen.
        EXPECT_TRUE(names.insert(setting.name).second);
        // Compares addresses: lookup must return the table's own entry, not an equal copy.
        EXPECT_EQ(FindSettingDeclaration(setting.name), &setting);
    }
    EXPECT_EQ(FindSettingDeclaration("pay"), nullptr);
    EXPECT_EQ(FindSettingDeclaration(""), nullptr);
}

// A declaration reads and writes one field, a field of its own: changing it
// leaves every other declared value at its start value.
TEST(SettingDeclarationsTest, EachReachesAFieldOfItsOwn)
{
    const Settings defaults;
    for (const SettingDeclaration& setting : SettingDeclarations()) {
        SCOPED_TRACE(setting.name);
        Settings s;
        ChangeSetting(setting, s);
        // Both accessors of the field must resolve to the same object inside s.
        std::visit([&](const auto& field) { EXPECT_EQ(&field.in(s), &field.of(s)); }, setting.field);
        for (const SettingDeclaration& other : SettingDeclarations())
            std::visit(
                [&](const auto& field) {
                    // Only the entry that was changed may differ from the defaults.
                    if (&other == &setting)
                        EXPECT_NE(field.in(s), field.in(defaults));
                    else
                        EXPECT_EQ(field.in(s), field.in(defaults)) << other.name;
                },
                other.field);
    }
}

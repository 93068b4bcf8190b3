/*
 * Changes settings through their declarations: ChangeSetting picks a change by the declared
 * encoding, EverySettingChanged applies it once to each declaration of fresh defaults, and
 * SectionsOnly resets each declaration that reports InBlock back to its start value.
 */
#include "support/SettingChanges.h"

#include <cmath>

void ChangeSetting(const SettingDeclaration& setting, Settings& s)
{
    switch (setting.encoding) {
        case SettingEncoding::Number:
            // Numbers and whole numbers move by a fixed step, so every value differs from where it
            // started.
            setting.Of<double>(s) += 1.5;
            break;
        case SettingEncoding::Time: {
            double& time = setting.Of<double>(s);
            // A time is a fraction of a day: 0.125 adds three hours, and fmod wraps past midnight,
            // e.g. 0.9375 becomes 0.0625.
            time = std::fmod(time + 0.125, 1.0);
            break;
        }
        case SettingEncoding::WholeNumber:
            setting.Of<std::int32_t>(s) += 3;
            break;
        case SettingEncoding::Flag:
            setting.Of<bool>(s) = !setting.Of<bool>(s);
            break;
        case SettingEncoding::Colour:
            // XOR flips fixed bits, so the colour always differs from its start value.
            setting.Of<std::uint32_t>(s) ^= 0x00102030u;
            break;
        case SettingEncoding::Text:
            setting.Of<std::u16string>(s) += u" \u00E4\u20AC";
            break;
        case SettingEncoding::Font: {
            FontSetting& font = setting.Of<FontSetting>(s);
            font.name += u" X";
            font.size += 1;
            // Italic is toggled, so the style differs whatever it was before.
            font.style ^= FontSetting::kItalic;
            font.color ^= 0x00000010u;
            font.charset = 238;
            font.pitch = 2;
            font.pixelsPerInch = 120;
            break;
        }
        case SettingEncoding::HolidayTicks:
            for (bool& tick : setting.Of<HolidayTicks>(s))
                tick = !tick;
            break;
        case SettingEncoding::OwnHolidays:
            // Each call appends one more own holiday, so calling twice adds two.
            setting.Of<OwnHolidays>(s).push_back(
                {u"Betriebsausflug ä", OwnHolidayKind::FromEaster, 1, 1, 10, 2001, 2099, false});
            break;
    }
}

Settings EverySettingChanged()
{
    Settings s;
    for (const SettingDeclaration& setting : SettingDeclarations())
        ChangeSetting(setting, s);
    return s;
}

Settings SectionsOnly(Settings settings)
{
    // Only declarations in the extension block are reset; the others keep their values.
    for (const SettingDeclaration& setting : SettingDeclarations())
        if (setting.InBlock())
            setting.Reset(settings);
    return settings;
}

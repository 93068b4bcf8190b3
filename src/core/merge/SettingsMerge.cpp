/*
 * Merges two Settings values against their bases, one declared setting at a time. MergeSettings
 * walks SettingDeclarations() and skips those outside the scope. std::visit then dispatches on the
 * field's type: holiday ticks to MergeTicks, tick by tick; own holidays to MergeOwnHolidays,
 * holiday by holiday; everything else to MergeSetting. Each result goes into two copies that both
 * start as mine. `settings` takes values settled to theirs, and `theirsChosen` also takes theirs'
 * value for every conflict. Choose can therefore settle a conflict by copying the whole setting
 * from one copy to the other. Conflict texts come from SettingText and the helpers, in German
 * words.
 */
#include "merge/SettingsMerge.h"

#include "merge/detail/Settle.h"
#include "text/TextFormats.h"
#include "text/Win1252.h"

#include <cstdio>
#include <cstring>
#include <type_traits>

namespace {

// Doubles compare byte for byte, so a NaN matches an identical NaN, while 0.0 and -0.0 differ.
template <typename T>
bool Same(const T& a, const T& b)
{
    if constexpr (std::is_same_v<T, double>)
        return std::memcmp(&a, &b, sizeof a) == 0;
    else
        return a == b;
}

std::string ColourText(std::uint32_t colour)
{
    char text[24];
    // A top byte of all ones marks a system colour, shown by its low byte as an index. Otherwise
    // the low byte prints first: 0x00336699 becomes "#996633".
    if ((colour & 0xFF000000u) == 0xFF000000u)
        std::snprintf(text, sizeof text, "Systemfarbe %u", colour & 0xFFu);
    else
        std::snprintf(text, sizeof text, "#%02X%02X%02X", colour & 0xFFu, (colour >> 8) & 0xFFu,
                      (colour >> 16) & 0xFFu);
    return text;
}

std::string FontText(const FontSetting& font)
{
    // Name, size in points, then one German word for each style bit set, in a fixed order.
    std::string text = Utf16ToUtf8(font.name) + " " + std::to_string(font.size) + " pt";
    if (font.style & FontSetting::kBold)
        text += ", fett";
    if (font.style & FontSetting::kItalic)
        text += ", kursiv";
    if (font.style & FontSetting::kUnderline)
        text += ", unterstrichen";
    if (font.style & FontSetting::kStrikeOut)
        text += ", durchgestrichen";
    return text;
}

// Follows the same pattern as a cell: an equal value returns early, and otherwise Settle decides
// between the sides.
template <typename T>
void MergeSetting(const SettingDeclaration& declaration, const SettingField<T>& field,
                  std::span<const Settings* const> bases, const Settings& mine, const Settings& theirs,
                  const RegionalFormat& format, SettingsMerge& merge)
{
    const T& mineValue = field.in(mine);
    const T& theirsValue = field.in(theirs);
    if (Same(mineValue, theirsValue))
        return;
    const std::optional<MergeSide> side = detail::Settle(
        bases.size(), [&](std::size_t i) { return field.in(*bases[i]); }, mineValue, theirsValue, Same<T>);
    // Settled to mine: both copies already hold mine's value.
    if (side == MergeSide::Mine)
        return;
    // `theirsChosen` takes theirs whether the setting settled to theirs or conflicts; `settings`
    // takes it only when settled to theirs.
    field.of(merge.theirsChosen) = theirsValue;
    if (side == MergeSide::Theirs) {
        field.of(merge.settings) = theirsValue;
        return;
    }
    MergeConflict conflict;
    conflict.field = std::string(declaration.name);
    if (!bases.empty())
        conflict.base = SettingText(declaration, *bases.front(), format);
    conflict.mine = SettingText(declaration, mine, format);
    conflict.theirs = SettingText(declaration, theirs, format);
    merge.conflicts.push_back(std::move(conflict));
}

// The names of the holidays of `positions` ticked in `ticks`; "keiner" for none.
std::string TickedNames(const HolidayTicks& ticks, const std::vector<std::size_t>& positions)
{
    // Only the listed positions appear, in the order of `positions`.
    std::string names;
    for (const std::size_t p : positions) {
        if (!ticks[p])
            continue;
        names += names.empty() ? "" : ", ";
        names += kHolidayList[p].name;
    }
    return names.empty() ? "keiner" : names;
}

// Each position settles on its own. With a base ticking 5 but not 3, mine ticking 3, and theirs
// unticking 5, mine's tick 3 and theirs' untick 5 each settle to the side that changed them. Only
// the positions left open form the single conflict, and its texts name just those positions.
void MergeTicks(const SettingDeclaration& declaration, const SettingField<HolidayTicks>& field,
                std::span<const Settings* const> bases, const Settings& mine, const Settings& theirs,
                SettingsMerge& merge)
{
    const HolidayTicks& mineTicks = field.in(mine);
    const HolidayTicks& theirsTicks = field.in(theirs);
    std::vector<std::size_t> open;
    for (std::size_t p = 0; p < mineTicks.size(); ++p) {
        if (mineTicks[p] == theirsTicks[p])
            continue;
        const std::optional<MergeSide> side = detail::Settle(
            bases.size(), [&](std::size_t i) { return field.in(*bases[i])[p]; }, mineTicks[p], theirsTicks[p],
            [](bool a, bool b) { return a == b; });
        if (side == MergeSide::Mine)
            continue;
        field.of(merge.theirsChosen)[p] = theirsTicks[p];
        if (side == MergeSide::Theirs)
            field.of(merge.settings)[p] = theirsTicks[p];
        else
            open.push_back(p);
    }
    if (open.empty())
        return;
    MergeConflict conflict;
    conflict.field = std::string(declaration.name);
    if (!bases.empty())
        conflict.base = TickedNames(field.in(*bases.front()), open);
    conflict.mine = TickedNames(mineTicks, open);
    conflict.theirs = TickedNames(theirsTicks, open);
    merge.conflicts.push_back(std::move(conflict));
}

std::string OwnHolidayText(const OwnHoliday& holiday)
{
    // Fixed days print as "dd.mm., first-last", Easter-based ones as "Ostern +1, first-last" (%+d
    // always shows the sign), and one-off days as "dd.mm.yyyy".
    char rule[64];
    switch (holiday.kind) {
        case OwnHolidayKind::Fixed:
            std::snprintf(rule, sizeof rule, "%02d.%02d., %d-%d", holiday.day, holiday.month, holiday.firstYear,
                          holiday.lastYear);
            break;
        case OwnHolidayKind::FromEaster:
            std::snprintf(rule, sizeof rule, "Ostern %+d, %d-%d", holiday.easterOffset, holiday.firstYear,
                          holiday.lastYear);
            break;
        case OwnHolidayKind::OneDate:
            std::snprintf(rule, sizeof rule, "%02d.%02d.%d", holiday.day, holiday.month, holiday.firstYear);
            break;
    }
    return Utf16ToUtf8(holiday.name) + " (" + rule + (holiday.ticked ? "" : ", nicht angehakt") + ")";
}

// "keiner" for none, as with the ticks.
std::string OwnHolidaysText(const OwnHolidays& holidays)
{
    std::string text;
    for (const OwnHoliday& holiday : holidays)
        text += (text.empty() ? "" : "; ") + OwnHolidayText(holiday);
    return text.empty() ? "keiner" : text;
}

// Matches by SameDay, not by full equality, so the same holiday is found when only its tick
// differs.
const OwnHoliday* FindOwn(const OwnHolidays& holidays, const OwnHoliday& holiday)
{
    for (const OwnHoliday& own : holidays)
        if (own.SameDay(holiday))
            return &own;
    return nullptr;
}

// One side's holiday by name and rule: absent, unticked or ticked.
enum class OwnState : std::uint8_t { Absent, Unticked, Ticked };

// Adding, removing and a tick change become one three-valued state, so each can be settled as a
// single value.
OwnState StateOf(const OwnHolidays& holidays, const OwnHoliday& holiday)
{
    const OwnHoliday* own = FindOwn(holidays, holiday);
    return !own ? OwnState::Absent : own->ticked ? OwnState::Ticked : OwnState::Unticked;
}

// `holidays`, each in its state of `states` (parallel), the absent left out.
OwnHolidays OwnList(const OwnHolidays& holidays, const std::vector<OwnState>& states)
{
    OwnHolidays list;
    for (std::size_t i = 0; i < holidays.size(); ++i) {
        if (states[i] == OwnState::Absent)
            continue;
        list.push_back(holidays[i]);
        list.back().ticked = states[i] == OwnState::Ticked;
    }
    return list;
}

// Own holidays one by one, by name and rule: one a side added is taken, one
// a side removed goes, a tick only one side changed is taken. Those left in
// conflict are one conflict, as with the ticks; mine's list order stays,
// holidays only theirs holds follow in theirs' order.
void MergeOwnHolidays(const SettingDeclaration& declaration, const SettingField<OwnHolidays>& field,
                      std::span<const Settings* const> bases, const Settings& mine, const Settings& theirs,
                      SettingsMerge& merge)
{
    const OwnHolidays& mineList = field.in(mine);
    const OwnHolidays& theirsList = field.in(theirs);
    if (mineList == theirsList)
        return;
    // Holds mine's order first, then holidays only theirs holds, in theirs' order.
    OwnHolidays all = mineList;
    for (const OwnHoliday& holiday : theirsList)
        if (!FindOwn(all, holiday))
            all.push_back(holiday);
    std::vector<OwnState> merged;
    std::vector<OwnState> theirsChosen;
    OwnHolidays open;
    for (const OwnHoliday& holiday : all) {
        const OwnState mineState = StateOf(mineList, holiday);
        const OwnState theirsState = StateOf(theirsList, holiday);
        // Equal states need no settling and stay as mine.
        std::optional<MergeSide> side = MergeSide::Mine;
        if (mineState != theirsState)
            side = detail::Settle(
                bases.size(), [&](std::size_t i) { return StateOf(field.in(*bases[i]), holiday); }, mineState,
                theirsState, [](OwnState a, OwnState b) { return a == b; });
        // A conflict keeps mine's state in `settings` and takes theirs' in `theirsChosen`.
        // Example: base absent, mine absent, theirs ticked settles to theirs, and the holiday is
        // added as ticked to both copies.
        merged.push_back(side == MergeSide::Theirs ? theirsState : mineState);
        theirsChosen.push_back(side == MergeSide::Mine ? mineState : theirsState);
        if (!side)
            open.push_back(holiday);
    }
    // OwnList drops holidays merged as absent, so a settled removal leaves both lists.
    field.of(merge.settings) = OwnList(all, merged);
    field.of(merge.theirsChosen) = OwnList(all, theirsChosen);
    if (open.empty())
        return;
    // Each side's text lists only the open holidays, each in that side's state. A side that
    // removed them all reads "keiner".
    const auto listed = [&open](const OwnHolidays& side) {
        std::vector<OwnState> states;
        for (const OwnHoliday& holiday : open)
            states.push_back(StateOf(side, holiday));
        return OwnHolidaysText(OwnList(open, states));
    };
    MergeConflict conflict;
    conflict.field = std::string(declaration.name);
    if (!bases.empty())
        conflict.base = listed(field.in(*bases.front()));
    conflict.mine = listed(mineList);
    conflict.theirs = listed(theirsList);
    merge.conflicts.push_back(std::move(conflict));
}

}  // namespace

std::string SettingText(const SettingDeclaration& declaration, const Settings& settings, const RegionalFormat& format)
{
    switch (declaration.encoding) {
        case SettingEncoding::Number:
            // Each encoding selects the type the declaration is read as.
            return FormatGeneral(declaration.In<double>(settings), format);
        case SettingEncoding::Time:
            return FormatTimeOfDay(declaration.In<double>(settings), format);
        case SettingEncoding::WholeNumber:
            return std::to_string(declaration.In<std::int32_t>(settings));
        case SettingEncoding::Flag:
            return declaration.In<bool>(settings) ? "ja" : "nein";
        case SettingEncoding::Colour:
            return ColourText(declaration.In<std::uint32_t>(settings));
        case SettingEncoding::Text:
            return Utf16ToUtf8(declaration.In<std::u16string>(settings));
        case SettingEncoding::Font:
            return FontText(declaration.In<FontSetting>(settings));
        case SettingEncoding::HolidayTicks: {
            // Ticks print as one '1' or '0' per position, while merge conflicts name the holidays
            // instead.
            std::string ticks;
            for (const bool tick : declaration.In<HolidayTicks>(settings))
                ticks += tick ? '1' : '0';
            return ticks;
        }
        case SettingEncoding::OwnHolidays:
            return OwnHolidaysText(declaration.In<OwnHolidays>(settings));
    }
    // Reached only for an encoding value outside the listed cases.
    return {};
}

SettingsMerge MergeSettings(std::span<const Settings* const> bases, const Settings& mine, const Settings& theirs,
                            const RegionalFormat& format, SettingsScope scope)
{
    // Both copies start as mine, and the conflicts list starts empty.
    SettingsMerge merge{mine, mine, {}};
    for (const SettingDeclaration& declaration : SettingDeclarations()) {
        // SettingsScope::All takes every declaration; the two other scopes take one kind each.
        if ((scope == SettingsScope::Versioned && !declaration.versioned) ||
            (scope == SettingsScope::DocumentWide && declaration.versioned))
            continue;
        std::visit(
            [&](const auto& field) {
                using T = std::remove_cvref_t<decltype(field.in(mine))>;
                if constexpr (std::is_same_v<T, HolidayTicks>)
                    MergeTicks(declaration, field, bases, mine, theirs, merge);
                else if constexpr (std::is_same_v<T, OwnHolidays>)
                    MergeOwnHolidays(declaration, field, bases, mine, theirs, merge);
                else
                    MergeSetting(declaration, field, bases, mine, theirs, format, merge);
            },
            declaration.field);
    }
    return merge;
}

void SettingsMerge::Choose(std::string_view name, MergeSide side)
{
    // An unknown name changes nothing.
    const SettingDeclaration* declaration = FindSettingDeclaration(name);
    if (!declaration)
        return;
    // Theirs copies theirsChosen into settings, and mine copies settings into theirsChosen.
    // Settled values are equal in both copies, so copying the whole setting moves only the
    // conflicting parts, such as every open tick together.
    const Settings& from = side == MergeSide::Theirs ? theirsChosen : settings;
    Settings& into = side == MergeSide::Theirs ? settings : theirsChosen;
    std::visit([&](const auto& field) { field.of(into) = field.in(from); }, declaration->field);
}

// The versions of the settings: which one the pages change, new ones, removing one.
#include "app/EditingSession.h"
#include "app/TimeSheetDocument.h"

#include "settings/SettingDeclarations.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>
#include <variant>

namespace {

// Title of every question and error about the versions of the settings in this file.
constexpr const char* kVersionTitle = "Gültigkeit der Einstellungen";

// Formats a month as "MM/YYYY" with zero padding; for example, month 3 of 2024 gives "03/2024".
std::string MonthText(const SettingsMonth& month)
{
    char text[16];
    std::snprintf(text, sizeof text, "%02d/%04d", month.month, month.year);
    return text;
}

// The value of `setting` as the undo menu shows it ("14,75", "07:30"); empty
// for what has no short text (fonts, colours, holiday lists).
std::string ValueText(const SettingDeclaration& setting, const Settings& values)
{
    // The buffer starts empty, but every case that returns it writes into it first.
    char text[32] = "";
    switch (setting.encoding) {
        // The value is formatted with two decimals, then trailing zeros and a bare point are
        // dropped and the point becomes a comma: 14.75 gives "14.75", then "14,75"; 8 gives
        // "8.00", then "8." and finally "8". "%.2f" always writes a point, so the zero loop stops
        // there and never empties the string.
        case SettingEncoding::Number: {
            std::snprintf(text, sizeof text, "%.2f", setting.In<double>(values));
            std::string number = text;
            while (number.back() == '0')
                number.pop_back();
            if (number.back() == '.')
                number.pop_back();
            std::replace(number.begin(), number.end(), '.', ',');
            return number;
        }
        case SettingEncoding::Time: {
            // The whole days are dropped and the day fraction is rounded to minutes; "% 1440"
            // turns a fraction that rounds up to a full day into 00:00. For example, 0.3125 gives
            // 450 minutes, which is "07:30". Because floor is used, a negative value also leaves a
            // fraction in [0, 1).
            const double day = setting.In<double>(values);
            const long minutes = std::lround((day - std::floor(day)) * 24 * 60) % (24 * 60);
            std::snprintf(text, sizeof text, "%02ld:%02ld", minutes / 60, minutes % 60);
            return text;
        }
        case SettingEncoding::WholeNumber:
            std::snprintf(text, sizeof text, "%d", static_cast<int>(setting.In<std::int32_t>(values)));
            return text;
        case SettingEncoding::Flag:
            return setting.In<bool>(values) ? "an" : "aus";
        // Encodings without a short text give an empty value, so the step name carries only the
        // caption.
        default:
            return {};
    }
}

}  // namespace

// Names the open step as caption, value and, for a versioned setting, "ab MM/YYYY" (for example "…
// 14,75 ab 03/2024"), then ends it. settingCaption, when set, turns the declaration's name into
// the caption.
void EditingSession::EndSettingStep(const SettingDeclaration& setting, std::size_t index)
{
    std::string name = settingCaption ? settingCaption(setting.name) : std::string(setting.name);
    const std::string value = ValueText(setting, m_document.Settings()[index].settings);
    if (!value.empty())
        name += " " + value;
    if (setting.versioned)
        name += " ab " + MonthText(m_document.Settings()[index].from);
    history.Name(std::move(name));
    const bool added = history.End(m_document.Store(), m_document.Settings(), m_document.Printer());
    // The marker is cleared before the early return, so a step that history did not add can never
    // be continued.
    m_settingStep.reset();
    if (!added)
        return;
    // Remembers the history's count right after this step, so the next change can tell that no
    // other step was recorded since.
    m_settingStep = history.AddedCount();
    m_document.NoteChange();
    if (onHistoryChanged)
        onHistoryChanged(HistoryChange::Recorded);
}

// The picker's month is clamped to 1..12, and the whole month is then clamped between the first
// and the last settings month.
SettingsMonth EditingSession::ShownSettingsMonth() const
{
    return std::clamp(SettingsMonth{picker.year, std::clamp(picker.month, 1, 12)}, kFirstSettingsMonth,
                      kLastSettingsMonth);
}

std::size_t EditingSession::ShownVersion() const
{
    const SettingsMonth month = ShownSettingsMonth();
    return m_document.Settings().IndexFor(month.year, month.month);
}

// Asks only for a versioned setting whose version began before the shown month. The question is
// skipped once "Ganzer Zeitraum" was answered for this same setting, version and month. In the
// version's own first month, a change edits it without asking.
bool EditingSession::ChangeAsks(const SettingDeclaration& setting) const
{
    const SettingsMonth month = ShownSettingsMonth();
    const std::size_t index = ShownVersion();
    const bool answered = m_wholePeriodFor && m_wholePeriodFor->setting == setting.name &&
                          m_wholePeriodFor->index == index && m_wholePeriodFor->month == month;
    return setting.versioned && m_document.Settings()[index].from < month && !answered;
}

// Yes puts the change into a new version starting at the shown month. No edits the shown version
// over its whole period and remembers that answer. Cancel answers false and changes nothing.
// Without a question, the answer stays No, so the shown version is edited.
bool EditingSession::ChangeSetting(const SettingDeclaration& setting, const std::function<void(Settings&)>& change)
{
    const SettingsMonth month = ShownSettingsMonth();
    std::size_t index = ShownVersion();
    const SettingsMonth from = m_document.Settings()[index].from;
    Answer answer = Answer::No;
    if (ChangeAsks(setting)) {
        const std::string period = MonthText(from) + " bis " + MonthText(m_document.Settings().Until(index));
        const std::string text = "Die Einstellungen dieses Monats gelten von " + period + ".\n\nSoll die Änderung ab " +
                                 MonthText(month) +
                                 " gelten (eine neue Gültigkeit; die Monate davor bleiben, wie sie sind) oder für den "
                                 "ganzen Zeitraum von " +
                                 period + "?";
        // Passing Answer::Yes as preferred makes Return choose "Ab MM/YYYY".
        answer = m_platform.AskChoice(kVersionTitle, text, "Ab " + MonthText(month), "Ganzer Zeitraum", "Abbrechen",
                                      Answer::Yes);
        switch (answer) {
            case Answer::Yes:
                break;
            case Answer::No:
                m_wholePeriodFor = WholePeriodAnswer{setting.name, index, month};
                break;
            case Answer::Cancel:
                return false;
        }
    }
    // The values a box takes while typed into make one step.
    const bool goesOn = m_settingStep && *m_settingStep == history.AddedCount() && history.ReopenNewest();
    if (!goesOn)
        BeginChange();
    // The settings are kept before AddFrom and Edit, so undo brings back the state before both.
    history.KeepSettings(m_document.Settings(), m_document.Printer());
    if (answer == Answer::Yes)
        index = m_document.Settings().AddFrom(month);
    m_document.Settings().Edit(index, change);
    EndSettingStep(setting, index);
    return true;
}

void EditingSession::AddVersionFromShownMonth()
{
    const SettingsMonth month = ShownSettingsMonth();
    const std::size_t index = ShownVersion();
    if (m_document.Settings()[index].from == month) {
        m_platform.ShowError(kVersionTitle, "Ab " + MonthText(month) + " gilt schon eine eigene Gültigkeit.");
        return;
    }
    // Ends any settings step still open for typing, so the new version is an undo step of its own.
    EndSettingChange();
    BeginChange();
    history.Name("Neue Gültigkeit ab " + MonthText(month));
    history.KeepSettings(m_document.Settings(), m_document.Printer());
    m_document.Settings().AddFrom(month);
    EndChange();
    RepaintPage();
}

void EditingSession::RemoveVersion(std::size_t index)
{
    // Does nothing for an index out of range or when only one version is left.
    if (index >= m_document.Settings().Count() || m_document.Settings().Count() < 2)
        return;
    const SettingsMonth from = m_document.Settings()[index].from;
    const SettingsMonth until = m_document.Settings().Until(index);
    // The question names the version before the removed one, or for the first version the next
    // one.
    const std::string heir = index == 0 ? "ab " + MonthText(m_document.Settings()[1].from)
                                        : "ab " + MonthText(m_document.Settings()[index - 1].from);
    if (m_platform.Ask(kVersionTitle,
                       "Die Gültigkeit ab " + MonthText(from) + " entfernen? Die Monate " + MonthText(from) + " bis " +
                           MonthText(until) + " werden dann mit den Einstellungen " + heir + " berechnet.",
                       MessageIcon::Question) != Answer::Yes)
        return;
    EndSettingChange();
    BeginChange();
    history.Name("Gültigkeit ab " + MonthText(from) + " entfernen");
    history.KeepSettings(m_document.Settings(), m_document.Printer());
    m_document.Settings().Remove(index);
    EndChange();
    RepaintPage();
}

// Resolves lawCheck against the settings valid in the shown month.
ResolvedLawCheck EditingSession::ResolvedLawCheckOfShownMonth() const
{
    const SettingsMonth month = ShownSettingsMonth();
    return ResolveLawCheck(lawCheck, m_document.Settings(), month.year, month.month);
}

// The versions of the settings: which one the pages change, new ones, removing one.
#include "app/TimeSheetApp.h"

#include "settings/SettingDeclarations.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>
#include <variant>

namespace {

constexpr const char* kVersionTitle = "Gültigkeit der Einstellungen";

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
    char text[32] = "";
    switch (setting.encoding) {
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
        default:
            return {};
    }
}

}  // namespace

void TimeSheetApp::EndSettingStep(const SettingDeclaration& setting, std::size_t index)
{
    std::string name = settingCaption ? settingCaption(setting.name) : std::string(setting.name);
    const std::string value = ValueText(setting, settings[index].settings);
    if (!value.empty())
        name += " " + value;
    if (setting.versioned)
        name += " ab " + MonthText(settings[index].from);
    history.Name(std::move(name));
    const bool added = history.End(store, settings, printerCodes);
    m_settingStep.reset();
    if (!added)
        return;
    m_settingStep = history.AddedCount();
    NoteChange();
    if (onHistoryChanged)
        onHistoryChanged(HistoryChange::Recorded);
}

SettingsMonth TimeSheetApp::ShownSettingsMonth() const
{
    return std::clamp(SettingsMonth{picker.year, std::clamp(picker.month, 1, 12)}, kFirstSettingsMonth,
                      kLastSettingsMonth);
}

std::size_t TimeSheetApp::ShownVersion() const
{
    const SettingsMonth month = ShownSettingsMonth();
    return settings.IndexFor(month.year, month.month);
}

bool TimeSheetApp::ChangeAsks(const SettingDeclaration& setting) const
{
    const SettingsMonth month = ShownSettingsMonth();
    const std::size_t index = ShownVersion();
    const bool answered = m_wholePeriodFor && m_wholePeriodFor->setting == setting.name &&
                          m_wholePeriodFor->index == index && m_wholePeriodFor->month == month;
    return setting.versioned && settings[index].from < month && !answered;
}

bool TimeSheetApp::ChangeSetting(const SettingDeclaration& setting, const std::function<void(::Settings&)>& change)
{
    const SettingsMonth month = ShownSettingsMonth();
    std::size_t index = ShownVersion();
    const SettingsMonth from = settings[index].from;
    Answer answer = Answer::No;
    if (ChangeAsks(setting)) {
        const std::string period = MonthText(from) + " bis " + MonthText(settings.Until(index));
        const std::string text = "Die Einstellungen dieses Monats gelten von " + period + ".\n\nSoll die Änderung ab " +
                                 MonthText(month) +
                                 " gelten (eine neue Gültigkeit; die Monate davor bleiben, wie sie sind) oder für den "
                                 "ganzen Zeitraum von " +
                                 period + "?";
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
    history.KeepSettings(settings, printerCodes);
    if (answer == Answer::Yes)
        index = settings.AddFrom(month);
    settings.Edit(index, change);
    EndSettingStep(setting, index);
    return true;
}

void TimeSheetApp::AddVersionFromShownMonth()
{
    const SettingsMonth month = ShownSettingsMonth();
    const std::size_t index = ShownVersion();
    if (settings[index].from == month) {
        m_platform.ShowError(kVersionTitle, "Ab " + MonthText(month) + " gilt schon eine eigene Gültigkeit.");
        return;
    }
    EndSettingChange();
    BeginChange();
    history.Name("Neue Gültigkeit ab " + MonthText(month));
    history.KeepSettings(settings, printerCodes);
    settings.AddFrom(month);
    EndChange();
    RepaintPage();
}

void TimeSheetApp::RemoveVersion(std::size_t index)
{
    if (index >= settings.Count() || settings.Count() < 2)
        return;
    const SettingsMonth from = settings[index].from;
    const SettingsMonth until = settings.Until(index);
    const std::string heir =
        index == 0 ? "ab " + MonthText(settings[1].from) : "ab " + MonthText(settings[index - 1].from);
    if (m_platform.Ask(kVersionTitle,
                       "Die Gültigkeit ab " + MonthText(from) + " entfernen? Die Monate " + MonthText(from) + " bis " +
                           MonthText(until) + " werden dann mit den Einstellungen " + heir + " berechnet.",
                       MessageIcon::Question) != Answer::Yes)
        return;
    EndSettingChange();
    BeginChange();
    history.Name("Gültigkeit ab " + MonthText(from) + " entfernen");
    history.KeepSettings(settings, printerCodes);
    settings.Remove(index);
    EndChange();
    RepaintPage();
}

ResolvedLawCheck TimeSheetApp::ResolvedLawCheckOfShownMonth() const
{
    const SettingsMonth month = ShownSettingsMonth();
    return ResolveLawCheck(lawCheck, settings, month.year, month.month);
}

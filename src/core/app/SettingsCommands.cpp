// The versions of the settings: which one the pages change, new ones, removing one.
#include "app/TimeSheetApp.h"

#include "settings/SettingDeclarations.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr const char* kVersionTitle = "Gültigkeit der Einstellungen";

std::string MonthText(const SettingsMonth& month)
{
    char text[16];
    std::snprintf(text, sizeof text, "%02d/%04d", month.month, month.year);
    return text;
}

}  // namespace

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

bool TimeSheetApp::ChangeSetting(const SettingDeclaration& setting, const std::function<void(TSettings&)>& change)
{
    const SettingsMonth month = ShownSettingsMonth();
    std::size_t index = ShownVersion();
    const SettingsMonth from = settings[index].from;
    if (ChangeAsks(setting)) {
        const std::string period = MonthText(from) + " bis " + MonthText(settings.Until(index));
        const std::string text = "Die Einstellungen dieses Monats gelten von " + period + ".\n\nSoll die Änderung ab " +
                                 MonthText(month) +
                                 " gelten (eine neue Gültigkeit; die Monate davor bleiben, wie sie sind) oder für den "
                                 "ganzen Zeitraum von " +
                                 period + "?";
        switch (m_platform.AskChoice(kVersionTitle, text, "Ab " + MonthText(month), "Ganzer Zeitraum", "Abbrechen",
                                     Answer::Yes)) {
            case Answer::Yes:
                index = settings.AddFrom(month);
                break;
            case Answer::No:
                m_wholePeriodFor = WholePeriodAnswer{setting.name, index, month};
                break;
            case Answer::Cancel:
                return false;
        }
    }
    settings.Edit(index, change);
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
    settings.AddFrom(month);
    EndSettingChange();
    NoteChange();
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
    settings.Remove(index);
    EndSettingChange();
    NoteChange();
    RepaintPage();
}

ResolvedLawCheck TimeSheetApp::ResolvedLawCheckOfShownMonth() const
{
    const SettingsMonth month = ShownSettingsMonth();
    return ResolveLawCheck(lawCheck, settings, month.year, month.month);
}

/*
 * Offers a combo box of holiday presets, ending in an entry with an empty code for the user's own
 * choice, with a note line beneath it. The chosen code is kept in the user's settings under one
 * key. SyncWithTicks shows that choice again only while the loaded ticks still hold its statutory
 * days; TicksChangedByHand falls back to the last entry and clears the saved code. Only a pick
 * made by the user, through activated, saves the code and emits PresetChosen; Show merely displays
 * an entry.
 */
#include "ui/HolidayPresetChooser.h"

#include "holidays/HolidayPresets.h"
#include "holidays/StatutoryHolidays.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSettings>
#include <QVBoxLayout>

namespace {

const QString kChoiceKey = QStringLiteral("SettingsPages/FeiertagePreset");

QString SavedChoice()
{
    return QSettings().value(kChoiceKey).toString();
}

void SaveChoice(const QString& code)
{
    QSettings store;
    store.setValue(kChoiceKey, code);
    // Written out at once rather than whenever QSettings would do it.
    store.sync();
}

}  // namespace

HolidayPresetChooser::HolidayPresetChooser(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout;
    auto* caption = new QLabel(QStringLiteral("Feiertage für:"));
    m_combo = new QComboBox;
    m_combo->setObjectName(QStringLiteral("FeiertagePresetBox"));
    caption->setBuddy(m_combo);
    for (const HolidayPreset& preset : HolidayPresets())
        m_combo->addItem(QString::fromUtf8(preset.name.data(), static_cast<qsizetype>(preset.name.size())),
                         QString::fromLatin1(preset.code.data(), static_cast<qsizetype>(preset.code.size())));
    // The last entry; the constructor, SyncWithTicks and TicksChangedByHand reach it by index
    // count() - 1.
    m_combo->addItem(QStringLiteral("Eigene Auswahl"), QString());
    row->addWidget(caption);
    row->addWidget(m_combo, 1);
    layout->addLayout(row);
    m_note = new QLabel;
    m_note->setObjectName(QStringLiteral("FeiertagePresetNote"));
    // A long note wraps within the group instead of widening it and moving
    // the page's right-hand column; the list below gives way in height.
    m_note->setWordWrap(true);
    m_note->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Minimum);
    layout->addWidget(m_note);
    // Only the user's choice ticks; showing a choice programmatically must not.
    connect(m_combo, &QComboBox::activated, this, &HolidayPresetChooser::Choose);
    // Starts on the last entry until SyncWithTicks is called.
    Show(m_combo->count() - 1);
}

void HolidayPresetChooser::SyncWithTicks(const std::array<bool, kHolidayCount>& ticks,
                                         const std::vector<OwnHoliday>& own)
{
    // A saved code matching no preset, or ticks lacking that preset's days, shows the last entry
    // instead.
    const HolidayPreset* saved = FindHolidayPreset(SavedChoice().toStdString());
    if (saved != nullptr && HasStatutoryDaysOf(*saved, ticks, own))
        Show(m_combo->findData(SavedChoice()));
    else
        Show(m_combo->count() - 1);
}

void HolidayPresetChooser::TicksChangedByHand()
{
    Show(m_combo->count() - 1);
    SaveChoice(QString());
}

void HolidayPresetChooser::Show(int index)
{
    m_combo->setCurrentIndex(index);
    const HolidayPreset* preset = FindHolidayPreset(m_combo->itemData(index).toString().toStdString());
    QStringList lines;
    // The note appears only when the preset has a "partly" text; otherwise it is hidden and takes
    // no room.
    if (preset != nullptr && !preset->partly.empty())
        lines << QString::fromUtf8(preset->partly.data(), static_cast<qsizetype>(preset->partly.size()));
    m_note->setText(lines.join(QLatin1Char('\n')));
    m_note->setVisible(!lines.isEmpty());
}

void HolidayPresetChooser::Choose(int index)
{
    const QString code = m_combo->itemData(index).toString();
    // Shown before saving and emitting, so that handlers of PresetChosen find the new choice
    // already in the box.
    Show(index);
    SaveChoice(code);
    if (const HolidayPreset* preset = FindHolidayPreset(code.toStdString()))
        emit PresetChosen(*preset);
}

#pragma once

#include "settings/Settings.h"

#include <QWidget>

#include <array>
#include <vector>

struct HolidayPreset;

class QComboBox;
class QLabel;

// "Feiertage für:" above the holiday list: a Land (or Austria) ticks its
// statutory days and adds those the list has no entry for to the own
// holidays; "Eigene Auswahl" leaves the ticks alone. The choice is a per-user
// setting; the document keeps only the ticks and the own holidays.
class HolidayPresetChooser : public QWidget {
    Q_OBJECT
public:
    explicit HolidayPresetChooser(QWidget* parent = nullptr);

    // The ticks were loaded: show the saved choice while they still match it.
    void SyncWithTicks(const std::array<bool, kHolidayCount>& ticks, const std::vector<OwnHoliday>& own);
    // A box was ticked by hand: the choice becomes "Eigene Auswahl".
    void TicksChangedByHand();

signals:
    // The user chose a Land or Austria: the list takes its days.
    void PresetChosen(const HolidayPreset& preset);

private:
    void Show(int index);
    void Choose(int index);

    QComboBox* m_combo = nullptr;
    QLabel* m_note = nullptr;
};

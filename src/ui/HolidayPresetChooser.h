#pragma once

#include "settings/TSettings.h"

#include <QWidget>

#include <array>

class QComboBox;
class QLabel;

// "Feiertage für:" above the holiday list: a Land (or Austria) ticks its
// statutory days, "Eigene Auswahl" leaves the ticks alone. The choice is a
// per-user setting; the document keeps only the ticks.
class HolidayPresetChooser : public QWidget {
    Q_OBJECT
public:
    explicit HolidayPresetChooser(QWidget* parent = nullptr);

    // The ticks were loaded: show the saved choice while they still match it.
    void SyncWithTicks(const std::array<bool, kHolidayCount>& ticks);
    // A box was ticked by hand: the choice becomes "Eigene Auswahl".
    void TicksChangedByHand();

signals:
    // The user chose a Land or Austria: the list takes these ticks.
    void PresetChosen(const std::array<bool, kHolidayCount>& ticks);

private:
    void Show(int index);
    void Choose(int index);

    QComboBox* m_combo = nullptr;
    QLabel* m_note = nullptr;
};

#pragma once

#include "sheet/LawRules.h"

#include <QScrollArea>

#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class TimeSheetApp;

// The settings page "Arbeitszeitgesetz": which law checks the times, the Land
// whose holidays count, the flat break, printing, and a tick per rule. The
// choices are the user's (QSettings), not the document's; they live in
// TimeSheetApp::lawCheck while the program runs.
class WorkingTimeLawPage : public QScrollArea {
    Q_OBJECT
public:
    explicit WorkingTimeLawPage(TimeSheetApp& app, QWidget* parent = nullptr);

    // The document or its holiday ticks changed: a law or Land never chosen
    // follows them, and the boxes show what counts now.
    void ShowChoice();

signals:
    void ChoiceChanged();

private:
    void LoadChoice();
    void SaveChoice() const;
    void TakeControls();

    TimeSheetApp& m_app;
    bool m_showing = false;
    QComboBox* m_law = nullptr;
    QComboBox* m_land = nullptr;
    QCheckBox* m_flatBreak = nullptr;
    QCheckBox* m_print = nullptr;
    std::array<QGroupBox*, 2> m_ruleGroups{};  // Germany, Austria
    std::array<QCheckBox*, kLawRuleCount> m_rules{};
};

#pragma once

#include "holidays/OwnHoliday.h"

#include <QDialog>

class QDateEdit;
class QLineEdit;
class QRadioButton;
class QSpinBox;

// "Eigener Feiertag": a name and a rule (a day of every year, days from
// Easter Sunday, or one date) with the first and the last year.
class OwnHolidayDialog : public QDialog {
    Q_OBJECT
public:
    OwnHolidayDialog(const OwnHoliday& start, QWidget* parent = nullptr);

    // What the dialog shows; its tick is the one it started with.
    OwnHoliday Holiday() const;

    void accept() override;

private:
    void ShowRule();

    OwnHoliday m_start;
    QLineEdit* m_name = nullptr;
    QRadioButton* m_fixed = nullptr;
    QRadioButton* m_easter = nullptr;
    QRadioButton* m_once = nullptr;
    QDateEdit* m_dayOfYear = nullptr;
    QSpinBox* m_offset = nullptr;
    QDateEdit* m_date = nullptr;
    QSpinBox* m_firstYear = nullptr;
    QSpinBox* m_lastYear = nullptr;
};

/*
 * Edits one own holiday: a name, one of three rules and a year range. The three rules are a fixed
 * day each year, a day offset from Easter Sunday and a single date. Radio buttons pick the rule,
 * and ShowRule enables just the fields that rule reads. Holiday builds the result from the start
 * value with the rule's fields overwritten. accept refuses to close while the name is blank or the
 * first year lies after the last.
 */
#include "ui/OwnHolidayDialog.h"

#include <QButtonGroup>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// The day of every year is picked in a leap year, so 29 February is there.
constexpr int kLeapYear = 2000;
// Bounds shared by the single-date picker and both year boxes.
constexpr int kFirstYear = 2000;
constexpr int kLastYear = 2100;

// Sets the object name and hands the widget back, so a widget can be created and named in one
// expression.
template <typename Widget>
Widget* Named(Widget* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

}  // namespace

OwnHolidayDialog::OwnHolidayDialog(const OwnHoliday& start, QWidget* parent) : QDialog(parent), m_start(start)
{
    setObjectName(QStringLiteral("OwnHolidayDialog"));
    setWindowTitle(QStringLiteral("Eigener Feiertag"));
    auto* layout = new QVBoxLayout(this);

    auto* form = new QFormLayout;
    m_name = Named(new QLineEdit(QString::fromStdU16String(start.name)), "OwnHolidayName");
    form->addRow(QStringLiteral("&Name:"), m_name);
    layout->addLayout(form);

    auto* rules = new QGridLayout;
    m_fixed = Named(new QRadioButton(QStringLiteral("&Jedes Jahr am")), "OwnHolidayFixed");
    m_easter = Named(new QRadioButton(QStringLiteral("&Tage nach Ostersonntag:")), "OwnHolidayEaster");
    m_once = Named(new QRadioButton(QStringLiteral("&Einmalig am")), "OwnHolidayOnce");
    auto* group = new QButtonGroup(this);
    // The group makes the three rules exclusive.
    for (QRadioButton* button : {m_fixed, m_easter, m_once})
        group->addButton(button);
    m_dayOfYear = Named(new QDateEdit, "OwnHolidayDay");
    // The display has no year, since the fixed day holds for every year.
    m_dayOfYear->setDisplayFormat(QStringLiteral("dd.MM."));
    m_dayOfYear->setDateRange(QDate(kLeapYear, 1, 1), QDate(kLeapYear, 12, 31));
    m_offset = Named(new QSpinBox, "OwnHolidayOffset");
    m_offset->setRange(kMinEasterOffset, kMaxEasterOffset);
    m_date = Named(new QDateEdit, "OwnHolidayDate");
    m_date->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    m_date->setDateRange(QDate(kFirstYear, 1, 1), QDate(kLastYear, 12, 31));
    m_date->setCalendarPopup(true);
    rules->addWidget(m_fixed, 0, 0);
    rules->addWidget(m_dayOfYear, 0, 1);
    rules->addWidget(m_easter, 1, 0);
    rules->addWidget(m_offset, 1, 1);
    rules->addWidget(m_once, 2, 0);
    rules->addWidget(m_date, 2, 1);
    layout->addLayout(rules);

    auto* years = new QFormLayout;
    m_firstYear = Named(new QSpinBox, "OwnHolidayFirstYear");
    m_lastYear = Named(new QSpinBox, "OwnHolidayLastYear");
    for (QSpinBox* box : {m_firstYear, m_lastYear})
        box->setRange(kFirstYear, kLastYear);
    years->addRow(QStringLiteral("&Ab dem Jahr:"), m_firstYear);
    years->addRow(QStringLiteral("&Bis zum Jahr:"), m_lastYear);
    layout->addLayout(years);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    // Show the start: each rule's field keeps a sensible value of its own.
    const bool validDay =
        start.month >= 1 && start.month <= 12 && start.day >= 1 && QDate::isValid(kLeapYear, start.month, start.day);
    // The day is checked before a QDate is built from it. An impossible start, such as month 0,
    // falls back to 1 January, while 29 February passes because the picker's year is a leap year.
    m_dayOfYear->setDate(validDay ? QDate(kLeapYear, start.month, start.day) : QDate(kLeapYear, 1, 1));
    m_offset->setValue(start.easterOffset);
    // The single date uses the start's first year. When that day does not exist in that year, such
    // as 29 February in a non-leap year, the picker shows 1 January of kFirstYear.
    const QDate once(start.firstYear, start.month, start.day);
    m_date->setDate(once.isValid() ? once : QDate(kFirstYear, 1, 1));
    // The spin boxes clamp years outside kFirstYear to kLastYear.
    m_firstYear->setValue(start.firstYear);
    m_lastYear->setValue(start.lastYear);
    (start.kind == OwnHolidayKind::FromEaster ? m_easter
     : start.kind == OwnHolidayKind::OneDate  ? m_once
                                              : m_fixed)
        ->setChecked(true);
    // Any kind other than FromEaster and OneDate shows as the fixed rule. The buttons are
    // connected only after the start is ticked, and ShowRule is then called once directly, so the
    // enabled fields match the ticked rule.
    for (QRadioButton* button : {m_fixed, m_easter, m_once})
        connect(button, &QRadioButton::toggled, this, [this] { ShowRule(); });
    ShowRule();
}

void OwnHolidayDialog::ShowRule()
{
    // Each rule's field is live only while its rule is picked; the other fields keep their values
    // in case the user switches back.
    m_dayOfYear->setEnabled(m_fixed->isChecked());
    m_offset->setEnabled(m_easter->isChecked());
    m_date->setEnabled(m_once->isChecked());
    // One date has its own year.
    m_firstYear->setEnabled(!m_once->isChecked());
    m_lastYear->setEnabled(!m_once->isChecked());
}

OwnHoliday OwnHolidayDialog::Holiday() const
{
    // Starting from the start value keeps any of its fields that the dialog does not show.
    OwnHoliday holiday = m_start;
    holiday.name = m_name->text().trimmed().toStdU16String();
    // The offset counts only for the Easter rule; every other rule stores zero.
    holiday.easterOffset = 0;
    if (m_easter->isChecked()) {
        holiday.kind = OwnHolidayKind::FromEaster;
        holiday.easterOffset = m_offset->value();
        // An Easter holiday has no month or day of its own, so it stores 1 January.
        holiday.month = 1;
        holiday.day = 1;
    } else {
        const QDate date = m_once->isChecked() ? m_date->date() : m_dayOfYear->date();
        holiday.kind = m_once->isChecked() ? OwnHolidayKind::OneDate : OwnHolidayKind::Fixed;
        holiday.month = date.month();
        holiday.day = date.day();
    }
    if (m_once->isChecked()) {
        // A single date spans exactly its own year, whatever the year boxes say: a date in 2030
        // gives 2030 as both first and last year.
        holiday.firstYear = holiday.lastYear = m_date->date().year();
    } else {
        holiday.firstYear = m_firstYear->value();
        holiday.lastYear = m_lastYear->value();
    }
    return holiday;
}

void OwnHolidayDialog::accept()
{
    const OwnHoliday holiday = Holiday();
    QString problem;
    // The name was trimmed in Holiday, so a name of blanks alone counts as empty.
    if (holiday.name.empty())
        problem = QStringLiteral("Bitte einen Namen eingeben.");
    else if (holiday.firstYear > holiday.lastYear)
        problem = QStringLiteral("Das erste Jahr liegt nach dem letzten.");
    if (!problem.isEmpty()) {
        QMessageBox::warning(this, windowTitle(), problem);
        // The dialog stays open so the user can correct the entry.
        return;
    }
    QDialog::accept();
}

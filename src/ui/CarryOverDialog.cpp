/*
 * Builds a fixed-size dialog with two signed spin boxes and a single OK button; Ask fills the
 * boxes, runs the dialog modally and reads both back. The boxes are public members, so callers can
 * also reach them directly.
 */
#include "ui/CarryOverDialog.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <climits>

namespace {

QSpinBox* SignedSpinBox(const char* name)
{
    auto* spin = new QSpinBox;
    spin->setObjectName(QString::fromLatin1(name));
    // The full int range, so any value Ask receives is shown as given rather than clamped; minutes
    // are not held to 0..59 either.
    spin->setRange(INT_MIN, INT_MAX);
    spin->setAlignment(Qt::AlignRight);
    spin->setMinimumWidth(120);
    return spin;
}

}  // namespace

CarryOverDialog::CarryOverDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("UeberStundenForm"));
    setWindowTitle(QStringLiteral("Überstunden übertragen"));
    setFixedSize(428, 205);

    m_hours = SignedSpinBox("StundenEd");
    m_minutes = SignedSpinBox("MinutenEd");
    auto* hoursLabel = new QLabel(QStringLiteral("Stunden:"));
    hoursLabel->setObjectName(QStringLiteral("Label1"));
    // The buddy lets each label pass focus to its box.
    hoursLabel->setBuddy(m_hours);
    auto* minutesLabel = new QLabel(QStringLiteral("Minuten:"));
    minutesLabel->setObjectName(QStringLiteral("Label2"));
    minutesLabel->setBuddy(m_minutes);

    auto* grid = new QGridLayout;
    grid->addWidget(hoursLabel, 0, 0);
    grid->addWidget(m_hours, 0, 1);
    grid->addWidget(minutesLabel, 1, 0);
    grid->addWidget(m_minutes, 1, 1);
    grid->setColumnStretch(2, 1);

    auto* bevel = new QFrame;
    bevel->setObjectName(QStringLiteral("Bevel1"));
    bevel->setFrameShape(QFrame::HLine);
    bevel->setFrameShadow(QFrame::Sunken);

    auto* ok = new QPushButton(tr("OK"));
    ok->setObjectName(QStringLiteral("BitBtn1"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addStretch(1);
    layout->addWidget(bevel);
    layout->addLayout(buttons);
}

std::optional<std::pair<int, int>> CarryOverDialog::Ask(int hours, int minutes)
{
    m_hours->setValue(hours);
    m_minutes->setValue(minutes);
    // Focus and selection on the hours let typing replace them at once.
    m_hours->setFocus();
    m_hours->selectAll();
    // Only OK calls accept; what the user left is read back as it stands, so -3 hours and 90
    // minutes come back unchanged.
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    return std::pair{m_hours->value(), m_minutes->value()};
}

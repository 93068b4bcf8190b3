#include "ui/TUeberStundenForm.h"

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
    spin->setRange(INT_MIN, INT_MAX);
    spin->setAlignment(Qt::AlignRight);
    spin->setMinimumWidth(120);
    return spin;
}

}  // namespace

TUeberStundenForm::TUeberStundenForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("UeberStundenForm"));
    setWindowTitle(QStringLiteral("Überstunden übertragen"));
    setFixedSize(428, 205);

    StundenEd = SignedSpinBox("StundenEd");
    MinutenEd = SignedSpinBox("MinutenEd");
    auto* label1 = new QLabel(QStringLiteral("Stunden:"));
    label1->setObjectName(QStringLiteral("Label1"));
    label1->setBuddy(StundenEd);
    auto* label2 = new QLabel(QStringLiteral("Minuten:"));
    label2->setObjectName(QStringLiteral("Label2"));
    label2->setBuddy(MinutenEd);

    auto* grid = new QGridLayout;
    grid->addWidget(label1, 0, 0);
    grid->addWidget(StundenEd, 0, 1);
    grid->addWidget(label2, 1, 0);
    grid->addWidget(MinutenEd, 1, 1);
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

std::optional<std::pair<int, int>> TUeberStundenForm::Ask(int hours, int minutes)
{
    StundenEd->setValue(hours);
    MinutenEd->setValue(minutes);
    StundenEd->setFocus();
    StundenEd->selectAll();
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    return std::pair{StundenEd->value(), MinutenEd->value()};
}

#include "ui/WorkingTimeLawPage.h"

#include "app/TimeSheetApp.h"
#include "holidays/HolidayPresets.h"
#include "sheet/LawCheckChoice.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QSettings>
#include <QVBoxLayout>

namespace {

const QString kGroup = QStringLiteral("Arbeitszeitgesetz");
const QString kLawKey = QStringLiteral("Gesetz");  // "Keine", "DE", "AT"; unset: follows the holidays
const QString kLandKey = QStringLiteral("Land");   // a preset code, "DE" nationwide; unset: follows
const QString kFlatBreakKey = QStringLiteral("PauschalePauseGenommen");
const QString kPrintKey = QStringLiteral("Mitdrucken");
const QString kRulesOffKey = QStringLiteral("AusgeschalteteRegeln");  // rule ids on by default, switched off
const QString kRulesOnKey = QStringLiteral("EingeschalteteRegeln");   // rule ids off by default, switched on
const QString kNationwide = QStringLiteral("DE");

QString FromView(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString LawCode(WorkingTimeLaw law)
{
    switch (law) {
        case WorkingTimeLaw::Germany:
            return QStringLiteral("DE");
        case WorkingTimeLaw::Austria:
            return QStringLiteral("AT");
        default:
            return QStringLiteral("Keine");
    }
}

std::optional<WorkingTimeLaw> LawOfCode(const QString& code)
{
    if (code == QStringLiteral("DE"))
        return WorkingTimeLaw::Germany;
    if (code == QStringLiteral("AT"))
        return WorkingTimeLaw::Austria;
    if (code == QStringLiteral("Keine"))
        return WorkingTimeLaw::None;
    return std::nullopt;
}

}  // namespace

WorkingTimeLawPage::WorkingTimeLawPage(TimeSheetApp& app, QWidget* parent) : QScrollArea(parent), m_app(app)
{
    setObjectName(QStringLiteral("TabSheetArbeitszeitgesetz"));
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(6, 6, 6, 6);

    auto* form = new QFormLayout;
    m_law = new QComboBox;
    m_law->setObjectName(QStringLiteral("LawBox"));
    m_law->addItem(QStringLiteral("Keine Prüfung"), LawCode(WorkingTimeLaw::None));
    m_law->addItem(QStringLiteral("Deutschland (ArbZG)"), LawCode(WorkingTimeLaw::Germany));
    m_law->addItem(QStringLiteral("Österreich (AZG/ARG)"), LawCode(WorkingTimeLaw::Austria));
    form->addRow(QStringLiteral("Gesetz:"), m_law);
    m_land = new QComboBox;
    m_land->setObjectName(QStringLiteral("LawLandBox"));
    m_land->addItem(QStringLiteral("Nur bundesweite Feiertage"), kNationwide);
    for (const HolidayPreset& preset : HolidayPresets())
        if (preset.code != "AT")
            m_land->addItem(FromView(preset.name), FromView(preset.code));
    m_land->setPlaceholderText(QStringLiteral("Österreich"));
    form->addRow(QStringLiteral("Gesetzliche Feiertage von:"), m_land);
    layout->addLayout(form);

    m_flatBreak = new QCheckBox(QStringLiteral("Pauschale Pause gilt als genommen"));
    m_flatBreak->setObjectName(QStringLiteral("LawFlatBreakCheck"));
    m_flatBreak->setToolTip(
        QStringLiteral("Die unbezahlte Pause des Wochentags zählt als Pause und nicht als Arbeitszeit, "
                       "außer an Tagen mit P."));
    layout->addWidget(m_flatBreak);
    m_print = new QCheckBox(QStringLiteral("Prüfung mitdrucken"));
    m_print->setObjectName(QStringLiteral("LawPrintCheck"));
    layout->addWidget(m_print);

    for (std::size_t g = 0; g < m_ruleGroups.size(); ++g) {
        const WorkingTimeLaw law = g == 0 ? WorkingTimeLaw::Germany : WorkingTimeLaw::Austria;
        auto* group =
            new QGroupBox(g == 0 ? QStringLiteral("Regeln des Arbeitszeitgesetzes")
                                 : QStringLiteral("Regeln des Arbeitszeitgesetzes und des Arbeitsruhegesetzes"));
        auto* rules = new QVBoxLayout(group);
        rules->setSpacing(2);
        for (const LawRuleInfo& info : LawRules()) {
            if (info.law != law)
                continue;
            auto* tick = new QCheckBox(FromView(info.paragraph) + QStringLiteral(": ") + FromView(info.title) +
                                       QStringLiteral(" [") + FromView(info.id) + QStringLiteral("]"));
            tick->setObjectName(QStringLiteral("LawRule ") + FromView(info.id));
            rules->addWidget(tick);
            m_rules[static_cast<std::size_t>(info.rule)] = tick;
            connect(tick, &QCheckBox::toggled, this, &WorkingTimeLawPage::TakeControls);
        }
        m_ruleGroups[g] = group;
        layout->addWidget(group);
    }

    auto* note = new QLabel(QStringLiteral(
        "Die Prüfung ist eine Hilfe, keine Rechtsberatung. Nicht geprüft werden Tarifverträge und "
        "Betriebsvereinbarungen, die Ausnahmen nach § 7 ArbZG und der Mutterschutz; vom Jugendarbeitsschutz nur die "
        "8 Stunden am Tag, wenn Sie die Regel einschalten. "
        "Regeln, von denen Ihre Tätigkeit ausgenommen ist (etwa nach § 10 ArbZG), können Sie hier abschalten."));
    note->setWordWrap(true);
    layout->addWidget(note);
    layout->addStretch(1);
    setWidget(content);

    connect(m_law, &QComboBox::activated, this, [this] {
        QSettings store;
        store.setValue(kGroup + QLatin1Char('/') + kLawKey, m_law->currentData().toString());
        TakeControls();
    });
    connect(m_land, &QComboBox::activated, this, [this] {
        QSettings store;
        store.setValue(kGroup + QLatin1Char('/') + kLandKey, m_land->currentData().toString());
        TakeControls();
    });
    connect(m_flatBreak, &QCheckBox::toggled, this, &WorkingTimeLawPage::TakeControls);
    connect(m_print, &QCheckBox::toggled, this, &WorkingTimeLawPage::TakeControls);
    LoadChoice();
    ShowChoice();
}

void WorkingTimeLawPage::LoadChoice()
{
    QSettings store;
    store.beginGroup(kGroup);
    LawCheckChoice choice;
    choice.law = LawOfCode(store.value(kLawKey).toString());
    if (store.contains(kLandKey)) {
        const QString land = store.value(kLandKey).toString();
        choice.land = land == kNationwide ? std::string() : land.toStdString();
    }
    choice.flatBreakCountsAsTaken = store.value(kFlatBreakKey, true).toBool();
    choice.printMarks = store.value(kPrintKey, false).toBool();
    const QStringList off = store.value(kRulesOffKey).toStringList();
    const QStringList on = store.value(kRulesOnKey).toStringList();
    for (const LawRuleInfo& info : LawRules())
        choice.ruleEnabled[static_cast<std::size_t>(info.rule)] =
            info.onByDefault ? !off.contains(FromView(info.id)) : on.contains(FromView(info.id));
    m_app.Session().LawCheck() = choice;
}

void WorkingTimeLawPage::SaveChoice() const
{
    const LawCheckChoice& choice = m_app.Session().LawCheck();
    QSettings store;
    store.beginGroup(kGroup);
    store.setValue(kFlatBreakKey, choice.flatBreakCountsAsTaken);
    store.setValue(kPrintKey, choice.printMarks);
    QStringList off;
    QStringList on;
    for (const LawRuleInfo& info : LawRules()) {
        const bool enabled = choice.ruleEnabled[static_cast<std::size_t>(info.rule)];
        if (enabled != info.onByDefault)
            (enabled ? on : off) << FromView(info.id);
    }
    store.setValue(kRulesOffKey, off);
    store.setValue(kRulesOnKey, on);
    store.endGroup();
    store.sync();
}

void WorkingTimeLawPage::ShowChoice()
{
    m_showing = true;
    const LawCheckChoice& choice = m_app.Session().LawCheck();
    const ResolvedLawCheck resolved = m_app.Session().ResolvedLawCheckOfShownMonth();
    m_law->setCurrentIndex(m_law->findData(LawCode(resolved.law)));
    const bool germany = resolved.law == WorkingTimeLaw::Germany;
    // Austria's holidays are the Arbeitsruhegesetz's; the box then names them.
    const QString land = resolved.land.empty() ? kNationwide : QString::fromStdString(resolved.land);
    m_land->setCurrentIndex(resolved.law == WorkingTimeLaw::Austria ? -1 : m_land->findData(land));
    m_land->setEnabled(germany);
    m_flatBreak->setChecked(choice.flatBreakCountsAsTaken);
    m_flatBreak->setEnabled(resolved.law != WorkingTimeLaw::None);
    m_print->setChecked(choice.printMarks);
    m_print->setEnabled(resolved.law != WorkingTimeLaw::None);
    for (const LawRuleInfo& info : LawRules())
        m_rules[static_cast<std::size_t>(info.rule)]->setChecked(
            choice.ruleEnabled[static_cast<std::size_t>(info.rule)]);
    m_ruleGroups[0]->setVisible(resolved.law != WorkingTimeLaw::Austria);
    m_ruleGroups[0]->setEnabled(germany);
    m_ruleGroups[1]->setVisible(resolved.law == WorkingTimeLaw::Austria);
    m_showing = false;
}

void WorkingTimeLawPage::TakeControls()
{
    if (m_showing)
        return;
    LoadChoice();
    LawCheckChoice& choice = m_app.Session().LawCheck();
    choice.flatBreakCountsAsTaken = m_flatBreak->isChecked();
    choice.printMarks = m_print->isChecked();
    for (const LawRuleInfo& info : LawRules())
        choice.ruleEnabled[static_cast<std::size_t>(info.rule)] =
            m_rules[static_cast<std::size_t>(info.rule)]->isChecked();
    SaveChoice();
    ShowChoice();
    emit ChoiceChanged();
}

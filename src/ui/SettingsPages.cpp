#include "ui/SettingsPages.h"

#include "app/TimeSheetApp.h"
#include "settings/TSettings.h"
#include "ui/ColorComboBox.h"
#include "ui/HolidayPresetChooser.h"
#include "ui/PageFonts.h"
#include "ui/QtPageCanvas.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabWidget>
#include <QTime>
#include <QTimeEdit>
#include <QVBoxLayout>

#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <variant>

namespace {

enum class Kind { Number, WholeNumber, Time, Flag, Text, Colour };

// Where a control goes on its page: a row of one of the two form columns, on
// the row of the control before it (the X of a rule), or full width below.
enum class Place { Row, Beside, Wide };

// A setting's place in TSettings; the groups are nested, which member pointers
// cannot reach.
template <typename T>
using Accessor = T& (*)(TSettings&);
using Field = std::variant<Accessor<double>, Accessor<bool>, Accessor<std::int32_t>, Accessor<std::u16string>,
                           Accessor<std::uint32_t>>;

#define SETTING(path)           \
    +[](TSettings & s) -> auto& \
    {                           \
        return s.path;          \
    }

struct SettingDecl {
    int page;  // 0 "Einstellungen" .. 4 "Markierungen"
    Kind kind;
    const char* control;
    const char* label;
    Field field;
    Place place = Place::Row;
    int column = 0;
    double step = 1;
};

// Every setting of the pages, once, in page order.
const std::array kSettings = {
    SettingDecl{0, Kind::Number, "KrankEd", "Stunden für Krankheit (Taste K):", SETTING(pay.sickDayHours)},
    SettingDecl{0, Kind::Number, "UrlaubEd", "Stunden für Urlaub (Taste U):", SETTING(pay.vacationDayHours)},
    SettingDecl{0, Kind::Number, "FreiEd", "Stunden für Frei (Taste F):", SETTING(pay.freeDayHours)},
    SettingDecl{0, Kind::Number, "LohnEd", "Stundenlohn:", SETTING(pay.hourlyWage)},
    SettingDecl{0, Kind::Number, "FeierFEd", "Feiertags Faktor:", SETTING(pay.holidayFactor)},
    SettingDecl{0, Kind::Number, "SonnTagFEd", "Sonntags Faktor:", SETTING(pay.sundayFactor)},
    SettingDecl{0, Kind::Number, "SamstagFEd", "Samstags Faktor:", SETTING(pay.saturdayFactor)},
    SettingDecl{0, Kind::Number, "Schicht1FEd", "Schicht 1 Faktor:", SETTING(pay.shift1Factor)},
    SettingDecl{0, Kind::Number, "Schicht2FEd", "Schicht 2 Faktor:", SETTING(pay.shift2Factor)},
    SettingDecl{0, Kind::Number, "Schicht3FEd", "Schicht 3 Faktor:", SETTING(pay.shift3Factor)},
    SettingDecl{0, Kind::Text, "WaehrEd", "Währung:", SETTING(currency)},
    SettingDecl{0, Kind::Text, "NameEd", "Name:", SETTING(name)},
    SettingDecl{0, Kind::Time, "DateTimePicker2", "Unbezahlte Pause Montag:", SETTING(breaks[0]), Place::Row, 1},
    SettingDecl{0, Kind::Time, "DateTimePicker3", "Unbezahlte Pause Dienstag:", SETTING(breaks[1]), Place::Row, 1},
    SettingDecl{0, Kind::Time, "DateTimePicker4", "Unbezahlte Pause Mittwoch:", SETTING(breaks[2]), Place::Row, 1},
    SettingDecl{0, Kind::Time, "DateTimePicker5", "Unbezahlte Pause Donnerstag:", SETTING(breaks[3]), Place::Row, 1},
    SettingDecl{0, Kind::Time, "DateTimePicker6", "Unbezahlte Pause Freitag:", SETTING(breaks[4]), Place::Row, 1},
    SettingDecl{0, Kind::Time, "DateTimePicker7", "Unbezahlte Pause Samstag:", SETTING(breaks[5]), Place::Row, 1},
    SettingDecl{0, Kind::Time, "DateTimePicker8", "Unbezahlte Pause Sonntag:", SETTING(breaks[6]), Place::Row, 1},
    SettingDecl{0, Kind::Number, "JUrlaubEd", "Jahresurlaub in Tagen:", SETTING(vacationDaysPerYear), Place::Row, 1},
    SettingDecl{0, Kind::Flag, "ShowUrlaubeCheck", "Zeige Anzahl der Urlaubstage, Krankheitstage, freien Tage",
                SETTING(showDayCounts), Place::Wide},
    SettingDecl{0, Kind::Flag, "TimeAusGleich", "Letzte \"Bis\" Spalte ist Zeitausgleich/Zeitguthaben",
                SETTING(timeCompensation), Place::Wide},

    SettingDecl{1, Kind::Colour, "ColorComboBox1", "Farbe für normale Tage:", SETTING(colours.weekday)},
    SettingDecl{1, Kind::Colour, "ColorComboBox2", "Farbe fürs Wochenende:", SETTING(colours.weekend)},
    SettingDecl{1, Kind::Colour, "ColorComboBox3", "Farbe für Feiertage:", SETTING(colours.holiday)},
    SettingDecl{1, Kind::Colour, "ColorComboBox4", "Farbe für Kopfzeile:", SETTING(colours.titleRow)},
    SettingDecl{1, Kind::Number, "RandEd", "Seitenrand in mm:", SETTING(layout.marginMm)},
    SettingDecl{1, Kind::Number, "ZellEd", "Zellenrand in mm:", SETTING(layout.cellMarginMm), Place::Row, 0, 0.1},
    SettingDecl{1, Kind::Text, "KopfzeileEd", "Kopfzeile:", SETTING(layout.headerLine)},
    SettingDecl{1, Kind::Flag, "DonotShowEURCheck", "EUR Spalte nicht anzeigen", SETTING(layout.hideCurrency),
                Place::Wide},
    SettingDecl{1, Kind::Flag, "ShowSumFormatCheck", "Summe der Stunden im Format hh:mm anzeigen",
                SETTING(layout.sumAsHoursMinutes), Place::Wide},

    SettingDecl{2, Kind::Flag, "CheckBox1", "Bei mehr als X Stunden pro Tag:", SETTING(overtime.daily.enabled)},
    SettingDecl{2, Kind::Number, "Std1", "", SETTING(overtime.daily.thresholdHours), Place::Beside},
    SettingDecl{2, Kind::Number, "Faktor1Ed", "Überstunden Zuschlags Faktor:", SETTING(overtime.daily.factor)},
    SettingDecl{2, Kind::Flag, "UeberAbzugCheck", "Bei weniger als X Stunden pro Tag Überstunden wieder abziehen",
                SETTING(overtime.deductShortfall)},
    SettingDecl{2, Kind::Flag, "CheckBox2", "Bei mehr als X Stunden pro Feiertag:", SETTING(overtime.holiday.enabled)},
    SettingDecl{2, Kind::Number, "Std2", "", SETTING(overtime.holiday.thresholdHours), Place::Beside},
    SettingDecl{2, Kind::Number, "Faktor2Ed", "Überstunden Zuschlags Faktor:", SETTING(overtime.holiday.factor)},
    SettingDecl{2, Kind::Flag, "CheckBox3", "Bei mehr als X Stunden pro Monat:", SETTING(overtime.monthly.enabled)},
    SettingDecl{2, Kind::Number, "Std3", "", SETTING(overtime.monthly.thresholdHours), Place::Beside},
    SettingDecl{2, Kind::Number, "Faktor3Ed",
                "Überstunden Zuschlag in €/Std:", SETTING(overtime.monthly.amountPerHour)},
    SettingDecl{2, Kind::Flag, "CheckBox4", "Bei mehr als X Stunden pro Samstag:", SETTING(overtime.saturday.enabled)},
    SettingDecl{2, Kind::Number, "Std4", "", SETTING(overtime.saturday.thresholdHours), Place::Beside},
    SettingDecl{2, Kind::Number, "Faktor4Ed", "Überstunden Zuschlags Faktor:", SETTING(overtime.saturday.factor)},
    SettingDecl{2, Kind::Flag, "CheckBox5", "Bei mehr als X Stunden pro Sonntag:", SETTING(overtime.sunday.enabled)},
    SettingDecl{2, Kind::Number, "Std5", "", SETTING(overtime.sunday.thresholdHours), Place::Beside},
    SettingDecl{2, Kind::Number, "Faktor5Ed", "Überstunden Zuschlags Faktor:", SETTING(overtime.sunday.factor)},

    SettingDecl{3, Kind::Flag, "NachtStundenCheck", "Zwischen xx und yy Uhr:", SETTING(night.enabled)},
    SettingDecl{3, Kind::Time, "DateTimePicker9", "", SETTING(night.start), Place::Beside},
    SettingDecl{3, Kind::Time, "DateTimePicker10", "", SETTING(night.end), Place::Beside},
    SettingDecl{3, Kind::Number, "NachtFaktorEd", "Nachtstunden Zuschlags Faktor:", SETTING(night.factor)},
    SettingDecl{3, Kind::Flag, "NoNightOnHolidaysCheck", "Kein Nachtzuschlag an Sonntagen und Feiertagen",
                SETTING(night.notOnHolidays), Place::Wide},

    SettingDecl{4, Kind::Flag, "markcheck1",
                "Tage mit mehr als XX Stunden blau markieren:", SETTING(marks.blue.enabled)},
    SettingDecl{4, Kind::WholeNumber, "mark1ed", "", SETTING(marks.blue.hours), Place::Beside},
    SettingDecl{4, Kind::Flag, "markcheck2",
                "Tage mit mehr als XX Stunden grün markieren:", SETTING(marks.green.enabled)},
    SettingDecl{4, Kind::WholeNumber, "mark2ed", "", SETTING(marks.green.hours), Place::Beside},
};

struct FontDecl {
    const char* control;
    const char* caption;
    const char* colorControl;  // the "Farbe…" button beside it
    Accessor<FontSetting> field;
};

// The three font buttons of the page "Layout".
const std::array kFonts = {
    FontDecl{"BitBtn1", "Schriftart Tabelle…", "FontColorBtn1", SETTING(fonts.table)},
    FontDecl{"BitBtn2", "Schriftart Überschrift…", "FontColorBtn2", SETTING(fonts.title)},
    FontDecl{"BitBtn6", "Schriftart Kopfzeile…", "FontColorBtn4", SETTING(fonts.header)},
};

#undef SETTING

struct HintDecl {
    int page;
    const char* text;
};

const std::array kHints = {
    HintDecl{0, "Taste H in der letzten bis-Spalte erzeugt einen halben Urlaubstag."},
    HintDecl{0, "Taste P in der letzten bis-Spalte schaltet die Pause für diesen Tag aus."},
    HintDecl{2,
             "Um für einen Tag den Abzug der Überstunden zu verhindern ein Ü in die letzte \"Bis\" Spalte "
             "eintragen"},
    HintDecl{2,
             "Um für einen Tag den Abzug der Stunden zu den Überstunden hinzuzurechnen ein Z in die letzte "
             "\"Bis\" Spalte eintragen"},
    HintDecl{2,
             "Um für einen (z.B.) freien Tag die Stunden von den Überstunden abzuziehen ein A in die letzte "
             "\"Bis\" Spalte eintragen"},
};

const std::array kPageTitles = {"Einstellungen", "Layout", "Überstunden", "Nachtstunden", "Markierungen"};

// No limits on numbers; a spin box needs some, so they lie far out of reach.
constexpr double kNumberLimit = 1e9;
constexpr double kMillisecondsPerDay = 86400000.0;

QTime TimeOfDay(double days)
{
    // Only the time of day counts; whole days (and the sign of the fraction) drop.
    double fraction = days - std::floor(days);
    if (!std::isfinite(fraction))
        fraction = 0;
    const auto ms = static_cast<int>(std::lround(fraction * kMillisecondsPerDay)) % 86400000;
    return QTime::fromMSecsSinceStartOfDay(ms);
}

double Days(const QTime& time)
{
    return time.msecsSinceStartOfDay() / kMillisecondsPerDay;
}

// The font the page draws the setting with, so that the dialog opens on it
// even when the stored face is not installed. The dialog can only preselect
// a style its face has, so the nearest one is taken ("Arial Black" stands in
// as "Liberation Sans", which has no black): what the dialog was shown then
// comes back unchanged on OK.
QFont DialogFont(const FontSetting& setting)
{
    QFont font = PageFont(setting);
    font.setPointSize(setting.size > 0 ? setting.size : 8);
    const QString family = QFontInfo(font).family();
    QString nearest;
    int nearestDistance = INT_MAX;
    for (const QString& style : QFontDatabase::styles(family)) {
        const int distance = std::abs(QFontDatabase::weight(family, style) - font.weight()) +
                             (QFontDatabase::italic(family, style) != font.italic() ? 10000 : 0);
        if (distance < nearestDistance) {
            nearest = style;
            nearestDistance = distance;
        }
    }
    if (!nearest.isEmpty()) {
        font.setFamily(family);
        font.setWeight(static_cast<QFont::Weight>(QFontDatabase::weight(family, nearest)));
        font.setItalic(QFontDatabase::italic(family, nearest));
        font.setStyleName(nearest);
    }
    return font;
}

// Takes what the user changed in the dialog; everything as it was shown stays
// as stored, so that OK without a change changes nothing. Colour, character
// set, pitch and resolution have no place in the dialog and always stay. A
// stand-in face picked in another weight is stored itself: the stored face
// could not show that weight.
void ApplyQFont(const QFont& font, const QFont& shown, FontSetting& setting)
{
    const bool sameFace = font.family() == shown.family() || font.family() == QFontInfo(shown).family();
    const bool sameWeight = sameFace && font.weight() == shown.weight();
    const QString stored = QString::fromStdU16String(setting.name);
    if (!sameFace || (!sameWeight && !QFontDatabase::hasFamily(stored)))
        setting.name = font.family().toStdU16String();
    if (font.pointSize() != shown.pointSize()) {
        const double points = font.pointSizeF() > 0 ? font.pointSizeF() : 8.0;
        setting.size = static_cast<std::int32_t>(std::lround(points));
    }
    const auto take = [&setting](std::uint8_t flag, bool changed, bool on) {
        if (changed)
            setting.style = static_cast<std::uint8_t>(on ? setting.style | flag : setting.style & ~flag);
    };
    take(FontSetting::kBold, !sameWeight, font.bold());
    take(FontSetting::kItalic, !sameFace || font.italic() != shown.italic(), font.italic());
    take(FontSetting::kUnderline, font.underline() != shown.underline(), font.underline());
    take(FontSetting::kStrikeOut, font.strikeOut() != shown.strikeOut(), font.strikeOut());
}

}  // namespace

SettingsPages::SettingsPages(TimeSheetApp& app, QTabWidget* pageControl)
    : QObject(pageControl), m_app(app), m_pageControl(pageControl)
{
    for (int page = 0; page < static_cast<int>(kPageTitles.size()); ++page) {
        auto* scroll = new QScrollArea;
        scroll->setObjectName(QStringLiteral("TabSheet%1").arg(page + 2));
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidget(BuildPage(page));
        pageControl->addTab(scroll, QString::fromUtf8(kPageTitles[static_cast<std::size_t>(page)]));
    }
    LoadControlsFromSettings();
    LoadHolidayTexts();
}

template <typename Widget, typename Signal, typename Field, typename ToField, typename Show>
void SettingsPages::Bind(Widget* widget, Signal changed, Field field, ToField toField, Show show)
{
    connect(widget, changed, this, [this, field, toField](const auto& value) {
        if (m_loading)
            return;
        field(m_app.settings) = toField(value);
        emit SettingChanged();
    });
    m_bindings.push_back({[this, widget, field, show] { show(widget, field(m_app.settings)); }});
}

QWidget* SettingsPages::BuildPage(int page)
{
    auto* content = new QWidget;
    auto* outer = new QVBoxLayout(content);
    outer->setContentsMargins(6, 6, 6, 6);
    auto* columns = new QHBoxLayout;
    columns->setSpacing(12);
    outer->addLayout(columns);
    std::array<QGridLayout*, 2> grids{new QGridLayout, new QGridLayout};
    std::array<int, 2> rows{0, 0};
    std::array<QVBoxLayout*, 2> columnBoxes{new QVBoxLayout, new QVBoxLayout};
    for (std::size_t c = 0; c < 2; ++c) {
        grids[c]->setVerticalSpacing(2);
        columnBoxes[c]->addLayout(grids[c]);
        columns->addLayout(columnBoxes[c]);
    }
    columns->addStretch(1);
    auto* wide = new QVBoxLayout;
    wide->setSpacing(2);
    outer->addLayout(wide);

    int besideColumn = 1;
    for (const SettingDecl& decl : kSettings) {
        if (decl.page != page)
            continue;
        const QString label = QString::fromUtf8(decl.label);
        const auto col = static_cast<std::size_t>(decl.column);
        QWidget* control = nullptr;

        switch (decl.kind) {
            case Kind::Number: {
                auto* spin = new QDoubleSpinBox;
                spin->setDecimals(2);
                spin->setRange(-kNumberLimit, kNumberLimit);
                spin->setSingleStep(decl.step);
                spin->setAlignment(Qt::AlignRight);
                spin->setFixedWidth(90);
                Bind(
                    spin, &QDoubleSpinBox::valueChanged, std::get<Accessor<double>>(decl.field),
                    [](double v) { return v; }, [](QDoubleSpinBox* w, double v) { w->setValue(v); });
                control = spin;
                break;
            }
            case Kind::WholeNumber: {
                auto* spin = new QSpinBox;
                spin->setRange(INT_MIN, INT_MAX);
                spin->setAlignment(Qt::AlignRight);
                spin->setFixedWidth(90);
                Bind(
                    spin, &QSpinBox::valueChanged, std::get<Accessor<std::int32_t>>(decl.field),
                    [](int v) { return std::int32_t{v}; }, [](QSpinBox* w, std::int32_t v) { w->setValue(v); });
                control = spin;
                break;
            }
            case Kind::Time: {
                auto* edit = new QTimeEdit;
                edit->setDisplayFormat(QStringLiteral("HH:mm"));
                edit->setFixedWidth(80);
                Bind(
                    edit, &QTimeEdit::timeChanged, std::get<Accessor<double>>(decl.field),
                    [](QTime t) { return Days(t); }, [](QTimeEdit* w, double v) { w->setTime(TimeOfDay(v)); });
                control = edit;
                break;
            }
            case Kind::Flag: {
                auto* check = new QCheckBox(label);
                Bind(
                    check, &QCheckBox::toggled, std::get<Accessor<bool>>(decl.field), [](bool on) { return on; },
                    [](QCheckBox* w, bool on) { w->setChecked(on); });
                control = check;
                break;
            }
            case Kind::Text: {
                auto* edit = new QLineEdit;
                // The header line takes a sentence; name and currency are short.
                edit->setFixedWidth(decl.page == 1 ? 240 : 100);
                Bind(
                    edit, &QLineEdit::textChanged, std::get<Accessor<std::u16string>>(decl.field),
                    [](const QString& text) { return text.toStdU16String(); },
                    [](QLineEdit* w, const std::u16string& text) { w->setText(QString::fromStdU16String(text)); });
                control = edit;
                break;
            }
            case Kind::Colour: {
                auto* box = new ColorComboBox;
                Bind(
                    box, &ColorComboBox::ColorChanged, std::get<Accessor<std::uint32_t>>(decl.field),
                    [](std::uint32_t color) { return color; },
                    [](ColorComboBox* w, std::uint32_t color) { w->SetColor(color); });
                control = box;
                break;
            }
        }
        control->setObjectName(QString::fromUtf8(decl.control));
        if (decl.kind != Kind::Flag && decl.kind != Kind::Text) {
            // Scrolling the page over a box must not change a setting.
            control->setFocusPolicy(Qt::StrongFocus);
            control->installEventFilter(this);
        }

        switch (decl.place) {
            case Place::Wide:
                wide->addWidget(control);
                break;
            case Place::Beside:
                grids[col]->addWidget(control, rows[col] - 1, besideColumn++);
                break;
            case Place::Row:
                besideColumn = 1;
                if (decl.kind == Kind::Flag) {
                    grids[col]->addWidget(control, rows[col], 0);
                } else {
                    auto* caption = new QLabel(label);
                    caption->setBuddy(control);
                    grids[col]->addWidget(caption, rows[col], 0);
                    grids[col]->addWidget(control, rows[col], 1);
                }
                ++rows[col];
                break;
        }
    }

    if (page == 1)
        AddFontButtons(grids[1], rows[1]);
    if (page == 0)
        columnBoxes[1]->addWidget(BuildHolidayGroup(), 1);
    else
        columnBoxes[1]->addStretch(1);
    columnBoxes[0]->addStretch(1);
    for (const HintDecl& hint : kHints) {
        if (hint.page != page)
            continue;
        auto* text = new QLabel(QString::fromUtf8(hint.text));
        text->setWordWrap(true);
        wide->addWidget(text);
    }
    outer->addStretch(1);
    return content;
}

void SettingsPages::AddFontButtons(QGridLayout* grid, int& row)
{
    for (int i = 0; i < static_cast<int>(kFonts.size()); ++i) {
        const FontDecl& decl = kFonts[static_cast<std::size_t>(i)];
        auto* button = new QPushButton(QString::fromUtf8(decl.caption));
        button->setObjectName(QString::fromUtf8(decl.control));
        connect(button, &QPushButton::clicked, this, [this, i] { ChooseFont(i); });
        grid->addWidget(button, row, 0);
        auto* color = new QPushButton(QStringLiteral("Farbe…"));
        color->setObjectName(QString::fromUtf8(decl.colorControl));
        connect(color, &QPushButton::clicked, this, [this, i] { ChooseFontColor(i); });
        grid->addWidget(color, row++, 1, Qt::AlignLeft);
    }
}

QWidget* SettingsPages::BuildHolidayGroup()
{
    auto* group = new QGroupBox(tr("Feiertage"));
    auto* layout = new QVBoxLayout(group);
    auto* presets = new HolidayPresetChooser;
    layout->addWidget(presets);
    m_feiertageList = new QListWidget;
    m_feiertageList->setObjectName(QStringLiteral("FeiertageList"));
    // The list scrolls; it takes whatever height the page leaves it.
    m_feiertageList->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
    m_feiertageList->setMinimumHeight(110);
    for (int i = 0; i < kHolidayCount; ++i) {
        auto* item = new QListWidgetItem(m_feiertageList);
        item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        item->setCheckState(Qt::Unchecked);
    }
    connect(m_feiertageList, &QListWidget::itemChanged, this, [this, presets](QListWidgetItem* item) {
        const int position = m_feiertageList->row(item);
        if (m_loading || position < 0 || position >= kHolidayCount)
            return;
        m_app.settings.holidayTicks[static_cast<std::size_t>(position)] = item->checkState() == Qt::Checked;
        presets->TicksChangedByHand();
        emit SettingChanged();
    });
    TSettings& settings = m_app.settings;
    QListWidget* list = m_feiertageList;
    m_bindings.push_back({[list, presets, &settings] {
        for (int i = 0; i < kHolidayCount; ++i)
            list->item(i)->setCheckState(settings.holidayTicks[static_cast<std::size_t>(i)] ? Qt::Checked
                                                                                            : Qt::Unchecked);
        presets->SyncWithTicks(settings.holidayTicks);
    }});
    connect(presets, &HolidayPresetChooser::PresetChosen, this, [this](const std::array<bool, kHolidayCount>& ticks) {
        m_app.settings.holidayTicks = ticks;
        LoadControlsFromSettings();
        emit SettingChanged();
    });
    layout->addWidget(m_feiertageList);
    return group;
}

bool SettingsPages::eventFilter(QObject* watched, QEvent* event)
{
    auto* widget = qobject_cast<QWidget*>(watched);
    if (event->type() == QEvent::Wheel && widget && !widget->hasFocus() && widget->parentWidget()) {
        // The page scrolls instead; the box turns only while it has the focus.
        QCoreApplication::sendEvent(widget->parentWidget(), event);
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void SettingsPages::LoadControlsFromSettings()
{
    // Blocked signals: showing a value must not write it back (a spin box
    // would round a value from a file to its two decimals).
    m_loading = true;
    for (const Binding& binding : m_bindings)
        binding.load();
    m_loading = false;
}

void SettingsPages::LoadHolidayTexts()
{
    const QSignalBlocker blocker(m_feiertageList);
    for (int i = 0; i < kHolidayCount; ++i)
        m_feiertageList->item(i)->setText(QString::fromStdString(m_app.holidayTexts[static_cast<std::size_t>(i)]));
}

void SettingsPages::ChooseFont(int index)
{
    const FontDecl& decl = kFonts[static_cast<std::size_t>(index)];
    FontSetting& setting = decl.field(m_app.settings);
    const QFont shown = DialogFont(setting);
    QFont chosen = shown;
    bool ok = false;
    if (fontDialogHook)
        ok = fontDialogHook(chosen);
    else
        chosen = QFontDialog::getFont(&ok, shown, m_pageControl->window());
    if (!ok)
        return;
    ApplyQFont(chosen, shown, setting);
    emit SettingChanged();
}

void SettingsPages::ChooseFontColor(int index)
{
    const FontDecl& decl = kFonts[static_cast<std::size_t>(index)];
    FontSetting& setting = decl.field(m_app.settings);
    QColor color = QColor::fromRgba(PageColorToArgb(setting.color));
    bool ok = false;
    if (colorDialogHook) {
        ok = colorDialogHook(color);
    } else {
        const QColor chosen = QColorDialog::getColor(color, m_pageControl->window(), QStringLiteral("Farbe"));
        ok = chosen.isValid();
        color = chosen;
    }
    if (!ok)
        return;
    // Stored as 0x00BBGGRR.
    setting.color = static_cast<std::uint32_t>(color.red()) | static_cast<std::uint32_t>(color.green()) << 8 |
                    static_cast<std::uint32_t>(color.blue()) << 16;
    emit SettingChanged();
}

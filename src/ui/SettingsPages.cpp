/*
 * Builds the six settings tabs of a tab widget from the tables below, ties each control to a
 * declared setting, and keeps the controls and the document's settings in step. BuildPage makes
 * one control per table entry, chosen by the setting's encoding. Bind connects the control's
 * change signal to Change and stores a loader in m_bindings; LoadControlsFromSettings later runs
 * every loader against the settings version the session shows. Change either applies an edit
 * through the session at once or holds it in m_pending until the spin box is left (ControlLeft).
 * AfterChange then refreshes the version line and emits SettingChanged. Each page's content is
 * placed into its scroll area only on that area's first Show, through eventFilter and m_unplaced,
 * and the one version line is moved into whichever versioned tab is current.
 */
#include "ui/SettingsPages.h"

#include "app/TimeSheetApp.h"
#include "holidays/HolidayPresets.h"
#include "settings/SettingDeclarations.h"
#include "text/TextFormats.h"
#include "ui/ColorComboBox.h"
#include "ui/HolidayPresetChooser.h"
#include "ui/OwnHolidayDialog.h"
#include "ui/PageFonts.h"
#include "ui/QtPageCanvas.h"
#include "ui/TimeSettingEdit.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTime>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

// Where a control goes on its page: a row of one of the two form columns, on
// the row of the control before it (the X of a rule), or full width below.
enum class Place { Row, Beside, Wide };

// A control of a page for the declared setting of that name; the setting's
// encoding decides the kind of control.
struct SettingControl {
    int page;  // 0 "Einstellungen" .. 5 "Stempeluhr"
    // Object name given to the created control.
    const char* control;
    // Empty for Place::Beside entries; SettingCaption then uses the label of the nearest earlier
    // entry that has one.
    const char* label;
    std::string_view setting;
    // Beside entries must follow a Row entry in the same column, because BuildPage puts them on
    // the row that entry filled.
    Place place = Place::Row;
    // Which of the page's two grids the entry goes into: 0 left, 1 right.
    int column = 0;
    // Single step of a Number spin box, e.g. 0.1 for the cell margin; the other encodings ignore
    // it.
    double step = 1;
};

// The controls of the pages, one for each declared setting but the fonts
// and the holiday ticks, in page order.
const std::array kSettings = {
    SettingControl{0, "KrankEd", "Stunden für Krankheit (Taste K):", "pay.sickDayHours"},
    SettingControl{0, "UrlaubEd", "Stunden für Urlaub (Taste U):", "pay.vacationDayHours"},
    SettingControl{0, "FreiEd", "Stunden für Frei (Taste F):", "pay.freeDayHours"},
    SettingControl{0, "LohnEd", "Stundenlohn:", "pay.hourlyWage"},
    SettingControl{0, "FeierFEd", "Feiertags Faktor:", "pay.holidayFactor"},
    SettingControl{0, "SonnTagFEd", "Sonntags Faktor:", "pay.sundayFactor"},
    SettingControl{0, "SamstagFEd", "Samstags Faktor:", "pay.saturdayFactor"},
    SettingControl{0, "Schicht1FEd", "Schicht 1 Faktor:", "pay.shift1Factor"},
    SettingControl{0, "Schicht2FEd", "Schicht 2 Faktor:", "pay.shift2Factor"},
    SettingControl{0, "Schicht3FEd", "Schicht 3 Faktor:", "pay.shift3Factor"},
    SettingControl{0, "WaehrEd", "Währung:", "currency"},
    SettingControl{0, "NameEd", "Name:", "name"},
    SettingControl{0, "DateTimePicker2", "Unbezahlte Pause Montag:", "breaks.monday", Place::Row, 1},
    SettingControl{0, "DateTimePicker3", "Unbezahlte Pause Dienstag:", "breaks.tuesday", Place::Row, 1},
    SettingControl{0, "DateTimePicker4", "Unbezahlte Pause Mittwoch:", "breaks.wednesday", Place::Row, 1},
    SettingControl{0, "DateTimePicker5", "Unbezahlte Pause Donnerstag:", "breaks.thursday", Place::Row, 1},
    SettingControl{0, "DateTimePicker6", "Unbezahlte Pause Freitag:", "breaks.friday", Place::Row, 1},
    SettingControl{0, "DateTimePicker7", "Unbezahlte Pause Samstag:", "breaks.saturday", Place::Row, 1},
    SettingControl{0, "DateTimePicker8", "Unbezahlte Pause Sonntag:", "breaks.sunday", Place::Row, 1},
    SettingControl{0, "JUrlaubEd", "Jahresurlaub in Tagen:", "vacationDaysPerYear", Place::Row, 1},
    SettingControl{0, "ShowUrlaubeCheck", "Zeige Anzahl der Urlaubstage, Krankheitstage, freien Tage", "showDayCounts",
                   Place::Wide},
    SettingControl{0, "TimeAusGleich", "Letzte \"Bis\" Spalte ist Zeitausgleich/Zeitguthaben", "timeCompensation",
                   Place::Wide},

    SettingControl{1, "ColorComboBox1", "Farbe für normale Tage:", "colours.weekday"},
    SettingControl{1, "ColorComboBox2", "Farbe fürs Wochenende:", "colours.weekend"},
    SettingControl{1, "ColorComboBox3", "Farbe für Feiertage:", "colours.holiday"},
    SettingControl{1, "ColorComboBox4", "Farbe für Kopfzeile:", "colours.titleRow"},
    SettingControl{1, "RandEd", "Seitenrand in mm:", "layout.marginMm"},
    SettingControl{1, "ZellEd", "Zellenrand in mm:", "layout.cellMarginMm", Place::Row, 0, 0.1},
    SettingControl{1, "KopfzeileEd", "Kopfzeile:", "layout.headerLine"},
    SettingControl{1, "DonotShowEURCheck", "EUR Spalte nicht anzeigen", "layout.hideCurrency", Place::Wide},
    SettingControl{1, "ShowSumFormatCheck", "Summe der Stunden im Format hh:mm anzeigen", "layout.sumAsHoursMinutes",
                   Place::Wide},

    SettingControl{2, "CheckBox1", "Bei mehr als X Stunden pro Tag:", "overtime.daily.enabled"},
    SettingControl{2, "Std1", "", "overtime.daily.thresholdHours", Place::Beside},
    SettingControl{2, "Faktor1Ed", "Überstunden Zuschlags Faktor:", "overtime.daily.factor"},
    SettingControl{2, "UeberAbzugCheck", "Bei weniger als X Stunden pro Tag Überstunden wieder abziehen",
                   "overtime.deductShortfall"},
    SettingControl{2, "CheckBox2", "Bei mehr als X Stunden pro Feiertag:", "overtime.holiday.enabled"},
    SettingControl{2, "Std2", "", "overtime.holiday.thresholdHours", Place::Beside},
    SettingControl{2, "Faktor2Ed", "Überstunden Zuschlags Faktor:", "overtime.holiday.factor"},
    SettingControl{2, "CheckBox3", "Bei mehr als X Stunden pro Monat:", "overtime.monthly.enabled"},
    SettingControl{2, "Std3", "", "overtime.monthly.thresholdHours", Place::Beside},
    SettingControl{2, "Faktor3Ed", "Überstunden Zuschlag in €/Std:", "overtime.monthly.amountPerHour"},
    SettingControl{2, "CheckBox4", "Bei mehr als X Stunden pro Samstag:", "overtime.saturday.enabled"},
    SettingControl{2, "Std4", "", "overtime.saturday.thresholdHours", Place::Beside},
    SettingControl{2, "Faktor4Ed", "Überstunden Zuschlags Faktor:", "overtime.saturday.factor"},
    SettingControl{2, "CheckBox5", "Bei mehr als X Stunden pro Sonntag:", "overtime.sunday.enabled"},
    SettingControl{2, "Std5", "", "overtime.sunday.thresholdHours", Place::Beside},
    SettingControl{2, "Faktor5Ed", "Überstunden Zuschlags Faktor:", "overtime.sunday.factor"},

    SettingControl{3, "NachtStundenCheck", "Zwischen xx und yy Uhr:", "night.enabled"},
    SettingControl{3, "DateTimePicker9", "", "night.start", Place::Beside},
    SettingControl{3, "DateTimePicker10", "", "night.end", Place::Beside},
    SettingControl{3, "NachtFaktorEd", "Nachtstunden Zuschlags Faktor:", "night.factor"},
    SettingControl{3, "NoNightOnHolidaysCheck", "Kein Nachtzuschlag an Sonntagen und Feiertagen", "night.notOnHolidays",
                   Place::Wide},

    SettingControl{4, "markcheck1", "Tage mit mehr als XX Stunden blau markieren:", "marks.blue.enabled"},
    SettingControl{4, "mark1ed", "", "marks.blue.hours", Place::Beside},
    SettingControl{4, "markcheck2", "Tage mit mehr als XX Stunden grün markieren:", "marks.green.enabled"},
    SettingControl{4, "mark2ed", "", "marks.green.hours", Place::Beside},
    SettingControl{4, "SystemColoursCheck", "Farben des Systems", "marks.systemColours", Place::Wide},

    SettingControl{5, "stampRoundingEd", "Stempelzeit runden (1, 5, 10 oder 15 Minuten):", "timeClock.roundMinutes"},
    SettingControl{5, "stayInTrayCheck", "Beim Schließen im Infobereich bleiben", "timeClock.stayInTray", Place::Wide},
    SettingControl{5, "stampRemindersCheck",
                   "Eingestempelt an 6 Stunden ohne Pause und an die Höchstarbeitszeit erinnern", "timeClock.reminders",
                   Place::Wide},
};

// One font button of the page "Layout", with the colour button beside it; `control` is the
// button's object name and `setting` the declared FontSetting it edits.
struct FontDecl {
    const char* control;
    const char* caption;
    const char* colorControl;  // the "Farbe…" button beside it
    std::string_view setting;
};

// The three font buttons of the page "Layout".
const std::array kFonts = {
    FontDecl{"BitBtn1", "Schriftart Tabelle…", "FontColorBtn1", "fonts.table"},
    FontDecl{"BitBtn2", "Schriftart Überschrift…", "FontColorBtn2", "fonts.title"},
    FontDecl{"BitBtn6", "Schriftart Kopfzeile…", "FontColorBtn4", "fonts.header"},
};

// A note shown as word-wrapped text below the wide controls of its page.
struct HintDecl {
    int page;
    const char* text;
};

// Within one page the notes appear in the order of this array.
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

// The count of titles sets how many tabs the constructor builds, and the index of a title is the
// `page` of SettingControl and HintDecl.
const std::array kPageTitles = {"Einstellungen", "Layout", "Überstunden", "Nachtstunden", "Markierungen", "Stempeluhr"};

// The declaration a control shows; every setting named on the pages is declared.
const SettingDeclaration& Declared(std::string_view name)
{
    // The name is looked up again on every call; the assertion checks the rule above in debug
    // builds.
    const SettingDeclaration* declaration = FindSettingDeclaration(name);
    Q_ASSERT(declaration);
    return *declaration;
}

// No limits on numbers; a spin box needs some, so they lie far out of reach.
constexpr double kNumberLimit = 1e9;
// Settings store times as fractions of a day; this converts between those and QTime milliseconds.
constexpr double kMillisecondsPerDay = 86400000.0;

// Turns a stored day fraction into the time of day of a time edit; e.g. 1.25 gives fraction 0.25,
// 21600000 ms, 06:00, and -0.25 gives floor -1, fraction 0.75, 18:00.
QTime ClockTime(double days)
{
    // Only the time of day counts; whole days (and the sign of the fraction) drop.
    double fraction = days - std::floor(days);
    // A NaN or infinite input leaves a non-finite fraction (infinity minus infinity is NaN), which
    // is shown as midnight.
    if (!std::isfinite(fraction))
        fraction = 0;
    // A fraction just below one can round up to a whole day, e.g. 0.9999999 gives 86400000; the
    // modulo turns that into 0, because QTime only takes milliseconds within one day.
    const auto ms = static_cast<int>(std::lround(fraction * kMillisecondsPerDay)) % 86400000;
    return QTime::fromMSecsSinceStartOfDay(ms);
}

// Rows as high as the text with its accents: the dots of "Ö" stay inside
// their row instead of being cut off by it.
class RoomyRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        // Never shorter than the base hint; the extra 4 pixels over the font height leave room for
        // accents above capitals.
        size.setHeight(std::max(size.height(), option.fontMetrics.height() + 4));
        return size;
    }
};

// Asks for no more height than its minimum: the page gives it all the height
// there is, and a short page scrolls no sooner than it must.
class HolidayListWidget : public QListWidget {
public:
    using QListWidget::QListWidget;
    // The width stays the list's own; the height is the minimum, 110 as set in BuildHolidayGroup,
    // so the layout's stretch hands out the rest.
    QSize sizeHint() const override { return {QListWidget::sizeHint().width(), minimumHeight()}; }
};

// Inverse of ClockTime within one day: 06:00 is 21600000 / 86400000 = 0.25.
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
    // QFontInfo reports the face actually matched, which is a substitute when the stored face is
    // not installed; the style search below uses that face.
    const QString family = QFontInfo(font).family();
    QString nearest;
    int nearestDistance = INT_MAX;
    // Distance is the weight difference plus 10000 when the slant differs, and Qt weights lie
    // between 1 and 1000, so a style with the right slant always beats one with the wrong slant.
    // E.g. an upright weight of 900 against Regular 400 and Bold 700 gives 500 and 200, so Bold is
    // taken.
    for (const QString& style : QFontDatabase::styles(family)) {
        const int distance = std::abs(QFontDatabase::weight(family, style) - font.weight()) +
                             (QFontDatabase::italic(family, style) != font.italic() ? 10000 : 0);
        if (distance < nearestDistance) {
            nearest = style;
            nearestDistance = distance;
        }
    }
    // When the database lists no styles for the face, the font stays as the page would draw it.
    if (!nearest.isEmpty()) {
        font.setFamily(family);
        font.setWeight(static_cast<QFont::Weight>(QFontDatabase::weight(family, nearest)));
        font.setItalic(QFontDatabase::italic(family, nearest));
        // Setting the style name as well lets the dialog select exactly that style.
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
    // The face counts as unchanged if it is the one shown or the face Qt matched for it; the
    // second case covers a shown font whose family was not replaced by DialogFont.
    const bool sameFace = font.family() == shown.family() || font.family() == QFontInfo(shown).family();
    // A change of face counts as a change of weight too, so the bold flag then follows the new
    // font.
    const bool sameWeight = sameFace && font.weight() == shown.weight();
    const QString stored = QString::fromStdU16String(setting.name);
    // The stored name is replaced when another face was picked, or when the weight changed and the
    // stored face is not installed. E.g. stored "Arial Black" shown as "Liberation Sans" Bold and
    // picked as Regular: same face, other weight, stored face missing, so "Liberation Sans" is
    // stored.
    if (!sameFace || (!sameWeight && !QFontDatabase::hasFamily(stored)))
        setting.name = font.family().toStdU16String();
    // The size is written only when the dialog's point size differs; a font sized in pixels
    // reports no point size and falls back to 8, and e.g. 10.5 points rounds to 11.
    if (font.pointSize() != shown.pointSize()) {
        const double points = font.pointSizeF() > 0 ? font.pointSizeF() : 8.0;
        setting.size = static_cast<std::int32_t>(std::lround(points));
    }
    // Sets or clears one style bit, and only when that part of the font was changed; every other
    // bit stays as stored.
    const auto take = [&setting](std::uint8_t flag, bool changed, bool on) {
        if (changed)
            setting.style = static_cast<std::uint8_t>(on ? setting.style | flag : setting.style & ~flag);
    };
    // Qt's bold() is true for weights above Medium, so a picked DemiBold sets the bold bit.
    take(FontSetting::kBold, !sameWeight, font.bold());
    take(FontSetting::kItalic, !sameFace || font.italic() != shown.italic(), font.italic());
    take(FontSetting::kUnderline, font.underline() != shown.underline(), font.underline());
    take(FontSetting::kStrikeOut, font.strikeOut() != shown.strikeOut(), font.strikeOut());
}

// A box beside a row's caption stands for a placeholder of it ("Bei mehr als
// X Stunden pro Tag:", "Zwischen xx und yy Uhr:"): it is named by the caption
// and the placeholder it fills, the `index`th one (1-based).
QString BesideName(const QString& caption, int index)
{
    // Whole words only: X, XX, x, xx, y or yy; a placeholder joined to punctuation does not count.
    static const QRegularExpression placeholder(QStringLiteral("^(X{1,2}|x{1,2}|y{1,2})$"));
    // E.g. "Zwischen xx und yy Uhr:" with index 2 finds "xx" then "yy" and gives "Zwischen xx und
    // yy Uhr: yy"; with index 1 it gives the same caption followed by "xx".
    int found = 0;
    for (const QString& word : caption.split(u' '))
        if (placeholder.match(word).hasMatch() && ++found == index)
            return caption + u' ' + word;
    // An empty caption, or one with fewer placeholders than `index`, is returned unchanged.
    return caption;
}

QString MonthText(const SettingsMonth& month)
{
    // Month padded to two digits before the slash, the year after it; month 3 becomes "03".
    return QStringLiteral("%1/%2").arg(month.month, 2, 10, QLatin1Char('0')).arg(month.year);
}

// An own holiday in the list: its name, and its date this year or else when
// it is kept, so that two days of one name are told apart.
QString OwnHolidayText(const OwnHoliday& holiday, int year, const RegionalFormat& format)
{
    const QString name = QString::fromStdU16String(holiday.name);
    const auto dated = [&](const HolidayDate& date) {
        return name + QStringLiteral(" (") +
               QString::fromStdString(FormatShortDate(date.year, date.month, date.day, format)) + QStringLiteral(")");
    };
    // A single date is shown with its own date in its first year, whatever year is asked for.
    if (holiday.kind == OwnHolidayKind::OneDate)
        return dated({holiday.firstYear, holiday.month, holiday.day});
    // A recurring holiday shows its date in `year` when OwnHolidayDate yields one for that year.
    if (const std::optional<HolidayDate> date = OwnHolidayDate(holiday, year))
        return dated(*date);
    // Otherwise it either starts after `year` or has already ended, and the text says which.
    if (holiday.firstYear > year)
        return name + QStringLiteral(" (ab %1)").arg(holiday.firstYear);
    return name + QStringLiteral(" (bis %1)").arg(holiday.lastYear);
}

const SettingDeclaration& OwnHolidaysDeclaration()
{
    return Declared("ownHolidays");
}

}  // namespace

// Gives the user-facing name of a declared setting; the constructor hands it to the session for
// naming settings.
QString SettingCaption(std::string_view name)
{
    // A caption without the colon of a label or the dots of a button.
    const auto plain = [](const char* text) {
        QString caption = QString::fromUtf8(text).trimmed();
        // Trims first, then strips trailing colons and ellipses in any number, e.g. "Schriftart
        // Tabelle…" becomes "Schriftart Tabelle".
        while (caption.endsWith(u':') || caption.endsWith(u'…'))
            caption.chop(1);
        return caption;
    };
    // A control beside another has no label of its own: it is that one's value.
    const char* label = "";
    // The label carries over entries with an empty one, so "overtime.daily.thresholdHours" gets
    // "Bei mehr als X Stunden pro Tag".
    for (const SettingControl& decl : kSettings) {
        if (*decl.label != '\0')
            label = decl.label;
        if (decl.setting == name)
            return plain(label);
    }
    for (const FontDecl& decl : kFonts)
        if (decl.setting == name)
            return plain(decl.caption);
    // These two settings have no entry in either table.
    if (name == "holidayTicks" || name == "ownHolidays")
        return QStringLiteral("Feiertage");
    // A name found nowhere is shown as the name itself.
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

SettingsPages::SettingsPages(TimeSheetApp& app, QTabWidget* pageControl)
    : QObject(pageControl), m_app(app), m_pageControl(pageControl)
{
    // One line for all of them: it goes with the page shown. Built first, so
    // that it comes before the controls of every page on Tab.
    m_versionLine = BuildVersionLine();
    // One tab for each title, in title order.
    for (int page = 0; page < static_cast<int>(kPageTitles.size()); ++page) {
        auto* scroll = new QScrollArea;
        // Object names run TabSheet2 to TabSheet7.
        scroll->setObjectName(QStringLiteral("TabSheet%1").arg(page + 2));
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        // Laid out when first shown: sizing every control of the pages is a
        // large part of the program's start, and most starts show none.
        QWidget* content = BuildPage(page);
        // The content waits hidden inside the viewport; eventFilter hands it to the scroll area on
        // that area's first Show.
        content->setParent(scroll->viewport());
        content->hide();
        m_unplaced.emplace(scroll, content);
        // Lets eventFilter see the scroll area's Show and forward wheel events.
        scroll->installEventFilter(this);
        const QString title = QString::fromUtf8(kPageTitles[static_cast<std::size_t>(page)]);
        // A page with no versioned setting is added bare; the others go into a container whose
        // layout can take the version line at its top.
        if (std::none_of(kSettings.begin(), kSettings.end(),
                         [page](const SettingControl& d) { return d.page == page && Declared(d.setting).versioned; })) {
            pageControl->addTab(scroll, title);
            continue;
        }
        // The version line sits inside the page, below the tabs: the tab row
        // stays where it is whichever page is shown.
        auto* versioned = new QWidget;
        auto* layout = new QVBoxLayout(versioned);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        // The line starts in the first versioned container only; `follow` moves it.
        if (m_versionedPages.empty())
            layout->addWidget(m_versionLine);
        layout->addWidget(scroll, 1);
        pageControl->addTab(versioned, title);
        m_versionedPages.push_back(versioned);
    }
    // The session receives captions as std::string, which Qt converts to UTF-8.
    m_app.Session().SetSettingCaption([](std::string_view name) { return SettingCaption(name).toStdString(); });
    // When the current tab is a versioned container that lacks the line, inserting it there
    // reparents it and takes it out of the container it was in.
    const auto follow = [this] {
        QWidget* current = m_pageControl->currentWidget();
        const bool versioned =
            std::find(m_versionedPages.begin(), m_versionedPages.end(), current) != m_versionedPages.end();
        if (versioned && m_versionLine->parentWidget() != current)
            static_cast<QVBoxLayout*>(current->layout())->insertWidget(0, m_versionLine);
    };
    connect(pageControl, &QTabWidget::currentChanged, this, follow);
    // Run once, because currentChanged does not fire for the tab current at construction.
    follow();
}

const Settings& SettingsPages::ShownSettings() const
{
    // Every loader and the dialog openers read the settings version the session shows, not the
    // newest one.
    return m_app.Document().Settings()[m_app.Session().ShownVersion()].settings;
}

template <typename T, typename Widget, typename Signal, typename ToField, typename Show>
void SettingsPages::Bind(Widget* widget, Signal changed, const SettingDeclaration& setting, ToField toField, Show show)
{
    // T must be the field type the declaration holds; `of` yields the field to write and `in` the
    // value to show.
    const SettingField<T>& field = std::get<SettingField<T>>(setting.field);
    const auto of = field.of;
    const auto in = field.in;
    connect(widget, changed, this, [this, widget, &setting, of, toField](const auto& value) {
        // Values written while LoadControlsFromSettings fills the controls are not changes.
        if (m_loading)
            return;
        // The value is converted to T when the signal fires and captured by copy, so an edit held
        // in m_pending keeps that value.
        Change(widget, setting, [of, taken = T(toField(value))](Settings& s) { of(s) = taken; });
    });
    // Spin boxes, time edits included, report being left; ControlLeft then ends the change or
    // applies the edit held for the box.
    if constexpr (std::is_base_of_v<QAbstractSpinBox, Widget>)
        connect(widget, &QAbstractSpinBox::editingFinished, this, [this, widget] { ControlLeft(widget); });
    // The loader shows the shown version's value with the control's own setter.
    m_bindings.push_back({[this, widget, in, show] { show(widget, in(ShownSettings())); }});
}

void SettingsPages::Change(QWidget* control, const SettingDeclaration& setting, std::function<void(Settings&)> apply)
{
    // While a box is typed into, the question would break into the typing:
    // the newest value waits until the box is left.
    const bool typing = control != nullptr && control->hasFocus() && qobject_cast<QAbstractSpinBox*>(control);
    // When the session would ask about this change, it is held per control; a later value from the
    // same box replaces the earlier one.
    if (typing && m_app.Session().ChangeAsks(setting)) {
        m_pending[control] = Pending{&setting, std::move(apply)};
        return;
    }
    // A non-typing change is ended at once; a typed one stays open so each keystroke does not
    // start a change of its own.
    const bool changed = m_app.Session().ChangeSetting(setting, apply);
    // A box goes on until it is left; a tick or a choice is a change of its own.
    if (!typing)
        m_app.Session().EndSettingChange();
    // When the session reports no change, the controls are reloaded so they show the stored values
    // instead of what was entered.
    if (!changed) {
        LoadControlsFromSettings();
        return;
    }
    AfterChange();
}

void SettingsPages::ControlLeft(QWidget* control)
{
    // Called on editingFinished of every bound spin box, with or without a held edit.
    const auto pending = m_pending.find(control);
    // Without a held edit the typed edits were applied already; only the running change is ended.
    if (pending == m_pending.end()) {
        m_app.Session().EndSettingChange();
        return;
    }
    // Taken out of m_pending before queuing, so a second editingFinished finds nothing held and
    // the edit runs once.
    Pending change = std::move(pending->second);
    m_pending.erase(pending);
    // After the focus has gone where it went: the question takes it next.
    QMetaObject::invokeMethod(
        this,
        [this, change = std::move(change)] {
            // Runs from the event queue after the focus change is done, so the session's question
            // does not fight it for the focus.
            const bool changed = m_app.Session().ChangeSetting(*change.setting, change.apply);
            m_app.Session().EndSettingChange();
            if (!changed) {
                LoadControlsFromSettings();
                return;
            }
            AfterChange();
        },
        Qt::QueuedConnection);
}

void SettingsPages::AfterChange()
{
    // The version line is refreshed first, so listeners of SettingChanged find it current.
    ShowVersions();
    emit SettingChanged();
}

QWidget* SettingsPages::BuildPage(int page)
{
    auto* content = new QWidget;
    auto* outer = new QVBoxLayout(content);
    outer->setContentsMargins(6, 6, 6, 6);
    auto* columns = new QHBoxLayout;
    columns->setSpacing(12);
    // The holiday list of "Einstellungen" takes the page's free height.
    outer->addLayout(columns, page == 0 ? 1 : 0);
    // Two grids side by side, each with its own row counter.
    std::array<QGridLayout*, 2> grids{new QGridLayout, new QGridLayout};
    std::array<int, 2> rows{0, 0};
    // Each column box holds its grid and, below it, a stretch or the holiday group.
    std::array<QVBoxLayout*, 2> columnBoxes{new QVBoxLayout, new QVBoxLayout};
    for (std::size_t c = 0; c < 2; ++c) {
        grids[c]->setVerticalSpacing(2);
        columnBoxes[c]->addLayout(grids[c]);
        columns->addLayout(columnBoxes[c]);
    }
    // Keeps both columns at the left edge when the page is wider than they are.
    columns->addStretch(1);
    auto* wide = new QVBoxLayout;
    wide->setSpacing(2);
    outer->addLayout(wide);

    // Grid column for the next Beside entry; each Row entry resets it to 1, so Beside entries fill
    // columns 1, 2, … of that row, e.g. night start in column 1 and night end in column 2.
    int besideColumn = 1;
    QString rowLabel;  // the caption of the row a box beside it belongs to
    // Added after both columns, so that Tab reaches them last, as they are read.
    std::vector<QWidget*> wideControls;
    // Walks the whole table for each page and skips other pages' entries, so the order on a page
    // is the order of the table.
    for (const SettingControl& decl : kSettings) {
        if (decl.page != page)
            continue;
        const QString label = QString::fromUtf8(decl.label);
        // Row and Beside entries both use the grid of their own `column`.
        const auto col = static_cast<std::size_t>(decl.column);
        const SettingDeclaration& setting = Declared(decl.setting);
        QWidget* control = nullptr;

        // The setting's encoding decides the widget, its binding and its converters.
        switch (setting.encoding) {
            case SettingEncoding::Number: {
                auto* spin = new QDoubleSpinBox;
                spin->setDecimals(2);
                // Wide limits, since a spin box clamps any value outside its range.
                spin->setRange(-kNumberLimit, kNumberLimit);
                spin->setSingleStep(decl.step);
                spin->setAlignment(Qt::AlignRight);
                spin->setFixedWidth(90);
                Bind<double>(
                    spin, &QDoubleSpinBox::valueChanged, setting, [](double v) { return v; },
                    [](QDoubleSpinBox* w, double v) { w->setValue(v); });
                control = spin;
                break;
            }
            case SettingEncoding::WholeNumber: {
                auto* spin = new QSpinBox;
                // The full int range, so no stored whole number is clamped.
                spin->setRange(INT_MIN, INT_MAX);
                spin->setAlignment(Qt::AlignRight);
                spin->setFixedWidth(90);
                Bind<std::int32_t>(
                    spin, &QSpinBox::valueChanged, setting, [](int v) { return std::int32_t{v}; },
                    [](QSpinBox* w, std::int32_t v) { w->setValue(v); });
                control = spin;
                break;
            }
            case SettingEncoding::Time: {
                auto* edit = new TimeSettingEdit;
                edit->setFixedWidth(80);
                Bind<double>(
                    edit, &QTimeEdit::timeChanged, setting, [](QTime t) { return Days(t); },
                    [](QTimeEdit* w, double v) { w->setTime(ClockTime(v)); });
                control = edit;
                break;
            }
            case SettingEncoding::Flag: {
                // A tick carries its label itself, so it gets no caption label in the grid.
                auto* check = new QCheckBox(label);
                Bind<bool>(
                    check, &QCheckBox::toggled, setting, [](bool on) { return on; },
                    [](QCheckBox* w, bool on) { w->setChecked(on); });
                control = check;
                break;
            }
            case SettingEncoding::Text: {
                auto* edit = new QLineEdit;
                // The header line takes a sentence; name and currency are short.
                edit->setFixedWidth(decl.page == 1 ? 240 : 100);
                Bind<std::u16string>(
                    edit, &QLineEdit::textChanged, setting, [](const QString& text) { return text.toStdU16String(); },
                    [](QLineEdit* w, const std::u16string& text) { w->setText(QString::fromStdU16String(text)); });
                control = edit;
                break;
            }
            case SettingEncoding::Colour: {
                auto* box = new ColorComboBox;
                Bind<std::uint32_t>(
                    box, &ColorComboBox::ColorChanged, setting, [](std::uint32_t color) { return color; },
                    [](ColorComboBox* w, std::uint32_t color) { w->SetColor(color); });
                control = box;
                break;
            }
            case SettingEncoding::Font:
            case SettingEncoding::HolidayTicks:
            case SettingEncoding::OwnHolidays:
                continue;  // the font buttons and the holiday list are no rows
        }
        // Every control that reaches here gets its object name and the declared setting's name as
        // the "setting" property.
        control->setObjectName(QString::fromUtf8(decl.control));
        control->setProperty("setting", QString::fromUtf8(decl.setting));
        // Settings that are not versioned say in a tooltip that they hold for all months.
        if (!setting.versioned)
            control->setToolTip(QStringLiteral("Gilt für alle Monate"));
        // Number, whole number, time and colour boxes react to the wheel; they get focus by click
        // or Tab only, and the filter passes their wheel events to the page.
        if (setting.encoding != SettingEncoding::Flag && setting.encoding != SettingEncoding::Text) {
            // Scrolling the page over a box must not change a setting.
            control->setFocusPolicy(Qt::StrongFocus);
            control->installEventFilter(this);
        }

        switch (decl.place) {
            case Place::Wide:
                wideControls.push_back(control);
                break;
            case Place::Beside:
                // A control beside a row has no caption label, so its accessible name is built
                // from the row's caption and its placeholder.
                control->setAccessibleName(BesideName(rowLabel, besideColumn));
                // rows[col] - 1 is the row the last Row entry of this column filled.
                grids[col]->addWidget(control, rows[col] - 1, besideColumn++);
                break;
            case Place::Row:
                besideColumn = 1;
                rowLabel = label;
                // A tick spans the caption column on its own; any other control gets a caption
                // label in column 0 and sits in column 1.
                if (setting.encoding == SettingEncoding::Flag) {
                    grids[col]->addWidget(control, rows[col], 0);
                } else {
                    auto* caption = new QLabel(label);
                    // The buddy makes the caption's mnemonic move the focus to the control.
                    caption->setBuddy(control);
                    grids[col]->addWidget(caption, rows[col], 0);
                    grids[col]->addWidget(control, rows[col], 1);
                }
                ++rows[col];
                break;
        }
    }

    // The font buttons go below the right grid's rows on the page "Layout".
    if (page == 1)
        AddFontButtons(grids[1], rows[1]);
    // Page 0 fills the right column with the holiday group; every other right column gets a
    // stretch.
    if (page == 0)
        columnBoxes[1]->addWidget(BuildHolidayGroup(), 1);
    else
        columnBoxes[1]->addStretch(1);
    columnBoxes[0]->addStretch(1);
    // Wide controls, then the page's notes, come after both grids, in table order.
    for (QWidget* control : wideControls)
        wide->addWidget(control);
    for (const HintDecl& hint : kHints) {
        if (hint.page != page)
            continue;
        auto* text = new QLabel(QString::fromUtf8(hint.text));
        text->setWordWrap(true);
        wide->addWidget(text);
    }
    // Page 0 stretches its columns instead, so here the wide rows would otherwise be spread out.
    if (page != 0)
        outer->addStretch(1);
    return content;
}

// One row per font: the font button in column 0 and its colour button in column 1; `row` ends
// after the last one.
void SettingsPages::AddFontButtons(QGridLayout* grid, int& row)
{
    for (int i = 0; i < static_cast<int>(kFonts.size()); ++i) {
        const FontDecl& decl = kFonts[static_cast<std::size_t>(i)];
        auto* button = new QPushButton(QString::fromUtf8(decl.caption));
        button->setObjectName(QString::fromUtf8(decl.control));
        button->setProperty("setting", QString::fromUtf8(decl.setting));
        // `i` is captured by value, so each button opens the dialog for its own font.
        connect(button, &QPushButton::clicked, this, [this, i] { ChooseFont(i); });
        grid->addWidget(button, row, 0);
        auto* color = new QPushButton(QStringLiteral("Farbe…"));
        color->setObjectName(QString::fromUtf8(decl.colorControl));
        connect(color, &QPushButton::clicked, this, [this, i] { ChooseFontColor(i); });
        grid->addWidget(color, row++, 1, Qt::AlignLeft);
    }
}

// Creates m_validFrom, m_versionsMenu and m_versionsButton before the call to ShowVersions, which
// fills them.
QWidget* SettingsPages::BuildVersionLine()
{
    auto* line = new QFrame;
    line->setObjectName(QStringLiteral("GueltigkeitPanel"));
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(8, 2, 8, 2);
    m_validFrom = new QLabel;
    m_validFrom->setObjectName(QStringLiteral("GueltigAbLabel"));
    m_validFrom->setToolTip(QStringLiteral("Die Einstellungen des gezeigten Monats gelten ab diesem Monat"));
    auto* add = new QPushButton(QStringLiteral("Neue &Gültigkeit ab diesem Monat…"));
    add->setObjectName(QStringLiteral("NeueGueltigkeitBtn"));
    connect(add, &QPushButton::clicked, this, [this] {
        // An edit still open is committed before the version is added.
        m_app.Session().CommitPendingEdit();
        // Comparing the count tells whether a version was really added; only then do the line and
        // the listeners get updated.
        const std::size_t before = m_app.Document().Settings().Count();
        m_app.Session().AddVersionFromShownMonth();
        if (m_app.Document().Settings().Count() != before)
            AfterChange();
    });
    m_versionsMenu = new QMenu(line);
    m_versionsMenu->setObjectName(QStringLiteral("GueltigkeitenMenu"));
    m_versionsButton = new QToolButton;
    m_versionsButton->setObjectName(QStringLiteral("GueltigkeitenBtn"));
    m_versionsButton->setText(QStringLiteral("Gültigkeiten"));
    m_versionsButton->setToolTip(QStringLiteral("Alle Gültigkeiten; ein Klick entfernt eine"));
    m_versionsButton->setMenu(m_versionsMenu);
    // A click opens the menu at once instead of needing the arrow.
    m_versionsButton->setPopupMode(QToolButton::InstantPopup);
    layout->addWidget(m_validFrom);
    layout->addWidget(add);
    layout->addWidget(m_versionsButton);
    layout->addStretch(1);
    ShowVersions();
    return line;
}

void SettingsPages::ShowVersions()
{
    const SettingsVersions& versions = m_app.Document().Settings();
    const std::size_t shown = m_app.Session().ShownVersion();
    m_validFrom->setText(QStringLiteral("Gültig ab: ") + MonthText(versions[shown].from));
    // The menu is rebuilt on every call, so the index each entry captures matches the current list
    // of versions.
    m_versionsMenu->clear();
    for (std::size_t i = 0; i < versions.Count(); ++i) {
        QAction* remove = m_versionsMenu->addAction(
            QStringLiteral("Ab %1 (bis %2) entfernen…").arg(MonthText(versions[i].from), MonthText(versions.Until(i))));
        remove->setObjectName(QStringLiteral("GueltigkeitEntfernen%1").arg(i));
        // With a single version every entry is disabled, so the last one cannot be removed from
        // here.
        remove->setEnabled(versions.Count() > 1);
        connect(remove, &QAction::triggered, this, [this, i] {
            const std::size_t before = m_app.Document().Settings().Count();
            // When the session leaves the count unchanged, nothing was removed and nothing is
            // updated.
            m_app.Session().RemoveVersion(i);
            if (m_app.Document().Settings().Count() == before)
                return;
            // The shown version may now be a different one, so the controls are reloaded before
            // the refresh.
            LoadControlsFromSettings();
            AfterChange();
        });
    }
    m_versionsButton->setText(QStringLiteral("Gültigkeiten (%1)").arg(versions.Count()));
    // The snapshot FollowShownMonth compares against to decide whether to reload.
    m_shownIndex = shown;
    // The start month as one number, year * 12 + month, so a single comparison covers both parts.
    m_shownFrom = versions[shown].from.year * 12 + versions[shown].from.month;
    m_shownCount = versions.Count();
}

void SettingsPages::FollowShownMonth()
{
    const SettingsVersions& versions = m_app.Document().Settings();
    const std::size_t shown = m_app.Session().ShownVersion();
    // Same shown index, same count and same start month: the controls already show this version.
    if (shown == m_shownIndex && versions.Count() == m_shownCount &&
        versions[shown].from.year * 12 + versions[shown].from.month == m_shownFrom)
        return;
    // A change waiting for its question belongs to the month it was typed in.
    m_pending.clear();
    // The change left open by typing is ended with the held edits dropped before the new version's
    // values are shown.
    m_app.Session().EndSettingChange();
    LoadControlsFromSettings();
}

QWidget* SettingsPages::BuildHolidayGroup()
{
    auto* group = new QGroupBox(tr("Feiertage"));
    auto* layout = new QVBoxLayout(group);
    auto* presets = new HolidayPresetChooser;
    layout->addWidget(presets);
    m_feiertageList = new HolidayListWidget;
    m_feiertageList->setObjectName(QStringLiteral("FeiertageList"));
    m_feiertageList->setProperty("setting", QStringLiteral("holidayTicks"));
    // The list scrolls; it takes whatever height the page leaves it, and
    // its entries, not a note above it, give the group its width.
    m_feiertageList->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    // Also the height HolidayListWidget asks for, so the list can grow from 110 pixels with the
    // page.
    m_feiertageList->setMinimumHeight(110);
    m_feiertageList->setItemDelegate(new RoomyRowDelegate(m_feiertageList));
    // The fixed holidays come first; their texts are set by LoadHolidayTexts and own holidays
    // follow from row kHolidayCount on.
    for (int i = 0; i < kHolidayCount; ++i) {
        auto* item = new QListWidgetItem(m_feiertageList);
        item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        item->setCheckState(Qt::Unchecked);
    }
    // The row decides what changes: below kHolidayCount the tick of that fixed holiday, from there
    // on the own holiday at row - kHolidayCount.
    connect(m_feiertageList, &QListWidget::itemChanged, this, [this, presets](QListWidgetItem* item) {
        const int position = m_feiertageList->row(item);
        // Ticks set while loading, and items no longer in the list, write nothing.
        if (m_loading || position < 0)
            return;
        const bool ticked = item->checkState() == Qt::Checked;
        const auto index = static_cast<std::size_t>(position);
        if (position < kHolidayCount) {
            // A null control applies the change at once and ends it.
            Change(nullptr, Declared("holidayTicks"), [index, ticked](Settings& s) { s.holidayTicks[index] = ticked; });
        } else {
            const std::size_t own = index - kHolidayCount;
            // The index is checked again inside the edit, against the settings it is applied to.
            Change(nullptr, OwnHolidaysDeclaration(), [own, ticked](Settings& s) {
                if (own < s.ownHolidays.size())
                    s.ownHolidays[own].ticked = ticked;
            });
        }
        // Tells the preset chooser that the ticks no longer come from a preset choice.
        presets->TicksChangedByHand();
    });
    QListWidget* list = m_feiertageList;
    // The loader sets the fixed ticks, rebuilds the own holidays' rows, and brings the preset
    // chooser in line with both.
    m_bindings.push_back({[this, list, presets] {
        const Settings& settings = ShownSettings();
        for (int i = 0; i < kHolidayCount; ++i)
            list->item(i)->setCheckState(settings.holidayTicks[static_cast<std::size_t>(i)] ? Qt::Checked
                                                                                            : Qt::Unchecked);
        ShowOwnHolidays();
        presets->SyncWithTicks(settings.holidayTicks, settings.ownHolidays);
    }});
    // A preset writes the fixed ticks and the own holidays together; the reload shows both parts.
    connect(presets, &HolidayPresetChooser::PresetChosen, this, [this](const HolidayPreset& preset) {
        Change(nullptr, Declared("holidayTicks"),
               [&preset](Settings& s) { ApplyHolidayPreset(preset, s.holidayTicks, s.ownHolidays); });
        LoadControlsFromSettings();
    });
    layout->addWidget(m_feiertageList);

    // The own holidays: below the list's entries, with buttons of their own.
    auto* ownButtons = new QWidget;
    ownButtons->setObjectName(QStringLiteral("EigeneFeiertage"));
    ownButtons->setProperty("setting", QStringLiteral("ownHolidays"));
    auto* row = new QHBoxLayout(ownButtons);
    row->setContentsMargins(0, 0, 0, 0);
    auto* add = new QPushButton(QStringLiteral("Eigener &Feiertag…"));
    add->setObjectName(QStringLiteral("EigenerFeiertagBtn"));
    add->setToolTip(
        QStringLiteral("Ein Feiertag, den die Liste nicht kennt: ein fester Tag, Tage nach Ostersonntag "
                       "oder ein einzelnes Datum"));
    auto* change = new QPushButton(QStringLiteral("Ä&ndern…"));
    change->setObjectName(QStringLiteral("EigenerFeiertagAendernBtn"));
    auto* remove = new QPushButton(QStringLiteral("Ent&fernen"));
    remove->setObjectName(QStringLiteral("EigenerFeiertagEntfernenBtn"));
    connect(add, &QPushButton::clicked, this, [this] { AddOwnHoliday(); });
    connect(change, &QPushButton::clicked, this, [this] { EditOwnHoliday(); });
    connect(remove, &QPushButton::clicked, this, [this] { RemoveOwnHoliday(); });
    // Change and remove are enabled only while the current row is an own holiday.
    const auto enable = [this, change, remove] {
        const bool own = SelectedOwnHoliday().has_value();
        change->setEnabled(own);
        remove->setEnabled(own);
    };
    connect(m_feiertageList, &QListWidget::currentRowChanged, this, enable);
    // Run once for the starting state, where no row is current and both buttons are disabled.
    enable();
    row->addWidget(add);
    row->addWidget(change);
    row->addWidget(remove);
    row->addStretch(1);
    layout->addWidget(ownButtons);
    return group;
}

void SettingsPages::ShowOwnHolidays()
{
    // Blocked signals keep setCheckState below from reaching the itemChanged handler.
    const QSignalBlocker blocker(m_feiertageList);
    const std::vector<OwnHoliday>& own = ShownSettings().ownHolidays;
    // Trims or grows the rows to kHolidayCount plus the own holidays; new rows get their text and
    // tick in the loop below.
    while (m_feiertageList->count() > kHolidayCount + static_cast<int>(own.size()))
        delete m_feiertageList->takeItem(m_feiertageList->count() - 1);
    while (m_feiertageList->count() < kHolidayCount + static_cast<int>(own.size())) {
        auto* item = new QListWidgetItem(m_feiertageList);
        item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    }
    // Recurring own holidays show their date in today's year.
    const int year = m_app.platform().Today().year;
    for (std::size_t i = 0; i < own.size(); ++i) {
        QListWidgetItem* item = m_feiertageList->item(kHolidayCount + static_cast<int>(i));
        item->setText(OwnHolidayText(own[i], year, m_app.Format()));
        item->setCheckState(own[i].ticked ? Qt::Checked : Qt::Unchecked);
    }
}

std::optional<std::size_t> SettingsPages::SelectedOwnHoliday() const
{
    // currentRow is -1 with no selection, which is below kHolidayCount and so gives no own
    // holiday.
    const int row = m_feiertageList->currentRow();
    if (row < kHolidayCount || row >= m_feiertageList->count())
        return std::nullopt;
    return static_cast<std::size_t>(row - kHolidayCount);
}

std::optional<OwnHoliday> SettingsPages::AskOwnHoliday(const OwnHoliday& shown)
{
    // A set hook replaces the dialog, with the same result: an empty optional means cancelled.
    if (ownHolidayDialogHook)
        return ownHolidayDialogHook(shown);
    OwnHolidayDialog dialog(shown, m_pageControl->window());
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.Holiday();
}

void SettingsPages::AddOwnHoliday()
{
    // A new holiday starts with an empty name and the year of the shown settings month as its
    // first year.
    OwnHoliday start;
    start.name = u"";
    const SettingsMonth month = m_app.Session().ShownSettingsMonth();
    start.firstYear = month.year;
    const std::optional<OwnHoliday> holiday = AskOwnHoliday(start);
    if (!holiday)
        return;
    // Change applies at once for a null control, so the captured reference is still valid when the
    // edit runs.
    Change(nullptr, OwnHolidaysDeclaration(), [&holiday](Settings& s) { s.ownHolidays.push_back(*holiday); });
    LoadControlsFromSettings();
    // Selects the last row, which is the new holiday when the change went through.
    m_feiertageList->setCurrentRow(m_feiertageList->count() - 1);
}

void SettingsPages::EditOwnHoliday()
{
    const std::optional<std::size_t> index = SelectedOwnHoliday();
    // The selected row is checked against the shown settings before its holiday is handed to the
    // dialog.
    if (!index || *index >= ShownSettings().ownHolidays.size())
        return;
    const std::optional<OwnHoliday> holiday = AskOwnHoliday(ShownSettings().ownHolidays[*index]);
    if (!holiday)
        return;
    // The index is checked again against the settings the edit is applied to.
    Change(nullptr, OwnHolidaysDeclaration(), [&holiday, index](Settings& s) {
        if (*index < s.ownHolidays.size())
            s.ownHolidays[*index] = *holiday;
    });
    LoadControlsFromSettings();
}

void SettingsPages::RemoveOwnHoliday()
{
    const std::optional<std::size_t> index = SelectedOwnHoliday();
    if (!index || *index >= ShownSettings().ownHolidays.size())
        return;
    // Erases by index after the same check; the rows are rebuilt by the reload below.
    Change(nullptr, OwnHolidaysDeclaration(), [index](Settings& s) {
        if (*index < s.ownHolidays.size())
            s.ownHolidays.erase(s.ownHolidays.begin() + static_cast<std::ptrdiff_t>(*index));
    });
    LoadControlsFromSettings();
}

bool SettingsPages::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show) {
        // First Show of a scroll area still waiting for its content: the entry is erased, so this
        // happens once per page.
        if (const auto unplaced = m_unplaced.find(watched); unplaced != m_unplaced.end()) {
            auto* scroll = static_cast<QScrollArea*>(watched);
            QWidget* content = unplaced->second;
            m_unplaced.erase(unplaced);
            // The holiday list is fitted before the content is placed, so its minimum width counts
            // in the first layout.
            if (content->isAncestorOf(m_feiertageList))
                FitHolidayList();
            scroll->setWidget(content);
        }
    }
    auto* widget = qobject_cast<QWidget*>(watched);
    // A wheel over a watched widget without the focus goes to its parent, and returning true keeps
    // the widget itself from acting on it.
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
    // Loaders run in the order they were bound.
    for (const Binding& binding : m_bindings)
        binding.load();
    m_loading = false;
    // ShowVersions needs the version line's widgets, so it is skipped until they exist.
    if (m_versionLine != nullptr)
        ShowVersions();
}

void SettingsPages::LoadHolidayTexts()
{
    // Blocked signals: setting texts does not go through the itemChanged handler.
    const QSignalBlocker blocker(m_feiertageList);
    // The document's holiday texts are indexed like the fixed ticks, one per row below
    // kHolidayCount.
    for (int i = 0; i < kHolidayCount; ++i)
        m_feiertageList->item(i)->setText(
            QString::fromStdString(m_app.Document().HolidayTexts()[static_cast<std::size_t>(i)]));
    // While the list's page is still unplaced, its fitting waits for that page's first Show in
    // eventFilter.
    const bool placed = std::none_of(m_unplaced.begin(), m_unplaced.end(),
                                     [this](const auto& page) { return page.second->isAncestorOf(m_feiertageList); });
    if (placed)
        FitHolidayList();
}

// Minimum width is the widest entry plus both frame sides plus a vertical scroll bar, so a scroll
// bar never covers text.
void SettingsPages::FitHolidayList()
{
    // Wide enough for its longest entry with its date: no sideways scrolling.
    m_feiertageList->setMinimumWidth(m_feiertageList->sizeHintForColumn(0) + 2 * m_feiertageList->frameWidth() +
                                     m_feiertageList->verticalScrollBar()->sizeHint().width());
}

void SettingsPages::ChooseFont(int index)
{
    const FontDecl& decl = kFonts[static_cast<std::size_t>(index)];
    const SettingDeclaration& declared = Declared(decl.setting);
    // A copy of the stored setting; ApplyQFont writes only the parts changed in the dialog into
    // it.
    FontSetting setting = declared.In<FontSetting>(ShownSettings());
    // The font the dialog is shown, also the reference ApplyQFont compares the chosen font
    // against.
    const QFont shown = DialogFont(setting);
    QFont chosen = shown;
    bool ok = false;
    // The hook edits the font in place and returns whether it was accepted.
    if (fontDialogHook)
        ok = fontDialogHook(chosen);
    else
        chosen = QFontDialog::getFont(&ok, shown, m_pageControl->window());
    if (!ok)
        return;
    ApplyQFont(chosen, shown, setting);
    // The whole font setting replaces the stored one; the reference to the local copy is used at
    // once, since a null control applies immediately.
    Change(nullptr, declared, [&declared, &setting](Settings& s) { declared.Of<FontSetting>(s) = setting; });
}

void SettingsPages::ChooseFontColor(int index)
{
    const FontDecl& decl = kFonts[static_cast<std::size_t>(index)];
    const SettingDeclaration& declared = Declared(decl.setting);
    FontSetting setting = declared.In<FontSetting>(ShownSettings());
    // The stored colour is converted to ARGB for the dialog.
    QColor color = QColor::fromRgba(PageColorToArgb(setting.color));
    bool ok = false;
    if (colorDialogHook) {
        ok = colorDialogHook(color);
    } else {
        const QColor chosen = QColorDialog::getColor(color, m_pageControl->window(), QStringLiteral("Farbe"));
        // A cancelled colour dialog returns an invalid colour, which counts as no choice.
        ok = chosen.isValid();
        color = chosen;
    }
    if (!ok)
        return;
    // Stored as 0x00BBGGRR.
    setting.color = static_cast<std::uint32_t>(color.red()) | static_cast<std::uint32_t>(color.green()) << 8 |
                    static_cast<std::uint32_t>(color.blue()) << 16;
    // E.g. red 0x12, green 0x34 and blue 0x56 pack to 0x00563412; alpha is dropped, and only the
    // colour of the font setting differs from what was stored.
    Change(nullptr, declared, [&declared, &setting](Settings& s) { declared.Of<FontSetting>(s) = setting; });
}

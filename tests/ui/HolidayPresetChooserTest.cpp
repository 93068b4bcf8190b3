/*
 * Drives the main window's holiday preset box offscreen. It checks that choosing a Land writes
 * that Land's ticks into the document and updates the list and the note. A tick set by hand falls
 * back to "Eigene Auswahl" and clears the saved choice, and a saved choice comes back after a
 * restart only while the ticks still match it. `initTestCase` points the data and config folders
 * at a temporary directory before any window exists. `Start` builds a window whose questions and
 * errors never block, and `Choose` imitates a user's pick.
 */
#include "ui/MainForm.h"

#include "app/TimeSheetApp.h"
#include "holidays/HolidayPresets.h"
#include "text/RegionalFormat.h"
#include "ui/QtPlatform.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// Converts an unsigned position to the `int` index that `QListWidget::item` takes.
QListWidgetItem* Entry(QListWidget* list, std::size_t position)
{
    return list->item(static_cast<int>(position));
}

}  // namespace

// "Feiertage für:" on the real window, offscreen, with its own data folder
// and settings store.
class HolidayPresetChooserTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void ALandTicksItsDaysAndAHandTickMakesItOwn();
    void TheChoiceComesBackWhileTheTicksMatch();

private:
    std::unique_ptr<MainForm> Start();
    static void Choose(MainForm& form, const QString& name);
    static QComboBox* Box(MainForm& form) { return form.findChild<QComboBox*>(QStringLiteral("FeiertagePresetBox")); }

    QTemporaryDir m_dir;
};

void HolidayPresetChooserTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Set before any window or `QSettings` is created, so every document and settings file lands
    // in the temporary directory.
    qputenv("XDG_DATA_HOME", m_dir.filePath(QStringLiteral("data")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", m_dir.filePath(QStringLiteral("config")).toLocal8Bit());
    // These names decide which store a default-constructed `QSettings` uses, including the one the
    // tests read and write directly.
    QCoreApplication::setOrganizationName(QStringLiteral("PELVORN"));
    QCoreApplication::setApplicationName(QStringLiteral("Rerareraveded"));
}

std::unique_ptr<MainForm> HolidayPresetChooserTest::Start()
{
    auto form = std::make_unique<MainForm>(QStringList{}, RegionalFormat::German());
    // Every question is answered No and every error is swallowed, so no modal box can halt the
    // offscreen run.
    form->platform().hooks.ask = [](const std::string&, const std::string&) { return Answer::No; };
    form->platform().hooks.error = [](const std::string&, const std::string&) {};
    form->show();
    // Gives back null when the window is never exposed; each caller checks this with `QVERIFY`.
    if (!QTest::qWaitForWindowExposed(form.get()))
        return nullptr;
    return form;
}

void HolidayPresetChooserTest::Choose(MainForm& form, const QString& name)
{
    QComboBox* box = Box(form);
    const int index = box->findText(name);
    // A failing `QVERIFY` here returns only from `Choose`; the calling test goes on and fails at
    // its next check.
    QVERIFY(index >= 0);
    box->setCurrentIndex(index);
    // `setCurrentIndex` alone does not emit `activated`, which is the signal a real user pick
    // sends, so it is emitted by hand.
    emit box->activated(index);
}

void HolidayPresetChooserTest::ALandTicksItsDaysAndAHandTickMakesItOwn()
{
    auto form = Start();
    QVERIFY(form);
    auto* list = form->findChild<QListWidget*>(QStringLiteral("FeiertageList"));
    auto* note = form->findChild<QLabel*>(QStringLiteral("FeiertagePresetNote"));
    QVERIFY(Box(*form) && list && note);
    // The default ticks belong to no Land.
    QCOMPARE(Box(*form)->currentText(), QStringLiteral("Eigene Auswahl"));

    Choose(*form, QStringLiteral("Bayern"));
    // The stored ticks must equal the `"BY"` preset exactly, not just agree on the entries checked
    // below.
    QVERIFY(form->App().Document().Settings().Single().holidayTicks == FindHolidayPreset("BY")->ticks);
    QCOMPARE(Entry(list, HolidayPosition("Maria Himmelfahrt"))->checkState(), Qt::Checked);
    QCOMPARE(Entry(list, HolidayPosition("Valentinstag"))->checkState(), Qt::Unchecked);
    QCOMPARE(Entry(list, HolidayPosition("Reformationstag"))->checkState(), Qt::Unchecked);
    QVERIFY(note->text().contains(QStringLiteral("Augsburger Friedensfest nur in Augsburg (nicht angekreuzt)")));
    // Bayern offers the Friedensfest below the 30 entries, unticked, and
    // ticks 31 October 2017.
    QCOMPARE(list->count(), kHolidayCount + 2);
    // Land-specific entries follow the fixed holidays, starting at index `kHolidayCount`.
    QVERIFY(list->item(kHolidayCount)->text().startsWith(QStringLiteral("Augsburger Friedensfest")));
    QCOMPARE(list->item(kHolidayCount)->checkState(), Qt::Unchecked);
    QCOMPARE(list->item(kHolidayCount + 1)->checkState(), Qt::Checked);

    // Berlin's days replace Bayern's: the Frauentag and the three one-off days, ticked.
    Choose(*form, QStringLiteral("Berlin"));
    QCOMPARE(Entry(list, HolidayPosition("Fronleichnam"))->checkState(), Qt::Unchecked);
    QVERIFY(note->text().isEmpty());
    QCOMPARE(list->count(), kHolidayCount + 4);
    QVERIFY(list->item(kHolidayCount)->text().startsWith(QStringLiteral("Internationaler Frauentag")));
    for (int i = 0; i < 4; ++i)
        QCOMPARE(list->item(kHolidayCount + i)->checkState(), Qt::Checked);
    // 8 May 2025 must count as a holiday from the ticks together with the document's own holidays.
    QVERIFY(IsHoliday(form->App().Document().Settings().Single().holidayTicks,
                      form->App().Document().Settings().Single().ownHolidays, 2025, 5, 8));

    // Setting the check state directly goes through the same change path as a user's click.
    Entry(list, HolidayPosition("Nikolaus"))->setCheckState(Qt::Checked);  // by hand
    QVERIFY(form->App().Document().Settings().Single().holidayTicks[HolidayPosition("Nikolaus")]);
    QCOMPARE(Box(*form)->currentText(), QStringLiteral("Eigene Auswahl"));
    QVERIFY(note->text().isEmpty());
    // The hand tick leaves the saved preset key empty.
    QCOMPARE(QSettings().value(QStringLiteral("SettingsPages/FeiertagePreset")).toString(), QString());
    form->close();
}

void HolidayPresetChooserTest::TheChoiceComesBackWhileTheTicksMatch()
{
    {
        auto form = Start();
        QVERIFY(form);
        Choose(*form, QStringLiteral("Hamburg"));
        form->close();  // writes the ticks into "options.dat"
    }
    {
        auto form = Start();
        QVERIFY(form);
        // Bremen, Hamburg, Niedersachsen and Schleswig-Holstein tick alike;
        // the saved choice decides which one shows.
        QCOMPARE(Box(*form)->currentText(), QStringLiteral("Hamburg"));
        form->close();
    }
    // Ticks that no longer match the saved choice show "Eigene Auswahl".
    QSettings().setValue(QStringLiteral("SettingsPages/FeiertagePreset"), QStringLiteral("BY"));
    auto form = Start();
    QVERIFY(form);
    QCOMPARE(Box(*form)->currentText(), QStringLiteral("Eigene Auswahl"));
    form->close();
}

QTEST_MAIN(HolidayPresetChooserTest)
#include "HolidayPresetChooserTest.moc"

/*
 * Drives the real main window on the offscreen platform through its keys, clicks, menu actions and
 * settings controls, then checks the results in the document store, the settings, the session and
 * the drawn page. Create builds a MainForm with the German regional format and routes its
 * questions, error reports and file-name requests into m_rec, so each test sets m_rec's answer or
 * file name before the action that asks. Start shows the window and waits until it is exposed;
 * StartActive also waits until it is active. initTestCase must run first: it points the data and
 * configuration folders into a temporary directory, so what one form writes there is what a later
 * Start reads back.
 */
#include "ui/MainForm.h"

#include "WindowDriver.h"
#include "app/TimeSheetApp.h"
#include "settings/SettingDeclarations.h"
#include "ui/AboutBox.h"
#include "ui/ColorComboBox.h"
#include "ui/GermanTranslations.h"
#include "ui/KeyEditor.h"
#include "ui/NoticeBar.h"
#include "ui/PageView.h"
#include "ui/QtPlatform.h"
#include "ui/SettingsPages.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimeEdit>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>
#include <QtTest>

#include <map>
#include <memory>
#include <string>
#include <vector>

// The real window on the offscreen platform, driven by keys, clicks and menu
// commands; questions and file dialogs are answered through QtPlatform's hooks.
class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void TypingAMonthFillsTheStoreAndDrawsThePage();
    void NewAnsweredNoChangesNothing();
    void DataSettingsAndPlacementComeBackAfterARestart();
    void DamagedDocumentIsReportedAndNothingIsLost();
    void MissingCommandLineDocumentStartsSilently();
    void ControlsShowLoadedSettingsWithoutChangingThem();
    void EverySettingHasOneControl();
    void StandardButtonsSpeakGerman();
    void InfoDialogShowsThePictureAndThisYear();
    void FirstStartFitsThePage();
    void CommandLineDocumentIsReadOnceTheWindowIsUp();
    void MonthBarTakesItsKeysAndGivesThemBack();
    void WheelOverTheMonthBarScrollsThePage();
    void PageFollowsAShorterMonth();
    void HiddenRowTakesNoKeys();
    void TabWrapBringsTheCellIntoView();
    void RefusedCharacterNeverReachesTheStore();
    void NoticesAndTabsMoveNothingUnderThePointer();

private:
    // Everything the platform hooks saw or must hand back: the titles of the questions asked, the
    // texts of the error reports, the answer given to every question and the file name offered to
    // every file dialog.
    struct Recorded {
        std::vector<std::string> questions;
        std::vector<std::string> errors;
        // Returned to every question until a test sets another answer.
        Answer answer = Answer::Cancel;
        // Returned unchanged by both the open and the save hook; std::nullopt until a test sets a
        // name.
        std::optional<std::string> fileName;
    };

    // Builds and hooks up the form without showing it, so a test can check what happens between
    // show() and the first pass of the event loop.
    std::unique_ptr<MainForm> Create(const QStringList& args);
    std::unique_ptr<MainForm> Start(const QStringList& args = {});
    // Started and active, so that the focus and the keys behave as on a desktop.
    std::unique_ptr<MainForm> StartActive();
    // Every extra row of the month shown: a month of several pages.
    void ShowAllRows(MainForm& form, int year, int month);
    // The current cell's rectangle lies inside the visible part of the view.
    static bool CurrentCellInView(MainForm& form);
    void ShowMonth(MainForm& form, int year, int month);
    // A left click in the middle of the cell (column, store row) of the shown page.
    QString Path(const QString& name) const { return m_dir.filePath(name); }

    // Holds the data and config folders and every document the tests write; QTemporaryDir removes
    // it with its contents when the test object is destroyed.
    QTemporaryDir m_dir;
    // Shared by all tests and read by the hooks of every form Create builds; it is not reset
    // between tests, so a test that counts questions or errors clears it first with m_rec = {}.
    Recorded m_rec;
};

void MainWindowTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Our own data folder and settings store: never the user's.
    qputenv("XDG_DATA_HOME", Path(QStringLiteral("data")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", Path(QStringLiteral("config")).toLocal8Bit());
    // These two names select where QSettings keeps its values below XDG_CONFIG_HOME, and the tests
    // compare the window title against them followed by 1.0.
    QCoreApplication::setOrganizationName(QStringLiteral("PELVORN"));
    QCoreApplication::setApplicationName(QStringLiteral("Rerareraveded"));
}

// Returns nullptr when the window never becomes exposed, so every caller QVERIFYs the result
// before using it.
std::unique_ptr<MainForm> MainWindowTest::Start(const QStringList& args)
{
    auto form = Create(args);
    form->show();
    // Waiting for exposure means layout and the first paint have happened before a test reads
    // geometry, scroll ranges or the page image.
    if (!QTest::qWaitForWindowExposed(form.get()))
        return nullptr;
    return form;
}

std::unique_ptr<MainForm> MainWindowTest::StartActive()
{
    auto form = Start();
    if (!form)
        return nullptr;
    // activateWindow only requests activation; qWaitForWindowActive waits until the window system
    // grants it and gives up after its timeout.
    form->activateWindow();
    if (!QTest::qWaitForWindowActive(form.get()))
        return nullptr;
    return form;
}

void MainWindowTest::ShowAllRows(MainForm& form, int year, int month)
{
    ShowMonth(form, year, month);
    // Sets rowShown on column 1 of every one of the kRowCount store rows, not only the first row
    // of each day, so the extra rows become visible and the month grows past one page.
    for (int row = 0; row < kRowCount; ++row)
        form.App().Document().Store().MutableData(year, month, row, 1).rowShown = 1;
    // The store was changed directly, bypassing the controls, so the page is repainted explicitly
    // before any test reads its page count or scroll range.
    form.App().Session().RepaintPage();
}

bool MainWindowTest::CurrentCellInView(MainForm& form)
{
    const TimeSheetApp& app = form.App();
    // The coordinate table is indexed by column and by current row plus one: for current row 0 the
    // entry at index 1 is read.
    const CellRect& cell = app.Session().CellCoordinates()[static_cast<std::size_t>(app.Session().CurrentColumn())]
                                                          [static_cast<std::size_t>(app.Session().CurrentRow() + 1)];
    QWidget* viewport = form.PageScrollArea()->viewport();
    const QPoint topLeft = form.PageView()->mapTo(viewport, QPoint(cell.Left, cell.Top));
    const QPoint bottomRight = form.PageView()->mapTo(viewport, QPoint(cell.Right, cell.Bottom));
    // Both corners are mapped from page coordinates into the scroll area's viewport and must lie
    // inside its rectangle; a rectangle for which IsZero holds counts as out of view.
    return !cell.IsZero() && viewport->rect().contains(topLeft) && viewport->rect().contains(bottomRight);
}

std::unique_ptr<MainForm> MainWindowTest::Create(const QStringList& args)
{
    // The German regional format is passed in explicitly, so the form does not depend on the
    // machine's locale.
    auto form = std::make_unique<MainForm>(args, RegionalFormat::German());
    QtPlatform::Hooks& hooks = form->platform().hooks;
    // Each question is recorded by its title and answered with the current m_rec.answer; the
    // message text is ignored.
    hooks.ask = [this](const std::string& title, const std::string&) {
        m_rec.questions.push_back(title);
        return m_rec.answer;
    };
    // Only the error text is kept, so tests search it for the file name it must mention.
    hooks.error = [this](const std::string&, const std::string& text) { m_rec.errors.push_back(text); };
    // Both file dialogs return the same m_rec.fileName, so a test sets it once before Open, Save
    // or Save As.
    hooks.openFileName = [this] { return m_rec.fileName; };
    hooks.saveFileName = [this] { return m_rec.fileName; };
    // Every carry-over request is answered with no value, whatever the two numbers.
    hooks.carryOver = [](int, int) { return std::nullopt; };
    return form;
}

void MainWindowTest::ShowMonth(MainForm& form, int year, int month)
{
    // Setting the picker to the first day of a month is what switches the session to that month,
    // as ShownMonth confirms in the first test.
    form.findChild<QDateEdit*>(QStringLiteral("DateTimePicker1"))->setDate(QDate(year, month, 1));
}

void MainWindowTest::TypingAMonthFillsTheStoreAndDrawsThePage()
{
    auto form = Start();
    QVERIFY(form);
    TimeSheetApp& app = form->App();
    ShowMonth(*form, 2024, 3);
    QCOMPARE(app.Session().ShownMonth(), 3);
    // Kept to prove later that drawing happened: the image must differ once the times are typed.
    const QImage before = form->PageView()->Image();

    // Every working day of March 2024 on the first page: 08:00 to 16:30.
    std::vector<int> typedRows;
    for (int day = 1; day <= 31; ++day) {
        // The first store row of each day is (day - 1) * kRowsPerDay; for 4 March that is 3 *
        // kRowsPerDay.
        const int row = (day - 1) * kRowsPerDay;
        // Saturdays and Sundays (dayOfWeek 6 and 7) are skipped, as is any day whose cell
        // ClickCell cannot reach; March 2024 has 21 weekdays.
        if (QDate(2024, 3, day).dayOfWeek() > 5 || !ClickCell(*form, 0, row))
            continue;
        // Four digits without a colon are read as a time: 0800 becomes 8.0 / 24 of a day.
        QTest::keyClicks(form->KeyEditor(), QStringLiteral("0800"));
        QTest::keyClick(form->KeyEditor(), Qt::Key_Tab);  // Tab must reach the page, not the focus chain
        // The Tab moved the cursor from column 0 to column 1, so the next digits fill the end
        // time.
        QCOMPARE(app.Session().CurrentColumn(), 1);
        QTest::keyClicks(form->KeyEditor(), QStringLiteral("1630"));
        typedRows.push_back(row);
    }
    // At least 15 of the 21 weekdays must have taken input; the rest may have failed ClickCell.
    QVERIFY(typedRows.size() >= 15);
    for (const int row : typedRows) {
        QCOMPARE(app.Document().Store().Data(2024, 3, row, 0).isSet, 1);
        // Times are stored as fractions of a day: 08:00 is 8 / 24 and 16:30 is 16.5 / 24.
        QCOMPARE(app.Document().Store().Data(2024, 3, row, 0).time, 8.0 / 24);
        QCOMPARE(app.Document().Store().Data(2024, 3, row, 1).time, 16.5 / 24);
    }

    // The page was drawn: the month's time is computed and the image changed.
    QTRY_VERIFY(form->PageView()->Image() != before);
    QCOMPARE(form->PageView()->Image().size(), form->PageView()->size());
    // Each row adds 16.5 - 8 = 8.5 hours, so 21 rows give 21 * 8.5 / 24, about 7.44 days; compared
    // with a tolerance because the sum is floating point.
    QVERIFY(qAbs(app.Session().MonthTotalDays() - static_cast<double>(typedRows.size()) * 8.5 / 24) < 1e-9);
    // Focus stays on the key editor after typing, unless the offscreen platform has no focus
    // window at all.
    QVERIFY(form->KeyEditor()->hasFocus() || !QGuiApplication::focusWindow());

    // Printed to PDF: one sheet per page of the month.
    const QString pdf = Path(QStringLiteral("march.pdf"));
    // The dialog hook sets the printer to write a PDF file instead of asking; returning true
    // stands for an accepted dialog.
    form->platform().hooks.printDialog = [&pdf](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    };
    // Read before printing, so the number of sheets can be compared with it.
    const int pages = app.Session().PageCount();
    QVERIFY(pages >= 1);
    // The file is opened right after the click without waiting, so printing must have finished
    // inside click().
    form->findChild<QPushButton*>(QStringLiteral("BitBtn5"))->click();
    QFile printed(pdf);
    QVERIFY(printed.open(QIODevice::ReadOnly));
    const QByteArray bytes = printed.readAll();
    QVERIFY(bytes.startsWith("%PDF"));
    // Each page object is written as "/Type /Page" plus a line end; counting both \n and \r
    // endings gives the total, while "/Type /Pages" is not matched because its next character is
    // "s".
    QCOMPARE(static_cast<int>(bytes.count("/Type /Page\n")) + static_cast<int>(bytes.count("/Type /Page\r")), pages);
    form->close();
}

void MainWindowTest::ControlsShowLoadedSettingsWithoutChangingThem()
{
    auto form = Start();
    QVERIFY(form);
    form->App().Document().Settings() = SettingsVersions();  // one version, whatever an earlier test left
    Settings& settings = form->App().Document().Settings().Single();
    // Values a file may hold that the controls cannot show exactly.
    settings.pay.hourlyWage = 12.345;
    settings.breaks[0] = 1 + 0.5 / 24;       // a whole day too: only the time of day shows
    settings.colours.weekday = 0x00123456u;  // a colour without a name
    // Fills every control from the settings; filling must not write back through the controls'
    // change signals, as the comparisons below check.
    form->SettingsPages().LoadControlsFromSettings();

    auto* wage = form->findChild<QDoubleSpinBox*>(QStringLiteral("LohnEd"));
    auto* pause = form->findChild<QTimeEdit*>(QStringLiteral("DateTimePicker2"));
    auto* colour = form->findChild<ColorComboBox*>(QStringLiteral("ColorComboBox1"));
    QVERIFY(wage && pause && colour);
    // The expected text uses the spin box's own decimal separator, so under a German locale it
    // reads 12,35.
    QCOMPARE(wage->text(), QStringLiteral("12.35").replace(QLatin1Char('.'), wage->locale().decimalPoint()));
    // 1 + 0.5 / 24 days shows as 00:30: the whole day is dropped.
    QCOMPARE(pause->time(), QTime(0, 30));
    QCOMPARE(colour->Color(), 0x00123456u);
    // Loading the controls left the values they could not show exactly untouched.
    QCOMPARE(settings.pay.hourlyWage, 12.345);
    QCOMPARE(settings.breaks[0], 1 + 0.5 / 24);

    // The user's changes go into the settings at once; the question for the
    // months before the shown one is answered "Ganzer Zeitraum".
    m_rec = {};
    m_rec.answer = Answer::No;
    // 45 minutes arrive as 0.75 / 24 of a day, this time with no whole day added.
    pause->setTime(QTime(0, 45));
    QCOMPARE(settings.breaks[0], 0.75 / 24);
    wage->setValue(20);
    QCOMPARE(settings.pay.hourlyWage, 20.0);
    // setCurrentIndex does not emit activated, which Qt sends only for a user's choice, so the
    // signal is emitted by hand.
    colour->setCurrentIndex(0);
    emit colour->activated(0);
    QCOMPARE(settings.colours.weekday, 0x00000000u);  // "Schwarz"
    form->findChild<QCheckBox*>(QStringLiteral("NachtStundenCheck"))->setChecked(true);
    QVERIFY(settings.night.enabled);
    form->findChild<QLineEdit*>(QStringLiteral("NameEd"))->setText(QStringLiteral("Anna Groß"));
    // The name is stored as UTF-16 and keeps the ß.
    QCOMPARE(settings.name, std::u16string(u"Anna Groß"));
    form->findChild<QSpinBox*>(QStringLiteral("mark1ed"))->setValue(9);
    QCOMPARE(settings.marks.blue.hours, 9);
    form->close();
}

void MainWindowTest::EverySettingHasOneControl()
{
    auto form = Start();
    QVERIFY(form);
    std::map<std::string, int> controls;
    // Counts the widgets carrying a valid "setting" property, keyed by the property's text.
    for (const QWidget* widget : form->findChildren<QWidget*>())
        if (const QVariant setting = widget->property("setting"); setting.isValid())
            ++controls[setting.toString().toStdString()];
    // Each declared setting must be named by exactly one widget; erasing it as it is checked
    // leaves only names no declaration matches.
    for (const SettingDeclaration& setting : SettingDeclarations()) {
        const std::string name(setting.name);
        // operator[] inserts 0 for a name no widget carries, which fails here with that name as
        // the message.
        QVERIFY2(controls[name] == 1, name.c_str());
        controls.erase(name);
    }
    // Any leftover entry is a widget naming a setting that is not declared.
    QVERIFY(controls.empty());
    form->close();
}

void MainWindowTest::NewAnsweredNoChangesNothing()
{
    auto form = Start();
    QVERIFY(form);
    ShowMonth(*form, 2024, 4);
    QVERIFY(ClickCell(*form, 0, 0));
    QTest::keyClicks(form->KeyEditor(), QStringLiteral("0715"));
    QCOMPARE(form->App().Document().Store().Data(2024, 4, 0, 0).time, 7.25 / 24);

    // Both No and Cancel must ask exactly one question, titled "Neue Datei", and leave the typed
    // 07:15 in place.
    for (const Answer answer : {Answer::No, Answer::Cancel}) {
        m_rec = {};
        m_rec.answer = answer;
        Trigger(*form, "Neu1");
        QCOMPARE(m_rec.questions, std::vector<std::string>{"Neue Datei"});
        QCOMPARE(form->App().Document().Store().Data(2024, 4, 0, 0).time, 7.25 / 24);
    }
    m_rec = {};
    m_rec.answer = Answer::Yes;
    Trigger(*form, "Neu1");
    // Answered Yes, the store is cleared: the cell is no longer set.
    QCOMPARE(form->App().Document().Store().Data(2024, 4, 0, 0).isSet, 0);
    // After a new document the title carries no file name.
    QCOMPARE(form->windowTitle(), QStringLiteral("PELVORN Rerareraveded 1.0"));
    form->close();
}

void MainWindowTest::DataSettingsAndPlacementComeBackAfterARestart()
{
    const QString document = Path(QStringLiteral("march.stz"));
    QRect placement;
    {
        auto form = Start();
        QVERIFY(form);
        ShowMonth(*form, 2024, 3);
        QVERIFY(ClickCell(*form, 1, 40));
        QTest::keyClicks(form->KeyEditor(), QStringLiteral("1745"));
        m_rec = {};
        m_rec.answer = Answer::Yes;  // from this month on
        form->findChild<QDoubleSpinBox*>(QStringLiteral("KrankEd"))->setValue(7.5);
        QCOMPARE(form->App().Document().Settings().For(2024, 3).pay.sickDayHours, 7.5);
        // February keeps the default value, since the change applies from the shown month on.
        QCOMPARE(form->App().Document().Settings().For(2024, 2).pay.sickDayHours, Settings{}.pay.sickDayHours);

        m_rec = {};
        m_rec.fileName = document.toStdString();
        Trigger(*form, "Speichern1");  // no name yet: asks like "Speichern unter..."
        QVERIFY(QFile::exists(document));
        // After the save the title carries the path in brackets with no trailing *.
        QCOMPARE(form->windowTitle(), QStringLiteral("PELVORN Rerareraveded 1.0 - [%1]").arg(document));

        // The geometry is read back after setGeometry because the window system may adjust it;
        // that value is what the restart must restore.
        form->setGeometry(70, 90, 720, 610);
        placement = form->geometry();
        // close() returns true only if the window accepts being closed.
        QVERIFY(form->close());
    }
    auto form = Start();
    QVERIFY(form);
    // 17:45 is 17.75 / 24 of a day.
    QCOMPARE(form->App().Document().Store().Data(2024, 3, 40, 1).time, 17.75 / 24);
    QCOMPARE(form->App().Document().Settings().For(2024, 3).pay.sickDayHours, 7.5);
    QCOMPARE(form->App().Document().Settings().For(2024, 2).pay.sickDayHours, Settings{}.pay.sickDayHours);
    QCOMPARE(form->findChild<QDoubleSpinBox*>(QStringLiteral("KrankEd"))->value(), 7.5);
    QCOMPARE(form->geometry(), placement);
    // The data came back, yet the restarted window carries no document name.
    QCOMPARE(form->windowTitle(), QStringLiteral("PELVORN Rerareraveded 1.0"));
    QVERIFY(m_rec.errors.empty());
    form->close();
}

void MainWindowTest::DamagedDocumentIsReportedAndNothingIsLost()
{
    auto form = Start();
    QVERIFY(form);
    ShowMonth(*form, 2024, 5);
    QVERIFY(ClickCell(*form, 0, 20));
    QTest::keyClicks(form->KeyEditor(), QStringLiteral("0630"));
    // Taken before saving and put back later, so the final comparison shows what the failed open
    // did to the title.
    const QString caption = form->windowTitle();

    // A saved document cut inside the name text: the reader must stop there.
    const QString good = Path(QStringLiteral("good.stz"));
    m_rec = {};
    m_rec.fileName = good.toStdString();
    Trigger(*form, "Speichernunter1");
    QFile file(good);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QByteArray bytes = file.readAll();
    file.close();
    // The default name as raw UTF-16: 8 characters, 16 bytes, in the machine's byte order;
    // fromRawData points at the literal, which lives for the whole program.
    const QByteArray name = QByteArray::fromRawData(reinterpret_cast<const char*>(u"Ihr Name"), 16);
    const qsizetype at = bytes.indexOf(name);
    // at > 0 because the name follows other saved data.
    QVERIFY(at > 0);
    const QString damaged = Path(QStringLiteral("damaged.stz"));
    QFile out(damaged);
    QVERIFY(out.open(QIODevice::WriteOnly));
    // Keeps the name's first 3 UTF-16 characters, at + 6 bytes, so the file ends inside the text.
    out.write(bytes.left(at + 6));
    out.close();

    // Saving as good.stz changed the title; restoring the old caption lets the last comparison
    // show that the failed open leaves it alone.
    form->setWindowTitle(caption);
    m_rec = {};
    m_rec.answer = Answer::Yes;
    m_rec.fileName = damaged.toStdString();
    // The value written here must survive the failed open.
    form->App().Document().Store().MutableData(2024, 5, 20, 0).time = 6.5 / 24;
    const SettingsVersions settingsBefore = form->App().Document().Settings();
    // The question "Datei Öffnen" is answered Yes, so the open goes on to the damaged file.
    Trigger(*form, "ffnen1");
    QCOMPARE(m_rec.questions, std::vector<std::string>{"Datei Öffnen"});
    QCOMPARE(m_rec.errors.size(), std::size_t{1});
    // The report names the file that could not be read.
    QVERIFY(QString::fromStdString(m_rec.errors[0]).contains(QStringLiteral("damaged.stz")));
    QCOMPARE(form->App().Document().Store().Data(2024, 5, 20, 0).time, 6.5 / 24);
    // The settings are compared as a whole with the copy taken before.
    QVERIFY(form->App().Document().Settings() == settingsBefore);
    QCOMPARE(form->windowTitle(), caption);
    form->close();
}

void MainWindowTest::MissingCommandLineDocumentStartsSilently()
{
    m_rec = {};
    const QString missing = Path(QStringLiteral("neu.stz"));
    // Two paths are passed; only the first, which does not exist, is checked.
    auto form = Start({missing, Path(QStringLiteral("second.stz"))});
    QVERIFY(form);
    // Named, and with data its file does not hold yet: there is no file.
    QTRY_COMPARE(form->windowHandle()->title(), QStringLiteral("PELVORN Rerareraveded 1.0 - [%1]*").arg(missing));
    QVERIFY(m_rec.errors.empty());
    // The first cell of today's month is current.
    QCOMPARE(form->App().Session().CurrentColumn(), 0);
    QCOMPARE(form->App().Session().CurrentRow(), 0);
    form->close();
}

void MainWindowTest::StandardButtonsSpeakGerman()
{
    // The strings are looked up in the QPlatformTheme context, which Qt's standard button texts
    // use.
    QVERIFY(InstallGermanTranslations(*QCoreApplication::instance()));
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("&Ja"));
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "&No"), QStringLiteral("&Nein"));
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Abbrechen"));
}

void MainWindowTest::InfoDialogShowsThePictureAndThisYear()
{
    auto form = Start();
    QVERIFY(form);
    auto* picture = form->AboutBox()->findChild<QLabel*>(QStringLiteral("ProgramIcon"));
    QVERIFY(picture);
    QCOMPARE(picture->pixmap().size(), QSize(306, 322));
    const QString notice = form->AboutBox()->Notice()->text();
    QVERIFY(notice.contains(QString::number(QDate::currentDate().year())));
    // The year is in the notice and the text XXXX is not.
    QVERIFY(!notice.contains(QStringLiteral("XXXX")));

    // "Über…" shows it centred on the window, and every menu item that opens
    // a dialog ends in "…", none in "...".
    QAction* about = nullptr;
    for (QAction* action : form->findChildren<QAction*>()) {
        // Every action text is checked for three dots, and the one titled Übe&r… is kept as the
        // About action.
        QVERIFY2(!action->text().contains(QStringLiteral("...")), qPrintable(action->text()));
        if (action->text() == QStringLiteral("Übe&r…"))
            about = action;
    }
    QVERIFY(about);
    // Moving the window away from the screen's corner makes centring on the window differ from
    // centring on the screen.
    form->move(40, 30);
    QPoint shown;
    // Queued before trigger() so it runs once the dialog is up: it records the dialog's centre and
    // closes it, which lets trigger() return.
    QTimer::singleShot(0, form.get(), [&] {
        shown = form->AboutBox()->geometry().center();
        form->AboutBox()->accept();
    });
    about->trigger();
    const QPoint centre = form->geometry().center();
    // A difference of at most 2 pixels in x plus y allows for rounding.
    QVERIFY2(
        (shown - centre).manhattanLength() <= 2,
        qPrintable(QStringLiteral("%1,%2 vs %3,%4").arg(shown.x()).arg(shown.y()).arg(centre.x()).arg(centre.y())));
    form->close();
}

void MainWindowTest::FirstStartFitsThePage()
{
    QSettings().remove(QStringLiteral("TMainForm"));  // no saved placement
    auto form = Start();
    QVERIFY(form);
    const QRect screen = form->screen()->availableGeometry();
    // The first start gives the window 85 percent of the available height, in integer arithmetic.
    QCOMPARE(form->height(), screen.height() * 85 / 100);
    QVERIFY(form->width() <= screen.width() * 9 / 10);
    QScrollBar* across = form->PageScrollArea()->horizontalScrollBar();
    // The width is at most 90 percent of the screen; it may be less only when the whole page fits
    // and no horizontal scroll is left.
    QVERIFY(form->width() == screen.width() * 9 / 10 || across->maximum() == 0);
    // The first cell is current, with the dates beside it in view.
    QCOMPARE(across->value(), 0);
    QVERIFY(CurrentCellInView(*form));
    form->close();
}

void MainWindowTest::CommandLineDocumentIsReadOnceTheWindowIsUp()
{
    const QString damaged = Path(QStringLiteral("kaputt-start.stz"));
    QFile file(damaged);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // A file that cannot be read as a document.
    file.write("\x07\x07\x07");
    file.close();
    m_rec = {};
    auto form = Create({damaged});
    form->show();
    QVERIFY(m_rec.errors.empty());  // not while the window is still being shown
    // The read happens in a later pass of the event loop; polled until exactly one error is
    // reported.
    QTRY_COMPARE(m_rec.errors.size(), std::size_t{1});
    QVERIFY(QString::fromStdString(m_rec.errors[0]).contains(damaged));
    // A failed start leaves the title without a file name.
    QCOMPARE(form->windowTitle(), QStringLiteral("PELVORN Rerareraveded 1.0"));
    form->close();
}

void MainWindowTest::MonthBarTakesItsKeysAndGivesThemBack()
{
    auto form = StartActive();
    QVERIFY(form);
    TimeSheetApp& app = form->App();
    ShowAllRows(*form, 2024, 12);
    // The month must span at least two pages, or the page box has nothing to choose.
    QVERIFY(app.Session().PageCount() >= 2);
    QVERIFY(ClickCell(*form, 0, 0));
    auto* picker = form->findChild<QDateEdit*>(QStringLiteral("DateTimePicker1"));
    auto* shownPage = form->findChild<QSpinBox*>(QStringLiteral("PageEd"));
    // A click on the text lands on the box's line edit, as on a desktop.
    auto* pickerText = picker->findChild<QLineEdit*>();

    // The year typed into the picker stays there until Return.
    QTest::mouseClick(pickerText, Qt::LeftButton, {}, QPoint(10, pickerText->height() / 2));
    QTRY_VERIFY(picker->hasFocus());
    // With the year section selected, the typed digits replace the year.
    picker->setSelectedSection(QDateTimeEdit::YearSection);
    QTest::keyClicks(picker, QStringLiteral("2023"));
    // Until Return neither the store nor the session's picker has changed.
    QCOMPARE(app.Document().Store().Data(2024, 12, 0, 0).isSet, 0);
    QCOMPARE(app.Session().Picker().year, 2024);
    QTest::keyClick(picker, Qt::Key_Return);
    // Return commits 2023 and keeps month 12 and day 1.
    QCOMPARE(app.Session().Picker(), (CalendarDate{2023, 12, 1}));
    // Focus returns to the key editor, so the next digits land in a cell of December 2023.
    QTRY_VERIFY(form->KeyEditor()->hasFocus());
    QTest::keyClicks(form->KeyEditor(), QStringLiteral("0800"));
    QCOMPARE(app.Document().Store().Data(2023, 12, 0, 0).time, 8.0 / 24);

    // Escape drops what was typed.
    QTest::mouseClick(pickerText, Qt::LeftButton, {}, QPoint(10, pickerText->height() / 2));
    QTRY_VERIFY(picker->hasFocus());
    picker->setSelectedSection(QDateTimeEdit::YearSection);
    QTest::keyClicks(picker, QStringLiteral("2030"));
    QTest::keyClick(picker, Qt::Key_Escape);
    QTRY_VERIFY(form->KeyEditor()->hasFocus());
    // Both the widget and the session keep 2023.
    QCOMPARE(picker->date().year(), 2023);
    QCOMPARE(app.Session().Picker().year, 2023);

    // The page box takes its digits, too.
    ShowAllRows(*form, 2024, 12);
    auto* pageText = shownPage->findChild<QLineEdit*>();
    QTest::mouseClick(pageText, Qt::LeftButton, {}, QPoint(5, pageText->height() / 2));
    QTRY_VERIFY(shownPage->hasFocus());
    shownPage->selectAll();
    // Typing 2 changes only the box; the session moves to page 2 on Return.
    QTest::keyClicks(shownPage, QStringLiteral("2"));
    QCOMPARE(app.Session().ShownPage(), 1);
    QTest::keyClick(shownPage, Qt::Key_Return);
    QCOMPARE(app.Session().ShownPage(), 2);
    QTRY_VERIFY(form->KeyEditor()->hasFocus());
    form->close();
}

void MainWindowTest::WheelOverTheMonthBarScrollsThePage()
{
    auto form = Start();
    QVERIFY(form);
    ShowAllRows(*form, 2024, 12);
    auto* picker = form->findChild<QDateEdit*>(QStringLiteral("DateTimePicker1"));
    auto* shownPage = form->findChild<QSpinBox*>(QStringLiteral("PageEd"));
    QScrollBar* down = form->PageScrollArea()->verticalScrollBar();
    // A range over 100 leaves room for the 80 pixels the wheel should move.
    QVERIFY(down->maximum() > 100);
    down->setValue(0);
    const QDate date = picker->date();

    // Three notches over the picker's text, one over the page box.
    for (QWidget* under : {static_cast<QWidget*>(picker->findChild<QLineEdit*>()),
                           static_cast<QWidget*>(shownPage->findChild<QLineEdit*>())}) {
        // -120 is one downward notch: three over the picker, one over the page box.
        const int notches = under->parentWidget() == picker ? 3 : 1;
        const QPointF at(under->width() / 2.0, under->height() / 2.0);
        QWheelEvent wheel(at, under->mapToGlobal(at), QPoint(), QPoint(0, -120 * notches), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        // Sent straight to each line edit, with no real pointer over it.
        QApplication::sendEvent(under, &wheel);
    }
    // Four notches move the page 20 pixels each, 4 * 20 = 80, while neither box takes the wheel
    // for itself.
    QCOMPARE(down->value(), 4 * 20);
    // Neither the date nor the page changed.
    QCOMPARE(picker->date(), date);
    QCOMPARE(shownPage->value(), 1);
    QCOMPARE(form->App().Session().ShownPage(), 1);
    form->close();
}

void MainWindowTest::PageFollowsAShorterMonth()
{
    auto form = StartActive();
    QVERIFY(form);
    TimeSheetApp& app = form->App();
    ShowAllRows(*form, 2024, 12);
    auto* shownPage = form->findChild<QSpinBox*>(QStringLiteral("PageEd"));
    // setValue goes through the box's signal to the session, as the next comparison checks.
    shownPage->setValue(2);
    QCOMPARE(app.Session().ShownPage(), 2);
    // A cell one row below the first row shown on page 2.
    QVERIFY(ClickCell(*form, 0, app.Session().FirstRowShown() + 1));

    // From December 2024 this moves to January 2025.
    form->findChild<QPushButton*>(QStringLiteral("BitBtn4"))->click();  // January: one page
    QCOMPARE(app.Session().ShownMonth(), 1);
    QCOMPARE(app.Session().PageCount(), 1);
    // Page 2 no longer exists, so page 1 is shown, in the session and in the box.
    QCOMPARE(app.Session().ShownPage(), 1);
    QCOMPARE(shownPage->value(), 1);
    // What is typed now goes into the framed cell the user sees.
    QVERIFY(CurrentCellInView(*form));
    const int row = app.Session().CurrentRow();
    QTest::keyClicks(form->KeyEditor(), QStringLiteral("0800"));
    // The time lands in the row the session holds as current, in January 2025.
    QCOMPARE(app.Document().Store().Data(2025, 1, row, 0).time, 8.0 / 24);
    form->close();
}

void MainWindowTest::HiddenRowTakesNoKeys()
{
    auto form = StartActive();
    QVERIFY(form);
    TimeSheetApp& app = form->App();
    ShowMonth(*form, 2024, 6);
    QVERIFY(ClickCell(*form, 1, 50));  // 6 June
    // Insert on row 50 must make row 51 reachable, as the next ClickCell requires.
    QTest::keyClick(form->KeyEditor(), Qt::Key_Insert);
    QVERIFY(ClickCell(*form, 1, 51));
    QTest::keyClick(form->KeyEditor(), Qt::Key_Delete, Qt::ControlModifier);  // "Zeile entfernen"
    // Ctrl+Delete hides row 51 again.
    QCOMPARE(app.Document().Store().Data(2024, 6, 51, 1).rowShown, 0);
    QCOMPARE(app.Session().CurrentRow(), 50);  // the cursor is framed on the day's shown row
    QTest::keyClicks(form->KeyEditor(), QStringLiteral("0800"));
    QCOMPARE(app.Document().Store().Data(2024, 6, 50, 1).time, 8.0 / 24);
    // Nothing reached the hidden row.
    QCOMPARE(app.Document().Store().Data(2024, 6, 51, 1).isSet, 0);
    form->close();
}

void MainWindowTest::TabWrapBringsTheCellIntoView()
{
    auto form = StartActive();
    QVERIFY(form);
    TimeSheetApp& app = form->App();
    form->resize(520, 420);  // narrower and lower than the page
    // Polled until the layout has shrunk and horizontal scrolling exists.
    QTRY_VERIFY(form->PageScrollArea()->horizontalScrollBar()->maximum() > 0);
    ShowMonth(*form, 2024, 3);
    // Column 7 lies far to the right, so reaching it scrolls sideways, as the scroll value shows.
    QVERIFY(ClickCell(*form, 7, 150));
    QVERIFY(CurrentCellInView(*form));
    QVERIFY(form->PageScrollArea()->horizontalScrollBar()->value() > 0);

    // Tab from column 7 wraps to column 0 and on to row 160.
    QTest::keyClick(form->KeyEditor(), Qt::Key_Tab);
    QCOMPARE(app.Session().CurrentColumn(), 0);
    QCOMPARE(app.Session().CurrentRow(), 160);
    QVERIFY(CurrentCellInView(*form));
    // "Datum" and "Tag" of that row are in view beside it.
    QWidget* viewport = form->PageScrollArea()->viewport();
    // A non-negative x means the view scrolled back at least to the table's left edge.
    QVERIFY(form->PageView()->mapTo(viewport, QPoint(app.Session().TableLeft(), 0)).x() >= 0);

    // Arrow moves keep the cell in view as well.
    for (int i = 0; i < 6; ++i) {
        QTest::keyClick(form->KeyEditor(), Qt::Key_Down);
        QVERIFY(CurrentCellInView(*form));
    }
    QTest::keyClick(form->KeyEditor(), Qt::Key_Right);
    QVERIFY(CurrentCellInView(*form));
    QVERIFY(form->PageView()->mapTo(viewport, QPoint(app.Session().TableLeft(), 0)).x() >= 0);
    form->close();
}

// A notice coming or going, or another tab, never moves the page or the tab
// row: a click aimed at a cell or a tab lands there.
void MainWindowTest::NoticesAndTabsMoveNothingUnderThePointer()
{
    auto form = Start();
    QVERIFY(form);
    // A fixed size, so the positions read below do not depend on the screen.
    form->resize(1366, 740);
    auto* tabs = form->findChild<QTabWidget*>(QStringLiteral("PageControl1"));
    QVERIFY(tabs);
    // A short wait lets the layout settle before the reference positions are taken.
    QTest::qWait(50);
    // Every position is taken in the form's coordinates, so widgets in different parents compare
    // in one system.
    const auto at = [&form](const QWidget* widget) { return widget->mapTo(form.get(), QPoint(0, 0)); };
    const QPoint page = at(form->PageScrollArea()->viewport());
    const QPoint tabRow = at(tabs->tabBar());
    const QPoint content = at(tabs->currentWidget());

    // Four notices, with and without a button; an empty button text means none.
    const struct {
        const char* key;
        const char* text;
        const char* button;
    } notices[] = {
        {"hand-over", "Die übergebene Datei „/tmp/a.stz“ wird geöffnet, sobald der offene Dialog geschlossen ist.", ""},
        {"autosave", "Die Datei „options.dat“ konnte nicht gespeichert werden. Das Programm versucht es erneut.",
         "Speichern unter…"},
        {"recovered-typing", "Beim letzten Mal war eine Eingabe nicht abgeschlossen: „08:30“ (Von am 04.03.2024).",
         "In die zuletzt bearbeiteten Daten übernehmen"},
        {"changed-on-disk", "Die Datei wurde auf einem anderen Rechner geändert.", "Neu laden"},
    };
    NoticeBar* bar = form->Notices();
    for (const auto& notice : notices) {
        const QString key = QString::fromUtf8(notice.key);
        // Earlier notices stay shown while the next one comes, so the bar holds several at once.
        form->platform().ShowNotice(notice.key, notice.text,
                                    *notice.button ? std::optional(NoticeButton{notice.button, [] {}}) : std::nullopt);
        QTest::qWait(20);
        QVERIFY2(bar->isVisible(), notice.key);
        QCOMPARE(at(form->PageScrollArea()->viewport()), page);
        QCOMPARE(at(tabs->tabBar()), tabRow);
        // Over the top of the page, below the tabs, as wide as the page.
        QCOMPARE(at(bar), content);
        QCOMPARE(bar->width(), tabs->currentWidget()->width());
        // The bar keeps each notice's text under its key.
        QVERIFY(!bar->Text(key).isEmpty());
    }

    // Every tab, with and without the line of the settings' validity: the tab
    // row and the top of the pages stay; the notices follow the page shown.
    auto* validFrom = form->findChild<QLabel*>(QStringLiteral("GueltigAbLabel"));
    QVERIFY(validFrom);
    bool versionShown = false;
    // Walks the tabs from last to first, so the first tab is current afterwards.
    for (int index = tabs->count() - 1; index >= 0; --index) {
        tabs->setCurrentIndex(index);
        QTest::qWait(20);
        const QString title = tabs->tabText(index);
        QVERIFY2(at(tabs->tabBar()) == tabRow, qPrintable(title));
        QVERIFY2(at(tabs->currentWidget()) == content, qPrintable(title));
        QVERIFY2(at(bar) == content, qPrintable(title));
        // When visible, the validity label must sit inside the tab shown, and at least one tab
        // must show it.
        if (validFrom->isVisible()) {
            versionShown = true;
            QVERIFY2(tabs->currentWidget()->isAncestorOf(validFrom), qPrintable(title));
        }
    }
    QVERIFY(versionShown);

    // Hidden by key; once all are gone the bar disappears and the page stays where it was.
    for (const auto& notice : notices)
        form->platform().HideNotice(notice.key);
    QTest::qWait(20);
    QVERIFY(!bar->isVisible());
    QCOMPARE(at(form->PageScrollArea()->viewport()), page);
    form->close();
}

void MainWindowTest::RefusedCharacterNeverReachesTheStore()
{
    auto form = StartActive();
    QVERIFY(form);
    TimeSheetApp& app = form->App();
    ShowMonth(*form, 2024, 7);
    // Column 6 of the first row, a cell that takes text, as the ticket check shows.
    QVERIFY(ClickCell(*form, 6, 0));
    const auto typeText = [&form](const QString& text) {
        // Key code 0 carrying only text, so the character arrives as typed text without a key.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text);
        QApplication::sendEvent(form->KeyEditor(), &press);
    };
    typeText(QStringLiteral("Ω"));
    QVERIFY(!app.Session().IsEditing());  // refused: no edit starts with it
    QTest::keyClicks(form->KeyEditor(), QStringLiteral("mega "));
    typeText(QString::fromUtf8("\xF0\x9F\x98\x80"));  // one character, two halves
    // Return ends the edit and stores what was accepted.
    QTest::keyClick(form->KeyEditor(), Qt::Key_Return);
    // Only "mega " reached the ticket of row 0; neither refused character did.
    QCOMPARE(std::string(app.Document().Store().Ticket(2024, 7, 0).Text()), std::string("mega "));
    form->close();
}

// QTEST_MAIN creates the application the widgets need and runs the private slots in their
// declaration order: initTestCase first, then the tests as listed in the class, not as defined
// below.
QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"

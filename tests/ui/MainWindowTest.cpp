#include "ui/TMainForm.h"

#include "app/TimeSheetApp.h"
#include "ui/ColorComboBox.h"
#include "ui/GermanTranslations.h"
#include "ui/KeyEdit.h"
#include "ui/PaintBoxView.h"
#include "ui/QtPlatform.h"
#include "ui/SettingsPages.h"
#include "ui/TAboutBox.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimeEdit>
#include <QtTest>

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
    void StandardButtonsSpeakGerman();
    void InfoDialogShowsThePictureAndThisYear();

private:
    struct Recorded {
        std::vector<std::string> questions;
        std::vector<std::string> errors;
        Answer answer = Answer::Cancel;
        std::optional<std::string> fileName;
    };

    std::unique_ptr<TMainForm> Start(const QStringList& args = {});
    void ShowMonth(TMainForm& form, int year, int month);
    // A left click in the middle of the cell (column, store row) of the shown page.
    bool ClickCell(TMainForm& form, int column, int row);
    void Trigger(TMainForm& form, const char* action);
    QString Path(const QString& name) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
    Recorded m_rec;
};

void MainWindowTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Our own data folder and settings store: never the user's.
    qputenv("XDG_DATA_HOME", Path(QStringLiteral("data")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", Path(QStringLiteral("config")).toLocal8Bit());
    QCoreApplication::setOrganizationName(QStringLiteral("PELVORN"));
    QCoreApplication::setApplicationName(QStringLiteral("Rerareraveded"));
}

std::unique_ptr<TMainForm> MainWindowTest::Start(const QStringList& args)
{
    auto form = std::make_unique<TMainForm>(args, RegionalFormat::German());
    QtPlatform::Hooks& hooks = form->platform().hooks;
    hooks.ask = [this](const std::string& title, const std::string&) {
        m_rec.questions.push_back(title);
        return m_rec.answer;
    };
    hooks.error = [this](const std::string&, const std::string& text) { m_rec.errors.push_back(text); };
    hooks.openFileName = [this] { return m_rec.fileName; };
    hooks.saveFileName = [this] { return m_rec.fileName; };
    hooks.carryOver = [](int, int) { return std::nullopt; };
    form->show();
    if (!QTest::qWaitForWindowExposed(form.get()))
        return nullptr;
    return form;
}

void MainWindowTest::ShowMonth(TMainForm& form, int year, int month)
{
    form.findChild<QDateEdit*>(QStringLiteral("DateTimePicker1"))->setDate(QDate(year, month, 1));
}

bool MainWindowTest::ClickCell(TMainForm& form, int column, int row)
{
    const CellRect& cell = form.App().cellcoors[static_cast<std::size_t>(column)][static_cast<std::size_t>(row + 1)];
    if (cell.IsZero())
        return false;
    QTest::mouseClick(form.PaintBox1(), Qt::LeftButton, {},
                      QPoint((cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2));
    return true;
}

void MainWindowTest::Trigger(TMainForm& form, const char* action)
{
    QAction* found = form.findChild<QAction*>(QString::fromLatin1(action));
    QVERIFY2(found, action);
    found->trigger();
}

void MainWindowTest::TypingAMonthFillsTheStoreAndDrawsThePage()
{
    auto form = Start();
    QVERIFY(form);
    TimeSheetApp& app = form->App();
    ShowMonth(*form, 2024, 3);
    QCOMPARE(app.monthtoedit, 3);
    const QImage before = form->PaintBox1()->Image();

    // Every working day of March 2024 on the first page: 08:00 to 16:30.
    std::vector<int> typedRows;
    for (int day = 1; day <= 31; ++day) {
        const int row = (day - 1) * kRowsPerDay;
        if (QDate(2024, 3, day).dayOfWeek() > 5 || !ClickCell(*form, 0, row))
            continue;
        QTest::keyClicks(form->keyedit(), QStringLiteral("0800"));
        QTest::keyClick(form->keyedit(), Qt::Key_Tab);  // Tab must reach the page, not the focus chain
        QCOMPARE(app.cellx, 1);
        QTest::keyClicks(form->keyedit(), QStringLiteral("1630"));
        typedRows.push_back(row);
    }
    QVERIFY(typedRows.size() >= 15);
    for (const int row : typedRows) {
        QCOMPARE(app.store.Data(2024, 3, row, 0).isset, 1);
        QCOMPARE(app.store.Data(2024, 3, row, 0).time, 8.0 / 24);
        QCOMPARE(app.store.Data(2024, 3, row, 1).time, 16.5 / 24);
    }

    // The page was drawn: the month's time is computed and the image changed.
    QTRY_VERIFY(form->PaintBox1()->Image() != before);
    QCOMPARE(form->PaintBox1()->Image().size(), form->PaintBox1()->size());
    QVERIFY(qAbs(app.globalgeszeit - static_cast<double>(typedRows.size()) * 8.5 / 24) < 1e-9);
    QVERIFY(form->keyedit()->hasFocus() || !QGuiApplication::focusWindow());

    // Printed to PDF: one sheet per page of the month.
    const QString pdf = Path(QStringLiteral("march.pdf"));
    form->platform().hooks.printDialog = [&pdf](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    };
    const int pages = app.anzpag;
    QVERIFY(pages >= 1);
    form->findChild<QPushButton*>(QStringLiteral("BitBtn5"))->click();
    QFile printed(pdf);
    QVERIFY(printed.open(QIODevice::ReadOnly));
    const QByteArray bytes = printed.readAll();
    QVERIFY(bytes.startsWith("%PDF"));
    QCOMPARE(static_cast<int>(bytes.count("/Type /Page\n")) + static_cast<int>(bytes.count("/Type /Page\r")), pages);
    form->close();
}

void MainWindowTest::ControlsShowLoadedSettingsWithoutChangingThem()
{
    auto form = Start();
    QVERIFY(form);
    TSettings& settings = form->App().settings;
    // Values a file may hold that the controls cannot show exactly.
    settings.LohnEd = 12.345;
    settings.DateTimePicker2 = 1 + 0.5 / 24;  // a whole day too: only the time of day shows
    settings.ColorComboBox1 = 0x00123456u;    // a colour without a name
    form->Settings().LoadControlsFromSettings();

    auto* wage = form->findChild<QDoubleSpinBox*>(QStringLiteral("LohnEd"));
    auto* pause = form->findChild<QTimeEdit*>(QStringLiteral("DateTimePicker2"));
    auto* colour = form->findChild<ColorComboBox*>(QStringLiteral("ColorComboBox1"));
    QVERIFY(wage && pause && colour);
    QCOMPARE(wage->text(), QStringLiteral("12.35").replace(QLatin1Char('.'), wage->locale().decimalPoint()));
    QCOMPARE(pause->time(), QTime(0, 30));
    QCOMPARE(colour->Color(), 0x00123456u);
    QCOMPARE(settings.LohnEd, 12.345);
    QCOMPARE(settings.DateTimePicker2, 1 + 0.5 / 24);

    // The user's changes go into the settings at once.
    pause->setTime(QTime(0, 45));
    QCOMPARE(settings.DateTimePicker2, 0.75 / 24);
    wage->setValue(20);
    QCOMPARE(settings.LohnEd, 20.0);
    colour->setCurrentIndex(0);
    emit colour->activated(0);
    QCOMPARE(settings.ColorComboBox1, 0x00000000u);  // "Schwarz"
    form->findChild<QCheckBox*>(QStringLiteral("NachtStundenCheck"))->setChecked(true);
    QVERIFY(settings.NachtStundenCheck);
    form->findChild<QLineEdit*>(QStringLiteral("NameEd"))->setText(QStringLiteral("Anna Groß"));
    QCOMPARE(settings.NameEd, std::u16string(u"Anna Groß"));
    form->findChild<QSpinBox*>(QStringLiteral("mark1ed"))->setValue(9);
    QCOMPARE(settings.mark1ed, 9);
    form->close();
}

void MainWindowTest::NewAnsweredNoChangesNothing()
{
    auto form = Start();
    QVERIFY(form);
    ShowMonth(*form, 2024, 4);
    QVERIFY(ClickCell(*form, 0, 0));
    QTest::keyClicks(form->keyedit(), QStringLiteral("0715"));
    QCOMPARE(form->App().store.Data(2024, 4, 0, 0).time, 7.25 / 24);

    for (const Answer answer : {Answer::No, Answer::Cancel}) {
        m_rec = {};
        m_rec.answer = answer;
        Trigger(*form, "Neu1");
        QCOMPARE(m_rec.questions, std::vector<std::string>{"Neue Datei"});
        QCOMPARE(form->App().store.Data(2024, 4, 0, 0).time, 7.25 / 24);
    }
    m_rec = {};
    m_rec.answer = Answer::Yes;
    Trigger(*form, "Neu1");
    QCOMPARE(form->App().store.Data(2024, 4, 0, 0).isset, 0);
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
        QTest::keyClicks(form->keyedit(), QStringLiteral("1745"));
        form->findChild<QDoubleSpinBox*>(QStringLiteral("KrankEd"))->setValue(7.5);
        QCOMPARE(form->App().settings.KrankEd, 7.5);

        m_rec = {};
        m_rec.fileName = document.toStdString();
        Trigger(*form, "Speichern1");  // no name yet: asks like "Speichern unter..."
        QVERIFY(QFile::exists(document));
        QCOMPARE(form->windowTitle(), QStringLiteral("PELVORN Rerareraveded 1.0 - [%1]").arg(document));

        form->setGeometry(70, 90, 720, 610);
        placement = form->geometry();
        QVERIFY(form->close());
    }
    auto form = Start();
    QVERIFY(form);
    QCOMPARE(form->App().store.Data(2024, 3, 40, 1).time, 17.75 / 24);
    QCOMPARE(form->App().settings.KrankEd, 7.5);
    QCOMPARE(form->findChild<QDoubleSpinBox*>(QStringLiteral("KrankEd"))->value(), 7.5);
    QCOMPARE(form->geometry(), placement);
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
    QTest::keyClicks(form->keyedit(), QStringLiteral("0630"));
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
    const QByteArray name = QByteArray::fromRawData(reinterpret_cast<const char*>(u"Ihr Name"), 16);
    const qsizetype at = bytes.indexOf(name);
    QVERIFY(at > 0);
    const QString damaged = Path(QStringLiteral("damaged.stz"));
    QFile out(damaged);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(bytes.left(at + 6));
    out.close();

    form->setWindowTitle(caption);
    m_rec = {};
    m_rec.answer = Answer::Yes;
    m_rec.fileName = damaged.toStdString();
    form->App().store.MutableData(2024, 5, 20, 0).time = 6.5 / 24;
    const TSettings settingsBefore = form->App().settings;
    Trigger(*form, "ffnen1");
    QCOMPARE(m_rec.questions, std::vector<std::string>{"Datei Öffnen"});
    QCOMPARE(m_rec.errors.size(), std::size_t{1});
    QVERIFY(QString::fromStdString(m_rec.errors[0]).contains(QStringLiteral("damaged.stz")));
    QCOMPARE(form->App().store.Data(2024, 5, 20, 0).time, 6.5 / 24);
    QVERIFY(form->App().settings == settingsBefore);
    QCOMPARE(form->windowTitle(), caption);
    form->close();
}

void MainWindowTest::MissingCommandLineDocumentStartsSilently()
{
    m_rec = {};
    const QString missing = Path(QStringLiteral("neu.stz"));
    auto form = Start({missing, Path(QStringLiteral("second.stz"))});
    QVERIFY(form);
    QVERIFY(m_rec.errors.empty());
    QCOMPARE(form->windowTitle(), QStringLiteral("PELVORN Rerareraveded 1.0 - [%1]").arg(missing));
    // The first cell of today's month is current.
    QCOMPARE(form->App().cellx, 0);
    QCOMPARE(form->App().celly, 0);
    form->close();
}

void MainWindowTest::StandardButtonsSpeakGerman()
{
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
    QVERIFY(!notice.contains(QStringLiteral("XXXX")));
    form->close();
}

QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"

/*
 * Tests that text typed into the main window survives every way a session can end or be
 * interrupted: commands run while a cell is still being edited, a close that cannot write the data
 * folder, autosave, backups on save, a second copy of the program, file paths that are not valid
 * UTF-8, and termination signals. Most tests build a MainForm in-process whose platform hooks
 * replace the dialogs: questions and errors are recorded into the member vectors, and file-name
 * dialogs return m_fileName. init clears that shared state and options.dat before each test
 * function and each data row, so a test depends only on what it sets itself. The signal and kill
 * tests instead start the built program as a child process on the offscreen platform, each with
 * its own data folder, and read back what it left on disk.
 */
#include "ui/MainForm.h"

#include "WindowDriver.h"
#include "app/TimeSheetApp.h"
#include "persistence/Backups.h"
#include "persistence/OptionsFile.h"
#include "ui/BackupDialog.h"
#include "ui/KeyEditor.h"
#include "ui/PageView.h"
#include "ui/QtPlatform.h"
#include "ui/SingleInstance.h"

#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <filesystem>
#include <functional>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

// Whatever way a session ends, what was typed is kept: pending edits, closing
// on an unwritable data folder, signals, autosave, backups, one program per
// data folder, paths as bytes, safe defaults in questions.
class NothingLostTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void PendingEditIsCommittedBeforeTheCommand_data();
    void PendingEditIsCommittedBeforeTheCommand();
    void OpenDoesNotCarryTheEditIntoTheOpenedDocument();
    void UnwritableDataFolderKeepsTheWindowOpen();
    void ReturnOnAQuestionOfLossKeepsTheData_data();
    void ReturnOnAQuestionOfLossKeepsTheData();
    void AutosaveWritesWithoutClosing();
    void AutosaveRunsUnderAnOpenDialog();
    void ADamagedSettingsFileIsToldOverTheWindow();
    void SecondSaveKeepsABackupThatRestoreOpens();
    void SavesKeepTheDistinctVersionsOfEachDocument();
    void CommandLinePathKeepsItsBytes();
    void SecondProgramFindsTheFirstAndHandsOverTheDocument();
    void TerminationSignalWritesWhatWasTyped_data();
    void TerminationSignalWritesWhatWasTyped();
    void TypingLeftOpenSurvivesAKill();

private:
    std::unique_ptr<MainForm> Start(std::vector<std::string> args = {});
    // Presses `key` in the next modal dialog that opens.
    static void PressInNextDialog(Qt::Key key);
    QString Path(const QString& name) const { return m_dir.filePath(name); }
    // encodeName gives the file-system bytes of the path, which the document load and save
    // functions take as std::string.
    std::string StdPath(const QString& name) const { return QFile::encodeName(Path(name)).toStdString(); }
    // QStandardPaths on Linux puts application data under XDG_DATA_HOME plus the organization and
    // application names set in initTestCase, so this is where the program keeps options.dat.
    std::string OptionsPath() const { return StdPath(QStringLiteral("data/PELVORN/Rerareraveded/options.dat")); }
    static TimeCell CellInFile(const std::string& path, int year, int month, int row, int column);
    // The test build of the program on the offscreen platform, with its own
    // data folder under `name`, typing `keys`; true once they are in.
    bool StartProgram(QProcess& program, const QString& name, const QString& keys);

    // Holds every file the tests write; initTestCase points the XDG data and config homes into it.
    QTemporaryDir m_dir;
    // Titles passed to the ask hook, in order; some tests compare the whole vector, so an extra
    // question fails them.
    std::vector<std::string> m_questions;
    // Texts passed to the error hook; tests expect it empty, or holding an exact number of
    // entries.
    std::vector<std::string> m_errors;
    // What the ask hook returns. init resets it to Cancel, so a test that does not set it cancels
    // every question.
    Answer m_answer = Answer::Cancel;
    // Returned by both the open and the save file-name hooks; reset in init, so they return an
    // empty optional unless the test sets a name.
    std::optional<std::string> m_fileName;
};

void NothingLostTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Set once, before any form exists, so every data and config path the program resolves falls
    // inside the temporary folder and never touches the user's own files.
    qputenv("XDG_DATA_HOME", QFile::encodeName(Path(QStringLiteral("data"))));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(Path(QStringLiteral("config"))));
    QCoreApplication::setOrganizationName(QStringLiteral("PELVORN"));
    QCoreApplication::setApplicationName(QStringLiteral("Rerareraveded"));
}

void NothingLostTest::init()
{
    m_questions.clear();
    m_errors.clear();
    m_answer = Answer::Cancel;
    m_fileName.reset();
    // Deleting the saved session keeps one test's typing from being loaded into the next test's
    // window.
    QFile::remove(QFile::decodeName(QByteArray::fromStdString(OptionsPath())));
}

// Returns null when the window is never exposed, so every caller QVERIFYs the result before using
// it.
std::unique_ptr<MainForm> NothingLostTest::Start(std::vector<std::string> args)
{
    auto form = std::make_unique<MainForm>(QStringList{}, RegionalFormat::German());
    form->SetArguments(std::move(args));
    QtPlatform::Hooks& hooks = form->platform().hooks;
    // Only the title is recorded; the message text is ignored, so tests compare titles alone.
    hooks.ask = [this](const std::string& title, const std::string&) {
        m_questions.push_back(title);
        return m_answer;
    };
    hooks.error = [this](const std::string&, const std::string& text) { m_errors.push_back(text); };
    hooks.openFileName = [this] { return m_fileName; };
    hooks.saveFileName = [this] { return m_fileName; };
    hooks.carryOver = [](int, int) { return std::nullopt; };
    hooks.printDialog = [](QPrinter&) { return false; };
    form->show();
    if (!QTest::qWaitForWindowExposed(form.get()))
        return nullptr;
    // Fixes the page at March 2024, so the (2024, 3, …) addresses the tests read match the cells
    // they click.
    form->findChild<QDateEdit*>(QStringLiteral("DateTimePicker1"))->setDate(QDate(2024, 3, 1));
    return form;
}

// The queued key press runs only once the event loop turns. The command that opens the dialog
// blocks in the dialog's own loop, so this must be called before that command. A failing QVERIFY
// there returns only from the lambda.
void NothingLostTest::PressInNextDialog(Qt::Key key)
{
    QTimer::singleShot(0, [key] {
        QWidget* dialog = QApplication::activeModalWidget();
        QVERIFY(dialog);
        QTest::keyClick(dialog, key);
    });
}

// Reads a fresh Document from disk, so the check sees what was written rather than what is in
// memory. Any status other than Read gives a value-initialized TimeCell, which then fails the
// caller's comparisons.
TimeCell NothingLostTest::CellInFile(const std::string& path, int year, int month, int row, int column)
{
    Document doc;
    if (LoadTimeSheetFile(path, doc).status != ReadStatus::Read)
        return {};
    return doc.store.Data(year, month, row, column);
}

void NothingLostTest::PendingEditIsCommittedBeforeTheCommand_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("inFile");  // look in the saved document, not in memory
    QTest::newRow("Speichern unter") << QStringLiteral("Speichernunter1") << true;
    QTest::newRow("Speichern (no name yet)") << QStringLiteral("Speichern1") << true;
    QTest::newRow("Drucken (dialog cancelled)") << QStringLiteral("Drucken1") << false;
    QTest::newRow("Übertrag eingeben") << QStringLiteral("bertrageingeben1") << false;
    // Both answered No: the data stays, with the typed value in it.
    QTest::newRow("Öffnen answered No") << QStringLiteral("ffnen1") << false;
    QTest::newRow("Neu answered No") << QStringLiteral("Neu1") << false;
}

// A cell is left mid-edit with "11", then the command runs; the edit must be committed first,
// whatever the command then does.
void NothingLostTest::PendingEditIsCommittedBeforeTheCommand()
{
    QFETCH(QString, action);
    QFETCH(bool, inFile);
    auto form = Start();
    QVERIFY(form);
    QVERIFY(ClickCell(*form, 0, 20));
    QTest::keyClicks(form->KeyEditor(), QStringLiteral("11"));
    QVERIFY(form->App().Session().IsEditing());
    m_answer = Answer::No;
    m_fileName = StdPath(QStringLiteral("pending.stz"));
    // Removed so a file left by an earlier data row cannot pass the in-file check.
    QFile::remove(Path(QStringLiteral("pending.stz")));
    Trigger(*form, action.toLatin1().constData());
    QVERIFY(!form->App().Session().IsEditing());
    const TimeCell cell =
        inFile ? CellInFile(*m_fileName, 2024, 3, 20, 0) : form->App().Document().Store().Data(2024, 3, 20, 0);
    QCOMPARE(cell.isSet, 1);
    // Times are stored as fractions of a day: 11:00 is 11/24, about 0.458.
    QCOMPARE(cell.time, 11.0 / 24);

    // Closing too: the remark still open reaches "options.dat".
    QVERIFY(ClickCell(*form, kRemarkColumn, 20));
    QTest::keyClicks(form->KeyEditor(), QStringLiteral("Zahnarzt"));
    QVERIFY(form->close());
    Document doc;
    QCOMPARE(LoadTimeSheetFile(OptionsPath(), doc).status, ReadStatus::Read);
    QCOMPARE(doc.store.Remark(2024, 3, 20).Text(), std::string_view("Zahnarzt"));
}

// Open and New are both answered Yes while "11" is pending. The typed value must not end up in the
// document that follows. The Down key would commit any edit still pending, which makes a
// carried-over value visible.
void NothingLostTest::OpenDoesNotCarryTheEditIntoTheOpenedDocument()
{
    Document other;
    // The time is 19:45, stored as 19.75 hours / 24.
    other.store.MutableData(2024, 3, 20, 0) = {19.75 / 24, 0, 1, 0};
    QVERIFY(SaveDocumentFile(StdPath(QStringLiteral("other.stz")), other).ok);

    auto form = Start();
    QVERIFY(form);
    for (const char* action : {"ffnen1", "Neu1"}) {
        QVERIFY(ClickCell(*form, 0, 20));
        QTest::keyClicks(form->KeyEditor(), QStringLiteral("11"));
        m_answer = Answer::Yes;
        m_fileName = StdPath(QStringLiteral("other.stz"));
        Trigger(*form, action);
        QTest::keyClick(form->KeyEditor(), Qt::Key_Down);
        const TimeCell cell = form->App().Document().Store().Data(2024, 3, 20, 0);
        if (std::string(action) == "ffnen1")
            QCOMPARE(cell.time, 19.75 / 24);
        else
            QCOMPARE(cell.isSet, 0);
    }
    // Set to No for whatever question closing may ask.
    m_answer = Answer::No;
    QVERIFY(form->close());
}

void NothingLostTest::UnwritableDataFolderKeepsTheWindowOpen()
{
    auto form = Start();
    QVERIFY(form);
    QVERIFY(ClickCell(*form, 0, 0));
    QTest::keyClicks(form->KeyEditor(), QStringLiteral("0830"));

    // A file where the data folder should be, as a read-only disk would:
    // "options.dat" cannot be written there.
    QFile blocker(Path(QStringLiteral("blocked")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QByteArray oldData = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(Path(QStringLiteral("blocked/data"))));
    // The guard restores the variable even when a failing QVERIFY returns early, so later tests
    // use the temporary data folder again.
    const auto restore = qScopeGuard([&] { qputenv("XDG_DATA_HOME", oldData); });

    m_answer = Answer::Cancel;
    // With Cancel, close is refused, exactly one question is asked, and the window stays up.
    QVERIFY(!form->close());
    QVERIFY(form->isVisible());
    QCOMPARE(m_questions, std::vector<std::string>{"Daten nicht gespeichert"});

    // The real question: Escape and Return both keep the program open.
    form->platform().hooks.ask = nullptr;
    // Each key is queued before its close attempt, because close blocks inside the real message
    // box.
    for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return}) {
        PressInNextDialog(key);
        QVERIFY(!form->close());
        QVERIFY(form->isVisible());
    }
    QVERIFY(form->App().Document().Store().Data(2024, 3, 0, 0).isSet == 1);

    // "Speichern unter...": the data goes into a document, then the window may close.
    form->platform().hooks.ask = [](const std::string&, const std::string&) { return Answer::Yes; };
    m_fileName = StdPath(QStringLiteral("rescued.stz"));
    QVERIFY(form->close());
    // "0830" typed is 8.5 hours, so 8.5/24.
    QCOMPARE(CellInFile(*m_fileName, 2024, 3, 0, 0).time, 8.5 / 24);
}

void NothingLostTest::ReturnOnAQuestionOfLossKeepsTheData_data()
{
    QTest::addColumn<QString>("action");
    QTest::newRow("Neu") << QStringLiteral("Neu1");
    QTest::newRow("Öffnen") << QStringLiteral("ffnen1");
    QTest::newRow("Zeile entfernen") << QStringLiteral("Zeileentfernen1");
}

// Return is pressed on the real question for each command that could discard data; the typed
// values, the inserted row and the empty path must all remain.
void NothingLostTest::ReturnOnAQuestionOfLossKeepsTheData()
{
    QFETCH(QString, action);
    auto form = Start();
    QVERIFY(form);
    TimeSheetApp& app = form->App();
    QVERIFY(ClickCell(*form, 0, 30));
    QTest::keyClicks(form->KeyEditor(), QStringLiteral("0715"));
    // Insert adds row 31 under row 30 for the same day; the check at the end reads its rowShown
    // flag.
    QTest::keyClick(form->KeyEditor(), Qt::Key_Insert);  // a second row of the day, not empty
    QVERIFY(ClickCell(*form, 0, 31));
    QTest::keyClicks(form->KeyEditor(), QStringLiteral("1300"));
    // A name is offered, yet the document path must stay empty afterwards, which shows Open did
    // not go ahead.
    m_fileName = StdPath(QStringLiteral("never-opened.stz"));

    form->platform().hooks.ask = nullptr;  // the real message box
    PressInNextDialog(Qt::Key_Return);
    Trigger(*form, action.toLatin1().constData());
    QCOMPARE(app.Document().Store().Data(2024, 3, 30, 0).time, 7.25 / 24);
    QCOMPARE(app.Document().Store().Data(2024, 3, 31, 0).time, 13.0 / 24);
    QCOMPARE(app.Document().Store().Data(2024, 3, 31, 1).rowShown, std::uint8_t{1});
    QVERIFY(app.Document().Path().empty());
    QVERIFY(form->close());
}

void NothingLostTest::AutosaveWritesWithoutClosing()
{
    auto form = Start();
    QVERIFY(form);
    QVERIFY(ClickCell(*form, 1, 40));
    QTest::keyClicks(form->KeyEditor(), QStringLiteral("1745"));
    // init deleted options.dat, so finding it absent here shows typing alone does not write it at
    // once.
    QVERIFY(!QFile::exists(QFile::decodeName(QByteArray::fromStdString(OptionsPath()))));
    // QTRY spins the event loop while polling, which lets the autosave timer fire; 17:45 is
    // 17.75/24.
    QTRY_COMPARE_WITH_TIMEOUT(CellInFile(OptionsPath(), 2024, 3, 40, 1).time, 17.75 / 24,
                              MainForm::kAutosaveDelayMs + 3000);
    QVERIFY(m_errors.empty());
    QVERIFY(form->close());
}

void NothingLostTest::AutosaveRunsUnderAnOpenDialog()
{
    auto form = Start();
    QVERIFY(form);
    QVERIFY(ClickCell(*form, 0, 60));
    QTest::keyClicks(form->KeyEditor(), QStringLiteral("0745"));
    // "Über..." left open: the autosave writes all the same.
    bool writtenWhileOpen = false;
    // The lambda runs inside the About dialog's modal loop. QTRY there spins events so autosave
    // can fire while the dialog is open, then the check confirms the same dialog is still the
    // active one. Closing it lets Trigger return.
    QTimer::singleShot(0, form.get(), [&] {
        QWidget* about = QApplication::activeModalWidget();
        QVERIFY(about);
        QTRY_COMPARE_WITH_TIMEOUT(CellInFile(OptionsPath(), 2024, 3, 60, 0).time, 7.75 / 24,
                                  MainForm::kAutosaveDelayMs + 3000);
        writtenWhileOpen = QApplication::activeModalWidget() == about;
        about->close();
    });
    Trigger(*form, "ber1");
    QVERIFY(writtenWhileOpen);
    QVERIFY(m_errors.empty());
    QVERIFY(form->close());
}

void NothingLostTest::ADamagedSettingsFileIsToldOverTheWindow()
{
    // The damaged options.dat exists before the form is built, so the form meets it while
    // starting.
    QVERIFY(QDir().mkpath(Path(QStringLiteral("data/PELVORN/Rerareraveded"))));
    QFile damaged(QFile::decodeName(QByteArray::fromStdString(OptionsPath())));
    QVERIFY(damaged.open(QIODevice::WriteOnly));
    damaged.write("kein gueltiger Inhalt");
    damaged.close();
    // Created without the test's hooks: a box before the window would block here.
    auto form = std::make_unique<MainForm>(QStringList{}, RegionalFormat::German());
    bool visibleWhenTold = false;
    // The hook records whether the window was already visible when the error came. m_errors must
    // still be empty before show, so the error is reported only once the window is up.
    form->platform().hooks.error = [&](const std::string&, const std::string& text) {
        visibleWhenTold = form->isVisible();
        m_errors.push_back(text);
    };
    QVERIFY(m_errors.empty());
    form->show();
    QTRY_COMPARE(m_errors.size(), 1u);
    QVERIFY(visibleWhenTold);
    QVERIFY2(m_errors[0].find("options.dat") != std::string::npos, m_errors[0].c_str());
    QVERIFY(form->close());
    QDir(Path(QStringLiteral("data/PELVORN/Rerareraveded")))
        .removeRecursively();  // the damaged file's kept copy goes too
}

void NothingLostTest::SecondSaveKeepsABackupThatRestoreOpens()
{
    const QString backups = Path(QStringLiteral("data/PELVORN/Rerareraveded/Sicherungen"));
    auto form = Start();
    QVERIFY(form);
    TimeSheetApp& app = form->App();
    QVERIFY(ClickCell(*form, 0, 50));
    QTest::keyClicks(form->KeyEditor(), QStringLiteral("0600"));
    m_fileName = StdPath(QStringLiteral("year.stz"));
    Trigger(*form, "Speichernunter1");
    // The first save under a new name has no earlier version of the file, so no backup is kept.
    QVERIFY(ListBackups(backups.toStdString()).empty());

    QVERIFY(ClickCell(*form, 0, 50));
    QTest::keyClicks(form->KeyEditor(), QStringLiteral("0900"));
    // Saving changed content over year.stz keeps one backup of its previous state (06:00); the
    // file itself then holds 9/24.
    Trigger(*form, "Speichern1");
    const std::vector<BackupEntry> kept = ListBackups(backups.toStdString());
    QCOMPARE(kept.size(), 1u);
    QCOMPARE(kept[0].document, std::string("year.stz"));
    QCOMPARE(CellInFile(*m_fileName, 2024, 3, 50, 0).time, 9.0 / 24);

    // The real list, newest first: the copy of year.stz; then the Öffnen question.
    QTimer::singleShot(0, [this] {
        auto* dialog = qobject_cast<BackupDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        const QTreeWidgetItem* item = dialog->List()->currentItem();
        QCOMPARE(item->text(0), QStringLiteral("year.stz"));
        QCOMPARE(item->text(1), QFileInfo(QString::fromStdString(*m_fileName)).absolutePath());
        dialog->accept();
    });
    m_answer = Answer::Yes;
    m_questions.clear();
    Trigger(*form, "restoreBackupAction");
    QCOMPARE(m_questions, std::vector<std::string>{"Datei Öffnen"});
    // The opened backup shows 06:00, and the document has no path of its own.
    QCOMPARE(app.Document().Store().Data(2024, 3, 50, 0).time, 6.0 / 24);
    QVERIFY(app.Document().Path().empty());
    QVERIFY(form->close());
}

void NothingLostTest::SavesKeepTheDistinctVersionsOfEachDocument()
{
    const std::string backups = StdPath(QStringLiteral("data/PELVORN/Rerareraveded/Sicherungen"));
    std::filesystem::remove_all(backups);
    QVERIFY(QDir().mkpath(Path(QStringLiteral("eins"))));
    QVERIFY(QDir().mkpath(Path(QStringLiteral("zwei"))));
    auto form = Start();
    QVERIFY(form);
    // Three versions of eins/A.stz: two copies.
    m_fileName = StdPath(QStringLiteral("eins/A.stz"));
    // The first round uses Save As because the document has no path yet. Each later save of
    // changed content keeps the previous version, so three saves leave two copies.
    for (const char* typed : {"0800", "0900", "1000"}) {
        QVERIFY(ClickCell(*form, 0, 70));
        QTest::keyClicks(form->KeyEditor(), QString::fromLatin1(typed));
        Trigger(*form, form->App().Document().Path().empty() ? "Speichernunter1" : "Speichern1");
    }
    QCOMPARE(ListBackups(backups).size(), 2u);
    // Ten saves without a change: one copy more (of 10:00), no more.
    for (int again = 0; again < 10; ++again)
        Trigger(*form, "Speichern1");
    // The first unchanged save keeps a copy of the 10:00 file; the nine after it find an identical
    // version already kept and add none.
    QCOMPARE(ListBackups(backups).size(), 3u);
    // Ten refused saves keep nothing and push out nothing.
    QVERIFY(QFile::setPermissions(Path(QStringLiteral("eins/A.stz")), QFile::ReadOwner));
    QVERIFY(ClickCell(*form, 0, 70));
    QTest::keyClicks(form->KeyEditor(), QStringLiteral("1100"));
    for (int refused = 0; refused < 10; ++refused)
        Trigger(*form, "Speichern1");
    QCOMPARE(m_errors.size(), 10u);
    QCOMPARE(ListBackups(backups).size(), 3u);

    // A.stz in another folder keeps copies of its own; the list tells them
    // apart by folder and exact size.
    m_fileName = StdPath(QStringLiteral("zwei/A.stz"));
    // Save As to a new file keeps nothing; the following Speichern keeps the zwei version, giving
    // four copies.
    Trigger(*form, "Speichernunter1");
    QTest::keyClicks(form->KeyEditor(), QStringLiteral("1200"));
    Trigger(*form, "Speichern1");
    const std::vector<BackupEntry> kept = ListBackups(backups);
    QCOMPARE(kept.size(), 4u);
    QStringList folders;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<BackupDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        for (int i = 0; i < dialog->List()->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* item = dialog->List()->topLevelItem(i);
            folders.append(item->text(1));
            // The size column uses German digit grouping, so 1234 bytes reads "1.234 Bytes"; the
            // rows are paired with ListBackups by index.
            QCOMPARE(item->text(3), QLocale(QLocale::German, QLocale::Germany)
                                            .toString(static_cast<qulonglong>(kept[static_cast<std::size_t>(i)].size)) +
                                        QStringLiteral(" Bytes"));
        }
        dialog->reject();
    });
    Trigger(*form, "restoreBackupAction");
    // Newest first: the zwei copy, then the three copies of eins/A.stz.
    QCOMPARE(folders, (QStringList{Path(QStringLiteral("zwei")), Path(QStringLiteral("eins")),
                                   Path(QStringLiteral("eins")), Path(QStringLiteral("eins"))}));
    m_answer = Answer::No;
    QVERIFY(form->close());
    // Removed so the backup counts of later tests start from none.
    std::filesystem::remove_all(backups);
}

void NothingLostTest::CommandLinePathKeepsItsBytes()
{
    // "Jänner" in Latin-1: not valid UTF-8.
    const std::string path = StdPath(QStringLiteral("bytes")) + "/J\xe4nner.stz";
    QVERIFY(QDir().mkpath(Path(QStringLiteral("bytes"))));
    Document doc;
    doc.store.MutableData(2024, 1, 0, 0) = {0.25, 0, 1, 0};
    QVERIFY(SaveDocumentFile(path, doc).ok);

    // The path is handed over as a command-line argument; the opened document must report exactly
    // the same bytes.
    auto form = Start({path});
    QVERIFY(form);
    QCOMPARE(form->App().Document().Path(), path);
    // 0.25 of a day is 06:00; the save below writes 0.5, that is 12:00.
    QCOMPARE(form->App().Document().Store().Data(2024, 1, 0, 0).time, 0.25);
    form->App().Document().Store().MutableData(2024, 1, 0, 0).time = 0.5;
    Trigger(*form, "Speichern1");
    QCOMPARE(CellInFile(path, 2024, 1, 0, 0).time, 0.5);
    // No second file under a mangled name, and the lock beside it under the
    // same bytes. Qt cannot name these files; the standard library lists and
    // removes them.
    const std::filesystem::path folder(StdPath(QStringLiteral("bytes")));
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    QVERIFY((names == std::set<std::string>{"J\xe4nner.stz", ".J\xe4nner.stz.lock"}));
    QVERIFY(m_errors.empty());
    QVERIFY(form->close());
    std::filesystem::remove_all(folder);
    // The save above kept a backup; removing the folder keeps it out of later tests.
    std::filesystem::remove_all(StdPath(QStringLiteral("data/PELVORN/Rerareraveded/Sicherungen")));
}

void NothingLostTest::SecondProgramFindsTheFirstAndHandsOverTheDocument()
{
    const QString folder = Path(QStringLiteral("instance"));
    // The first claim on the folder succeeds and listens for documents handed over; the second
    // claim fails, and that instance passes its path bytes across instead.
    SingleInstance first(folder);
    QVERIFY(first.Claim());
    QSignalSpy handedOver(&first, &SingleInstance::DocumentHandedOver);

    SingleInstance second(folder);
    QVERIFY(!second.Claim());
    const QByteArray document("/tmp/J\xe4nner.stz");
    QVERIFY(second.HandOver(document));
    // QTRY spins the event loop so the first instance can receive the hand-over and emit the
    // signal.
    QTRY_COMPARE(handedOver.size(), 1);
    QCOMPARE(handedOver[0][0].toByteArray(), document);

    // A lock left by a program that is gone is taken over.
    const QString stale = Path(QStringLiteral("stale"));
    QVERIFY(QDir().mkpath(stale));
    // The forked child exits at once through _exit, skipping the exit handlers of the copied test
    // process.
    const pid_t gone = ::fork();
    if (gone == 0)
        ::_exit(0);
    QVERIFY(gone > 0);
    // Reaping the child frees its pid; an unreaped zombie would still count as a running process.
    QCOMPARE(::waitpid(gone, nullptr, 0), gone);
    QFile lock(stale + QStringLiteral("/rerareraveded.lock"));
    QVERIFY(lock.open(QIODevice::WriteOnly));
    // The lock names a pid that no longer runs, so the next claim may take the lock over.
    lock.write(QByteArray::number(gone) + "\nrerareraveded\n\n");
    lock.close();
    SingleInstance afterCrash(stale);
    QVERIFY(afterCrash.Claim());
}

// Each name gets its own data and config folders. The keys to type go in through an environment
// variable. The loop reads stdout in 200 ms steps for up to 20 seconds until "getippt" appears.
// True only if that marker was seen and the program is still running; on failure both outputs are
// logged.
bool NothingLostTest::StartProgram(QProcess& program, const QString& name, const QString& keys)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), Path(name + QStringLiteral("-data")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), Path(name + QStringLiteral("-config")));
    env.insert(QStringLiteral("RERARERAVEDED_TEST_KEYS"), keys);
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(RERA_APP_PATH), {});
    if (!program.waitForStarted())
        return false;
    QByteArray output;
    QElapsedTimer waited;
    waited.start();
    while (!output.contains("getippt") && program.state() == QProcess::Running && waited.elapsed() < 20000) {
        program.waitForReadyRead(200);
        output += program.readAllStandardOutput();
    }
    if (!output.contains("getippt"))
        qWarning() << output << program.readAllStandardError();
    return output.contains("getippt") && program.state() == QProcess::Running;
}

void NothingLostTest::TerminationSignalWritesWhatWasTyped_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << int{SIGTERM};
    QTest::newRow("SIGQUIT") << int{SIGQUIT};
}

// Each data row uses its own folder, named after the signal number. The program is not pinned to a
// month, so the checks read today's month.
void NothingLostTest::TerminationSignalWritesWhatWasTyped()
{
    QFETCH(int, signal);
    // The real program: "0830" into the first "Von" cell of today's month, then
    // to the remark column and "Feierabend" left open; then the signal.
    const QString name = QStringLiteral("signal-%1").arg(signal);
    QProcess program;
    // After "0830", seven tabs move to the remark column, where "Feierabend" stays typed but
    // uncommitted.
    QVERIFY(StartProgram(program, name, QStringLiteral("0830\t\t\t\t\t\t\tFeierabend")));
    const QDate today = QDate::currentDate();
    const QString data = Path(name + QStringLiteral("-data"));
    const std::string options = QFile::encodeName(data).toStdString() + "/PELVORN/Rerareraveded/options.dat";

    QCOMPARE(::kill(static_cast<pid_t>(program.processId()), signal), 0);
    QVERIFY(program.waitForFinished(20000));
    // A normal exit with code 0 means the program caught the signal and shut down itself; the
    // signal's default action would end it as a crash.
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    Document doc;
    QCOMPARE(LoadTimeSheetFile(options, doc).status, ReadStatus::Read);
    QCOMPARE(doc.store.Data(today.year(), today.month(), 0, 0).time, 8.5 / 24);
    QCOMPARE(doc.store.Remark(today.year(), today.month(), 0).Text(), std::string_view("Feierabend"));
    // The instance lock must be removed on this shutdown too.
    QVERIFY(!QFile::exists(data + QStringLiteral("/PELVORN/Rerareraveded/rerareraveded.lock")));
}

void NothingLostTest::TypingLeftOpenSurvivesAKill()
{
    // A remark typed and left open for longer than the autosave waits, then
    // kill -9: the next start has it.
    QProcess first;
    QVERIFY(StartProgram(first, QStringLiteral("kill"), QStringLiteral("\t\t\t\t\t\t\tZahnarzt um 10")));
    const QString folder = Path(QStringLiteral("kill-data/PELVORN/Rerareraveded"));
    // offene-eingabe.dat appears once the autosave delay has passed; SIGKILL cannot be caught, so
    // this file is all that is left of the open remark.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(folder + QStringLiteral("/offene-eingabe.dat")),
                             MainForm::kAutosaveDelayMs + 5000);
    QCOMPARE(::kill(static_cast<pid_t>(first.processId()), SIGKILL), 0);
    QVERIFY(first.waitForFinished(20000));

    QProcess next;
    // Same name, so the same data folder; no keys are typed. SIGTERM then makes it write
    // options.dat, which must contain the remark, while offene-eingabe.dat must be gone.
    QVERIFY(StartProgram(next, QStringLiteral("kill"), {}));
    QCOMPARE(::kill(static_cast<pid_t>(next.processId()), SIGTERM), 0);
    QVERIFY(next.waitForFinished(20000));
    const QDate today = QDate::currentDate();
    Document doc;
    QCOMPARE(LoadTimeSheetFile(QFile::encodeName(folder).toStdString() + "/options.dat", doc).status, ReadStatus::Read);
    QCOMPARE(doc.store.Remark(today.year(), today.month(), 0).Text(), std::string_view("Zahnarzt um 10"));
    QVERIFY(!QFile::exists(folder + QStringLiteral("/offene-eingabe.dat")));
}

// QTEST_MAIN creates the QApplication the widgets need. The moc include is required because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(NothingLostTest)
#include "NothingLostTest.moc"

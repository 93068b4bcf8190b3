/*
 * Drives the real main window to check document handling as a desktop user meets it: the
 * recent-documents menu and its stored list, files dropped onto the window, and the caption's mark
 * of unsaved changes. Start builds a form whose ask, error and file-name hooks read and record
 * this fixture's fields. So each test sets m_answer or m_fileName before triggering an action, and
 * reads m_questions or m_errors after it. MakeDocument writes real files into a temporary folder,
 * and init clears the settings store so the list from one test never reaches the next.
 */
#include "ui/RecentDocuments.h"

#include "WindowDriver.h"
#include "app/TimeSheetApp.h"
#include "persistence/OptionsFile.h"
#include "ui/KeyEditor.h"
#include "ui/MainForm.h"
#include "ui/QtPlatform.h"

#include <QAction>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QMenu>
#include <QMimeData>
#include <QSettings>
#include <QTemporaryDir>
#include <QUrl>
#include <QWindow>
#include <QtTest>

#include <memory>
#include <string>
#include <utility>
#include <vector>

// Documents as a desktop user expects them: the list of recent ones, a file
// dropped on the window, and the caption's mark of unsaved changes.
class DesktopDocumentsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void RecentDocumentsKeepTheLastEight();
    void RecentDocumentThatIsGoneIsGreyedOrDroppedWithANote();
    void DroppedDocumentOpensAfterTheQuestion_data();
    void DroppedDocumentOpensAfterTheQuestion();
    void CaptionMarksChangesNotYetSaved();

private:
    // Builds and shows a window whose questions, errors and file dialogs are all answered from
    // this fixture. Answers null when the window is never exposed, and every caller checks that
    // with QVERIFY.
    std::unique_ptr<MainForm> Start();
    // A readable document holding `wage` as its hourly wage.
    QString MakeDocument(const QString& name, double wage = 20);
    // Finds the menu by its object name and emits aboutToShow before handing it back, because the
    // entries and their greyed state are built at that moment.
    QMenu* RecentMenu(MainForm& form);
    // The entries of the list as the menu shows them, without "Liste leeren".
    static QList<QAction*> Entries(QMenu& menu);
    QString Path(const QString& name) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
    // Titles of every question asked through the ask hook, in order; tests clear it just before
    // the step they check.
    std::vector<std::string> m_questions;
    std::vector<std::string> m_errors;
    // What every question is answered; init sets it back to Yes.
    Answer m_answer = Answer::Yes;
    // Returned by both the open and the save-as file-name hooks, so setting it before a trigger
    // picks the file that either dialog gives back.
    std::optional<std::string> m_fileName;
};

void DesktopDocumentsTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Our own data folder and settings store: never the user's.
    qputenv("XDG_DATA_HOME", Path(QStringLiteral("data")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", Path(QStringLiteral("config")).toLocal8Bit());
    // The organisation and application names choose the default QSettings store, which the
    // XDG_CONFIG_HOME above places in the temporary folder.
    QCoreApplication::setOrganizationName(QStringLiteral("PELVORN"));
    QCoreApplication::setApplicationName(QStringLiteral("Rerareraveded"));
}

void DesktopDocumentsTest::init()
{
    // The recent list outlives a window, as the second start in RecentDocumentsKeepTheLastEight
    // shows. Clearing the store here keeps one test's list out of the next.
    QSettings().clear();
    m_questions.clear();
    m_errors.clear();
    m_answer = Answer::Yes;
}

std::unique_ptr<MainForm> DesktopDocumentsTest::Start()
{
    auto form = std::make_unique<MainForm>(QStringList{}, RegionalFormat::German());
    QtPlatform::Hooks& hooks = form->platform().hooks;
    hooks.ask = [this](const std::string& title, const std::string&) {
        m_questions.push_back(title);
        return m_answer;
    };
    hooks.error = [this](const std::string&, const std::string& text) { m_errors.push_back(text); };
    hooks.openFileName = [this] { return m_fileName; };
    hooks.saveFileName = [this] { return m_fileName; };
    form->show();
    if (!QTest::qWaitForWindowExposed(form.get()))
        return nullptr;
    return form;
}

QString DesktopDocumentsTest::MakeDocument(const QString& name, double wage)
{
    Document doc;
    doc.settings.Single().pay.hourlyWage = wage;
    const QString path = Path(name);
    // A failed write is only warned about; the path is still returned, so the test fails later at
    // whichever step needs the file.
    if (!SaveDocumentFile(QFile::encodeName(path).toStdString(), doc).ok)
        qWarning() << "cannot write" << path;
    return path;
}

QMenu* DesktopDocumentsTest::RecentMenu(MainForm& form)
{
    auto* menu = form.findChild<QMenu*>(QStringLiteral("recentDocumentsMenu"));
    if (menu)
        emit menu->aboutToShow();  // as when the user opens it
    return menu;
}

QList<QAction*> DesktopDocumentsTest::Entries(QMenu& menu)
{
    QList<QAction*> entries;
    // Skips separators and the clearing item, found by its object name, leaving only the document
    // entries in menu order.
    for (QAction* action : menu.actions())
        if (!action->isSeparator() && action->objectName() != QStringLiteral("ListeLeeren1"))
            entries << action;
    return entries;
}

void DesktopDocumentsTest::RecentDocumentsKeepTheLastEight()
{
    auto form = Start();
    QVERIFY(form);
    QMenu* menu = RecentMenu(*form);
    QVERIFY(menu);
    QCOMPARE(menu->title(), QStringLiteral("&Zuletzt geöffnet"));
    QVERIFY(!menu->menuAction()->isEnabled());  // nothing yet

    // Nine opened, one of them twice, one saved under a new name: the newest
    // eight, newest first, each once.
    QStringList opened;
    // Creates monat1.stz to monat9.stz; the loop below opens them in that order through the open
    // action, with m_fileName naming each file.
    for (int i = 1; i <= 9; ++i)
        opened << MakeDocument(QStringLiteral("monat%1.stz").arg(i));
    for (const QString& path : opened) {
        m_fileName = QFile::encodeName(path).toStdString();
        Trigger(*form, "ffnen1");
    }
    // After nine opens the list runs from opened[8] down to opened[1], because opened[0] fell out.
    // Reopening opened[3] moves it to the front. Save As under R&D.stz then pushes opened[1] out,
    // which gives the eight expected below.
    m_fileName = QFile::encodeName(opened[3]).toStdString();
    Trigger(*form, "ffnen1");
    const QString saved = Path(QStringLiteral("R&D.stz"));
    m_fileName = QFile::encodeName(saved).toStdString();
    Trigger(*form, "Speichernunter1");

    const QStringList expected = {saved, opened[3], opened[8], opened[7], opened[6], opened[5], opened[4], opened[2]};
    auto* recent = form->findChild<RecentDocuments*>();
    QVERIFY(recent);
    QCOMPARE(recent->Paths(), expected);
    menu = RecentMenu(*form);
    QVERIFY(menu->menuAction()->isEnabled());
    const QList<QAction*> entries = Entries(*menu);
    QCOMPARE(entries.size(), 8);
    QCOMPARE(entries[0]->text(), QStringLiteral("&1 R&&D.stz"));  // a "&" of the name is no letter
    QCOMPARE(entries[1]->text(), QStringLiteral("&2 monat4.stz"));
    // The tooltip carries the full path, while the text shows only the file name after its number.
    QCOMPARE(entries[1]->toolTip(), opened[3]);
    form->close();
    // Resetting destroys the window, so the second start has to read the list back from the
    // settings store.
    form.reset();

    // The next start has the list; an entry opens with the usual question.
    auto next = Start();
    QVERIFY(next);
    menu = RecentMenu(*next);
    QCOMPARE(Entries(*menu).size(), 8);
    m_questions.clear();
    // Entry 2 is opened[8]. Answering No to the open question leaves the new window's document
    // unnamed.
    m_answer = Answer::No;
    Entries(*menu)[2]->trigger();
    QCOMPARE(m_questions, (std::vector<std::string>{"Datei Öffnen"}));
    QCOMPARE(next->App().Document().Path(), std::string());
    m_answer = Answer::Yes;
    Entries(*menu)[2]->trigger();
    QCOMPARE(QString::fromStdString(next->App().Document().Path()), opened[8]);
    // Opening from the list moves that document to the front, as any other open does.
    QCOMPARE(next->findChild<RecentDocuments*>()->Paths().front(), opened[8]);

    // "Liste leeren".
    menu = RecentMenu(*next);
    auto* clear = menu->findChild<QAction*>(QStringLiteral("ListeLeeren1"));
    QVERIFY(clear);
    // Clearing empties the stored paths and disables the submenu, as with a fresh store.
    clear->trigger();
    QVERIFY(next->findChild<RecentDocuments*>()->Paths().isEmpty());
    QVERIFY(!menu->menuAction()->isEnabled());
    QVERIFY(m_errors.empty());
    next->close();
}

void DesktopDocumentsTest::RecentDocumentThatIsGoneIsGreyedOrDroppedWithANote()
{
    const QString kept = MakeDocument(QStringLiteral("bleibt.stz"), 31);
    const QString moved = MakeDocument(QStringLiteral("verschoben.stz"));
    const QString deleted = MakeDocument(QStringLiteral("geloescht.stz"));
    auto form = Start();
    QVERIFY(form);
    // Opened as kept, moved, deleted in that order, so the list and the menu read deleted, moved,
    // kept.
    for (const QString& path : {kept, moved, deleted}) {
        m_fileName = QFile::encodeName(path).toStdString();
        Trigger(*form, "ffnen1");
    }
    // The hourly wage of the document open now; it is compared after the failed open to show the
    // data was not replaced.
    const double wage = form->App().Document().Settings().Single().pay.hourlyWage;

    // Gone before the menu opens: shown greyed, and it may come back.
    QVERIFY(QFile::rename(moved, moved + QStringLiteral(".weg")));
    // Building the menu checks each path at that moment, so the renamed file's entry comes out
    // disabled with a not-found note.
    QMenu* menu = RecentMenu(*form);
    QList<QAction*> entries = Entries(*menu);
    QCOMPARE(entries.size(), 3);
    QVERIFY(entries[0]->isEnabled());
    QVERIFY(!entries[1]->isEnabled());
    QVERIFY(entries[1]->text().startsWith(QStringLiteral("&2 verschoben.stz")));
    QVERIFY(entries[1]->text().contains(QStringLiteral("nicht gefunden")));
    QVERIFY(entries[2]->isEnabled());

    // Gone while the menu is open: chosen, it leaves the list with a note
    // and nothing is asked or opened.
    QVERIFY(QFile::remove(deleted));
    m_questions.clear();
    // entries[0] was built while geloescht.stz still existed, so it is still enabled; triggering
    // it finds the file gone only now.
    entries[0]->trigger();
    QCOMPARE(m_errors.size(), 1u);
    QVERIFY2(QString::fromStdString(m_errors[0]).contains(deleted), m_errors[0].c_str());
    QVERIFY(m_questions.empty());
    QCOMPARE(form->App().Document().Settings().Single().pay.hourlyWage, wage);
    // Only the missing entry leaves the list; the entry that was merely not found when the menu
    // opened stays.
    QCOMPARE(form->findChild<RecentDocuments*>()->Paths(), (QStringList{moved, kept}));

    QVERIFY(QFile::rename(moved + QStringLiteral(".weg"), moved));
    menu = RecentMenu(*form);
    // Once the file is moved back, its entry is enabled again when the menu is rebuilt.
    QVERIFY(Entries(*menu)[0]->isEnabled());
    form->close();
}

void DesktopDocumentsTest::DroppedDocumentOpensAfterTheQuestion_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<bool>("taken");
    // Each row names the files put in one drag and whether the window should take them; a name
    // ending in a slash becomes a folder.
    QTest::addRow("one document") << QStringList{QStringLiteral("abgelegt.stz")} << true;
    QTest::addRow("upper-case ending") << QStringList{QStringLiteral("ABGELEGT.STZ")} << true;
    QTest::addRow("another kind of file") << QStringList{QStringLiteral("notizen.txt")} << false;
    // Only one document can be open; which of two is not guessed.
    QTest::addRow("two documents") << QStringList{QStringLiteral("a.stz"), QStringLiteral("b.stz")} << false;
    QTest::addRow("a folder named like one") << QStringList{QStringLiteral("ordner.stz/")} << false;
}

void DesktopDocumentsTest::DroppedDocumentOpensAfterTheQuestion()
{
    QFETCH(QStringList, files);
    QFETCH(bool, taken);
    QList<QUrl> urls;
    for (const QString& name : files) {
        if (name.endsWith(QLatin1Char('/')))
            QVERIFY(QDir().mkpath(Path(name)));
        else
            MakeDocument(name, 47);
        urls << QUrl::fromLocalFile(Path(name));
    }
    auto form = Start();
    QVERIFY(form);
    QMimeData data;
    data.setUrls(urls);
    // Both events go to the middle of the window; only the accepted flags of the enter and drop
    // events are looked at.
    const QPoint at(form->width() / 2, form->height() / 2);
    // Dragged in, then dropped: answers whether the window took each.
    const auto dragAndDrop = [&] {
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(form.get(), &enter);
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(form.get(), &drop);
        return std::pair(enter.isAccepted(), drop.isAccepted());
    };

    m_questions.clear();
    // The first drop is answered No, so it only shows whether a question comes and that the
    // document stays unopened.
    m_answer = Answer::No;
    QCOMPARE(dragAndDrop(), std::pair(taken, taken));
    if (!taken) {
        // A refused drop gets 50 ms for any queued question to turn up, and then none may have
        // been asked.
        QTest::qWait(50);
        QVERIFY(m_questions.empty());
        return;
    }
    // The question comes once the drop is over; No keeps the data.
    QTRY_COMPARE(m_questions, (std::vector<std::string>{"Datei Öffnen"}));
    QVERIFY(form->App().Document().Path().empty());

    m_answer = Answer::Yes;
    QVERIFY(dragAndDrop().second);
    // QTRY is needed because the open runs after the drop event has returned, as the question did.
    QTRY_COMPARE(QString::fromStdString(form->App().Document().Path()), Path(files.front()));
    QCOMPARE(form->App().Document().Settings().Single().pay.hourlyWage, 47);
    QCOMPARE(form->findChild<RecentDocuments*>()->Paths().front(), Path(files.front()));
    form->close();
}

void DesktopDocumentsTest::CaptionMarksChangesNotYetSaved()
{
    // The name holds "[*]", the placeholder Qt replaces in a window title with the modified mark,
    // so the expected caption shows it literally.
    const QString document = MakeDocument(QStringLiteral("[*]zeit.stz"));
    auto form = Start();
    QVERIFY(form);
    const auto shown = [&form] { return form->windowHandle()->title(); };
    // The caption of a window without a document. With one it gains " - [path]", and a trailing
    // star while there are unsaved changes.
    const QString program = QStringLiteral("PELVORN Rerareraveded 1.0");
    const QString named = program + QStringLiteral(" - [%1]").arg(document);

    // Without a document the caption stays as it is, changes or not.
    QVERIFY(ClickCell(*form, 0, 0));
    QTest::keyClicks(form->KeyEditor(), QStringLiteral("0800"));
    QCOMPARE(shown(), program);

    m_fileName = QFile::encodeName(document).toStdString();
    Trigger(*form, "ffnen1");
    QCOMPARE(shown(), named);
    QVERIFY(!form->isWindowModified());
    QVERIFY(ClickCell(*form, 1, 0));
    // Two digits leave the time unfinished; the fourth digit completes 16:30 and commits it, which
    // sets the mark.
    QTest::keyClicks(form->KeyEditor(), QStringLiteral("16"));
    QCOMPARE(shown(), named);  // typing alone changes nothing yet
    QTest::keyClicks(form->KeyEditor(), QStringLiteral("30"));
    QCOMPARE(shown(), named + QLatin1Char('*'));
    QVERIFY(form->isWindowModified());

    // Saving clears the mark. Undoing the committed entry afterwards makes the document differ
    // from the saved file again, so the star returns.
    Trigger(*form, "Speichern1");
    QCOMPARE(shown(), named);
    Trigger(*form, "undoAction");
    QCOMPARE(shown(), named + QLatin1Char('*'));
    form->close();
}

QTEST_MAIN(DesktopDocumentsTest)
#include "DesktopDocumentsTest.moc"

/*
 * Checks two ways the window reacts to another machine changing a document. When the file is
 * replaced on disk, a reload line appears in the notice bar. When changes conflict, the merge
 * dialog lets each one be taken from either side or all at once. The first test opens a saved
 * document, overwrites the file and waits for the notice button. The second builds a dialog from
 * three conflicts and reads the choices through Chosen and the list's item model.
 */
#include "ui/MainForm.h"

#include "app/TimeSheetApp.h"
#include "merge/MergeConflict.h"
#include "persistence/OptionsFile.h"
#include "ui/MergeDialog.h"
#include "ui/NoticeBar.h"
#include "ui/QtPlatform.h"

#include <QAbstractItemModel>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeView>
#include <QTreeWidget>
#include <QtTest>

#include <string>
#include <vector>

// The window's side of a document another machine writes: the watched file,
// the line above the page and the dialog of conflicts.
class DocumentOnDiskTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void AWriteFromOutsideShowsALineThatReloadsWithOneClick();
    void TheConflictDialogChoosesPerLineOrAllAtOnce();

private:
    QTemporaryDir m_dir;
};

void DocumentOnDiskTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Points the data and settings folders into the temporary folder, so the window never touches
    // the user's own.
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_dir.filePath(QStringLiteral("data"))));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.filePath(QStringLiteral("config"))));
    QCoreApplication::setOrganizationName(QStringLiteral("PELVORN"));
    QCoreApplication::setApplicationName(QStringLiteral("Rerareraveded"));
}

void DocumentOnDiskTest::AWriteFromOutsideShowsALineThatReloadsWithOneClick()
{
    const std::string path = QFile::encodeName(m_dir.filePath(QStringLiteral("zeit.stz"))).toStdString();
    Document doc;
    QVERIFY(SaveDocumentFile(path, doc).ok);
    MainForm form({}, RegionalFormat::German());
    // Every question the window asks is answered Yes.
    form.platform().hooks.ask = [](const std::string&, const std::string&) { return Answer::Yes; };
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.App().Document().OpenDocument(path);
    QCOMPARE(form.App().Document().Path(), path);

    // Another machine's save, through a sync service: a new file renamed over it.
    doc.store.MutableData(2026, 7, 20, 0) = {8.0 / 24, 0, 1, 0};
    QVERIFY(SaveDocumentFile(path, doc).ok);
    // The change on disk is noticed asynchronously, so the notice button, looked up by the name
    // changedOnDisk, is polled for.
    QTRY_VERIFY(form.Notices()->Button(QStringLiteral("changedOnDisk")) != nullptr);
    QCOMPARE(form.Notices()->Button(QStringLiteral("changedOnDisk"))->text(), QStringLiteral("Neu laden"));
    form.Notices()->Button(QStringLiteral("changedOnDisk"))->click();
    QCOMPARE(form.App().Document().Store().Data(2026, 7, 20, 0).time, 8.0 / 24);
    // The line goes away once the reload has taken in the file's contents.
    QTRY_VERIFY(form.Notices()->Button(QStringLiteral("changedOnDisk")) == nullptr);
}

void DocumentOnDiskTest::TheConflictDialogChoosesPerLineOrAllAtOnce()
{
    std::vector<MergeConflict> conflicts(3);
    for (std::size_t i = 0; i < conflicts.size(); ++i) {
        // Three conflicts on the same field at three addresses, each with base, mine and theirs
        // all different, so every line needs a choice.
        conflicts[i].at = CellAddress{2026, 7, 20 + static_cast<int>(i) * 10, 0};
        conflicts[i].field = "von1";
        conflicts[i].base = "08:00";
        conflicts[i].mine = "08:15";
        conflicts[i].theirs = "08:30";
    }
    MergeDialog dialog("zeit.sync-conflict-20260703-101500-ABC.stz", conflicts, RegionalFormat::German());
    const std::vector<MergeSide> allMine(3, MergeSide::Mine);
    // Every line starts on Mine.
    QVERIFY(dialog.Chosen() == allMine);

    dialog.findChild<QPushButton*>(QStringLiteral("AllTheirs"))->click();
    QVERIFY(dialog.Chosen() == std::vector<MergeSide>(3, MergeSide::Theirs));

    // One line back to mine, with the space key on it.
    QAbstractItemModel* lines = dialog.List()->model();
    dialog.List()->setCurrentIndex(lines->index(1, 0));
    // Space toggles only the current line, here from Theirs back to Mine.
    QTest::keyClick(dialog.List(), Qt::Key_Space);
    QVERIFY((dialog.Chosen() == std::vector<MergeSide>{MergeSide::Theirs, MergeSide::Mine, MergeSide::Theirs}));
    QCOMPARE(lines->index(0, 0).data().toString(), QStringLiteral("03.07.2026"));
    // Columns 3 and 4 hold the Meine and Andere check boxes; a chosen line has exactly one of them
    // ticked.
    QCOMPARE(lines->index(1, 3).data(Qt::CheckStateRole).toInt(), static_cast<int>(Qt::Checked));
    QCOMPARE(lines->index(1, 4).data(Qt::CheckStateRole).toInt(), static_cast<int>(Qt::Unchecked));

    // Ticking "Andere" with the mouse's model call unticks "Meine".
    QVERIFY(lines->setData(lines->index(1, 4), Qt::Checked, Qt::CheckStateRole));
    QCOMPARE(lines->index(1, 3).data(Qt::CheckStateRole).toInt(), static_cast<int>(Qt::Unchecked));
    QVERIFY(dialog.Chosen() == std::vector<MergeSide>(3, MergeSide::Theirs));

    dialog.findChild<QPushButton*>(QStringLiteral("AllMine"))->click();
    QVERIFY(dialog.Chosen() == allMine);
}

QTEST_MAIN(DocumentOnDiskTest)
#include "DocumentOnDiskTest.moc"

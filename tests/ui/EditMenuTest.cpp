/*
 * Exercises undo and redo in the edit menu of a shown main window. It checks their keys, their
 * enabled states, texts that name the step, and where the window goes when a step is undone. Start
 * shows a form that answers Yes to every question. TypeInto clicks a month cell at its laid-out
 * rectangle and types into the key editor. Each test then checks the document store and the
 * actions, which are found by object name.
 */
#include "ui/MainForm.h"

#include "app/TimeSheetApp.h"
#include "ui/KeyEditor.h"
#include "ui/PageView.h"
#include "ui/QtPlatform.h"

#include <QAction>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QMenu>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// "Bearbeiten" with "Rückgängig" and "Wiederholen", and their keys on the
// month page, in the real window on the offscreen platform.
class EditMenuTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void KeysUndoAndRedoTypingAndTheMenuFollows();
    void UndoFromTheMenuShowsTheMonthOfTheChange();
    void UndoWhileTypingSaysItDropsTheTyping();
    void UndoOfASettingShowsTheValueBeforeOnItsPage();

private:
    std::unique_ptr<MainForm> Start();
    static void TypeInto(MainForm& form, int column, int row, const QString& keys);
    static QAction* Action(MainForm& form, const char* name);

    QTemporaryDir m_dir;
};

void EditMenuTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Our own data folder and settings store: never the user's.
    qputenv("XDG_DATA_HOME", m_dir.filePath(QStringLiteral("data")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", m_dir.filePath(QStringLiteral("config")).toLocal8Bit());
    QCoreApplication::setOrganizationName(QStringLiteral("PELVORN"));
    QCoreApplication::setApplicationName(QStringLiteral("Rerareraveded"));
}

std::unique_ptr<MainForm> EditMenuTest::Start()
{
    auto form = std::make_unique<MainForm>(QStringList{}, RegionalFormat::German());
    // Every question is answered Yes, including the one a settings change asks about the month it
    // applies from.
    form->platform().hooks.ask = [](const std::string&, const std::string&) { return Answer::Yes; };
    form->show();
    if (!QTest::qWaitForWindowExposed(form.get()))
        return nullptr;
    return form;
}

void EditMenuTest::TypeInto(MainForm& form, int column, int row, const QString& keys)
{
    // The coordinate table is read at row + 1, so `row` counts as the store does. For example,
    // TypeInto(form, 1, 30, ...) clicks the rectangle at [1][31] and writes Data(year, month, 30,
    // 1).
    const CellRect& cell =
        form.App().Session().CellCoordinates()[static_cast<std::size_t>(column)][static_cast<std::size_t>(row + 1)];
    // A zero rectangle means the cell is not laid out, and a click there would miss it.
    QVERIFY(!cell.IsZero());
    QTest::mouseClick(form.PageView(), Qt::LeftButton, {},
                      QPoint((cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2));
    QTest::keyClicks(form.KeyEditor(), keys);
}

QAction* EditMenuTest::Action(MainForm& form, const char* name)
{
    // Answers null when no action carries that object name.
    return form.findChild<QAction*>(QString::fromLatin1(name));
}

void EditMenuTest::KeysUndoAndRedoTypingAndTheMenuFollows()
{
    auto form = Start();
    QVERIFY(form);
    TimeSheetApp& app = form->App();
    QAction* undo = Action(*form, "undoAction");
    QAction* redo = Action(*form, "redoAction");
    QVERIFY(undo && redo);
    // A fresh window has nothing to undo or redo.
    QVERIFY(!undo->isEnabled());
    QVERIFY(!redo->isEnabled());
    QCOMPARE(undo->text(), QStringLiteral("&Rückgängig"));
    QCOMPARE(undo->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
    QCOMPARE(redo->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Y));

    form->findChild<QDateEdit*>(QStringLiteral("DateTimePicker1"))->setDate(QDate(2025, 2, 1));
    // February 2025 is shown. The fourth digit commits the time, so 0830 is stored as 8.5 / 24, a
    // fraction of a day.
    TypeInto(*form, 0, 0, QStringLiteral("0830"));
    QCOMPARE(app.Document().Store().Data(2025, 2, 0, 0).time, 8.5 / 24);
    QVERIFY(undo->isEnabled());
    QCOMPARE(undo->text(), QStringLiteral("&Rückgängig: Eingabe 08:30"));
    QVERIFY(!redo->isEnabled());

    // Sent to the key editor while it has focus, the shortcut still reaches the window's undo
    // action.
    QTest::keyClick(form->KeyEditor(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(app.Document().Store().Data(2025, 2, 0, 0).isSet, 0);
    QVERIFY(!undo->isEnabled());
    QVERIFY(redo->isEnabled());
    QCOMPARE(redo->text(), QStringLiteral("&Wiederholen: Eingabe 08:30"));

    QTest::keyClick(form->KeyEditor(), Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(app.Document().Store().Data(2025, 2, 0, 0).isSet, 1);
    QVERIFY(undo->isEnabled());
    QVERIFY(!redo->isEnabled());

    // Ctrl+Shift+Z redoes as well; a text with "&" is no accelerator.
    TypeInto(*form, 7, 0, QStringLiteral("A&B"));
    QTest::keyClick(form->KeyEditor(), Qt::Key_Return);
    QCOMPARE(undo->text(), QStringLiteral("&Rückgängig: Eingabe A&&B"));
    QTest::keyClick(form->KeyEditor(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(app.Document().Store().Remark(2025, 2, 0).isSet, 0);
    QVERIFY(!app.Session().IsEditing());  // the Z is no text
    // Ctrl+Shift+Z is a second redo key beside Ctrl+Y; after it redoes the one step, redo has
    // nothing left.
    QTest::keyClick(form->KeyEditor(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(app.Document().Store().Remark(2025, 2, 0).Text(), std::string_view("A&B"));
    QVERIFY(!redo->isEnabled());
    form->close();
}

void EditMenuTest::UndoFromTheMenuShowsTheMonthOfTheChange()
{
    auto form = Start();
    QVERIFY(form);
    TimeSheetApp& app = form->App();
    auto* picker = form->findChild<QDateEdit*>(QStringLiteral("DateTimePicker1"));
    picker->setDate(QDate(2025, 6, 1));
    // A change in June, then September shown on another tab, so the undo has to move the view
    // back.
    TypeInto(*form, 1, 30, QStringLiteral("1715"));
    QCOMPARE(app.Document().Store().Data(2025, 6, 30, 1).time, 17.25 / 24);
    picker->setDate(QDate(2025, 9, 1));
    form->findChild<QTabWidget*>(QStringLiteral("PageControl1"))->setCurrentIndex(2);

    // Undo from the menu switches the picker and the session back to June, puts the cursor on the
    // changed cell and returns to tab 0.
    Action(*form, "undoAction")->trigger();
    QCOMPARE(app.Document().Store().Data(2025, 6, 30, 1).isSet, 0);
    QCOMPARE(picker->date().month(), 6);
    QCOMPARE(app.Session().ShownMonth(), 6);
    QCOMPARE(app.Session().CurrentColumn(), 1);
    QCOMPARE(app.Session().CurrentRow(), 30);
    QCOMPARE(form->findChild<QTabWidget*>(QStringLiteral("PageControl1"))->currentIndex(), 0);
    Action(*form, "redoAction")->trigger();
    QCOMPARE(app.Document().Store().Data(2025, 6, 30, 1).time, 17.25 / 24);
    form->close();
}

void EditMenuTest::UndoWhileTypingSaysItDropsTheTyping()
{
    auto form = Start();
    QVERIFY(form);
    // The window has to be active for Alt+B to open its menu from the keyboard.
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    TimeSheetApp& app = form->App();
    form->findChild<QDateEdit*>(QStringLiteral("DateTimePicker1"))->setDate(QDate(2025, 3, 1));
    TypeInto(*form, 1, 0, QStringLiteral("0615"));
    // 0615 committed a step; the extra 14 starts a new, unfinished entry.
    QTest::keyClicks(form->KeyEditor(), QStringLiteral("14"));
    QVERIFY(app.Session().IsEditing());

    // The menu, opened from the keyboard, names what the item will do.
    auto* menu = form->findChild<QMenu*>(QStringLiteral("Bearbeiten1"));
    QTest::keyClick(form->KeyEditor(), Qt::Key_B, Qt::AltModifier);
    QTRY_VERIFY(menu->isVisible());
    QAction* undo = Action(*form, "undoAction");
    // While typing is under way the item offers to discard it, rather than undo the committed
    // step.
    QCOMPARE(undo->text(), QStringLiteral("&Rückgängig: Eingabe verwerfen"));
    QVERIFY(undo->isEnabled());
    QTest::keyClick(menu, Qt::Key_R);  // its letter
    QTRY_VERIFY(!menu->isVisible());
    QVERIFY(!app.Session().IsEditing());
    QCOMPARE(app.Document().Store().Data(2025, 3, 0, 1).time, 6.25 / 24);  // the step before stays

    QTest::keyClick(form->KeyEditor(), Qt::Key_B, Qt::AltModifier);
    QTRY_VERIFY(menu->isVisible());
    // With the typing gone, the item names the committed 06:15 again.
    QCOMPARE(undo->text(), QStringLiteral("&Rückgängig: Eingabe 06:15"));
    QTest::keyClick(menu, Qt::Key_Escape);
    form->close();
}

void EditMenuTest::UndoOfASettingShowsTheValueBeforeOnItsPage()
{
    auto form = Start();
    QVERIFY(form);
    TimeSheetApp& app = form->App();
    // A fresh settings history, so the count starts at one version.
    app.Document().Settings() = SettingsVersions();
    form->findChild<QDateEdit*>(QStringLiteral("DateTimePicker1"))->setDate(QDate(2026, 7, 1));
    auto* wage = form->findChild<QDoubleSpinBox*>(QStringLiteral("LohnEd"));
    auto* validFrom = form->findChild<QLabel*>(QStringLiteral("GueltigAbLabel"));
    QAction* undo = Action(*form, "undoAction");
    QVERIFY(wage && validFrom && undo);
    // The wage before the change, which undo must put back into the spin box.
    const double before = wage->value();
    // Changed on its page, and taken back there: the user stays on it.
    auto* tabs = form->findChild<QTabWidget*>(QStringLiteral("PageControl1"));
    QVERIFY(tabs);
    // Selects the tab whose page holds the wage box; page > 0 then checks that it is not the month
    // page.
    for (int index = 0; index < tabs->count(); ++index)
        if (tabs->widget(index)->isAncestorOf(wage))
            tabs->setCurrentIndex(index);
    const int page = tabs->currentIndex();
    QVERIFY(page > 0);
    // Asked, answered "Ab 07/2026": a new version.
    wage->setValue(14.75);
    // A second version now applies from July 2026, and the label shows that month.
    QCOMPARE(app.Document().Settings().Count(), std::size_t{2});
    QCOMPARE(undo->text(), QStringLiteral("&Rückgängig: Stundenlohn 14,75 ab 07/2026"));
    QCOMPARE(validFrom->text(), QStringLiteral("Gültig ab: 07/2026"));

    // Undo removes that version, so the older one from 01/2000 applies again.
    undo->trigger();
    QCOMPARE(app.Document().Settings().Count(), std::size_t{1});
    QCOMPARE(wage->value(), before);
    QCOMPARE(validFrom->text(), QStringLiteral("Gültig ab: 01/2000"));
    // Unlike undoing a month entry, this leaves the tab on the settings page.
    QCOMPARE(tabs->currentIndex(), page);
    Action(*form, "redoAction")->trigger();
    QCOMPARE(wage->value(), 14.75);
    QCOMPARE(validFrom->text(), QStringLiteral("Gültig ab: 07/2026"));
    QCOMPARE(tabs->currentIndex(), page);
    form->close();
}

QTEST_MAIN(EditMenuTest)
#include "EditMenuTest.moc"

#include "ui/MainForm.h"

#include "WindowDriver.h"
#include "app/TimeSheetApp.h"
#include "ui/KeyEditor.h"
#include "ui/PageView.h"
#include "ui/QtPlatform.h"
#include "ui/TimeSettingEdit.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <cmath>
#include <functional>
#include <memory>
#include <set>

// The keyboard on the real window, offscreen: every part of the window can
// be reached and the cursor never gets stuck.
class KeyboardTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void EachKeyReachesTheCoreOnce_data();
    void EachKeyReachesTheCoreOnce();
    void LeftFromTicketCrossesAWideAmountColumn();
    void PageChangeLeavesAUsableCursor();
    void MonthPickerKeepsTheKeysUntilFinished();
    void ClickThatFinishesThePickerSelectsNothing();
    void KeysReachMonthPageTabsAndMenus();
    void EscapeFromAMenuGivesTheKeysBack();
    void EveryMenuEntryHasItsLetter();
    void TimeSettingsTakeWhatIsTyped_data();
    void TimeSettingsTakeWhatIsTyped();
    void QuestionWaitsUntilTheBoxIsLeft();
    void HolidayListTakesTheFreeHeight();
    void FileDialogsStartAtTheDocument();

private:
    std::unique_ptr<MainForm> StartActive();
    static void ShowMonth(MainForm& form, int year, int month);
    // A key as the user presses it: to whatever has the focus.
    static void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    static QDateEdit* Picker(MainForm& form) { return form.findChild<QDateEdit*>(QStringLiteral("DateTimePicker1")); }
    static QTabWidget* Tabs(MainForm& form) { return form.findChild<QTabWidget*>(QStringLiteral("PageControl1")); }
    // Brings up the tab that holds `widget`.
    static void ShowTabOf(MainForm& form, QWidget* widget);
    // Answers the next file dialog through `look`, then cancels it.
    static void WhenFileDialogOpens(std::function<void(QFileDialog&)> look);

    QTemporaryDir m_dir;
};

void KeyboardTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Our own data folder and settings store: never the user's.
    qputenv("XDG_DATA_HOME", m_dir.filePath(QStringLiteral("data")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", m_dir.filePath(QStringLiteral("config")).toLocal8Bit());
    QCoreApplication::setOrganizationName(QStringLiteral("PELVORN"));
    QCoreApplication::setApplicationName(QStringLiteral("Rerareraveded"));
}

std::unique_ptr<MainForm> KeyboardTest::StartActive()
{
    // Each test starts from the defaults, not from what the last one left.
    QDir(m_dir.filePath(QStringLiteral("data"))).removeRecursively();
    return StartActiveWindow();
}

void KeyboardTest::ShowMonth(MainForm& form, int year, int month)
{
    Picker(form)->setDate(QDate(year, month, 1));
}

void KeyboardTest::ShowTabOf(MainForm& form, QWidget* widget)
{
    QTabWidget* tabs = Tabs(form);
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->widget(i)->isAncestorOf(widget))
            tabs->setCurrentIndex(i);
}

void KeyboardTest::Press(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QWidget* focus = QApplication::focusWidget();
    QVERIFY(focus);
    QTest::keyClick(focus, key, modifiers);
}

void KeyboardTest::WhenFileDialogOpens(std::function<void(QFileDialog&)> look)
{
    auto* poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, look] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        look(*dialog);
        dialog->reject();
        poll->deleteLater();
    });
    poll->start();
}

void KeyboardTest::EachKeyReachesTheCoreOnce_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("keysDown");
    QTest::addColumn<QString>("typed");
    QTest::newRow("digit") << int(Qt::Key_7) << Qt::KeyboardModifiers() << "7" << 0 << "7";
    QTest::newRow("letter") << int(Qt::Key_A) << Qt::KeyboardModifiers(Qt::ShiftModifier) << "A" << 0 << "A";
    QTest::newRow("undo") << int(Qt::Key_Z) << Qt::KeyboardModifiers(Qt::ControlModifier) << "\x1a" << 1 << "";
    QTest::newRow("down") << int(Qt::Key_Down) << Qt::KeyboardModifiers() << "" << 1 << "";
    // Backspace clears a cell as a key and takes back typing as a character.
    QTest::newRow("backspace") << int(Qt::Key_Backspace) << Qt::KeyboardModifiers() << "\b" << 1 << "\b";
    QTest::newRow("delete") << int(Qt::Key_Delete) << Qt::KeyboardModifiers() << "\x7f" << 1 << "";
}

void KeyboardTest::EachKeyReachesTheCoreOnce()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, text);
    QFETCH(int, keysDown);
    QFETCH(QString, typed);
    KeyEditor editor;
    int down = 0;
    QString characters;
    editor.onKeyDown = [&](int, bool, bool) { ++down; };
    editor.onKeyPress = [&](char16_t c) { characters += QChar(c); };
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QCoreApplication::sendEvent(&editor, &press);
    QCOMPARE(down, keysDown);
    QCOMPARE(characters, typed);
}

void KeyboardTest::LeftFromTicketCrossesAWideAmountColumn()
{
    auto form = StartActive();
    QVERIFY(form);
    TimeSheetApp& app = form->App();
    ShowMonth(*form, 2024, 12);
    // Two days of nine hours: the month's amount reaches 180,00 and its
    // column grows wider than the time columns.
    for (int row : {0, 10}) {
        QVERIFY(ClickCell(*form, 0, row));
        QTest::keyClicks(form->KeyEditor(), QStringLiteral("0800"));
        Press(Qt::Key_Right);
        QTest::keyClicks(form->KeyEditor(), QStringLiteral("1700"));
    }
    QCOMPARE(std::lround(app.Session().MonthTotalDays() * 24), 18L);
    QVERIFY(ClickCell(*form, 6, 10));  // "Ticket" of 02.12.
    Press(Qt::Key_Left);
    QCOMPARE(app.Session().CurrentColumn(), 5);
    QCOMPARE(app.Session().CurrentRow(), 10);
    Press(Qt::Key_Right);
    QCOMPARE(app.Session().CurrentColumn(), 6);
    form->close();
}

void KeyboardTest::PageChangeLeavesAUsableCursor()
{
    auto form = StartActive();
    QVERIFY(form);
    TimeSheetApp& app = form->App();
    ShowMonth(*form, 2024, 12);
    // Three days of ten rows: two pages, the second short.
    for (int row = 0; row < 30; ++row)
        app.Document().Store().MutableData(2024, 12, row, 1).rowShown = 1;
    app.Session().RepaintPage();
    QCOMPARE(app.Session().PageCount(), 2);
    int low = app.Session().LastRowShown();  // the last row drawn on page 1
    while (app.Session().CellCoordinates()[6][static_cast<std::size_t>(low)].IsZero())
        --low;
    QVERIFY(ClickCell(*form, 6, low - 1));

    Press(Qt::Key_PageDown, Qt::AltModifier);
    QCOMPARE(app.Session().ShownPage(), 2);
    QCOMPARE(form->findChild<QSpinBox*>(QStringLiteral("PageEd"))->value(), 2);
    // Framed on the page shown, in its column: keys and typing work at once.
    QCOMPARE(app.Session().CurrentColumn(), 6);
    QVERIFY(!app.Session().CellCoordinates()[6][static_cast<std::size_t>(app.Session().CurrentRow() + 1)].IsZero());
    QTest::keyClicks(form->KeyEditor(), QStringLiteral("T-7"));
    Press(Qt::Key_Return);
    QCOMPARE(app.Document().Store().Ticket(2024, 12, app.Session().CurrentRow()).Text(), std::string_view("T-7"));
    const int row = app.Session().CurrentRow();
    Press(Qt::Key_Up);
    QVERIFY(app.Session().CurrentRow() < row);

    // The page box does the same.
    form->findChild<QSpinBox*>(QStringLiteral("PageEd"))->setValue(1);
    QCOMPARE(app.Session().ShownPage(), 1);
    QVERIFY(!app.Session().CellCoordinates()[6][static_cast<std::size_t>(app.Session().CurrentRow() + 1)].IsZero());
    form->close();
}

void KeyboardTest::MonthPickerKeepsTheKeysUntilFinished()
{
    auto form = StartActive();
    QVERIFY(form);
    TimeSheetApp& app = form->App();
    QDateEdit* picker = Picker(*form);
    ShowMonth(*form, 2024, 12);
    QVERIFY(ClickCell(*form, 1, 40));

    Press(Qt::Key_M, Qt::AltModifier);  // "Monat:"
    QTRY_VERIFY(picker->hasFocus());
    QTRY_COMPARE(picker->currentSection(), QDateTimeEdit::MonthSection);
    Press(Qt::Key_Up);  // over the year's end
    QCOMPARE(app.Session().Picker().year, 2025);
    QCOMPARE(app.Session().Picker().month, 1);
    QCOMPARE(app.Session().ShownMonth(), 1);
    QVERIFY(picker->hasFocus());
    Press(Qt::Key_Up);
    Press(Qt::Key_Up);
    Press(Qt::Key_Down);
    QCOMPARE(app.Session().Picker().month, 2);
    // Page Up goes back a year, as in a calendar; Page Down on.
    Press(Qt::Key_PageUp);
    QCOMPARE(app.Session().Picker().year, 2024);
    Press(Qt::Key_PageDown);
    Press(Qt::Key_PageDown);
    QCOMPARE(app.Session().Picker().year, 2026);
    QCOMPARE(app.Session().Picker().month, 2);
    // The sheet's cursor has not moved.
    QCOMPARE(app.Session().CurrentColumn(), 1);
    QCOMPARE(app.Session().CurrentRow(), 40);

    for (Qt::Key finish : {Qt::Key_Return, Qt::Key_Tab, Qt::Key_Escape}) {
        if (!picker->hasFocus()) {
            Press(Qt::Key_M, Qt::AltModifier);
            QTRY_VERIFY(picker->hasFocus());
        }
        Press(finish);
        QTRY_VERIFY(form->KeyEditor()->hasFocus());
    }
    QCOMPARE(app.Session().Picker().month, 2);
    QCOMPARE(app.Session().CurrentRow(), 40);
    form->close();
}

void KeyboardTest::ClickThatFinishesThePickerSelectsNothing()
{
    auto form = StartActive();
    QVERIFY(form);
    TimeSheetApp& app = form->App();
    QDateEdit* picker = Picker(*form);
    ShowMonth(*form, 2024, 12);
    QVERIFY(ClickCell(*form, 2, 50));

    auto* pickerText = picker->findChild<QLineEdit*>();
    QTest::mouseClick(pickerText, Qt::LeftButton, {}, QPoint(10, pickerText->height() / 2));
    QTRY_VERIFY(picker->hasFocus());
    picker->setSelectedSection(QDateTimeEdit::YearSection);
    QTest::keyClicks(picker, QStringLiteral("2023"));
    QCOMPARE(app.Session().Picker().year, 2024);  // not finished yet

    QVERIFY(ClickCell(*form, 5, 100));
    QCOMPARE(app.Session().ShownYear(), 2023);   // the click showed the month typed ...
    QCOMPARE(app.Session().CurrentColumn(), 2);  // ... and selected nothing in it
    QCOMPARE(app.Session().CurrentRow(), 50);
    QVERIFY(form->KeyEditor()->hasFocus());
    QVERIFY(ClickCell(*form, 5, 100));  // a click on the month seen selects
    QCOMPARE(app.Session().CurrentColumn(), 5);
    QCOMPARE(app.Session().CurrentRow(), 100);
    form->close();
}

void KeyboardTest::KeysReachMonthPageTabsAndMenus()
{
    auto form = StartActive();
    QVERIFY(form);
    TimeSheetApp& app = form->App();
    ShowMonth(*form, 2024, 12);
    QVERIFY(ClickCell(*form, 0, 0));

    Press(Qt::Key_PageDown, Qt::ControlModifier);
    QCOMPARE(app.Session().ShownYear(), 2025);
    QCOMPARE(app.Session().ShownMonth(), 1);
    Press(Qt::Key_PageUp, Qt::ControlModifier);
    QCOMPARE(app.Session().ShownMonth(), 12);

    for (int row = 0; row < kRowCount; ++row)
        app.Document().Store().MutableData(2024, 12, row, 1).rowShown = 1;
    app.Session().RepaintPage();
    QVERIFY(app.Session().PageCount() > 2);
    Press(Qt::Key_PageDown, Qt::AltModifier);
    Press(Qt::Key_PageDown, Qt::AltModifier);
    QCOMPARE(app.Session().ShownPage(), 3);
    Press(Qt::Key_PageUp, Qt::AltModifier);
    QCOMPARE(app.Session().ShownPage(), 2);

    QTabWidget* tabs = Tabs(*form);
    Press(Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(tabs->tabText(tabs->currentIndex()), QStringLiteral("Jahr"));
    Press(Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(tabs->tabText(tabs->currentIndex()), QStringLiteral("Einstellungen"));
    Press(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    Press(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(tabs->currentIndex(), 0);
    QTRY_VERIFY(form->KeyEditor()->hasFocus());

    // F10 opens "Datei"; the arrows and Escape go on from there.
    Press(Qt::Key_F10);
    auto* file = form->findChild<QMenu*>(QStringLiteral("Datei1"));
    QTRY_VERIFY(file->isVisible());
    QTest::keyClick(file, Qt::Key_Escape);
    QTRY_VERIFY(!file->isVisible());

    // The desktop's keys for the file commands pass the month page.
    int asked = 0;
    form->platform().hooks.saveFileName = [&asked]() -> std::optional<std::string> {
        ++asked;
        return std::nullopt;
    };
    form->KeyEditor()->setFocus();
    Press(Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(asked, 1);
    QVERIFY(!app.Session().IsEditing());
    form->close();
}

void KeyboardTest::EscapeFromAMenuGivesTheKeysBack()
{
    auto form = StartActive();
    QVERIFY(form);
    TimeSheetApp& app = form->App();
    ShowMonth(*form, 2024, 12);
    auto* file = form->findChild<QMenu*>(QStringLiteral("Datei1"));
    const struct {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int row;
    } openings[] = {
        {"F10", Qt::Key_F10, Qt::NoModifier, 0},
        {"Alt+D", Qt::Key_D, Qt::AltModifier, 10},
    };
    for (const auto& opening : openings) {
        QVERIFY(ClickCell(*form, 0, opening.row));
        Press(opening.key, opening.modifiers);
        QTRY_VERIFY2(file->isVisible(), opening.name);
        // The open menu has the keys, as the window system gives them to it.
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
        QTRY_VERIFY2(!file->isVisible(), opening.name);
        // Offscreen, the menu took the activation and keeps it; a desktop's
        // window system gives it back to the window, as here.
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        // One Escape is enough: the page has the keys again, and what is
        // typed next reaches the cell.
        QTRY_VERIFY2(form->KeyEditor()->hasFocus(), opening.name);
        for (Qt::Key key : {Qt::Key_0, Qt::Key_8, Qt::Key_3, Qt::Key_0, Qt::Key_Return})
            Press(key);
        const TimeCell& cell = app.Document().Store().Data(2024, 12, opening.row, 0);
        QVERIFY2(cell.isSet, opening.name);
        QCOMPARE(std::lround(cell.time * 24 * 60), 8L * 60 + 30);
        const int column = app.Session().CurrentColumn();
        Press(Qt::Key_Right);
        QCOMPARE(app.Session().CurrentColumn(), column + 1);
    }
    form->close();
}

void KeyboardTest::EveryMenuEntryHasItsLetter()
{
    auto form = StartActive();
    QVERIFY(form);
    // The letter after "&", one per menu, never twice in the same menu.
    const auto letters = [](const QList<QAction*>& actions, const QString& where) {
        std::set<QChar> seen;
        for (const QAction* action : actions) {
            if (action->isSeparator() || action->text().isEmpty())
                continue;
            const QKeySequence mnemonic = QKeySequence::mnemonic(action->text());
            QVERIFY2(!mnemonic.isEmpty(), qPrintable(where + QStringLiteral(": ") + action->text()));
            const QChar letter = action->text().at(action->text().indexOf(QLatin1Char('&')) + 1).toUpper();
            QVERIFY2(seen.insert(letter).second, qPrintable(where + QStringLiteral(": ") + action->text()));
        }
    };
    letters(form->menuBar()->actions(), QStringLiteral("menu bar"));
    for (const QAction* title : form->menuBar()->actions())
        if (title->menu())
            letters(title->menu()->actions(), title->text());
    letters(form->PageMenu()->actions(), QStringLiteral("row menu"));

    const auto shortcut = [&form](const char* name) {
        return form->findChild<QAction*>(QString::fromLatin1(name))->shortcut();
    };
    QCOMPARE(shortcut("Neu1"), QKeySequence(QKeySequence::New));
    QCOMPARE(shortcut("ffnen1"), QKeySequence(QKeySequence::Open));
    QCOMPARE(shortcut("Speichern1"), QKeySequence(QKeySequence::Save));
    QCOMPARE(shortcut("Drucken1"), QKeySequence(QKeySequence::Print));
    QVERIFY(!shortcut("Speichernunter1").isEmpty());
    form->close();
}

void KeyboardTest::TimeSettingsTakeWhatIsTyped_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QTime>("start");
    QTest::addColumn<int>("clickAt");  // cursor position the click gives, -1: Ctrl+A
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QTime>("taken");
    QTest::addColumn<int>("beeps");

    // Clicked between the two digits of the hour: typing replaces the hour.
    QTest::newRow("hour clicked, 13") << "DateTimePicker2" << QTime(0, 0) << 1 << "13" << QTime(13, 0) << 0;
    // Everything selected: the whole time is typed anew.
    QTest::newRow("all selected, 02:30") << "DateTimePicker2" << QTime(4, 15) << -1 << "02:30" << QTime(2, 30) << 0;
    QTest::newRow("digits only") << "DateTimePicker3" << QTime(0, 0) << 0 << "0830" << QTime(8, 30) << 0;
    // "8" can only be a whole hour; the colon leads on to the minutes.
    QTest::newRow("one-digit hour") << "DateTimePicker4" << QTime(0, 0) << 2 << "8:45" << QTime(8, 45) << 0;
    QTest::newRow("minutes clicked") << "DateTimePicker5" << QTime(1, 0) << 4 << "5" << QTime(1, 5) << 0;
    QTest::newRow("hour 25 refused") << "DateTimePicker6" << QTime(0, 0) << 1 << "25" << QTime(2, 0) << 1;
    QTest::newRow("minute 75 refused") << "DateTimePicker7" << QTime(0, 0) << 4 << "75" << QTime(0, 7) << 1;
    QTest::newRow("a letter refused") << "DateTimePicker8" << QTime(0, 30) << 1 << "x" << QTime(0, 30) << 1;
    QTest::newRow("night start") << "DateTimePicker9" << QTime(20, 0) << 1 << "22" << QTime(22, 0) << 0;
}

void KeyboardTest::TimeSettingsTakeWhatIsTyped()
{
    QFETCH(QString, control);
    QFETCH(QTime, start);
    QFETCH(int, clickAt);
    QFETCH(QString, keys);
    QFETCH(QTime, taken);
    QFETCH(int, beeps);

    auto form = StartActive();
    QVERIFY(form);
    int beeped = 0;
    TimeSettingEdit::beepHook = [&beeped] { ++beeped; };
    auto* edit = form->findChild<TimeSettingEdit*>(control);
    QVERIFY(edit);
    edit->setTime(start);
    ShowTabOf(*form, edit);
    QTRY_VERIFY(edit->isVisible());

    auto* text = edit->findChild<QLineEdit*>();
    if (clickAt >= 0) {
        // The point the user clicks to put the cursor there.
        int x = 0;
        while (x < text->width() && text->cursorPositionAt(QPoint(x, text->height() / 2)) < clickAt)
            ++x;
        QTest::mouseClick(text, Qt::LeftButton, {}, QPoint(x, text->height() / 2));
        QTRY_VERIFY(edit->hasFocus());
    } else {
        edit->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(edit->hasFocus());
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    }
    QTest::keyClicks(edit, keys);
    // Tab goes from the hour on to the minutes, and from there out.
    for (int i = 0; i < 2 && edit->hasFocus(); ++i)
        QTest::keyClick(edit, Qt::Key_Tab);
    QVERIFY(!edit->hasFocus());
    QCOMPARE(edit->time(), taken);
    QCOMPARE(beeped, beeps);

    // The setting of the shown month holds it, as the month page reads it;
    // the change that asks goes in once the box was left.
    const auto minutes = [&form, &control] {
        const Settings& settings = form->App().Document().Settings()[form->App().Session().ShownVersion()].settings;
        const double days = control == QStringLiteral("DateTimePicker9")
                                ? settings.night.start
                                : settings.breaks[static_cast<std::size_t>(control.mid(14).toInt() - 2)];
        return std::lround(days * 24 * 60);
    };
    QTRY_COMPARE(minutes(), static_cast<long>(taken.msecsSinceStartOfDay() / 60000));
    TimeSettingEdit::beepHook = nullptr;
    form->close();
}

void KeyboardTest::QuestionWaitsUntilTheBoxIsLeft()
{
    auto form = StartActive();
    QVERIFY(form);
    // The shown month lies in a version that began earlier: a change asks.
    ShowMonth(*form, 2026, 7);
    form->platform().hooks.ask = nullptr;
    QString answer;
    bool typing = false;
    QStringList asked;  // what the box showed at each question
    auto* monday = form->findChild<TimeSettingEdit*>(QStringLiteral("DateTimePicker2"));
    auto* tuesday = form->findChild<TimeSettingEdit*>(QStringLiteral("DateTimePicker3"));
    auto* poll = new QTimer(form.get());
    poll->setInterval(10);
    connect(poll, &QTimer::timeout, poll, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        asked << (typing ? QStringLiteral("while typing ") : QString()) + answer;
        for (QAbstractButton* button : box->buttons())
            if (button->text() == answer)
                button->click();
    });
    poll->start();
    ShowTabOf(*form, monday);
    QTRY_VERIFY(monday->isVisible());
    auto* text = monday->findChild<QLineEdit*>();
    QTest::mouseClick(text, Qt::LeftButton, {}, QPoint(4, text->height() / 2));
    QTRY_VERIFY(monday->hasFocus());

    // A real question box takes the activation; nothing but the program
    // gives it back here, as on a desktop without a window manager.
    answer = QStringLiteral("Abbrechen");
    QTest::keyClicks(monday, QStringLiteral("0745"));
    QTest::keyClick(monday, Qt::Key_Tab);
    QTRY_COMPARE(asked, QStringList{answer});
    QCOMPARE(monday->time(), QTime(0, 0));
    // The window has the keys again, in the box Tab went to.
    QTRY_VERIFY(tuesday->hasFocus());

    answer = QStringLiteral("Ganzer Zeitraum");
    typing = true;
    QTest::keyClicks(tuesday, QStringLiteral("0745"));
    QTest::qWait(50);
    typing = false;
    QTest::keyClick(tuesday, Qt::Key_Tab);
    QTRY_COMPARE(asked, (QStringList{QStringLiteral("Abbrechen"), answer}));
    const Settings& settings = form->App().Document().Settings()[form->App().Session().ShownVersion()].settings;
    QCOMPARE(std::lround(settings.breaks[1] * 24 * 60), 7L * 60 + 45);
    form->close();
}

void KeyboardTest::HolidayListTakesTheFreeHeight()
{
    auto form = StartActive();
    QVERIFY(form);
    auto* list = form->findChild<QListWidget*>(QStringLiteral("FeiertageList"));
    ShowTabOf(*form, list);
    form->resize(900, 780);
    QTRY_VERIFY(list->isVisible());
    QApplication::processEvents();
    const int lowHeight = list->height();
    form->resize(1366, 980);
    // 200 pixels more window: the list takes them, nothing stays empty below.
    QTRY_VERIFY2(list->height() >= lowHeight + 180,
                 qPrintable(QStringLiteral("%1 -> %2").arg(lowHeight).arg(list->height())));
    // The page's scroll area, below the line of the settings' validity.
    QScrollArea* scroll = nullptr;
    for (QWidget* widget = list; widget != nullptr && scroll == nullptr; widget = widget->parentWidget())
        scroll = qobject_cast<QScrollArea*>(widget);
    QVERIFY(scroll);
    const QPoint bottom = list->mapTo(scroll->viewport(), QPoint(0, list->height()));
    QVERIFY2(bottom.y() <= scroll->viewport()->height(), "the list is cut off");
    // Rows leave room for the dots of "Ö".
    QVERIFY(list->visualItemRect(list->item(27)).height() >= QFontMetrics(list->font()).height() + 2);

    // A Land with a long note keeps the columns where they are.
    auto* group = qobject_cast<QGroupBox*>(list->parentWidget());
    QVERIFY(group);
    const QRect before = group->geometry();
    auto* box = form->findChild<QComboBox*>(QStringLiteral("FeiertagePresetBox"));
    const int bayern = box->findText(QStringLiteral("Bayern"));
    box->setCurrentIndex(bayern);
    emit box->activated(bayern);
    QTRY_VERIFY(form->findChild<QLabel*>(QStringLiteral("FeiertagePresetNote"))->isVisible());
    QApplication::processEvents();
    QCOMPARE(group->geometry().left(), before.left());
    QCOMPARE(group->geometry().width(), before.width());
    form->close();
}

void KeyboardTest::FileDialogsStartAtTheDocument()
{
    auto form = StartActive();
    QVERIFY(form);
    QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("elsewhere")));
    const QString folder = m_dir.filePath(QStringLiteral("elsewhere"));
    const QString document = folder + QStringLiteral("/Stunden 2024.stz");
    form->App().Document().SetPath(QFile::encodeName(document).toStdString());

    QString shownFolder;
    QString proposed;
    WhenFileDialogOpens([&](QFileDialog& dialog) {
        shownFolder = dialog.directory().absolutePath();
        proposed = dialog.selectedFiles().value(0);
    });
    Trigger(*form, "Speichernunter1");
    QCOMPARE(shownFolder, folder);
    QCOMPARE(proposed, document);

    shownFolder.clear();
    WhenFileDialogOpens([&](QFileDialog& dialog) { shownFolder = dialog.directory().absolutePath(); });
    Trigger(*form, "ffnen1");
    QCOMPARE(shownFolder, folder);
    form->close();
}

QTEST_MAIN(KeyboardTest)
#include "KeyboardTest.moc"

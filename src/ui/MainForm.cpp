#include "ui/MainForm.h"

#include "app/TimeSheetApp.h"
#include "persistence/OptionsFile.h"
#include "sheet/CellTexts.h"
#include "sheet/DrawMonth.h"
#include "sheet/MeasuringCanvas.h"
#include "text/CalendarNames.h"
#include "text/ShownText.h"
#include "text/TextFormats.h"
#include "ui/AboutBox.h"
#include "ui/CarryOverDialog.h"
#include "ui/DocumentDrop.h"
#include "ui/DocumentWatcher.h"
#include "ui/KeyEditor.h"
#include "ui/LawFindingsDock.h"
#include "ui/NoticeBar.h"
#include "ui/PageFonts.h"
#include "ui/PageView.h"
#include "ui/PdfExport.h"
#include "ui/PrintToDevice.h"
#include "ui/QtPageCanvas.h"
#include "ui/QtPlatform.h"
#include "ui/RecentDocuments.h"
#include "ui/SettingsPages.h"
#include "ui/SpreadsheetExportCommand.h"
#include "ui/TimeClockCommands.h"
#include "ui/WorkingTimeLawPage.h"
#include "ui/YearPage.h"
#include "ui/ZoomCommands.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDateEdit>
#include <QDialog>
#include <QFile>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QSpinBox>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>

namespace {

constexpr int kWheelStep = 20;  // page units per wheel notch
const QString kFormGroup = QStringLiteral("TMainForm");

CalendarDate ToCalendarDate(const QDate& date)
{
    return {date.year(), date.month(), date.day()};
}

QPushButton* BarButton(const char* name, const QString& text)
{
    auto* button = new QPushButton(text);
    button->setObjectName(QString::fromLatin1(name));
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

std::vector<std::string> ToStdStrings(const QStringList& list)
{
    std::vector<std::string> result;
    for (const QString& s : list)
        result.push_back(QFile::encodeName(s).toStdString());
    return result;
}

// Without a window manager nothing gives the activation back to the window
// when a dialog over it closes: Qt then counts the window inactive while the
// keys still reach it, and every "has the focus?" says no (a settings box
// being typed into took its question in the middle of "0745"). Gives it back.
class ActivationKeeper : public QObject {
public:
    explicit ActivationKeeper(QWidget& window) : QObject(&window), m_window(window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Hide && qobject_cast<QDialog*>(watched) != nullptr)
            QMetaObject::invokeMethod(
                this, [this] { GiveBack(); }, Qt::QueuedConnection);
        return false;
    }

private:
    void GiveBack()
    {
        const QWidget* active = QApplication::activeWindow();
        if (active != nullptr && active->isVisible())
            return;
        // A question asked over another dialog hands back to that one.
        QWidget* next = QApplication::activeModalWidget();
        if (next == nullptr && m_window.isVisible())
            next = &m_window;
        if (next != nullptr)
            next->activateWindow();
    }

    QWidget& m_window;
};

}  // namespace

MainForm::MainForm(const QStringList& args, const RegionalFormat& format, QWidget* parent)
    : QMainWindow(parent), m_args(ToStdStrings(args))
{
    // The pictures live in the ui library; a static library must ask for them.
    Q_INIT_RESOURCE(ui);
    RegisterPageFonts();
    setObjectName(QStringLiteral("MainForm"));
    m_platform = std::make_unique<QtPlatform>(*this);
    m_app = std::make_unique<TimeSheetApp>(*m_platform, format);
    m_app->Session().SetOnHistoryChanged([this](HistoryChange change) { AfterHistoryChange(change); });
    // The open document's file is watched: another machine may write it.
    m_watcher = new DocumentWatcher([this] { m_app->Document().CheckDocumentOnDisk(); }, this);
    m_app->Document().SetOnDocumentNamed(
        [this](const std::string& path) { m_watcher->Watch(QFile::decodeName(QByteArray::fromStdString(path))); });
    m_app->Document().SetOnDocumentReplaced([this] { AfterLoad(); });
    setWindowTitle(QString::fromStdString(m_app->Document().MainCaption()));
    setWindowIcon(QIcon(QStringLiteral(":/rerareraveded/icon.png")));

    BuildMenu();
    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(BuildMonthBar());
    m_pageControl = new QTabWidget;
    m_pageControl->setObjectName(QStringLiteral("PageControl1"));
    m_pageControl->setFocusPolicy(Qt::NoFocus);
    // Over the top of the page shown, below the tabs: nothing moves when a
    // notice comes.
    m_notices = new NoticeBar(m_pageControl, [tabs = m_pageControl] {
        const QWidget* page = tabs->currentWidget();
        return page != nullptr ? QRect(page->mapTo(tabs, QPoint(0, 0)), page->size()) : tabs->rect();
    });
    m_pageControl->addTab(BuildSheetPage(), QStringLiteral("Rerareraveded"));
    m_settingsPages = new ::SettingsPages(*m_app, m_pageControl);
    m_yearPage = new YearPage(*m_app, *m_platform);
    m_pageControl->insertTab(1, m_yearPage, QStringLiteral("Jahr"));
    connect(m_yearPage, &YearPage::MonthChosen, this, [this](int year, int month) {
        m_app->Session().PickMonth({year, month, 1});
        SyncMonthBar();
        m_pageControl->setCurrentIndex(0);
    });
    m_lawPage = new WorkingTimeLawPage(*m_app);
    m_pageControl->addTab(m_lawPage, QStringLiteral("Arbeitszeitgesetz"));
    layout->addWidget(m_pageControl, 1);
    setCentralWidget(central);
    BuildLawFindings();
    BuildPageReading();
    new ZoomCommands(*m_viewMenu, *m_scrollBox, *m_pageView, *statusBar());
    new DocumentDrop(*this, [this](const std::string& path) {
        activateWindow();
        OpenGivenDocument(path);
    });

    // Settings take effect at the next drawing of the page; the sheet page
    // keeps the focus on KeyEditor whenever it is shown.
    connect(m_settingsPages, &SettingsPages::SettingChanged, this, [this] {
        m_app->Document().NoteChange();
        m_lawPage->ShowChoice();
        m_pageView->MarkStale();
        m_app->Session().UpdateLawFindings();
        m_lawDock->ShowFindings();
    });
    // The law check is the user's, not the document's: no change to save.
    connect(m_lawPage, &WorkingTimeLawPage::ChoiceChanged, this, [this] {
        m_pageView->MarkStale();
        m_app->Session().UpdateLawFindings();
        m_lawDock->ShowFindings();
        RefreshYearPageIfShown();
    });
    connect(m_pageControl, &QTabWidget::currentChanged, this, [this](int index) {
        m_notices->Place();
        if (index == 0) {
            m_pageView->MarkStale();
            m_keyEditor->setFocus(Qt::TabFocusReason);
        }
        if (m_pageControl->widget(index) == m_yearPage)
            m_yearPage->Refresh();
    });

    m_carryOverDialog = new ::CarryOverDialog(this);
    resize(626, 542);
    const QRect screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry()
                                                          : QRect(0, 0, 1024, 768);
    move(screen.center() - rect().center());

    // The document keeps the printer's paper; start from what the printer has.
    m_platform->TakePrinterCodes(*m_app);
    m_app->Start();
    m_settingsPages->LoadControlsFromSettings();
    m_settingsPages->LoadHolidayTexts();
    m_aboutBox = new ::AboutBox(this);
    RestoreFormState();

    // Autosave: at most kAutosaveDelayMs after the first unsaved change or
    // keystroke, so a crash costs seconds; never on the keystroke itself. It
    // runs under dialogs and menus too: nothing changes the store while the
    // document is serialised, and a failure shows in the notice bar.
    m_autosave = new QTimer(this);
    m_autosave->setSingleShot(true);
    m_autosave->setInterval(kAutosaveDelayMs);
    connect(m_autosave, &QTimer::timeout, this, [this] { m_app->Document().Autosave(); });
    m_app->Document().SetOnChange([this] {
        if (!m_autosave->isActive() && !m_sessionEnded)
            m_autosave->start();
    });
    // Typing a crash left behind came back at Start and is not written yet.
    m_autosave->start();

    m_handOverRetry = new QTimer(this);
    m_handOverRetry->setSingleShot(true);
    m_handOverRetry->setInterval(kHandOverRetryMs);
    connect(m_handOverRetry, &QTimer::timeout, this, [this] { OpenWaitingDocuments(); });
    qApp->installEventFilter(new ActivationKeeper(*this));
}

MainForm::~MainForm()
{
    // The widgets may still call into the core while they go; it goes after them.
    delete takeCentralWidget();
    delete m_popupMenu;
}

void MainForm::BuildMenu()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    auto add = [this](QMenu* menu, const char* name, const QString& text, auto handler) {
        QAction* action = menu->addAction(text);
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, handler);
        return action;
    };

    // Every title and item has its letter ("&"); the file commands have the
    // desktop's standard keys, which no key of the month page means.
    QMenu* file = bar->addMenu(QStringLiteral("&Datei"));
    file->setObjectName(QStringLiteral("Datei1"));
    QAction* newDocument = add(file, "Neu1", QStringLiteral("&Neu"), [this] { m_app->Document().NewDocument(); });
    newDocument->setShortcut(QKeySequence::New);
    QAction* open = add(file, "ffnen1", QStringLiteral("Ö&ffnen…"), [this] { ChooseAndOpenDocument(); });
    open->setShortcut(QKeySequence::Open);
    m_recent = new RecentDocuments(*file, this);
    m_recent->onOpen = [this](const std::string& path) { OpenGivenDocument(path); };
    m_recent->onNote = [this](const std::string& title, const std::string& text) {
        m_platform->ShowError(title, text);
    };
    m_app->Document().SetOnDocumentUsed([this](const std::string& path) { m_recent->Add(path); });
    QAction* save = add(file, "Speichern1", QStringLiteral("&Speichern"), [this] { m_app->Document().SaveDocument(); });
    save->setShortcut(QKeySequence::Save);
    QAction* saveAs = add(file, "Speichernunter1", QStringLiteral("Speichern &unter…"),
                          [this] { m_app->Document().SaveDocumentAs(); });
    // Not every desktop has a key for it; Ctrl+Shift+S is the usual one.
    const QList<QKeySequence> saveAsKeys = QKeySequence::keyBindings(QKeySequence::SaveAs);
    saveAs->setShortcuts(saveAsKeys.isEmpty() ? QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)}
                                              : saveAsKeys);
    add(file, "restoreBackupAction", QStringLiteral("Sicherung &wiederherstellen…"), [this] { RestoreBackup(); });
    auto* spreadsheetExport = new SpreadsheetExportCommand(*m_app, this);
    add(file, "exportAction", QStringLiteral("E&xportieren…"), [spreadsheetExport] { spreadsheetExport->Run(); });
    file->addSeparator()->setObjectName(QStringLiteral("N2"));
    add(file, "Druckereinrichten1", QStringLiteral("D&rucker einrichten…"), [this] { SetUpPrinter(); });
    QAction* print = add(file, "Drucken1", QStringLiteral("&Drucken…"), [this] { PrintMonth(); });
    print->setShortcut(QKeySequence::Print);
    add(file, "printPreviewAction", QStringLiteral("Druck&vorschau…"), [this] { PreviewMonth(); });
    add(file, "AlsPdfSpeichern1", QStringLiteral("Als &PDF speichern…"), [this] { SaveMonthAsPdf(); });
    file->addSeparator()->setObjectName(QStringLiteral("N1"));
    QAction* quit = add(file, "Beenden1", QStringLiteral("&Beenden"), [this] { close(); });
    quit->setShortcut(QKeySequence::Quit);

    QMenu* edit = bar->addMenu(QStringLiteral("&Bearbeiten"));
    edit->setObjectName(QStringLiteral("Bearbeiten1"));
    m_undoAction = add(edit, "undoAction", QStringLiteral("&Rückgängig"), [this] { m_app->Session().Undo(); });
    m_undoAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    m_redoAction = add(edit, "redoAction", QStringLiteral("&Wiederholen"), [this] { m_app->Session().Redo(); });
    m_redoAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Y));
    // Shown only: on the month page KeyEditor takes the keys to the core.
    m_undoAction->setShortcutContext(Qt::WidgetShortcut);
    m_redoAction->setShortcutContext(Qt::WidgetShortcut);
    // Typing still pending changes what "Rückgängig" does; the menu says so
    // when it opens.
    connect(edit, &QMenu::aboutToShow, this, [this] { UpdateEditMenu(m_app->Session().IsEditing()); });
    UpdateEditMenu(false);
    m_timeClock = new TimeClockCommands(*m_app, *m_platform, *edit, *statusBar(), this);
    m_timeClock->afterStamp = [this] {
        SyncMonthBar();
        m_pageControl->setCurrentIndex(0);
    };
    m_timeClock->showWindow = [this] {
        if (!isVisible())
            show();
        QApplication::setQuitOnLastWindowClosed(true);
        BringToFront();
    };
    m_timeClock->quit = [this] {
        m_quitFromTray = true;
        QApplication::setQuitOnLastWindowClosed(true);
        if (isVisible())
            close();
        else if (close())
            QApplication::quit();
    };

    m_viewMenu = bar->addMenu(QStringLiteral("&Ansicht"));
    m_viewMenu->setObjectName(QStringLiteral("viewMenu"));

    QMenu* functions = bar->addMenu(QStringLiteral("&Funktionen"));
    functions->setObjectName(QStringLiteral("Funktionen1"));
    m_sumAction =
        add(functions, "StundenallerMonateaddieren1", QStringLiteral("Stunden aller Monate &addieren…"), [this] {
            // Its check mark is kept, never changed by the program.
            m_sumAction->setChecked(m_sumChecked);
            m_app->Session().ShowSumOfAllMonths();
        });

    QMenu* overtime = bar->addMenu(QStringLiteral("&Überstunden"));
    overtime->setObjectName(QStringLiteral("berstunden1"));
    add(overtime, "bertrageingeben1", QStringLiteral("Übertrag &eingeben…"),
        [this] { m_app->Session().EnterCarryOver(); });

    QAction* about = bar->addAction(QStringLiteral("Übe&r…"));
    about->setObjectName(QStringLiteral("ber1"));
    connect(about, &QAction::triggered, this, [this] { ShowAbout(); });

    AddNavigationKeys();
    // Escape from a menu leaves the menu bar holding the keys; see eventFilter.
    for (QMenu* menu : bar->findChildren<QMenu*>())
        menu->installEventFilter(this);

    m_popupMenu = new QMenu(this);
    m_popupMenu->setObjectName(QStringLiteral("PopupMenu1"));
    QAction* insert = m_popupMenu->addAction(QStringLiteral("Zeile &einfügen"));
    insert->setObjectName(QStringLiteral("Zeileeinfgen1"));
    insert->setShortcut(QKeySequence(Qt::Key_Insert));
    insert->setShortcutContext(Qt::WidgetShortcut);  // shown only; KeyEditor handles the key
    connect(insert, &QAction::triggered, this, [this] { m_app->Session().InsertRow(); });
    QAction* remove = m_popupMenu->addAction(QStringLiteral("Zeile ent&fernen"));
    remove->setObjectName(QStringLiteral("Zeileentfernen1"));
    remove->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));
    remove->setShortcutContext(Qt::WidgetShortcut);
    connect(remove, &QAction::triggered, this, [this] { m_app->Session().DeleteRow(); });
}

void MainForm::AddNavigationKeys()
{
    const auto addKeys = [this](const char* name, const QList<QKeySequence>& keys, auto handler) {
        auto* action = new QAction(this);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcuts(keys);
        addAction(action);
        connect(action, &QAction::triggered, this, handler);
    };
    addKeys("VorherigerMonatKey", {QKeySequence(Qt::CTRL | Qt::Key_PageUp)},
            [this] { m_app->Session().ShowPreviousMonth(); });
    addKeys("NaechsterMonatKey", {QKeySequence(Qt::CTRL | Qt::Key_PageDown)},
            [this] { m_app->Session().ShowNextMonth(); });
    addKeys("VorherigeSeiteKey", {QKeySequence(Qt::ALT | Qt::Key_PageUp)}, [this] { StepPage(-1); });
    addKeys("NaechsteSeiteKey", {QKeySequence(Qt::ALT | Qt::Key_PageDown)}, [this] { StepPage(1); });
    addKeys("NaechsterReiterKey", {QKeySequence(Qt::CTRL | Qt::Key_Tab)}, [this] { StepTab(1); });
    addKeys("VorherigerReiterKey", {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab)}, [this] { StepTab(-1); });
    // As on other desktops: F10 opens the first menu, the arrows go on from there.
    addKeys("MenueKey", {QKeySequence(Qt::Key_F10)},
            [this] { menuBar()->setActiveAction(menuBar()->actions().constFirst()); });
}

void MainForm::StepPage(int delta)
{
    const int page = m_app->Session().ShownPage() + delta;
    if (page < 1 || page > m_app->Session().PageCount()) {
        m_platform->Beep();
        return;
    }
    m_app->Session().ChangePage(page);
}

void MainForm::StepTab(int delta)
{
    const int count = m_pageControl->count();
    m_pageControl->setCurrentIndex((m_pageControl->currentIndex() + delta + count) % count);
}

QWidget* MainForm::BuildMonthBar()
{
    auto* panel = new QFrame;
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFixedHeight(41);
    auto* bar = new QHBoxLayout(panel);
    bar->setContentsMargins(8, 4, 8, 4);

    auto* monthLabel = new QLabel(QStringLiteral("&Monat:"));
    m_picker = new QDateEdit;
    m_picker->setObjectName(QStringLiteral("DateTimePicker1"));
    m_picker->setCalendarPopup(true);
    // Typed digits stay in the box until Return; only a finished date counts.
    m_picker->setFocusPolicy(Qt::ClickFocus);
    m_picker->setKeyboardTracking(false);
    m_picker->setLocale(QLocale(QLocale::German, QLocale::Germany));
    m_picker->setDisplayFormat(QString::fromStdString(m_app->Format().shortDatePattern));
    m_picker->setMinimumWidth(110);
    // The picker keeps the keys after a step, so that the next arrow steps
    // again; Return, Escape, Tab or a click elsewhere give them back.
    connect(m_picker, &QDateEdit::dateChanged, this,
            [this](QDate date) { m_app->Session().PickMonth(ToCalendarDate(date)); });
    monthLabel->setBuddy(m_picker);

    const auto keyName = [](const QKeySequence& key) { return key.toString(QKeySequence::NativeText); };
    QPushButton* back = BarButton("BitBtn3", QStringLiteral("Vorheriger Monat"));
    back->setToolTip(keyName(QKeySequence(Qt::CTRL | Qt::Key_PageUp)));
    back->setIcon(style()->standardIcon(QStyle::SP_ArrowLeft));
    connect(back, &QPushButton::clicked, this, [this] { m_app->Session().ShowPreviousMonth(); });
    QPushButton* next = BarButton("BitBtn4", QStringLiteral("Nächster Monat"));
    next->setToolTip(keyName(QKeySequence(Qt::CTRL | Qt::Key_PageDown)));
    next->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
    connect(next, &QPushButton::clicked, this, [this] { m_app->Session().ShowNextMonth(); });
    QPushButton* print = BarButton("BitBtn5", QStringLiteral("Drucken…"));
    print->setToolTip(keyName(QKeySequence::Print));
    connect(print, &QPushButton::clicked, this, [this] { PrintMonth(); });

    auto* pageLabel = new QLabel(QStringLiteral("&Seite:"));
    m_pageSpin = new QSpinBox;
    m_pageSpin->setObjectName(QStringLiteral("PageEd"));
    m_pageSpin->setRange(1, 1000);
    m_pageSpin->setValue(1);
    m_pageSpin->setFocusPolicy(Qt::ClickFocus);
    m_pageSpin->setKeyboardTracking(false);
    m_pageSpin->setToolTip(keyName(QKeySequence(Qt::ALT | Qt::Key_PageUp)) + QStringLiteral(", ") +
                           keyName(QKeySequence(Qt::ALT | Qt::Key_PageDown)));
    connect(m_pageSpin, &QSpinBox::valueChanged, this, [this](int page) { m_app->Session().ChangePage(page); });
    pageLabel->setBuddy(m_pageSpin);

    bar->addWidget(monthLabel);
    bar->addWidget(m_picker);
    bar->addWidget(back);
    bar->addWidget(next);
    bar->addWidget(print);
    bar->addWidget(m_timeClock->NewButton());
    bar->addStretch(1);
    bar->addWidget(pageLabel);
    bar->addWidget(m_pageSpin);
    // The wheel anywhere over the bar scrolls the page; Return, Escape and
    // Tab in the two boxes hand the keys back to it.
    panel->installEventFilter(this);
    for (QWidget* child : panel->findChildren<QWidget*>())
        child->installEventFilter(this);
    m_monthBar = panel;
    return panel;
}

QWidget* MainForm::BuildSheetPage()
{
    auto* sheet = new QWidget;
    sheet->setObjectName(QStringLiteral("TabSheet1"));
    auto* layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(0, 0, 0, 0);

    // KeyEditor lies behind the scroll area: never seen, always holding the focus.
    m_keyEditor = new ::KeyEditor(sheet);
    m_keyEditor->setGeometry(0, 0, 8, 8);
    m_keyEditor->onKeyDown = [this](int key, bool ctrl, bool shift) {
        m_app->Session().PressKey(key, ctrl, shift);
        AfterInput();
    };
    m_keyEditor->onKeyPress = [this](char16_t c) {
        m_app->Session().TypeCharacter(c);
        AfterInput();
    };
    m_keyEditor->onDialogKey = [this](int key) {
        m_app->Session().PressDialogKey(key);
        AfterInput();
    };

    m_scrollBox = new QScrollArea;
    m_scrollBox->setObjectName(QStringLiteral("ScrollBox1"));
    m_scrollBox->setFocusPolicy(Qt::NoFocus);
    m_scrollBox->setWidgetResizable(false);
    m_scrollBox->setBackgroundRole(QPalette::Dark);
    auto* workspace = new QWidget;
    workspace->setBackgroundRole(QPalette::Dark);
    workspace->setAutoFillBackground(true);
    m_pageView = new ::PageView(workspace);
    m_pageView->move(3, 3);
    m_pageView->onRepaint = [this] { m_app->Session().RepaintPage(); };
    m_pageView->onPress = [this](Qt::MouseButton button, QPoint at) {
        // A box of the month bar takes what was typed into it as the click
        // takes its focus; a click that changes the month or page that way
        // shows it and selects nothing in it, unseen.
        const CalendarDate before = m_app->Session().Picker();
        const int pageBefore = m_app->Session().ShownPage();
        GiveFocusBackToPage();
        if (m_app->Session().Picker().year != before.year || m_app->Session().Picker().month != before.month ||
            m_app->Session().ShownPage() != pageBefore)
            return;
        const MouseButton which = button == Qt::RightButton    ? MouseButton::Right
                                  : button == Qt::MiddleButton ? MouseButton::Middle
                                                               : MouseButton::Left;
        m_app->Session().PressOnPage(which, at.x(), at.y());
        AfterInput();
    };
    m_pageView->onMove = [this](QPoint at) {
        const PointerShape shape = m_app->Session().MoveOverPage(at.x(), at.y());
        m_pageView->setCursor(shape == PointerShape::IBeam ? Qt::IBeamCursor : Qt::ArrowCursor);
    };
    m_pageView->resize(1, 1);
    workspace->resize(7, 7);
    workspace->installEventFilter(this);
    m_scrollBox->setWidget(workspace);
    m_scrollBox->viewport()->installEventFilter(this);
    layout->addWidget(m_scrollBox);
    m_scrollBox->raise();
    return sheet;
}

bool MainForm::eventFilter(QObject* watched, QEvent* event)
{
    // Only wheel and key events ask where they are: while the window goes,
    // its widgets still pass other events through here half destroyed.
    const bool wheelOrKey = event->type() == QEvent::Wheel || event->type() == QEvent::KeyPress;
    auto* widget = wheelOrKey ? qobject_cast<QWidget*>(watched) : nullptr;
    const bool overBar = widget && (widget == m_monthBar || m_monthBar->isAncestorOf(widget));
    if (event->type() == QEvent::Wheel && (watched == m_scrollBox->viewport() || overBar)) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        m_wheelRemainder += wheel->angleDelta().y();
        const int notches = m_wheelRemainder / 120;
        m_wheelRemainder -= notches * 120;
        if (notches != 0)
            m_platform->ScrollBy(0, -kWheelStep * notches);
        return true;
    }
    if (event->type() == QEvent::FocusIn && watched == m_picker &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::MouseFocusReason) {
        // From the keyboard the month is what changes; the box selects its
        // first section (the day) only after this filter.
        QMetaObject::invokeMethod(
            m_picker, [this] { m_picker->setSelectedSection(QDateTimeEdit::MonthSection); }, Qt::QueuedConnection);
    }
    if (event->type() == QEvent::KeyPress && overBar && widget->hasFocus()) {
        const auto* press = static_cast<QKeyEvent*>(event);
        const int key = press->key();
        const bool tab = (key == Qt::Key_Tab || key == Qt::Key_Backtab) && !(press->modifiers() & Qt::ControlModifier);
        if (widget == m_picker &&
            (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown)) {
            // A month picker: the arrows step months, over the year's end as
            // well, and Page Up/Down whole years back and on, as a calendar
            // pages, whichever part is selected.
            m_picker->interpretText();
            const int months = key == Qt::Key_Up ? 1 : key == Qt::Key_Down ? -1 : key == Qt::Key_PageUp ? -12 : 12;
            m_picker->setDate(m_picker->date().addMonths(months));
            m_picker->setSelectedSection(QDateTimeEdit::MonthSection);
            return true;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter || tab) {
            // Whatever was typed counts before the keys go back to the page.
            if (auto* box = qobject_cast<QAbstractSpinBox*>(widget))
                box->interpretText();
            GiveFocusBackToPage();
            return true;
        }
        if (key == Qt::Key_Escape) {
            // Drops what was typed: the boxes show the page's values again.
            const QSignalBlocker pickerBlocker(m_picker);
            const QSignalBlocker pageBlocker(m_pageSpin);
            const CalendarDate& date = m_app->Session().Picker();
            m_picker->setDate(QDate(date.year, date.month, date.day));
            m_pageSpin->setValue(m_app->Session().ShownPage());
            GiveFocusBackToPage();
            return true;
        }
    }
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape &&
        qobject_cast<QMenu*>(watched) != nullptr) {
        // Escape closes the menu but leaves the bar in its keyboard mode,
        // unhighlighted, taking every key until a second Escape: that one is
        // given here, and the keys go back to where they were.
        QMetaObject::invokeMethod(
            this,
            [this] {
                // The bar holds the window's focus even while another window is active.
                if (QApplication::activePopupWidget() == nullptr && focusWidget() == menuBar()) {
                    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                    QApplication::sendEvent(menuBar(), &escape);
                }
            },
            Qt::QueuedConnection);
    }
    if (event->type() == QEvent::MouseButtonPress && m_scrollBox && watched == m_scrollBox->widget()) {
        GiveFocusBackToPage();
        return false;
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainForm::GiveFocusBackToPage()
{
    if (m_pageControl->currentIndex() == 0 && !m_keyEditor->hasFocus())
        m_keyEditor->setFocus(Qt::OtherFocusReason);
}

void MainForm::SyncMonthBar()
{
    const QSignalBlocker pickerBlocker(m_picker);
    const QSignalBlocker pageBlocker(m_pageSpin);
    const CalendarDate& date = m_app->Session().Picker();
    // Only a changed value is written, so a box being typed into keeps its text.
    if (m_picker->date() != QDate(date.year, date.month, date.day))
        m_picker->setDate(QDate(date.year, date.month, date.day));
    if (m_pageSpin->value() != m_app->Session().ShownPage())
        m_pageSpin->setValue(m_app->Session().ShownPage());
    RefreshYearPageIfShown();
}

void MainForm::RefreshYearPageIfShown()
{
    if (m_pageControl && m_pageControl->currentWidget() == m_yearPage)
        m_yearPage->Refresh();
}

void MainForm::BuildLawFindings()
{
    m_lawDock = new ::LawFindingsDock(*m_app, this);
    connect(m_lawDock, &LawFindingsDock::DayChosen, this, [this](int day) {
        m_pageControl->setCurrentIndex(0);
        m_app->Session().ShowDay(day);
        SyncMonthBar();
    });
    addDockWidget(Qt::BottomDockWidgetArea, m_lawDock);
    // A few lines; the page keeps the room.
    resizeDocks({m_lawDock}, {fontMetrics().height() * 8}, Qt::Vertical);
    if (QMenu* functions = menuBar()->findChild<QMenu*>(QStringLiteral("Funktionen1")))
        functions->addAction(m_lawDock->MenuAction());
    statusBar()->setObjectName(QStringLiteral("StatusBar1"));
    statusBar()->addWidget(m_lawDock->StatusButton());

    m_pageView->onPresented = [this] {
        m_lawDock->ShowFindings();
        m_settingsPages->FollowShownMonth();
        m_timeClock->Refresh();
    };
    m_pageView->toolTipAt = [this](QPoint at) {
        return QString::fromStdString(m_app->Session().LawFindingsAt(at.x(), at.y()));
    };
}

// What a screen reader asks of the page beyond the picture.
void MainForm::BuildPageReading()
{
    PageReading& reading = m_pageView->reading;
    reading.table = [this] { return &m_app->Session().ShownTable(); };
    reading.caption = [this] {
        return QStringLiteral("%1 %2, Seite %3 von %4")
            .arg(QString::fromUtf8(
                kMonthNames[static_cast<std::size_t>(std::clamp(m_app->Session().ShownMonth(), 1, 12) - 1)]))
            .arg(m_app->Session().ShownYear())
            .arg(m_app->Session().ShownPage())
            .arg(m_app->Session().PageCount());
    };
    reading.cursor = [this] { return QPoint(m_app->Session().CurrentColumn(), m_app->Session().CurrentRow()); };
    reading.editing = [this] { return m_app->Session().IsEditing(); };
    reading.date = [this](int day) {
        const QDate date(m_app->Session().ShownYear(), m_app->Session().ShownMonth(), day);
        return QLocale(QLocale::German).dayName(date.dayOfWeek()) + u' ' + date.toString(QStringLiteral("dd.MM.yyyy"));
    };
    reading.fullText = [this](int cell, int row) {
        const TimeStore& store = m_app->Document().Store();
        const int year = m_app->Session().ShownYear();
        const int month = m_app->Session().ShownMonth();
        return QString::fromStdString(
            StoredText(cell == kTicketColumn ? store.Ticket(year, month, row) : store.Remark(year, month, row)));
    };
    reading.findings = [this](int day) {
        const CellRect& mark = m_app->Session().LawMarkCells()[static_cast<std::size_t>(std::clamp(day, 0, 31))];
        if (mark.IsZero())
            return QString();
        const std::string text =
            m_app->Session().LawFindingsAt((mark.Left + mark.Right) / 2, (mark.Top + mark.Bottom) / 2);
        return QString::fromStdString(text).replace(u'\n', QStringLiteral("; "));
    };
}

void MainForm::UpdateEditMenu(bool typingPending)
{
    const auto caption = [](const QString& command, const std::string& step) {
        // A "&" of a typed text is no menu accelerator.
        QString name = QString::fromStdString(step);
        name.replace(QLatin1Char('&'), QStringLiteral("&&"));
        return step.empty() ? command : command + QStringLiteral(": ") + name;
    };
    const UndoHistory& history = m_app->Session().History();
    // Undo with typing pending drops the typing, not the step before it.
    m_undoAction->setEnabled(typingPending || history.CanUndo());
    m_undoAction->setText(
        caption(QStringLiteral("&Rückgängig"), typingPending ? std::string("Eingabe verwerfen") : history.UndoName()));
    m_redoAction->setEnabled(history.CanRedo());
    m_redoAction->setText(caption(QStringLiteral("&Wiederholen"), history.RedoName()));
}

void MainForm::AfterHistoryChange(HistoryChange change)
{
    // A step is made as typing is stored: none is pending any more.
    UpdateEditMenu(false);
    if (change == HistoryChange::Recorded)
        return;
    // The change is shown where it was made: a setting on its page, where the
    // user is, anything else on the month page; the repaint has already set
    // the month bar.
    if (change != HistoryChange::SettingsRestored)
        m_pageControl->setCurrentIndex(0);
    if (change != HistoryChange::Restored)
        AfterLoad();
}

void MainForm::AfterLoad()
{
    m_settingsPages->LoadControlsFromSettings();
    m_lawPage->ShowChoice();
    m_pageView->MarkStale();
}

void MainForm::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Only a real show, not a window coming back from the task bar.
    if (event->spontaneous())
        return;
    const bool firstShow = !m_app->ShownBefore();
    if (firstShow && !m_placementRestored)
        FitFirstPlacement();
    m_app->Show({});
    // What Start read; the page was drawn for it just now.
    if (firstShow) {
        m_settingsPages->LoadControlsFromSettings();
        m_lawPage->ShowChoice();
    }
    SyncMonthBar();
    if (!firstShow)
        return;
    // Queued: a message then has the window behind it. The messages of the
    // start come first, then the document named on the command line.
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_platform->ShowWaitingErrors();
            if (m_args.empty())
                return;
            m_app->Document().OpenCommandLineDocument(m_args.front());
            AfterLoad();
        },
        Qt::QueuedConnection);
}

void MainForm::FitFirstPlacement()
{
    const QScreen* shown = screen() ? screen() : QGuiApplication::primaryScreen();
    const QRect available = shown ? shown->availableGeometry() : QRect(0, 0, 1024, 768);
    const PrinterMetrics printer = m_platform->Printer();
    int pageWidth = 0;
    int pageHeight = 0;
    PageSize(printer.pageWidth, printer.pageHeight, printer.pixelsPerInch, m_platform->ScreenPixelsPerInch(), pageWidth,
             pageHeight);
    // Everything around the page view, and its vertical scroll bar.
    const int around = width() - m_scrollBox->viewport()->width();
    const int scrollBar = m_scrollBox->verticalScrollBar()->isVisible()
                              ? 0
                              : style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_scrollBox);
    const int wanted = pageWidth + 2 * m_pageView->x() + around + scrollBar;
    resize(std::min(wanted, available.width() * 9 / 10), available.height() * 85 / 100);
    move(available.center() - rect().center());
}

void MainForm::closeEvent(QCloseEvent* event)
{
    if (m_sessionEnded) {
        event->accept();
        return;
    }
    if (!m_quitFromTray && event->spontaneous() && m_timeClock->KeepsWindowInTray()) {
        // Only hidden: the clock in the tray goes on; "Beenden" there ends it.
        // A message box closed meanwhile must not end the program either.
        QApplication::setQuitOnLastWindowClosed(false);
        hide();
        event->ignore();
        return;
    }
    m_quitFromTray = false;
    // Closing writes itself. The window stays when "options.dat" cannot be
    // written and the user does not let the data go.
    m_autosave->stop();
    if (!m_app->Document().Close()) {
        event->ignore();
        return;
    }
    SaveFormState();
    event->accept();
}

void MainForm::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !m_sessionEnded)
        m_app->Document().CheckDocumentOnDisk();
}

void MainForm::EndSession()
{
    if (m_sessionEnded)
        return;
    m_sessionEnded = true;
    m_autosave->stop();
    SaveFormState();
    // Nobody is left to tell of a failure; the last autosave is what remains.
    m_app->Document().EndSession();
}

void MainForm::SaveForExit()
{
    if (m_sessionEnded)
        return;
    m_sessionEnded = true;
    m_app->Document().SaveForExit();
}

void MainForm::AfterInput()
{
    if (m_app->Document().TypingRecordStale() && !m_autosave->isActive() && !m_sessionEnded)
        m_autosave->start();
}

void MainForm::BringToFront()
{
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
    // A dialog or menu open over the window stays over it: without a window
    // manager nothing else keeps it there.
    if (QWidget* dialog = QApplication::activeModalWidget()) {
        dialog->raise();
        dialog->activateWindow();
    }
    if (QWidget* menu = QApplication::activePopupWidget())
        menu->raise();
}

bool MainForm::IsFree() const
{
    return !m_app->Session().IsBusy() && !QApplication::activeModalWidget() && !QApplication::activePopupWidget();
}

void MainForm::OpenHandedOver(const std::string& path)
{
    BringToFront();
    if (path.empty())
        return;
    m_waitingDocuments.push_back(path);
    OpenWaitingDocuments();
}

void MainForm::OpenWaitingDocuments()
{
    const QString notice = QStringLiteral("handover");
    if (m_waitingDocuments.empty() || m_sessionEnded) {
        m_notices->Hide(notice);
        return;
    }
    // A dialog or a command may be about to write into the store: the
    // document replacing it waits, and says so.
    if (!IsFree()) {
        m_notices->Show(notice, QStringLiteral("Die übergebene Datei „%1“ wird geöffnet, sobald der offene Dialog "
                                               "geschlossen ist.")
                                    .arg(QString::fromStdString(ShownText(m_waitingDocuments.front()))));
        m_handOverRetry->start();
        return;
    }
    m_notices->Hide(notice);
    const std::string path = m_waitingDocuments.front();
    m_waitingDocuments.erase(m_waitingDocuments.begin());
    BringToFront();
    m_app->Document().OpenHandedOverDocument(path);
    AfterLoad();
    if (!m_waitingDocuments.empty())
        m_handOverRetry->start();
}

void MainForm::RestoreFormState()
{
    QSettings store;
    store.beginGroup(kFormGroup);
    // A missing or unreadable entry changes nothing.
    const QByteArray geometry = store.value(QStringLiteral("Geometry")).toByteArray();
    if (!geometry.isEmpty())
        m_placementRestored = restoreGeometry(geometry);
    if (store.value(QStringLiteral("Maximized")).toString() == QStringLiteral("True"))
        setWindowState(windowState() | Qt::WindowMaximized);
    m_sumChecked =
        store.value(QStringLiteral("StundenallerMonateaddieren1.Checked")).toString() == QStringLiteral("True");
    m_sumAction->setCheckable(m_sumChecked);
    m_sumAction->setChecked(m_sumChecked);
    m_lawDock->SetWanted(store.value(QStringLiteral("LawFindingsDock.Visible"), true).toBool());
}

void MainForm::SaveFormState()
{
    QSettings store;
    store.beginGroup(kFormGroup);
    store.setValue(QStringLiteral("Geometry"), saveGeometry());
    store.setValue(QStringLiteral("Maximized"), isMaximized() ? QStringLiteral("True") : QStringLiteral("False"));
    store.setValue(QStringLiteral("StundenallerMonateaddieren1.Checked"),
                   m_sumChecked ? QStringLiteral("True") : QStringLiteral("False"));
    store.setValue(QStringLiteral("LawFindingsDock.Visible"), m_lawDock->Wanted());
    store.endGroup();
    store.sync();
}

void MainForm::ChooseAndOpenDocument()
{
    m_app->Document().ChooseAndOpenDocument();
    AfterLoad();
}

void MainForm::OpenGivenDocument(const std::string& path)
{
    m_app->Document().OpenDocument(path);
    AfterLoad();
}

void MainForm::RestoreBackup()
{
    m_app->Document().RestoreBackup();
    AfterLoad();
}

void MainForm::PrintMonth()
{
    m_app->Session().CommitPendingEdit();
    QPrinter& printer = m_platform->PrinterDevice();
    if (m_platform->hooks.printDialog) {
        if (!m_platform->hooks.printDialog(printer))
            return;
    } else {
        QPrintDialog dialog(&printer, this);
        dialog.setObjectName(QStringLiteral("PrintDialog1"));
        if (dialog.exec() != QDialog::Accepted)
            return;
    }
    // The document keeps the printer's paper.
    if (m_platform->TakePrinterCodes(*m_app))
        m_app->Document().NoteChange();
    if (!TableFitsOrGoOn(printer.resolution(), "Drucken")) {
        m_app->Session().RepaintPage();
        return;
    }
    PrintSheetsOn(printer);
    // The cell geometry describes the screen page again at once.
    m_app->Session().RepaintPage();
}

void MainForm::PrintSheetsOn(QPrinter& printer)
{
    printer.setDocName(QStringLiteral("Rerareraveded"));
    // A failed job has already been reported by the printing system.
    PrintToDevice(printer, printer.resolution(), PrintedSheet());
}

void MainForm::PreviewMonth()
{
    m_app->Session().CommitPendingEdit();
    QPrinter& printer = m_platform->PrinterDevice();
    m_platform->ApplyPrinterCodes(*m_app);
    {
        QPrintPreviewDialog dialog(&printer, this);
        dialog.setObjectName(QStringLiteral("PrintPreviewDialog1"));
        dialog.setWindowTitle(QStringLiteral("Druckvorschau"));
        // Big enough to read a sheet without zooming first.
        const QRect available = screen()->availableGeometry();
        dialog.resize(available.width() * 4 / 5, available.height() * 9 / 10);
        connect(&dialog, &QPrintPreviewDialog::paintRequested, this,
                [this](QPrinter* shown) { PrintSheetsOn(*shown); });
        if (m_platform->hooks.printPreview)
            m_platform->hooks.printPreview(dialog);
        else
            dialog.exec();
    }
    // Paper chosen in the preview stays with the document, as after "Drucken…".
    if (m_platform->TakePrinterCodes(*m_app))
        m_app->Document().NoteChange();
    m_app->Session().RepaintPage();
}

bool MainForm::TableFitsOrGoOn(int pixelsPerInch, const char* title)
{
    // A layout pass at the printer's resolution, drawing nothing.
    QImage probe(1, 1, QImage::Format_RGB32);
    QtPageCanvas canvas(probe, pixelsPerInch);
    MeasuringCanvas measuring(canvas);
    m_app->Session().DrawMonth(measuring, true, 1);
    if (m_app->Session().TableFitsSheet())
        return true;
    return m_platform->Ask(title,
                           "Die Tabelle ist breiter als das Blatt: ihr rechter Rand wird abgeschnitten. Eine kleinere "
                           "Schrift für die Tabelle (Seite „Layout“) oder ein breiteres Papier lässt sie ganz aufs "
                           "Blatt passen.\n\nTrotzdem fortfahren?",
                           MessageIcon::Question) == Answer::Yes;
}

DrawSheet MainForm::PrintedSheet()
{
    return [this](PageCanvas& canvas, int sheet) {
        m_app->Session().DrawMonth(canvas, true, sheet);
        return m_app->Session().PageCount();
    };
}

void MainForm::SaveMonthAsPdf()
{
    m_app->Session().CommitPendingEdit();
    const CalendarDate& month = m_app->Session().Picker();
    const std::optional<QString> path = AskPdfFileName(this, month.year, month.month, m_platform->hooks.pdfFileName);
    if (!path)
        return;
    m_platform->ApplyPrinterCodes(*m_app);
    if (!TableFitsOrGoOn(m_platform->PrinterDevice().resolution(), "Als PDF speichern")) {
        m_app->Session().RepaintPage();
        return;
    }
    if (const WriteResult written = WritePdf(*path, m_platform->PrinterDevice(), PrintedSheet()); !written.ok)
        m_platform->ShowError("Als PDF speichern", written.message);
    m_app->Session().RepaintPage();
}

void MainForm::SetUpPrinter()
{
    m_app->Session().CommitPendingEdit();
    QPageSetupDialog dialog(&m_platform->PrinterDevice(), this);
    dialog.setObjectName(QStringLiteral("PrinterSetupDialog1"));
    dialog.exec();  // whatever the answer, the page takes the printer's size
    if (m_platform->TakePrinterCodes(*m_app))
        m_app->Document().NoteChange();
    m_app->Session().RepaintPage();
}

void MainForm::ShowAbout()
{
    // Centred on the window; left to Qt, it is placed by a guess at frames
    // that a window system without them gets wrong.
    QRect place(QPoint(), m_aboutBox->size());
    place.moveCenter(geometry().center());
    m_aboutBox->setGeometry(place);
    m_aboutBox->exec();
}

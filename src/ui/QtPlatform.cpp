/*
 * Implements the application's Platform interface on the Qt main window: message boxes and
 * dialogs, notices, scrolling of the page view, the window caption, the screen page image, the
 * printer set-up, the clock and the file dialogs. Almost every question and dialog first checks
 * its test hook in `hooks` and uses that instead of a real dialog when it is set. The QPrinter is
 * created once and kept for the window's lifetime; TakePrinterCodes and ApplyPrinterCodes keep it
 * and the document's paper and orientation codes in step through m_appliedPaper and
 * m_appliedOrientation. Errors raised before the window is visible wait in m_waitingErrors until
 * ShowWaitingErrors is called.
 */
#include "ui/QtPlatform.h"

#include "app/TimeSheetApp.h"
#include "ui/BackupDialog.h"
#include "ui/CarryOverDialog.h"
#include "ui/KeyEditor.h"
#include "ui/MainForm.h"
#include "ui/MergeDialog.h"
#include "ui/NoticeBar.h"
#include "ui/PageView.h"
#include "ui/QtPageCanvas.h"
#include "ui/RecordedPage.h"

#include <QApplication>
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QPageLayout>
#include <QPageSize>
#include <QPalette>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

namespace {

// With no printer installed the page is A4 portrait at this resolution.
constexpr int kDefaultPrinterResolution = 600;
// One name filter for both file dialogs; with setDefaultSuffix a name typed without an extension
// gets ".stz".
const QString kFileFilter = QStringLiteral("Rerareraveded (*.stz)");

QString ToQString(const std::string& text)
{
    return QString::fromStdString(text);
}

// One axis of "scroll a rectangle into view": the visible part [pos, pos+size).
int ScrollPosition(int pos, int size, int low, int high)
{
    if (low < pos)
        return low;
    if (high >= pos + size) {
        // Wider than the visible part: align the near edge instead.
        if (high - low + 1 > size)
            return low;
        return high - size + 1;
    }
    return pos;
}

}  // namespace

// High resolution so that the printer metrics are in the device's own pixels. m_appliedPaper and
// m_appliedOrientation start at 0, so the first ApplyPrinterCodes with real codes sets the page.
QtPlatform::QtPlatform(MainForm& window)
    : m_window(window), m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    // Without any installed printer, output goes to PDF with a fixed page, so Printer() still has
    // a size to report.
    if (QPrinterInfo::availablePrinterNames().isEmpty()) {
        m_printer->setOutputFormat(QPrinter::PdfFormat);
        m_printer->setResolution(kDefaultPrinterResolution);
        m_printer->setPageSize(QPageSize(QPageSize::A4));
        m_printer->setPageOrientation(QPageLayout::Portrait);
    }
    // The page keeps its own margins (layout.marginMm); the sheet is used to its edges.
    m_printer->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

QtPlatform::~QtPlatform() = default;

void QtPlatform::Beep()
{
    QApplication::beep();
}

// A set `ask` hook answers instead and never sees `icon`. Closing the box by Escape or the title
// bar counts as Cancel.
Answer QtPlatform::Ask(const std::string& title, const std::string& text, MessageIcon icon)
{
    if (hooks.ask)
        return hooks.ask(title, text);
    QMessageBox box(&m_window);
    box.setWindowTitle(ToQString(title));
    // Messages quote names and texts from files: never read as markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(ToQString(text));
    switch (icon) {
        case MessageIcon::Error:
            box.setIcon(QMessageBox::Critical);
            break;
        case MessageIcon::Question:
            box.setIcon(QMessageBox::Question);
            break;
        case MessageIcon::Information:
            box.setIcon(QMessageBox::Information);
            break;
    }
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    // Every question warns of data going; Return must not say yes to that.
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
        case QMessageBox::Yes:
            return Answer::Yes;
        case QMessageBox::No:
            return Answer::No;
        default:
            return Answer::Cancel;
    }
}

// The "no" button is left out when `no` is empty; then preferring No falls back to Cancel as the
// default. Any way of closing other than the yes or no button answers Cancel.
Answer QtPlatform::AskChoice(const std::string& title, const std::string& text, const std::string& yes,
                             const std::string& no, const std::string& cancel, Answer preferred)
{
    if (hooks.ask)
        return hooks.ask(title, text);
    QMessageBox box(&m_window);
    box.setObjectName(QStringLiteral("ChoiceBox"));
    box.setWindowTitle(ToQString(title));
    box.setTextFormat(Qt::PlainText);
    box.setText(ToQString(text));
    box.setIcon(QMessageBox::Warning);
    QPushButton* yesButton = box.addButton(ToQString(yes), QMessageBox::AcceptRole);
    QPushButton* noButton = no.empty() ? nullptr : box.addButton(ToQString(no), QMessageBox::DestructiveRole);
    QPushButton* cancelButton = box.addButton(ToQString(cancel), QMessageBox::RejectRole);
    if (preferred == Answer::Yes)
        box.setDefaultButton(yesButton);
    else if (preferred == Answer::No && noButton)
        box.setDefaultButton(noButton);
    else
        box.setDefaultButton(cancelButton);
    box.setEscapeButton(cancelButton);
    box.exec();
    if (box.clickedButton() == yesButton)
        return Answer::Yes;
    if (noButton && box.clickedButton() == noButton)
        return Answer::No;
    return Answer::Cancel;
}

// A rejected dialog gives nullopt, so the caller can abandon the merge; otherwise the sides picked
// in the dialog.
std::optional<std::vector<MergeSide>> QtPlatform::AskMergeChoices(const std::string& otherName,
                                                                  const std::vector<MergeConflict>& conflicts)
{
    if (hooks.mergeChoices)
        return hooks.mergeChoices(conflicts);
    MergeDialog dialog(otherName, conflicts, m_window.App().Format(), &m_window);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.Chosen();
}

std::optional<std::string> QtPlatform::AskBackupFile(const std::vector<BackupEntry>& entries)
{
    if (hooks.backupFile)
        return hooks.backupFile(entries);
    BackupDialog dialog(entries, &m_window);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.Chosen();
}

// A hidden window would leave the box without a parent on screen, so the error is queued until
// ShowWaitingErrors runs.
void QtPlatform::ShowError(const std::string& title, const std::string& text)
{
    if (hooks.error) {
        hooks.error(title, text);
        return;
    }
    if (!m_window.isVisible()) {
        m_waitingErrors.emplace_back(title, text);
        return;
    }
    QMessageBox box(QMessageBox::Critical, ToQString(title), {}, QMessageBox::Ok, &m_window);
    box.setObjectName(QStringLiteral("ErrorBox"));
    box.setTextFormat(Qt::PlainText);
    box.setText(ToQString(text));
    box.exec();
}

// std::exchange empties the queue before any box is shown, so each waiting error is shown once; if
// the window is still hidden, ShowError queues it again.
void QtPlatform::ShowWaitingErrors()
{
    for (const auto& [title, text] : std::exchange(m_waitingErrors, {}))
        ShowError(title, text);
}

// With a button, its caption and action go with the notice; the action is moved into the notice
// bar.
void QtPlatform::ShowNotice(const std::string& key, const std::string& text, std::optional<NoticeButton> button)
{
    if (button)
        m_window.Notices()->Show(ToQString(key), ToQString(text), ToQString(button->caption),
                                 std::move(button->action));
    else
        m_window.Notices()->Show(ToQString(key), ToQString(text));
}

void QtPlatform::HideNotice(const std::string& key)
{
    m_window.Notices()->Hide(ToQString(key));
}

void QtPlatform::Post(std::function<void()> task)
{
    // Queued to the window's thread; dropped if the window is gone by then.
    QMetaObject::invokeMethod(&m_window, std::move(task), Qt::QueuedConnection);
}

// `rect` and `keepLeft` are page coordinates; the zoom turns them into view pixels and the page's
// offset inside the scroll area turns those into scroll-bar values.
void QtPlatform::ScrollIntoView(const CellRect& rect, int keepLeft)
{
    QScrollArea* area = m_window.PageScrollArea();
    const PageView* page = m_window.PageView();
    const QPoint origin = page->pos();  // the page sits 3 pixels in
    QScrollBar* h = area->horizontalScrollBar();
    QScrollBar* v = area->verticalScrollBar();
    const QSize visible = area->viewport()->size();
    const QRect cell = page->Zoom().ToView(QRect(QPoint(rect.Left, rect.Top), QPoint(rect.Right, rect.Bottom)));
    const int keepFrom = page->Zoom().ToView(QPoint(keepLeft, 0)).x();
    // The cell with the date columns to its left where the view is wide
    // enough; otherwise the cell alone.
    const int left = cell.right() - keepFrom + 1 <= visible.width() ? std::min(keepFrom, cell.left()) : cell.left();
    h->setValue(ScrollPosition(h->value(), visible.width(), left + origin.x(), cell.right() + origin.x()));
    v->setValue(ScrollPosition(v->value(), visible.height(), cell.top() + origin.y(), cell.bottom() + origin.y()));
}

// Returns false when neither scroll bar moved, for instance at the end of the range, because the
// scroll bars clamp the values they are given.
bool QtPlatform::ScrollBy(int dx, int dy)
{
    QScrollArea* area = m_window.PageScrollArea();
    QScrollBar* h = area->horizontalScrollBar();
    QScrollBar* v = area->verticalScrollBar();
    const PageZoom& zoom = m_window.PageView()->Zoom();
    const QPoint before(h->value(), v->value());
    h->setValue(h->value() + zoom.ToViewLength(dx));
    v->setValue(v->value() + zoom.ToViewLength(dy));
    return QPoint(h->value(), v->value()) != before;
}

void QtPlatform::FocusKeyEditor()
{
    m_window.KeyEditor()->setFocus(Qt::OtherFocusReason);
}

void QtPlatform::OpenRowMenu(int pageX, int pageY)
{
    // popup, not exec: the command runs after the press has been handled.
    const PageView* page = m_window.PageView();
    // Page coordinates go through the zoom to page-view pixels and then to screen coordinates for
    // the popup.
    m_window.PageMenu()->popup(page->mapToGlobal(page->Zoom().ToView(QPoint(pageX, pageY))));
}

void QtPlatform::SetCaption(const std::string& caption)
{
    m_caption = ToQString(caption);
    ShowCaption();
}

void QtPlatform::ShowUnsavedChanges(bool unsaved)
{
    m_unsaved = unsaved;
    ShowCaption();
}

// m_caption and m_unsaved are both kept so that either setter can build the whole title again.
void QtPlatform::ShowCaption()
{
    // Qt shows "*" at the placeholder "[*]" while the window is modified; a
    // "[*]" of a file name stays text when written twice.
    QString title = m_caption;
    title.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
    if (m_unsaved)
        title += QStringLiteral("[*]");
    m_window.setWindowTitle(title);
    m_window.setWindowModified(m_unsaved);
}

void QtPlatform::ResizePaintBox(int width, int height)
{
    m_window.PageView()->SetPageSize(width, height);
}

// The canvas is laid out at the screen's logical resolution, the same value ScreenPixelsPerInch
// reports.
std::unique_ptr<PageCanvas> QtPlatform::CreateScreenCanvas(int width, int height)
{
    return m_window.PageView()->CreateCanvas(width, height, ScreenPixelsPerInch());
}

void QtPlatform::PresentScreenCanvas(PageCanvas& canvas)
{
    // Only canvases of CreateScreenCanvas come back here.
    m_window.PageView()->Present(static_cast<RecordedPageCanvas&>(canvas));
    m_window.SyncMonthBar();
}

// The document's codes go to the printer first, so the size reported is that of the document's
// paper. With zero margins the paint rectangle is the whole sheet: A4 at 600 dpi is about 4960 ×
// 7016 pixels.
PrinterMetrics QtPlatform::Printer()
{
    ApplyPrinterCodes(m_window.App());
    const QRect page = m_printer->pageLayout().paintRectPixels(m_printer->resolution());
    return {page.width(), page.height(), m_printer->resolution()};
}

int QtPlatform::ScreenPixelsPerInch()
{
    return m_window.logicalDpiX();
}

PageColours QtPlatform::DesktopColours()
{
    const QPalette& palette = m_window.PageView()->palette();
    // Packs a Qt colour into the page's 0x00BBGGRR form: red 0x12, green 0x34, blue 0x56 give
    // 0x00563412.
    const auto page = [](const QColor& colour) {
        return static_cast<std::uint32_t>(colour.red()) | static_cast<std::uint32_t>(colour.green()) << 8 |
               static_cast<std::uint32_t>(colour.blue()) << 16;
    };
    const QColor base = palette.color(QPalette::Base);
    const QColor highlight = palette.color(QPalette::Highlight);
    // Holidays a shade of the highlight, so that they differ from weekends in
    // any theme.
    const QColor holiday =
        QColor::fromRgbF(0.8f * base.redF() + 0.2f * highlight.redF(), 0.8f * base.greenF() + 0.2f * highlight.greenF(),
                         0.8f * base.blueF() + 0.2f * highlight.blueF());
    PageColours colours;
    colours.paper = page(base);
    colours.ink = page(palette.color(QPalette::Text));
    colours.weekday = page(base);
    colours.weekend = page(palette.color(QPalette::AlternateBase));
    colours.holiday = page(holiday);
    colours.titleRow = page(palette.color(QPalette::Button));
    colours.blueMark = page(palette.color(QPalette::Link));
    colours.greenMark = page(palette.color(QPalette::LinkVisited));
    colours.lawMark = page(palette.color(QPalette::Text));
    colours.cursor = page(highlight);
    return colours;
}

CalendarDate QtPlatform::Today()
{
    const QDate today = QDate::currentDate();
    return {today.year(), today.month(), today.day()};
}

WallTime QtPlatform::Now()
{
    if (hooks.now)
        return hooks.now();
    const QDateTime now = QDateTime::currentDateTime();
    const QDate date = now.date();
    const QTime time = now.time();
    // The time of day is counted in minutes since midnight: 14:35 gives 875.
    return {{date.year(), date.month(), date.day()}, time.hour() * 60 + time.minute()};
}

std::optional<std::pair<int, int>> QtPlatform::AskCarryOver(int hours, int minutes)
{
    if (hooks.carryOver)
        return hooks.carryOver(hours, minutes);
    return m_window.CarryOverDialog()->Ask(hours, minutes);
}

// Returns nullopt when the dialog is cancelled or nothing was picked.
std::optional<std::string> QtPlatform::AskOpenFileName()
{
    if (hooks.openFileName)
        return hooks.openFileName();
    QFileDialog dialog(&m_window);
    dialog.setObjectName(QStringLiteral("OpenDialog1"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(kFileFilter);
    dialog.setDefaultSuffix(QStringLiteral("stz"));
    StartAtDocument(dialog, false);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    // The file system's own bytes, not UTF-8 of the displayed name.
    return QFile::encodeName(dialog.selectedFiles().constFirst()).toStdString();
}

std::optional<std::string> QtPlatform::AskSaveFileName()
{
    if (hooks.saveFileName)
        return hooks.saveFileName();
    QFileDialog dialog(&m_window);
    dialog.setObjectName(QStringLiteral("SaveDialog1"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(kFileFilter);
    dialog.setDefaultSuffix(QStringLiteral("stz"));
    // Clearing this option makes the dialog ask before a file is overwritten.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    StartAtDocument(dialog, true);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    // The file system's own bytes, not UTF-8 of the displayed name.
    return QFile::encodeName(dialog.selectedFiles().constFirst()).toStdString();
}

// A document without a path leaves the dialog in its default folder. decodeName reverses the
// encodeName used when names are returned.
void QtPlatform::StartAtDocument(QFileDialog& dialog, bool withName) const
{
    const std::string& path = m_window.App().Document().Path();
    if (path.empty())
        return;
    const QFileInfo document(QFile::decodeName(QByteArray::fromStdString(path)));
    dialog.setDirectory(document.absolutePath());
    if (withName)
        dialog.selectFile(document.fileName());
}

QPrinter& QtPlatform::PrinterDevice()
{
    return *m_printer;
}

// A page size without a Windows paper code leaves the document's paperSize as it was. Orientation
// codes are 2 for landscape, 1 for portrait. Both codes are noted as applied, so the next
// ApplyPrinterCodes leaves the printer as the dialog set it.
bool QtPlatform::TakePrinterCodes(TimeSheetApp& app)
{
    const PrinterCodes before = app.Document().Printer();
    const QPageLayout layout = m_printer->pageLayout();
    const int windowsId = layout.pageSize().windowsId();
    if (windowsId > 0)
        app.Document().Printer().paperSize = windowsId;
    app.Document().Printer().orientation = layout.orientation() == QPageLayout::Landscape ? 2 : 1;
    m_appliedPaper = app.Document().Printer().paperSize;
    m_appliedOrientation = app.Document().Printer().orientation;
    return app.Document().Printer() != before;
}

// Nothing is done while the codes match those last applied, so Printer() can call this before
// every draw without resetting what the user chose in a printer dialog.
void QtPlatform::ApplyPrinterCodes(const TimeSheetApp& app)
{
    const PrinterCodes& codes = app.Document().Printer();
    if (codes.paperSize == m_appliedPaper && codes.orientation == m_appliedOrientation)
        return;
    m_appliedPaper = codes.paperSize;
    m_appliedOrientation = codes.orientation;
    const QPageSize::PageSizeId id = QPageSize::id(codes.paperSize);
    // A code Qt does not know leaves the paper as it is.
    if (id != QPageSize::Custom)
        m_printer->setPageSize(QPageSize(id));
    // Every code other than 2 is portrait, and the margins go back to zero so the paint rectangle
    // stays the whole sheet.
    m_printer->setPageOrientation(codes.orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
    m_printer->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

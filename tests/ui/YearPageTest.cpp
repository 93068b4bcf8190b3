/*
 * Tests the "Jahr" page of the real window offscreen. One test loads a busy November 2024, checks
 * that the year image fits a portrait sheet, and clicks March to go back to the month page with
 * the picker on 1 March. The other saves the month's PDF first, so the year's PDF proposal follows
 * its folder. It then checks that the year PDF has one page and prints through the platform's
 * printDialog hook into a PDF file.
 */
#include "ui/YearPage.h"

#include "app/TimeSheetApp.h"
#include "support/BusyMonth.h"
#include "text/RegionalFormat.h"
#include "ui/MainForm.h"
#include "ui/QtPlatform.h"

#include <QAction>
#include <QDateEdit>
#include <QFile>
#include <QPrinter>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

// The page "Jahr" on the real window, offscreen.
class YearPageTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void ShowsThePickersYearAndAClickShowsTheMonth();
    // The month is saved before the year on purpose, since the year's proposal is checked against
    // the month's folder.
    void PrintsAndSavesThePageAsPdf();

private:
    QTemporaryDir m_dir;
};

void YearPageTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    qputenv("XDG_DATA_HOME", m_dir.filePath(QStringLiteral("data")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", m_dir.filePath(QStringLiteral("config")).toLocal8Bit());
    QCoreApplication::setOrganizationName(QStringLiteral("PELVORN"));
    QCoreApplication::setApplicationName(QStringLiteral("Rerareraveded"));
}

void YearPageTest::ShowsThePickersYearAndAClickShowsTheMonth()
{
    MainForm form({}, RegionalFormat::German());
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // A busy month: four-digit amounts, overtime, every total filled.
    BusyMonth busy = MakeBusyMonth({.year = 2024, .month = 11});
    // Replaces the window's whole store with the busy month's store; the settings are wrapped in
    // SettingsVersions to match the document's type.
    form.App().Document().Store() = std::move(busy.store);
    form.App().Document().Settings() = SettingsVersions(busy.settings);
    form.App().Session().PickMonth({2024, 11, 5});
    auto* tabs = form.findChild<QTabWidget*>(QStringLiteral("PageControl1"));
    auto* page = form.findChild<YearPage*>(QStringLiteral("TabSheetJahr"));
    QVERIFY(tabs && page);
    // The year page must be the second tab, index 1, named "Jahr".
    QCOMPARE(tabs->indexOf(page), 1);
    QCOMPARE(tabs->tabText(1), QStringLiteral("Jahr"));

    tabs->setCurrentWidget(page);
    // Showing the tab must draw the year's image.
    QVERIFY(!page->Image().isNull());
    // monthRows is counted from 0, so index 2 is March.
    const CellRect march = page->Layout().monthRows[2];
    QVERIFY(!march.IsZero());
    // Every column fits a portrait A4 sheet, inside its right margin (15 mm).
    QVERIFY2(march.Right <= page->Image().width() - 57, qPrintable(QString::number(march.Right)));
    auto* view = page->findChild<QWidget*>(QStringLiteral("YearView"));
    QVERIFY(view);
    // Clicks the middle of March's row in the year view.
    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint((march.Left + march.Right) / 2, (march.Top + march.Bottom) / 2));
    QCOMPARE(tabs->currentIndex(), 0);
    // The click leaves the month page shown, with the picker on the first of the month clicked.
    QCOMPARE(form.App().Session().Picker(), (CalendarDate{2024, 3, 1}));
    QCOMPARE(form.findChild<QDateEdit*>(QStringLiteral("DateTimePicker1"))->date(), QDate(2024, 3, 1));
    form.close();
}

void YearPageTest::PrintsAndSavesThePageAsPdf()
{
    MainForm form({}, RegionalFormat::German());
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.App().Session().PickMonth({2025, 1, 1});
    auto* page = form.findChild<YearPage*>(QStringLiteral("TabSheetJahr"));
    QVERIFY(page);
    // The year is proposed where the month went, named like the month.
    QString suggested;
    // The month's PDF goes into m_dir, and the year's proposal is expected to follow that folder.
    QString target = m_dir.filePath(QStringLiteral("monat.pdf"));
    form.platform().hooks.pdfFileName = [&](const std::string& name) {
        suggested = QString::fromStdString(name);
        return std::optional<std::string>(target.toStdString());
    };
    form.findChild<QAction*>(QStringLiteral("AlsPdfSpeichern1"))->trigger();
    QCOMPARE(QFileInfo(suggested).fileName(), QStringLiteral("Arbeitszeit_2025-01.pdf"));
    // Changed only after the month's save, so the year's dialog returns a second file in the same
    // folder.
    target = m_dir.filePath(QStringLiteral("jahr.pdf"));
    page->findChild<QPushButton*>(QStringLiteral("YearPdfButton"))->click();
    QCOMPARE(QFileInfo(suggested).fileName(), QStringLiteral("Arbeitszeit_2025.pdf"));
    QCOMPARE(QFileInfo(suggested).absolutePath(), QFileInfo(target).absolutePath());
    QFile pdf(target);
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    QVERIFY(bytes.startsWith("%PDF"));
    // Counts page objects with each of the three separators that can follow "/Type /Page", so
    // "/Type /Pages" is not counted; the year fits on exactly one page.
    QCOMPARE(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page "), 1);

    // "Drucken…" goes to the window's printer; here it prints into a file.
    const QString printed = m_dir.filePath(QStringLiteral("gedruckt.pdf"));
    // The hook points the printer at a PDF file and returns true, and the print then reaches the
    // file checked below.
    form.platform().hooks.printDialog = [&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printed);
        return true;
    };
    page->findChild<QPushButton*>(QStringLiteral("YearPrintButton"))->click();
    QFile sheet(printed);
    QVERIFY(sheet.open(QIODevice::ReadOnly));
    QVERIFY(sheet.readAll().startsWith("%PDF"));
    form.close();
}

QTEST_MAIN(YearPageTest)
#include "YearPageTest.moc"

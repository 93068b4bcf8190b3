/*
 * Checks the printed side of the program: a month page is drawn through PrintToDevice onto a PDF
 * writer or a printer, and the tests compare sheet counts, row coverage across sheets, and the
 * output of the print, PDF and preview commands. They also check that an oversized table font
 * raises a question before anything is written, and how the font and colour buttons store what
 * their dialogs return. initTestCase must run before any MainForm is built, because it points the
 * data and settings folders into the temporary directory. Start builds each form with hooks that
 * answer every question with No and fail the test on any error. ShowRows prepares extra rows,
 * while PdfPages and PdfSheets inspect the written PDFs by counting page objects or by rendering
 * them to images.
 */
#include "ui/PrintToDevice.h"

#include "app/TimeSheetApp.h"
#include "settings/Settings.h"
#include "sheet/DrawMonth.h"
#include "sheet/MeasuringCanvas.h"
#include "ui/AboutBox.h"
#include "ui/MainForm.h"
#include "ui/PageFonts.h"
#include "ui/QtPageCanvas.h"
#include "ui/QtPlatform.h"
#include "ui/SettingsPages.h"

#include <QAction>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFile>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QLabel>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Printed sheets, the PDF command, the page fonts and the font buttons.
class PrintingTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void SheetsAreThoseOfTheLayoutAtThePrintingResolution_data();
    void SheetsAreThoseOfTheLayoutAtThePrintingResolution();
    void PrintAndPdfCommandWriteTheSameSheets();
    void ATableWiderThanTheSheetIsToldBeforePrinting();
    void PreviewShowsTheSheetsThatArePrinted();
    void DefaultPageFitsA4WithTheFacesItNames();
    void FontButtonsKeepTheStoredFaceAndSetTheColour();
    void FontDialogOkWithoutAChangeKeepsEveryField();
    void InfoNoticeStaysOnOneLine();

private:
    // Returns null when the window is never exposed, so each caller must QVERIFY the result before
    // using it.
    std::unique_ptr<MainForm> Start();
    // Only builds the path inside the temporary directory; no folder or file is created.
    QString Path(const QString& name) const { return m_dir.filePath(name); }

    // Removed with the test object by QTemporaryDir's default; it holds the redirected data and
    // config folders and every PDF these tests write.
    QTemporaryDir m_dir;
};

namespace {

// Rows 2..rowsPerDay of every day of the month shown too.
void ShowRows(TimeStore& store, int year, int month, int rowsPerDay)
{
    // Row numbers of a day lie 10 apart: day d starts at row 10*(d-1), and rows 1..rowsPerDay-1
    // after it are marked shown in column 1. For example, rowsPerDay 3 on day 2 marks rows 11 and
    // 12; rowsPerDay 1 marks nothing.
    const int days = QDate(year, month, 1).daysInMonth();
    for (int day = 1; day <= days; ++day)
        for (int extra = 1; extra < rowsPerDay; ++extra)
            store.MutableData(year, month, 10 * (day - 1) + extra, 1).rowShown = 1;
}

int PdfPages(const QString& path)
{
    QFile file(path);
    // Returns -1 for a file that cannot be opened, so an unreadable file is told apart from one
    // with no pages.
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray bytes = file.readAll();
    // Counts page objects in the raw bytes; requiring a line break right after the word keeps
    // "/Type /Pages" from being counted, and relies on the writer ending the token that way.
    return static_cast<int>(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r"));
}

// The sheets of a PDF as pdftoppm draws them, in order; empty when the
// program is missing.
QList<QImage> PdfSheets(const QString& path)
{
    // Callers treat the empty list as "tool not installed" and skip the comparison.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        return {};
    // The tool writes prefix-N.png files next to the PDF; the same prefix is used to find them
    // again.
    const QString prefix = path + QStringLiteral("-blatt");
    // A low 40 dpi keeps the images small, and both PDFs compared later go through the same call,
    // so their pixels are comparable. QProcess::execute blocks until the tool exits.
    QProcess::execute(QStringLiteral("pdftoppm"),
                      {QStringLiteral("-r"), QStringLiteral("40"), QStringLiteral("-png"), path, prefix});
    const QFileInfo info(prefix);
    QList<QImage> sheets;
    // Sorting by name lists the sheets of two PDFs rendered the same way in matching order, so the
    // lists can be compared element by element.
    for (const QString& name :
         QDir(info.absolutePath()).entryList({info.fileName() + QStringLiteral("-*.png")}, QDir::Files, QDir::Name))
        sheets << QImage(info.absolutePath() + QLatin1Char('/') + name);
    return sheets;
}

}  // namespace

void PrintingTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Our own data folder and settings store: never the user's.
    qputenv("XDG_DATA_HOME", Path(QStringLiteral("data")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", Path(QStringLiteral("config")).toLocal8Bit());
    // Organization and application names take part in the QStandardPaths and QSettings locations,
    // so they must be set before the first form reads its settings.
    QCoreApplication::setOrganizationName(QStringLiteral("PELVORN"));
    QCoreApplication::setApplicationName(QStringLiteral("Rerareraveded"));
    RegisterPageFonts();
}

std::unique_ptr<MainForm> PrintingTest::Start()
{
    auto form = std::make_unique<MainForm>(QStringList{}, RegionalFormat::German());
    QtPlatform::Hooks& hooks = form->platform().hooks;
    // Every question is answered No unless a test replaces this hook.
    hooks.ask = [](const std::string&, const std::string&) { return Answer::No; };
    // Any error the application reports fails the current test with the error's own text.
    hooks.error = [](const std::string&, const std::string& text) { QFAIL(text.c_str()); };
    form->show();
    if (!QTest::qWaitForWindowExposed(form.get()))
        return nullptr;
    return form;
}

void PrintingTest::SheetsAreThoseOfTheLayoutAtThePrintingResolution_data()
{
    QTest::addColumn<double>("cellMargin");
    QTest::addColumn<int>("rowsPerDay");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("dpi");
    // The screen page of December with three rows a day needed one sheet
    // fewer than the printer; July with seven rows one more.
    for (const int dpi : {96, 300, 600}) {
        // Each month is tried at 96, 300 and 600 dpi with its own margin and rows per day, so
        // sheet breaks fall at different rows.
        QTest::addRow("December, 0.9 mm, three rows, %d dpi", dpi) << 0.9 << 3 << 12 << dpi;
        QTest::addRow("July, seven rows, %d dpi", dpi) << 1.0 << 7 << 7 << dpi;
        QTest::addRow("February, 1.6 mm, ten rows, %d dpi", dpi) << 1.6 << 10 << 2 << dpi;
    }
}

void PrintingTest::SheetsAreThoseOfTheLayoutAtThePrintingResolution()
{
    QFETCH(double, cellMargin);
    QFETCH(int, rowsPerDay);
    QFETCH(int, month);
    QFETCH(int, dpi);
    TimeStore store;
    ShowRows(store, 2026, month, rowsPerDay);
    Settings settings;
    settings.layout.cellMarginMm = cellMargin;

    const QString path = Path(QStringLiteral("sheets.pdf"));
    QPdfWriter writer(path);
    // With zero margins the writer's size is the whole A4 sheet in device pixels; at 300 dpi that
    // is about 2480 by 3508.
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    writer.setResolution(dpi);
    DrawInput in;
    in.store = &store;
    in.settings = &settings;
    in.format = RegionalFormat::German();
    in.pickerYear = 2026;
    in.pickerMonth = month;
    in.printing = true;
    // Read only after setResolution, because width() and height() are given in pixels at the
    // current resolution.
    in.printerWidth = writer.width();
    in.printerHeight = writer.height();
    in.printerPixelsPerInch = dpi;

    std::vector<DrawOutput> sheets;
    // The callback may be run on a MeasuringCanvas; those passes are not recorded, so only real
    // sheets end up in sheets. The page count it returns is handed back to PrintToDevice.
    const int printed = PrintToDevice(writer, dpi, [&](PageCanvas& canvas, int sheet) {
        in.page = sheet;
        const DrawOutput out = DrawMonthPage(canvas, in);
        if (dynamic_cast<MeasuringCanvas*>(&canvas) == nullptr)
            sheets.push_back(out);
        return out.pageCount;
    });

    // One recorded output per printed sheet, and the PDF holds as many page objects.
    QCOMPARE(printed, static_cast<int>(sheets.size()));
    QCOMPARE(PdfPages(path), printed);
    // Every sheet carries rows, and together they reach the month's last row.
    const int lastRow = 10 * QDate(2026, month, 1).daysInMonth();
    int expectedStart = 1;
    for (const DrawOutput& sheet : sheets) {
        QCOMPARE(sheet.pageCount, printed);
        QCOMPARE(sheet.firstRowShown, expectedStart);
        int rows = 0;
        for (int r = sheet.firstRowShown; r <= sheet.lastRowShown; ++r)
            rows += sheet.cellcoors[0][static_cast<std::size_t>(r)].IsZero() ? 0 : 1;
        QVERIFY2(rows > 0, "a sheet without rows");
        // The next sheet must start right after this one's last row, so there is neither a gap nor
        // an overlap between sheets.
        expectedStart = sheet.lastRowShown + 1;
    }
    QCOMPARE(sheets.back().lastRowShown, lastRow);
}

void PrintingTest::PrintAndPdfCommandWriteTheSameSheets()
{
    auto form = Start();
    QVERIFY(form);
    TimeSheetApp& app = form->App();
    ShowRows(app.Document().Store(), 2026, 12, 3);
    app.Document().Settings().Single().layout.cellMarginMm = 0.9;
    // The date picker selects the month the commands print; here that is December 2026.
    form->findChild<QDateEdit*>(QStringLiteral("DateTimePicker1"))->setDate(QDate(2026, 12, 5));

    const QString printed = Path(QStringLiteral("printed.pdf"));
    // Returning true with PDF output makes the print command write its sheets to a file instead of
    // a device.
    form->platform().hooks.printDialog = [&printed](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printed);
        return true;
    };
    form->findChild<QAction*>(QStringLiteral("Drucken1"))->trigger();

    std::vector<std::string> proposed;
    const QString saved = Path(QStringLiteral("export/dezember.pdf"));
    QVERIFY(QDir().mkpath(Path(QStringLiteral("export"))));
    // The hook receives the proposed path and returns the chosen one; returning nullopt cancels
    // the export.
    form->platform().hooks.pdfFileName = [&](const std::string& path) {
        proposed.push_back(path);
        return std::optional<std::string>(saved.toStdString());
    };
    QAction* pdf = form->findChild<QAction*>(QStringLiteral("AlsPdfSpeichern1"));
    QVERIFY(pdf);
    QCOMPARE(pdf->text(), QStringLiteral("Als &PDF speichern…"));
    pdf->trigger();

    // Three rows a day in December need at least two sheets, so the comparison covers a sheet
    // break.
    QVERIFY(PdfPages(printed) >= 2);
    QCOMPARE(PdfPages(saved), PdfPages(printed));
    QCOMPARE(proposed.size(), 1u);
    // The proposed name is built from the year and the month with two digits.
    QVERIFY(QString::fromStdString(proposed[0]).endsWith(QStringLiteral("/Arbeitszeit_2026-12.pdf")));

    // The next proposal lies in the folder used last.
    form->platform().hooks.pdfFileName = [&](const std::string& path) {
        proposed.push_back(path);
        return std::nullopt;
    };
    pdf->trigger();
    QCOMPARE(QString::fromStdString(proposed.back()), Path(QStringLiteral("export/Arbeitszeit_2026-12.pdf")));
    form->close();
}

// A table font too large for the paper cuts the table's right edge off: the
// user is asked before anything is printed or written.
void PrintingTest::ATableWiderThanTheSheetIsToldBeforePrinting()
{
    auto form = Start();
    QVERIFY(form);
    TimeSheetApp& app = form->App();
    std::vector<std::string> asked;
    Answer answer = Answer::No;
    form->platform().hooks.ask = [&](const std::string&, const std::string& text) {
        asked.push_back(text);
        return answer;
    };
    const QString printed = Path(QStringLiteral("breit.pdf"));
    form->platform().hooks.printDialog = [&printed](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printed);
        return true;
    };
    const QString saved = Path(QStringLiteral("breit-gespeichert.pdf"));
    form->platform().hooks.pdfFileName = [&saved](const std::string&) {
        return std::optional<std::string>(saved.toStdString());
    };
    QAction* print = form->findChild<QAction*>(QStringLiteral("Drucken1"));
    QAction* pdf = form->findChild<QAction*>(QStringLiteral("AlsPdfSpeichern1"));
    QVERIFY(print && pdf);
    // Kept so the end of the test can restore the stored size, which outlives this form.
    const std::int32_t points = app.Document().Settings().Single().fonts.table.size;

    // Each case gives the table font size, the answer to the question, whether a question is
    // expected and whether a file must be written.
    const struct {
        const char* name;
        int points;
        Answer answer;
        bool question;
        bool written;
    } rows[] = {
        {"the usual 8 pt fit", 8, Answer::No, false, true},
        {"14 pt, stopped", 14, Answer::No, true, false},
        {"14 pt, printed anyway", 14, Answer::Yes, true, true},
    };
    for (const auto& row : rows) {
        // The same guard must hold for printing and for PDF export alike.
        for (QAction* command : {print, pdf}) {
            const QString target = command == print ? printed : saved;
            const QByteArray trace = QByteArray(row.name) + ", " + command->objectName().toUtf8();
            // Removed first, so the existence check below reflects only this trigger.
            QFile::remove(target);
            asked.clear();
            app.Document().Settings().EditAll([&row](Settings& s) { s.fonts.table.size = row.points; });
            answer = row.answer;
            command->trigger();
            // Exactly one question when the table is too wide, and none when it fits.
            QVERIFY2(asked.size() == (row.question ? 1u : 0u), trace.constData());
            if (row.question)
                QVERIFY2(QString::fromStdString(asked[0]).contains(QStringLiteral("breiter als das Blatt")),
                         trace.constData());
            // Answering No stops all output, while Yes writes the file anyway.
            QVERIFY2(QFile::exists(target) == row.written, trace.constData());
        }
    }
    // "options.dat" keeps the font for the next start, the next test's.
    app.Document().Settings().EditAll([points](Settings& s) { s.fonts.table.size = points; });
    form->close();
}

void PrintingTest::PreviewShowsTheSheetsThatArePrinted()
{
    auto form = Start();
    QVERIFY(form);
    TimeSheetApp& app = form->App();
    ShowRows(app.Document().Store(), 2026, 12, 3);
    form->findChild<QDateEdit*>(QStringLiteral("DateTimePicker1"))->setDate(QDate(2026, 12, 5));
    // A click into the first day's cell gives the session screen state, which the preview must not
    // disturb.
    app.Session().PressOnPage(MouseButton::Left, app.Session().CellCoordinates()[0][1].Left + 1,
                              app.Session().CellCoordinates()[0][1].Top + 1);
    const CellCoors screen = app.Session().CellCoordinates();

    const QString printed = Path(QStringLiteral("gedruckt.pdf"));
    form->platform().hooks.printDialog = [&printed](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printed);
        return true;
    };
    form->findChild<QAction*>(QStringLiteral("Drucken1"))->trigger();
    QVERIFY(PdfPages(printed) >= 2);

    // The preview shows as many sheets, and its own printing puts on paper
    // exactly what "Drucken..." did.
    const QString previewed = Path(QStringLiteral("vorschau.pdf"));
    int shown = 0;
    // Stands in for running the dialog: it forces the preview to render, reads its sheet count,
    // then emits paintRequested itself with an output file, so the preview's own printing writes a
    // PDF.
    form->platform().hooks.printPreview = [&](QPrintPreviewDialog& dialog) {
        auto* preview = dialog.findChild<QPrintPreviewWidget*>();
        QVERIFY(preview);
        preview->updatePreview();
        shown = preview->pageCount();
        dialog.printer()->setOutputFileName(previewed);
        emit dialog.paintRequested(dialog.printer());
    };
    QAction* command = form->findChild<QAction*>(QStringLiteral("printPreviewAction"));
    QVERIFY(command);
    QCOMPARE(command->text(), QStringLiteral("Druck&vorschau…"));
    command->trigger();
    QCOMPARE(shown, PdfPages(printed));
    // The page on screen takes clicks again where it did before.
    QVERIFY(app.Session().CellCoordinates() == screen);
    QVERIFY(!app.Document().HasUnsavedChanges());
    form->close();

    // The rendered sheets must match pixel for pixel, so the preview prints exactly what the print
    // command did.
    const QList<QImage> sheets = PdfSheets(printed);
    if (sheets.isEmpty())
        QSKIP("pdftoppm (poppler-utils) is not installed");
    QCOMPARE(sheets.size(), shown);
    QVERIFY(PdfSheets(previewed) == sheets);
}

void PrintingTest::DefaultPageFitsA4WithTheFacesItNames()
{
    const Settings settings;
    // PageFont resolves each stored face to an installed family; the title keeps its stored name
    // while a face of at least bold weight is drawn.
    QCOMPARE(QFontInfo(PageFont(settings.fonts.table)).family(), QStringLiteral("Tahoma"));
    QCOMPARE(QFontInfo(PageFont(settings.fonts.header)).family(), QStringLiteral("Liberation Sans Narrow"));
    const QFontInfo title(PageFont(settings.fonts.title));
    QCOMPARE(title.family(), QStringLiteral("Liberation Sans"));
    QVERIFY(title.weight() >= QFont::Bold);
    // The stored names stay as they were.
    QCOMPARE(settings.fonts.title.name, std::u16string(u"Arial Black"));

    // The screen page of A4 at 96 dpi: the table ends inside it.
    TimeStore store;
    DrawInput in;
    in.store = &store;
    in.settings = &settings;
    in.format = RegionalFormat::German();
    in.pickerYear = 2026;
    in.pickerMonth = 7;
    // The printer is A4 at 600 dpi: 8.27 in * 600 gives 4960 and 11.69 in * 600 gives 7016. The
    // paint box is the same sheet at 96 dpi, 793 by 1122.
    in.printerWidth = 4960;
    in.printerHeight = 7016;
    in.printerPixelsPerInch = 600;
    in.paintBoxWidth = 793;
    in.paintBoxHeight = 1122;
    QtImageCanvas canvas(793, 1122, 96);
    const DrawOutput out = DrawMonthPage(canvas, in);
    QVERIFY(!out.resized);
    // Column 7 of the first row ends left of the page's right edge, so the default table fits the
    // width.
    QVERIFY2(out.cellcoors[7][1].Right < 793, qPrintable(QString::number(out.cellcoors[7][1].Right)));
    QCOMPARE(out.pageCount, 1);
}

void PrintingTest::FontButtonsKeepTheStoredFaceAndSetTheColour()
{
    auto form = Start();
    QVERIFY(form);
    Settings& settings = form->App().Document().Settings().Single();
    SettingsPages& pages = form->SettingsPages();
    const auto click = [&form](const char* name) {
        auto* button = form->findChild<QPushButton*>(QString::fromLatin1(name));
        QVERIFY2(button, name);
        button->click();
    };
    QCOMPARE(form->findChild<QPushButton*>(QStringLiteral("BitBtn1"))->text(), QStringLiteral("Schriftart Tabelle…"));

    // OK without a change: the stored faces stay, even the substituted one,
    // and the heavy face does not turn into a bold style.
    QStringList opened;
    // The hook receives the font the dialog opens with; returning true counts as OK.
    pages.fontDialogHook = [&opened](QFont& font) {
        opened << font.family();
        return true;
    };
    const FontSetting title = settings.fonts.title;
    click("BitBtn1");
    click("BitBtn2");
    // The dialog opens on the resolved family, not the stored name, yet OK without a change leaves
    // the stored title untouched.
    QCOMPARE(opened, (QStringList{QStringLiteral("Tahoma"), QStringLiteral("Liberation Sans")}));
    QCOMPARE(settings.fonts.table.name, std::u16string(u"Tahoma"));
    QCOMPARE(settings.fonts.title, title);

    // Another face, picked, is stored; Cancel changes nothing.
    pages.fontDialogHook = [](QFont& font) {
        font.setFamily(QStringLiteral("Liberation Serif"));
        font.setPointSize(10);
        return true;
    };
    click("BitBtn6");
    QCOMPARE(settings.fonts.header.name, std::u16string(u"Liberation Serif"));
    QCOMPARE(settings.fonts.header.size, 10);
    // Returning false counts as Cancel, so the family set inside the hook is discarded.
    pages.fontDialogHook = [](QFont& font) {
        font.setFamily(QStringLiteral("Liberation Mono"));
        return false;
    };
    click("BitBtn1");
    QCOMPARE(settings.fonts.table.name, std::u16string(u"Tahoma"));

    // "Farbe…" sets the font's colour as 0x00BBGGRR.
    QColor shown;
    // The hook sees the current colour and may replace it; returning true counts as OK.
    pages.colorDialogHook = [&shown](QColor& color) {
        shown = color;
        color = QColor(0x12, 0x34, 0x56);
        return true;
    };
    auto* color = form->findChild<QPushButton*>(QStringLiteral("FontColorBtn2"));
    QVERIFY(color);
    QCOMPARE(color->text(), QStringLiteral("Farbe…"));
    color->click();
    QCOMPARE(shown, QColor(Qt::black));  // the window-text colour of the default
    // Red 0x12, green 0x34 and blue 0x56 are stored as 0x00BBGGRR, that is 0x00563412.
    QCOMPARE(settings.fonts.title.color, 0x00563412u);
    form->close();
}

void PrintingTest::FontDialogOkWithoutAChangeKeepsEveryField()
{
    auto form = Start();
    QVERIFY(form);
    Settings& settings = form->App().Document().Settings().Single();
    // A heavy face stood in for by a lighter one, a bold italic face, and the
    // default table font in a colour of its own.
    settings.fonts.header =
        FontSetting{u"Liberation Serif", 11, FontSetting::kBold | FontSetting::kItalic, 0x00123456u};
    settings.fonts.table.color = 0x000000FFu;
    const Settings::Fonts before = settings.fonts;
    for (const char* name : {"BitBtn1", "BitBtn2", "BitBtn6"}) {
        // The dialog opens on a style its face has; OK is pressed at once.
        QStringList shown;
        // The click below blocks in the modal dialog, so this zero-delay timer fires inside the
        // dialog's event loop, reads the font and presses OK.
        QTimer::singleShot(0, [&shown] {
            auto* dialog = qobject_cast<QFontDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            const QFont font = dialog->currentFont();
            shown << font.family() << font.styleName() << QFontDatabase::styles(font.family());
            dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        });
        auto* button = form->findChild<QPushButton*>(QString::fromLatin1(name));
        QVERIFY2(button, name);
        button->click();
        // The list holds the family, the style name and then the family's styles; the opened style
        // must be one the family really has.
        QVERIFY2(shown.size() > 2 && shown.mid(2).contains(shown[1]), qPrintable(shown.join(u',')));
    }
    // Every field of all three fonts must compare equal to what was stored before the dialogs
    // opened.
    QCOMPARE(settings.fonts.table, before.table);
    QCOMPARE(settings.fonts.title, before.title);
    QCOMPARE(settings.fonts.header, before.header);
    form->close();
}

void PrintingTest::InfoNoticeStaysOnOneLine()
{
    // The notice must keep its single line: wrapping off, full width given, and a height under two
    // lines of its font.
    AboutBox box(nullptr, 2026);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QLabel* notice = box.Notice();
    QVERIFY(!notice->wordWrap());
    QVERIFY(notice->width() >= notice->sizeHint().width());
    QVERIFY(notice->height() < 2 * notice->fontMetrics().height());
}

QTEST_MAIN(PrintingTest)
#include "PrintingTest.moc"

/*
 * Renders one month's sheet of a document as a PNG image or a PDF file, chosen by the suffix of
 * --out, and is compiled only when RERA_HAVE_RENDER is defined. Render parses the arguments, loads
 * the document, makes sure a Qt GUI application exists and registers the page fonts, then hands
 * off to RenderPng or RenderPdf. Both build a DrawInput through PrintInput with the paper from
 * PaperOf and draw through DrawMonthPage. They check the requested page against the page count the
 * drawing reports, and only then write the bytes held in memory through WriteOut. Exit codes are 0
 * when written, 1 when not written, and 2 for bad arguments or no such page.
 */
#ifdef RERA_HAVE_RENDER

#include "cli/Command.h"
#include "cli/LoadDocument.h"
#include "cli/MonthRange.h"
#include "persistence/ExportFile.h"
#include "sheet/DrawMonth.h"
#include "ui/PageFonts.h"
#include "ui/PrintToDevice.h"
#include "ui/QtPageCanvas.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSize>
#include <QString>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The PNG is drawn at 96 pixels per inch, which is also the screen resolution both outputs give
// DrawInput; 300 is the device resolution of the PDF writer.
constexpr int kScreenPixelsPerInch = 96;
constexpr int kPdfPixelsPerInch = 300;

struct RenderArgs {
    std::string file;
    int year = 0;
    int month = 0;
    int page = 0;  // 0: every sheet of a PDF, the first as PNG
    std::string out;
};

// True only when the whole text is one integer that fits an int. So "12x", an empty text and an
// overflowing number all fail, and because std::from_chars takes no leading '+', "+5" fails too.
bool ParseInt(std::string_view text, int& value)
{
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end;
}

// Only the text is lowered, and only its ASCII capitals, so `suffix` must be given in lower case;
// for example "PAGE.PDF" ends with ".pdf".
bool EndsWith(const std::string& text, std::string_view suffix)
{
    if (text.size() < suffix.size())
        return false;
    for (std::size_t i = 0; i < suffix.size(); ++i) {
        const char c = text[text.size() - suffix.size() + i];
        const char lower = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        if (lower != suffix[i])
            return false;
    }
    return true;
}

// Arguments may come in any order. The first one not starting with "--" is the file, and a flag
// that comes last without its value falls to the final branch and is reported as unexpected. Only
// the first month of the --month range is kept. FILE, --month and --out are required, and page
// stays 0 when --page is not given.
bool ParseArgs(const std::vector<std::string>& args, RenderArgs& parsed, std::ostream& err)
{
    bool haveMonth = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == "--month" && hasValue) {
            MonthRange month;
            if (!ReadMonthRange(args, i, "render", err, month))
                return false;
            parsed.year = month.year;
            parsed.month = month.firstMonth;
            haveMonth = true;
        } else if (a == "--page" && hasValue) {
            // Pages count from 1; 0 cannot be asked for and remains only as the default.
            if (!ParseInt(args[++i], parsed.page) || parsed.page < 1 || parsed.page > 1000) {
                err << "rerareraveded-cli render: --page erwartet eine Zahl von 1 bis 1000\n";
                return false;
            }
        } else if (a == "--out" && hasValue) {
            parsed.out = args[++i];
        } else if (!a.starts_with("--") && parsed.file.empty()) {
            parsed.file = a;
        } else {
            err << "rerareraveded-cli render: unerwartetes Argument '" << a << "'\n";
            return false;
        }
    }
    if (parsed.file.empty() || !haveMonth || parsed.out.empty()) {
        err << "Aufruf: rerareraveded-cli render FILE --month YYYY-MM [--page N] --out PAGE.png|PAGE.pdf\n";
        return false;
    }
    if (!EndsWith(parsed.out, ".png") && !EndsWith(parsed.out, ".pdf")) {
        err << "rerareraveded-cli render: --out muss auf .png oder .pdf enden\n";
        return false;
    }
    return true;
}

// The paper of the document's printer codes; A4 portrait when it has none or
// names a paper Qt does not know.
QPageLayout PaperOf(const Document& doc)
{
    QPageSize size(QPageSize::A4);
    auto orientation = QPageLayout::Portrait;
    if (doc.printer) {
        const QPageSize::PageSizeId id = QPageSize::id(doc.printer->paperSize);
        if (id != QPageSize::Custom)
            size = QPageSize(id);
        // A printer orientation code of 2 is drawn landscape; any other code is drawn portrait.
        if (doc.printer->orientation == 2)
            orientation = QPageLayout::Landscape;
    }
    return QPageLayout(size, orientation, QMarginsF(0, 0, 0, 0));
}

// Fonts need a GUI application; without a display the offscreen platform does.
// Qt's own notes (no runtime folder, a painter that could not begin on a file
// that cannot be written) are not for this command's user: the command tells
// its failures itself, in German. Only a fatal message is shown.
void KeepQtQuiet(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtFatalMsg)
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

// Creates the application only when none exists yet and returns it, so the caller keeps it alive
// while drawing. When one already exists it returns nullptr and owns nothing.
std::unique_ptr<QGuiApplication> EnsureGuiApplication()
{
    if (QGuiApplication::instance() != nullptr)
        return nullptr;
    // Installed before the application is made, so notes from its start-up are held back too.
    qInstallMessageHandler(KeepQtQuiet);
    // A platform already set in the environment is left as it is.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // These are static because QGuiApplication keeps references to argc and argv, which must stay
    // valid for its whole life.
    static int argc = 1;
    static char name[] = "rerareraveded-cli";
    static char* argv[] = {name, nullptr};
    return std::make_unique<QGuiApplication>(argc, argv);
}

// The sheet as printed: no view to size, no current cell, no edit buffer.
DrawInput PrintInput(const TimeStore& store, const Settings& settings, const RenderArgs& a, int width, int height,
                     int pixelsPerInch)
{
    DrawInput in;
    in.store = &store;
    in.settings = &settings;
    in.format = RegionalFormat::German();
    in.pickerYear = a.year;
    in.pickerMonth = a.month;
    in.pickerDay = 1;
    in.printing = true;
    // The default page 0 draws page 1.
    in.page = std::max(1, a.page);
    in.printerWidth = width;
    in.printerHeight = height;
    in.printerPixelsPerInch = pixelsPerInch;
    in.screenPixelsPerInch = kScreenPixelsPerInch;
    return in;
}

// The finished page goes out like every file the program writes.
bool WriteOut(const std::string& path, const QBuffer& bytes, std::ostream& err)
{
    const WriteResult written =
        SaveExportFile(path, std::string_view(bytes.data().constData(), static_cast<std::size_t>(bytes.size())));
    if (!written.ok)
        err << "rerareraveded-cli render: " << written.message << "\n";
    return written.ok;
}

// A page beyond the month's sheets would come out as a head alone.
bool PageExists(const RenderArgs& a, int pageCount, std::ostream& err)
{
    if (a.page <= pageCount)
        return true;
    // For example, month 3 of 2024 asked for page 4 when there are 2 pages prints "03/2024 hat nur
    // 2 Seiten, keine Seite 4". The default page 0 always passes this check.
    err << "rerareraveded-cli render: " << (a.month < 10 ? "0" : "") << a.month << "/" << a.year << " hat "
        << (pageCount == 1 ? std::string("nur eine Seite") : "nur " + std::to_string(pageCount) + " Seiten")
        << ", keine Seite " << a.page << "\n";
    return false;
}

// 0: written; 1: not written; 2: no such page.
int RenderPng(const Document& doc, const RenderArgs& a, std::ostream& err)
{
    // The printer's page at 600 dpi, seen at screen resolution.
    const QSize printer = PaperOf(doc).fullRectPixels(600).size();
    int width = 0;
    int height = 0;
    // The 600 dpi paper size goes through PageSize together with the screen resolution to give the
    // pixel size of the image.
    PageSize(printer.width(), printer.height(), 600, kScreenPixelsPerInch, width, height);
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    // 3780 dots per metre works out to about 96 dots per inch (3780 × 0.0254 ≈ 96.0), which
    // matches kScreenPixelsPerInch.
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    int pageCount = 0;
    {
        QtPageCanvas canvas(image, kScreenPixelsPerInch);
        pageCount = DrawMonthPage(canvas, PrintInput(doc.store, doc.settings.For(a.year, a.month), a, width, height,
                                                     kScreenPixelsPerInch))
                        .pageCount;
    }
    // The page count is known only after drawing, so a page past the end is found once the drawing
    // is done, and nothing is written.
    if (!PageExists(a, pageCount, err))
        return 2;
    QBuffer png;
    // The image is encoded into memory first, so the file is written only through WriteOut and
    // only after encoding has worked.
    png.open(QIODevice::WriteOnly);
    if (!image.save(&png, "PNG")) {
        err << "rerareraveded-cli render: " << a.out << " kann nicht geschrieben werden\n";
        return 1;
    }
    return WriteOut(a.out, png, err) ? 0 : 1;
}

int RenderPdf(const Document& doc, const RenderArgs& a, std::ostream& err)
{
    // The whole PDF is built in memory and written out only after the page check.
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    QPdfWriter writer(&pdf);
    writer.setTitle(QStringLiteral("Rerareraveded"));
    writer.setCreator(QStringLiteral("Rerareraveded"));
    writer.setPageLayout(PaperOf(doc));
    writer.setResolution(kPdfPixelsPerInch);
    // The writer's width and height are its page in device pixels at 300 dpi.
    DrawInput in =
        PrintInput(doc.store, doc.settings.For(a.year, a.month), a, writer.width(), writer.height(), kPdfPixelsPerInch);
    int pageCount = 0;
    // PrintToDevice calls this for each sheet it prints. It overrides the page PrintInput chose
    // and keeps the count from the latest drawing for the check below.
    const auto sheet = [&in, &pageCount](PageCanvas& canvas, int page) {
        in.page = page;
        pageCount = DrawMonthPage(canvas, in).pageCount;
        return pageCount;
    };
    // a.page is passed unchanged, so 0 asks for every sheet; a result of 0 counts as a failure to
    // write.
    if (PrintToDevice(writer, kPdfPixelsPerInch, sheet, a.page) == 0) {
        err << "rerareraveded-cli render: " << a.out << " kann nicht geschrieben werden\n";
        return 1;
    }
    if (!PageExists(a, pageCount, err))
        return 2;
    return WriteOut(a.out, pdf, err) ? 0 : 1;
}

int Render(const std::vector<std::string>& args, std::ostream& /*out*/, std::ostream& err)
{
    RenderArgs a;
    if (!ParseArgs(args, a, err))
        return 2;
    Document document;
    if (!LoadDocumentForCli(a.file, document, err))
        return 1;
    // Held until Render returns so the application outlives all drawing; the fonts are registered
    // once it exists.
    const auto app = EnsureGuiApplication();
    RegisterPageFonts();
    return EndsWith(a.out, ".pdf") ? RenderPdf(document, a, err) : RenderPng(document, a, err);
}

// Registers the command's name, usage line and handler while static objects are initialised.
const CliCommandRegistrar registrar({"render", "render FILE --month YYYY-MM [--page N] --out PAGE.png|PAGE.pdf",
                                     Render});

}  // namespace

#endif

/*
 * Checks the Qt canvases pixel by pixel: rectangle and line edges, font scaling with pixels per
 * inch, conversion of stored 0x00BBGGRR colours, bold weight, large glyphs and a whole month page.
 * Most tests draw on a small white image inside a block, so the canvas is gone before the pixels
 * are read. QtImageCanvas owns its image and hands it out through Image().
 */
#include "ui/QtPageCanvas.h"

#include "sheet/DrawMonth.h"
#include "ui/PageFonts.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPicture>
#include <QtTest>

class QtPageCanvasTest : public QObject {
    Q_OBJECT

private slots:
    void RectangleLeavesRightAndBottomEdgesOutside();
    void LineToDoesNotPaintTheEndPoint();
    void FontSizeFollowsThePixelsPerInch();
    void SystemWindowTextColourIsBlack();
    void RendersAMonthPageToPng();
    void ImageCanvasHandsOverAFinishedImage();
    void BoldIsClearlyDarker_data();
    void BoldIsClearlyDarker();
    void LargeTextIsDrawn();
};

namespace {

QImage WhiteImage(int w, int h)
{
    // Filled white so every untouched pixel compares equal to qRgb(255, 255, 255).
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

bool IsWhite(const QImage& image, int x, int y)
{
    return image.pixel(x, y) == qRgb(255, 255, 255);
}

}  // namespace

void QtPageCanvasTest::RectangleLeavesRightAndBottomEdgesOutside()
{
    QImage image = WhiteImage(20, 20);
    {
        QtPageCanvas canvas(image, 96);
        // Colours are given as 0x00BBGGRR, so 0x000000FF paints red and 0x00FF0000 paints blue, as
        // the checks below expect.
        canvas.SetPenColor(0x000000FFu);    // red outline
        canvas.SetBrushColor(0x00FF0000u);  // blue fill
        // Covers x 2..9 and y 3..11: the outline is at the corners (2,3) and (9,11), the fill is
        // inside, and x 10 and y 12 stay white.
        canvas.Rectangle(2, 3, 10, 12);
    }
    QCOMPARE(image.pixel(2, 3), qRgb(255, 0, 0));
    QCOMPARE(image.pixel(9, 11), qRgb(255, 0, 0));
    QCOMPARE(image.pixel(5, 6), qRgb(0, 0, 255));
    QVERIFY(IsWhite(image, 10, 5));
    QVERIFY(IsWhite(image, 5, 12));
    QVERIFY(IsWhite(image, 1, 5));
    QVERIFY(IsWhite(image, 5, 2));
}

void QtPageCanvasTest::LineToDoesNotPaintTheEndPoint()
{
    QImage image = WhiteImage(20, 20);
    {
        QtPageCanvas canvas(image, 96);
        canvas.SetPenColor(0);
        canvas.SetPenWidth(1);
        // A line covers its start but not its end point: (2,5) to (12,5) paints x 2..11, and the
        // vertical line paints y 2..9.
        canvas.MoveTo(2, 5);
        canvas.LineTo(12, 5);
        canvas.MoveTo(15, 2);
        canvas.LineTo(15, 10);
    }
    QCOMPARE(image.pixel(2, 5), qRgb(0, 0, 0));
    QCOMPARE(image.pixel(11, 5), qRgb(0, 0, 0));
    QVERIFY(IsWhite(image, 12, 5));
    QVERIFY(IsWhite(image, 1, 5));
    QVERIFY(IsWhite(image, 2, 4));
    QVERIFY(IsWhite(image, 2, 6));
    QCOMPARE(image.pixel(15, 2), qRgb(0, 0, 0));
    QCOMPARE(image.pixel(15, 9), qRgb(0, 0, 0));
    QVERIFY(IsWhite(image, 15, 10));
}

void QtPageCanvasTest::FontSizeFollowsThePixelsPerInch()
{
    QImage screen = WhiteImage(10, 10);
    QImage printer = WhiteImage(10, 10);
    QtPageCanvas a(screen, 96);
    QtPageCanvas b(printer, 600);
    a.SetFont({u"DejaVu Sans", 10});
    b.SetFont({u"DejaVu Sans", 10});
    QCOMPARE(b.PixelsPerInch(), 600);
    // Expected near 600 / 96 = 6.25; the band 5.5 to 7.0 accepts text heights rounded to whole
    // pixels.
    const double ratio = double(b.TextHeight("X")) / a.TextHeight("X");
    QVERIFY2(ratio > 5.5 && ratio < 7.0, qPrintable(QString::number(ratio)));
    QVERIFY(b.TextWidth("Montag") > 5 * a.TextWidth("Montag"));
}

void QtPageCanvasTest::SystemWindowTextColourIsBlack()
{
    // The value this test calls the system window-text colour maps to opaque black; other values
    // swap BBGGRR into opaque ARGB, so 0x000000FF becomes red.
    QCOMPARE(PageColorToArgb(0xFF000008u), 0xFF000000u);
    QCOMPARE(PageColorToArgb(0x00C4FFC4u), 0xFFC4FFC4u);
    QCOMPARE(PageColorToArgb(0x000000FFu), 0xFFFF0000u);

    QImage image = WhiteImage(80, 30);
    {
        QtPageCanvas canvas(image, 96);
        canvas.SetFont({u"DejaVu Sans", 14});
        canvas.SetTransparentText(true);
        canvas.TextOut(2, 2, "WWW");
    }
    int dark = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            dark += qGray(image.pixel(x, y)) < 64 ? 1 : 0;
    // More than 20 pixels darker than gray 64 means the transparent text was drawn in black.
    QVERIFY(dark > 20);
}

void QtPageCanvasTest::RendersAMonthPageToPng()
{
    TimeStore store;
    Settings settings;
    settings.layout.headerLine = u"Abteilung Entwicklung";
    settings.overtime.daily.enabled = true;
    for (int day = 1; day <= 31; ++day) {
        const int row = 10 * (day - 1);
        // Column 0 of each day starts at 8/24 of a day; column 1 ends at (16 + day % 4)/24, so day
        // 3 ends at 19/24.
        store.MutableData(2024, 3, row, 0) = {8.0 / 24, 0, 1, 0};
        store.MutableData(2024, 3, row, 1) = {(16.0 + day % 4) / 24, 0, 1, 0};
    }
    // Row 30 is the first row of day 4, which also carries the ticket, the remark and the
    // current-row mark.
    store.MutableTicket(2024, 3, 30).isSet = 1;
    store.MutableTicket(2024, 3, 30).SetText("A-1");
    store.MutableRemark(2024, 3, 30).isSet = 1;
    store.MutableRemark(2024, 3, 30).SetText("+12,50");
    store.MutableData(2024, 3, 31, 1).rowShown = 1;
    store.SetCarryOverHours(2024, 3, 2.5);

    DrawInput in;
    in.store = &store;
    in.settings = &settings;
    in.pickerYear = 2024;
    in.pickerMonth = 3;
    in.paintBoxWidth = 793;
    in.paintBoxHeight = 1122;
    in.currentRow = 30;
    QImage image(793, 1122, QImage::Format_RGB32);
    // Black fill, so any area the page does not paint would break the white and dark counts.
    image.fill(Qt::black);  // the white page must cover it
    {
        QtPageCanvas canvas(image, 96);
        const DrawOutput out = DrawMonthPage(canvas, in);
        QVERIFY(!out.resized);
        QCOMPARE(out.pageCount, 1);
        QVERIFY(out.cellcoors[0][1].Right > out.cellcoors[0][1].Left);
    }
    const QString path = QDir::temp().filePath(QStringLiteral("rera-month-page.png"));
    QVERIFY(image.save(path, "PNG"));
    QImage back(path);
    QCOMPARE(back.size(), QSize(793, 1122));

    int white = 0;
    int dark = 0;
    int weekend = 0;
    int title = 0;
    for (int y = 0; y < back.height(); ++y)
        for (int x = 0; x < back.width(); ++x) {
            const QRgb p = back.pixel(x, y);
            white += p == qRgb(255, 255, 255) ? 1 : 0;
            dark += qGray(p) < 80 ? 1 : 0;
            // 196, 255, 196 is PageColorToArgb(0x00C4FFC4) from the colour test above.
            weekend += p == qRgb(196, 255, 196) ? 1 : 0;
            title += p == qRgb(255, 255, 0) ? 1 : 0;
        }
    const int all = back.width() * back.height();
    QVERIFY2(white > all / 2, "the page is white");
    QVERIFY2(dark > 5000, "texts and rules are drawn");
    QVERIFY2(weekend > 1000, "weekend rows are filled");
    QVERIFY2(title > 1000, "the column title row is filled");
}

void QtPageCanvasTest::ImageCanvasHandsOverAFinishedImage()
{
    QtImageCanvas canvas(30, 20, 96);
    QCOMPARE(canvas.PixelsPerInch(), 96);
    canvas.SetPenColor(0);
    canvas.SetBrushColor(0);
    canvas.Rectangle(0, 0, 10, 10);
    const QImage& image = canvas.Image();
    QCOMPARE(image.size(), QSize(30, 20));
    QCOMPARE(image.pixel(5, 5), qRgb(0, 0, 0));
    QVERIFY(IsWhite(image, 20, 15));
    // Drawn after Image() was taken, so the pixel must stay white.
    canvas.Rectangle(10, 10, 30, 20);  // after the end: nothing
    QVERIFY(IsWhite(canvas.Image(), 20, 15));
    QVERIFY(canvas.TextWidth("abc") > 0);
}

void QtPageCanvasTest::BoldIsClearlyDarker_data()
{
    QTest::addColumn<QString>("face");
    QTest::addColumn<int>("pixelsPerInch");
    // When false, the text is recorded into a QPicture as for paper and then played back onto the
    // image.
    QTest::addColumn<bool>("onImage");  // else recorded as for paper, then shown
    // The table font's bold face has the strokes of its regular one.
    QTest::newRow("Tahoma on the screen") << QStringLiteral("Tahoma") << 96 << true;
    QTest::newRow("Tahoma on a 600 dpi image") << QStringLiteral("Tahoma") << 600 << true;
    QTest::newRow("Tahoma on paper") << QStringLiteral("Tahoma") << 600 << false;
    // A face with a bold of its own stays as it is.
    QTest::newRow("Liberation Sans on the screen") << QStringLiteral("Liberation Sans") << 96 << true;
    QTest::newRow("Liberation Sans on paper") << QStringLiteral("Liberation Sans") << 600 << false;
}

void QtPageCanvasTest::BoldIsClearlyDarker()
{
    QFETCH(QString, face);
    QFETCH(int, pixelsPerInch);
    QFETCH(bool, onImage);
    RegisterPageFonts();
    // The ink of a line: how much darker than white all its pixels are.
    const auto ink = [&](bool bold) {
        const auto draw = [&](QPaintDevice& device) {
            QtPageCanvas canvas(device, pixelsPerInch);
            canvas.SetFont({face.toStdU16String(), 8});
            canvas.SetBold(bold);
            canvas.SetTransparentText(true);
            canvas.TextOut(0, 0, "Summe: 168:30 Überstunden");
        };
        // Two inches by half an inch at the given resolution, so an 8 pt line fits at both 96 and
        // 600.
        QImage image = WhiteImage(2 * pixelsPerInch, pixelsPerInch / 2);
        if (onImage) {
            draw(image);
        } else {
            QPicture picture;
            draw(picture);
            QPainter painter(&image);
            painter.drawPicture(0, 0, picture);
        }
        double sum = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                sum += 255 - qGray(image.pixel(x, y));
        return sum;
    };
    const double ratio = ink(true) / ink(false);
    // Bold must add between 30 and 80 percent more ink than regular in every row.
    QVERIFY2(ratio > 1.3 && ratio < 1.8, qPrintable(QString::number(ratio)));
}

void QtPageCanvasTest::LargeTextIsDrawn()
{
    // A title on a zoomed page of a dense screen, or on a sheet at printer
    // resolution, has glyphs of well over 64 device pixels.
    RegisterPageFonts();
    for (const int points : {8, 48, 96, 150}) {
        // At 96 ppi, 150 pt is 200 pixels tall, well beyond 64 device pixels.
        QtImageCanvas canvas(4 * points, 2 * points, 96);
        canvas.SetFont({u"Liberation Sans", points});
        canvas.SetBold(true);
        canvas.TextOut(0, 0, "Summe");
        const QImage& image = canvas.Image();
        int dark = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                dark += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
        // For example, 96 pt needs more than 96 * 96 / 20 = 460 dark pixels.
        QVERIFY2(dark > points * points / 20, qPrintable(QStringLiteral("%1 pt: %2").arg(points).arg(dark)));
    }
}

QTEST_MAIN(QtPageCanvasTest)
#include "QtPageCanvasTest.moc"

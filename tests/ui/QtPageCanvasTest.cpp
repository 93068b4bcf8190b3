#include "ui/QtPageCanvas.h"

#include <QImage>
#include <QtTest>

class QtPageCanvasTest : public QObject {
    Q_OBJECT

private slots:
    void RectangleLeavesRightAndBottomEdgesOutside();
    void LineToDoesNotPaintTheEndPoint();
    void FontSizeFollowsThePixelsPerInch();
    void SystemWindowTextColourIsBlack();
};

namespace {

QImage WhiteImage(int w, int h)
{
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
        canvas.SetPenColor(0x000000FFu);  // red outline
        canvas.SetBrushColor(0x00FF0000u);  // blue fill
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
    const double ratio = double(b.TextHeight("X")) / a.TextHeight("X");
    QVERIFY2(ratio > 5.5 && ratio < 7.0, qPrintable(QString::number(ratio)));
    QVERIFY(b.TextWidth("Montag") > 5 * a.TextWidth("Montag"));
}

void QtPageCanvasTest::SystemWindowTextColourIsBlack()
{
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
    QVERIFY(dark > 20);
}

QTEST_MAIN(QtPageCanvasTest)
#include "QtPageCanvasTest.moc"

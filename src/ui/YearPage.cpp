#include "ui/YearPage.h"

#include "app/TimeSheetApp.h"
#include "sheet/DrawMonth.h"
#include "sheet/YearOverview.h"
#include "ui/PdfExport.h"
#include "ui/PrintToDevice.h"
#include "ui/QtPageCanvas.h"
#include "ui/QtPlatform.h"
#include "ui/YearPrint.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

// Shows the page image and reports presses, in page pixels.
class YearPage::View : public QWidget {
public:
    explicit View(YearPage& page) : m_page(page)
    {
        setObjectName(QStringLiteral("YearView"));
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        painter.fillRect(event->rect(), Qt::white);
        painter.drawImage(event->rect(), m_page.m_image, event->rect());
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        const QPoint at = event->position().toPoint();
        for (int m = 0; m < 12; ++m)
            if (m_page.m_layout.monthRows[static_cast<std::size_t>(m)].Contains(at.x(), at.y()))
                emit m_page.MonthChosen(m_page.m_year, m + 1);
    }

private:
    YearPage& m_page;
};

YearPage::YearPage(TimeSheetApp& app, QtPlatform& platform, QWidget* parent)
    : QWidget(parent), m_app(app), m_platform(platform)
{
    setObjectName(QStringLiteral("TabSheetJahr"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(8, 4, 8, 4);
    auto* print = new QPushButton(QStringLiteral("Drucken…"));
    print->setObjectName(QStringLiteral("YearPrintButton"));
    connect(print, &QPushButton::clicked, this, &YearPage::Print);
    auto* pdf = new QPushButton(QStringLiteral("Als PDF speichern…"));
    pdf->setObjectName(QStringLiteral("YearPdfButton"));
    connect(pdf, &QPushButton::clicked, this, &YearPage::SavePdf);
    bar->addWidget(print);
    bar->addWidget(pdf);
    bar->addStretch(1);
    layout->addLayout(bar);
    auto* scroll = new QScrollArea;
    scroll->setBackgroundRole(QPalette::Dark);
    m_view = new View(*this);
    scroll->setWidget(m_view);
    layout->addWidget(scroll, 1);
}

void YearPage::Refresh()
{
    m_year = std::clamp(m_app.Session().Picker().year, kFirstYear, kLastYear);
    const PrinterMetrics printer = m_platform.Printer();
    const int dpi = m_platform.ScreenPixelsPerInch();
    int width = 0;
    int height = 0;
    PageSize(printer.pageWidth, printer.pageHeight, printer.pixelsPerInch, dpi, width, height);
    const YearOverview overview = m_app.Session().ComputeYearPage(m_year, false);
    QtImageCanvas canvas(width, height, dpi);
    m_layout =
        DrawYearPage(canvas, overview, m_app.Document().Settings().Newest(), m_app.Format(), false, width, height);
    m_image = canvas.Image();
    m_view->resize(width, height);
    m_view->update();
}

void YearPage::Print()
{
    m_app.Session().CommitPendingEdit();
    QPrinter& printer = m_platform.PrinterDevice();
    if (m_platform.hooks.printDialog) {
        if (!m_platform.hooks.printDialog(printer))
            return;
    } else {
        QPrintDialog dialog(&printer, window());
        if (dialog.exec() != QDialog::Accepted)
            return;
    }
    m_platform.TakePrinterCodes(m_app);
    printer.setDocName(QStringLiteral("Rerareraveded"));
    // A failed job has already been reported by the printing system.
    PrintToDevice(printer, printer.resolution(), YearSheet(m_app, printer.width(), printer.height()));
}

void YearPage::SavePdf()
{
    m_app.Session().CommitPendingEdit();
    // Where and under which name as for the month: "Arbeitszeit_2025.pdf".
    const std::optional<QString> path = AskPdfFileName(
        window(), std::clamp(m_app.Session().Picker().year, kFirstYear, kLastYear), 0, m_platform.hooks.pdfFileName);
    if (!path)
        return;
    // The PDF takes the printer's paper, so it looks like the printed sheet.
    const QPrinter& printer = m_platform.PrinterDevice();
    if (const WriteResult written = WritePdf(*path, printer, YearSheet(m_app, printer.width(), printer.height()));
        !written.ok)
        m_platform.ShowError("Als PDF speichern", written.message);
}

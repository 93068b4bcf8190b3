#pragma once

#include "sheet/DrawYear.h"

#include <QImage>
#include <QWidget>

class QPrinter;
class QtPlatform;
class TimeSheetApp;

// The page "Jahr": the year of the month picker at a glance, drawn like the
// month page; a click on a month's line shows that month.
class YearPage : public QWidget {
    Q_OBJECT
public:
    YearPage(TimeSheetApp& app, QtPlatform& platform, QWidget* parent = nullptr);

    // Computes and draws the year again (the page is shown, the year changed).
    void Refresh();
    const QImage& Image() const { return m_image; }
    const YearPageOutput& Layout() const { return m_layout; }

    // "Drucken…" and "Als PDF speichern…" of this page.
    void Print();
    void SavePdf();

signals:
    void MonthChosen(int year, int month);

private:
    class View;

    TimeSheetApp& m_app;
    QtPlatform& m_platform;
    View* m_view = nullptr;
    QImage m_image;
    YearPageOutput m_layout;
    int m_year = 0;
};

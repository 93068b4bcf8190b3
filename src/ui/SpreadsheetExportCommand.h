#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QWidget;
class TimeSheetApp;

// Datei > "Exportieren…": the month shown or its whole year, to an XLSX
// workbook or a CSV file, as the chosen name says.
class SpreadsheetExportCommand : public QObject {
    Q_OBJECT
public:
    SpreadsheetExportCommand(TimeSheetApp& app, QWidget* window);

    // Tests answer the dialogs here instead.
    struct Hooks {
        // true: the whole year; nullopt: cancelled.
        std::function<std::optional<bool>()> askWholeYear;
        std::function<std::optional<QString>(const QString& suggested)> askFileName;
    };
    Hooks hooks;

    void Run();

private:
    std::optional<bool> AskWholeYear(int year, int month);
    std::optional<QString> AskFileName(const QString& suggested);

    TimeSheetApp& m_app;
    QWidget* m_window;
};

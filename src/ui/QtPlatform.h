#pragma once

#include "app/Platform.h"

#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class QFileDialog;
class QPrintPreviewDialog;
class QPrinter;
class MainForm;
class TimeSheetApp;

// Platform on Qt for the main window: message boxes, the scroll area, the row
// menu, the page image, the printer, the file dialogs, today's date.
class QtPlatform : public Platform {
public:
    explicit QtPlatform(MainForm& window);
    ~QtPlatform() override;

    // Tests answer questions and dialogs through these; unset, the real
    // dialogs are shown.
    struct Hooks {
        std::function<Answer(const std::string& title, const std::string& text)> ask;
        std::function<void(const std::string& title, const std::string& text)> error;
        std::function<std::optional<std::string>()> openFileName;
        std::function<std::optional<std::string>()> saveFileName;
        std::function<std::optional<std::pair<int, int>>(int hours, int minutes)> carryOver;
        // Stands in for the print dialog: may set up the printer, answers OK.
        std::function<bool(QPrinter& printer)> printDialog;
        // Stands in for showing the print preview.
        std::function<void(QPrintPreviewDialog& dialog)> printPreview;
        // Stands in for the file dialog of "Als PDF speichern…": gets the proposed path.
        std::function<std::optional<std::string>(const std::string& proposed)> pdfFileName;
        // Picks from the kept versions; `ask` answers the three-way questions.
        std::function<std::optional<std::string>(const std::vector<BackupEntry>& entries)> backupFile;
        // Stands in for the dialog of a merge's conflicts.
        std::function<std::optional<std::vector<MergeSide>>(const std::vector<MergeConflict>& conflicts)> mergeChoices;
        // Stands in for the wall clock.
        std::function<WallTime()> now;
    };
    Hooks hooks;

    void Beep() override;
    Answer Ask(const std::string& title, const std::string& text, MessageIcon icon) override;
    void ShowError(const std::string& title, const std::string& text) override;
    void ScrollIntoView(const CellRect& rect, int keepLeft) override;
    bool ScrollBy(int dx, int dy) override;
    void FocusKeyEditor() override;
    void OpenRowMenu(int pageX, int pageY) override;
    void SetCaption(const std::string& caption) override;
    void ShowUnsavedChanges(bool unsaved) override;
    void ResizePaintBox(int width, int height) override;
    std::unique_ptr<PageCanvas> CreateScreenCanvas(int width, int height) override;
    void PresentScreenCanvas(PageCanvas& canvas) override;
    PrinterMetrics Printer() override;
    int ScreenPixelsPerInch() override;
    CalendarDate Today() override;
    WallTime Now() override;
    PageColours DesktopColours() override;
    std::optional<std::pair<int, int>> AskCarryOver(int hours, int minutes) override;
    std::optional<std::string> AskOpenFileName() override;
    std::optional<std::string> AskSaveFileName() override;
    Answer AskChoice(const std::string& title, const std::string& text, const std::string& yes, const std::string& no,
                     const std::string& cancel, Answer preferred = Answer::Cancel) override;
    std::optional<std::vector<MergeSide>> AskMergeChoices(const std::string& otherName,
                                                          const std::vector<MergeConflict>& conflicts) override;
    std::optional<std::string> AskBackupFile(const std::vector<BackupEntry>& entries) override;
    void ShowNotice(const std::string& key, const std::string& text, std::optional<NoticeButton> button) override;
    void HideNotice(const std::string& key) override;
    void Post(std::function<void()> task) override;

    // Error boxes asked for before the window was on screen (a damaged
    // "options.dat" at start) wait for it: they show over it, not alone.
    void ShowWaitingErrors();

    // The printer of the window; its page sets the page size on screen too.
    QPrinter& PrinterDevice();
    // After a printer dialog: the document keeps the paper and orientation
    // codes. Answers whether they changed.
    bool TakePrinterCodes(TimeSheetApp& app);
    // Before drawing: paper and orientation codes read from a document go to the printer.
    void ApplyPrinterCodes(const TimeSheetApp& app);

private:
    void ShowCaption();
    // The file dialogs start in the folder of the current document, "Speichern
    // unter" with its name as well.
    void StartAtDocument(QFileDialog& dialog, bool withName) const;

    MainForm& m_window;
    std::unique_ptr<QPrinter> m_printer;
    std::int32_t m_appliedPaper = 0;
    std::int32_t m_appliedOrientation = 0;
    QString m_caption;
    bool m_unsaved = false;
    std::vector<std::pair<std::string, std::string>> m_waitingErrors;  // title, text
};

#pragma once

#include "sheet/CellCoors.h"
#include "sheet/PageColours.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class PageCanvas;
struct BackupEntry;
struct MergeConflict;
enum class MergeSide : std::uint8_t;

struct CalendarDate {
    int year = 2000;
    int month = 1;
    int day = 1;
    bool operator==(const CalendarDate&) const = default;
};

// The wall clock: the date and the minute of the day, 0..1439.
struct WallTime {
    CalendarDate date;
    int minute = 0;
    bool operator==(const WallTime&) const = default;
};

// The printer's page as the platform reports it; with no printer installed the
// platform answers a default A4 portrait page.
struct PrinterMetrics {
    int pageWidth = 0;   // pixels
    int pageHeight = 0;  // pixels
    int pixelsPerInch = 0;
};

enum class Answer { Yes, No, Cancel };
enum class MessageIcon { Error, Question, Information };
enum class PointerShape { Arrow, IBeam };
enum class MouseButton { Left, Right, Middle };

// The one button of a notice: its caption and what it does.
struct NoticeButton {
    std::string caption;
    std::function<void()> action;
};

// Everything the application core needs from the outside world. The Qt window
// implements it; tests use a fake. Texts are UTF-8.
class Platform {
public:
    virtual ~Platform() = default;

    virtual void Beep() = 0;
    virtual Answer Ask(const std::string& title, const std::string& text, MessageIcon icon) = 0;
    virtual void ShowError(const std::string& title, const std::string& text) = 0;

    // The view: scroll a page rectangle fully into view, or scroll by page
    // units. When the view is wide enough, the page from x = keepLeft to the
    // rectangle stays in view with it (the date columns beside a cell).
    // ScrollBy answers whether the view moved; at the end of its range it cannot.
    virtual void ScrollIntoView(const CellRect& rect, int keepLeft) = 0;
    virtual bool ScrollBy(int dx, int dy) = 0;
    virtual void FocusKeyEditor() = 0;
    virtual void OpenRowMenu(int pageX, int pageY) = 0;
    virtual void SetCaption(const std::string& caption) = 0;
    // The named document holds changes that its file does not have yet; the
    // caption shows it. Never true while no document is named.
    virtual void ShowUnsavedChanges(bool /*unsaved*/) {}

    // The page view: its size follows the page; an image is drawn off screen
    // and shown in one piece.
    virtual void ResizePaintBox(int width, int height) = 0;
    virtual std::unique_ptr<PageCanvas> CreateScreenCanvas(int width, int height) = 0;
    virtual void PresentScreenCanvas(PageCanvas& canvas) = 0;

    virtual PrinterMetrics Printer() = 0;
    virtual int ScreenPixelsPerInch() = 0;
    // The desktop's colours for the page on the screen (a high-contrast theme's
    // when one is chosen).
    virtual PageColours DesktopColours() { return {}; }

    virtual CalendarDate Today() = 0;
    virtual WallTime Now() = 0;

    // "Überstunden übertragen": shows whole hours and minutes, answers the
    // values on OK and nullopt when the dialog was closed otherwise.
    virtual std::optional<std::pair<int, int>> AskCarryOver(int hours, int minutes) = 0;

    // File dialogs; nullopt when the user cancels.
    virtual std::optional<std::string> AskOpenFileName() = 0;
    virtual std::optional<std::string> AskSaveFileName() = 0;

    // A question whose three buttons carry the given captions and answer Yes,
    // No and Cancel (an empty `no`: two buttons); Escape answers Cancel, and
    // Return `preferred`: Cancel, the safe choice, unless a command has a
    // safe choice of its own. A platform without named buttons asks the
    // plain question.
    virtual Answer AskChoice(const std::string& title, const std::string& text, const std::string& /*yes*/,
                             const std::string& /*no*/, const std::string& /*cancel*/,
                             Answer /*preferred*/ = Answer::Cancel)
    {
        return Ask(title, text, MessageIcon::Error);
    }
    // A notice in a bar above the page that never takes the focus: `text`
    // and, when given, one button. `key` names it: showing it again replaces
    // its text, HideNotice removes it; notices of other keys stay.
    virtual void ShowNotice(const std::string& key, const std::string& text, std::optional<NoticeButton> button) = 0;
    virtual void HideNotice(const std::string& key) = 0;

    // Runs `task` soon on the thread the core runs on; may be called from any
    // thread (a file written in the background says it is done).
    virtual void Post(std::function<void()> task) = 0;

    // The conflicts of a merge with `otherName` (the other version's file
    // name): answers the side chosen for each, in order, or nullopt when
    // the user cancelled the merge.
    virtual std::optional<std::vector<MergeSide>> AskMergeChoices(const std::string& /*otherName*/,
                                                                  const std::vector<MergeConflict>& /*conflicts*/)
    {
        return std::nullopt;
    }

    // Picks one of the kept versions of documents (newest first); nullopt
    // when cancelled. Answers the copy's path.
    virtual std::optional<std::string> AskBackupFile(const std::vector<BackupEntry>& /*entries*/)
    {
        return std::nullopt;
    }
};

// "Kommen/Gehen": the time clock writes into the cells a user types.
#include "app/EditingSession.h"
#include "app/TimeSheetDocument.h"
#include "editing/TimeClock.h"
#include "text/TextFormats.h"

#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>

namespace {

// "DD.MM." with zero padding; for example, the 4th of March gives "04.03.".
std::string DayText(const StampDay& date)
{
    char text[32];
    std::snprintf(text, sizeof text, "%02d.%02d.", date.day, date.month);
    return text;
}

}  // namespace

// Stamps the current time with the newest version's rounding and asks its questions. A cancel
// leaves the error empty, so nothing is shown.
void EditingSession::StampTimeClock()
{
    const StampOutcome outcome = Stamp(m_platform.Now(), std::nullopt, true);
    if (!outcome.error.empty())
        m_platform.ShowError("Kommen/Gehen", outcome.error);
}

// Typing still pending is stored first. roundMinutes, when given, overrides the newest version's
// rounding. timeText takes the rounded minute as a fraction of the day; for example, 450 gives
// 0.3125.
EditingSession::StampOutcome EditingSession::Stamp(WallTime now, std::optional<int> roundMinutes, bool ask)
{
    CommitPendingEdit();
    const RunningCommand running(*this);
    const TimeStore& store = m_document.Store();
    const int step = StampRoundingStep(roundMinutes.value_or(m_document.Settings().Newest().timeClock.roundMinutes));
    const int minute = RoundStampMinute(now.minute, step);
    const std::string timeText = FormatTimeOfDay(minute / 1440.0, m_format);
    const std::optional<StampPlan> plan = PlanStamp(store, {now.date.year, now.date.month, now.date.day}, minute);
    if (!plan)
        return {std::nullopt, "Das Datum liegt außerhalb der Jahre 2000 bis 2100."};

    std::optional<StampPlan::Target> target = plan->today;
    if (plan->shift) {
        // Without `ask`, an open shift from an earlier day always takes the stamp. With `ask`, Yes
        // ends that shift, No stamps today and Cancel stops.
        const Answer answer =
            !ask
                ? Answer::Yes
                : m_platform.AskChoice(
                      "Nachtschicht",
                      "Die Schicht seit Kommen " + FormatTimeOfDay(plan->shift->von, m_format) + " am " +
                          DayText(plan->shift->day) + " ist noch offen. Gehen " + timeText + " als ihr Ende eintragen?",
                      "Gehen am " + DayText(plan->shift->day), "Kommen heute", "Abbrechen", Answer::Yes);
        if (answer == Answer::Cancel)
            return {};
        if (answer == Answer::Yes)
            target = plan->shift;
    }
    if (!target)
        return {std::nullopt, "Alle zehn Zeilen des Tages sind gefüllt."};
    // A Gehen before its Kommen is written as a shift over midnight; only with `ask` is the user
    // asked first.
    if (target->beforeVon && ask &&
        m_platform.AskChoice("Über Mitternacht?",
                             "Gehen " + timeText + " liegt vor Kommen " + FormatTimeOfDay(target->von, m_format) +
                                 ". Als Schicht über Mitternacht eintragen?",
                             "Über Mitternacht", "", "Abbrechen") != Answer::Yes)
        return {};

    // The step starts on the stamped cell, so undoing it shows that cell.
    const StampDay& day = target->day;
    picker = CalendarDate{day.year, day.month, day.day};
    currentColumn = target->cell.column;
    currentRow = target->cell.row;
    {
        // The store change and its name form one undo step; the scope closes before the page is
        // searched.
        const ChangeScope change(*this);
        ApplyStamp(m_document.Store(), *target, minute);
        history.Name((target->cell.IsBis() ? "Gehen " : "Kommen ") + timeText);
    }
    ShowCellOfPicker(target->cell.column, target->cell.row);
    return {StampResult{picker, target->cell.row, target->cell.column, minute}, {}};
}

// Repaints the page and, while the cell has no drawn coordinates, tries pages 1 to pageCount in
// turn; cellcoors is indexed with row + 1. The cell is selected only once it is drawn; otherwise
// the last page tried stays shown.
void EditingSession::ShowCellOfPicker(int column, int row)
{
    const auto drawn = [&] {
        return !cellcoors[static_cast<std::size_t>(column)][static_cast<std::size_t>(row + 1)].IsZero();
    };
    RepaintPage();
    for (int page = 1; !drawn() && page <= pageCount; ++page) {
        shownPage = page;
        RepaintPage();
    }
    if (drawn())
        SelectCell(column, row + 1);
}

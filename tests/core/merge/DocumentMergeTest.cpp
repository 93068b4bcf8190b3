#include "merge/DocumentMerge.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// One version of a document; a cell never set is empty.
struct Version {
    TSettings settings;
    TimeStore store;
    PrinterCodes printer{9, 1};

    DocumentParts Parts() const { return {settings, store, printer}; }
};

CellValue Time(double hours)
{
    CellValue value;
    value.time = {hours / 24, 0, 1, 0};
    return value;
}

CellValue Text(const std::string& text)
{
    CellValue value;
    value.isSet = 1;
    value.text = text;
    return value;
}

CellValue CarryOver(double hours)
{
    CellValue value;
    value.hours = hours;
    return value;
}

const CellValue kEmpty{};

// Day 3 of July 2026, its first row.
constexpr int kRow = 20;

}  // namespace

TEST(DocumentMergeTest, EachCellTakesTheSideThatChangedItAndOnlyDifferentChangesConflict)
{
    struct Case {
        const char* name;
        int column;
        std::optional<CellValue> base;  // nullopt: merged without a base
        CellValue mine;
        CellValue theirs;
        CellValue merged;                                  // with every conflict still at mine's
        std::optional<std::vector<std::string>> conflict;  // field, base, mine, theirs
    };
    const std::vector<Case> cases = {
        // The two machines typed on different days: each day comes from its side.
        {"only theirs typed", 0, kEmpty, kEmpty, Time(8), Time(8), std::nullopt},
        {"only mine typed", 1, kEmpty, Time(17), kEmpty, Time(17), std::nullopt},
        {"both typed the same", 2, kEmpty, Time(12.5), Time(12.5), Time(12.5), std::nullopt},
        {"both typed differently", 0, Time(8), Time(8.25), Time(8.5), Time(8.25),
         std::vector<std::string>{"von1", "08:00", "08:15", "08:30"}},
        // A deletion is a change like any other.
        {"theirs cleared a time", 3, Time(16), Time(16), kEmpty, kEmpty, std::nullopt},
        {"mine cleared, theirs changed", 3, Time(16), kEmpty, Time(16.5), kEmpty,
         std::vector<std::string>{"bis2", "16:00", "", "16:30"}},
        {"theirs wrote a ticket", 6, kEmpty, kEmpty, Text("T-7"), Text("T-7"), std::nullopt},
        {"both changed a remark", 7, Text("alt"), Text("mein"), Text("ihr"), Text("mein"),
         std::vector<std::string>{"remark", "alt", "mein", "ihr"}},
        {"carry-over changed differently", kCarryOverColumn, CarryOver(0), CarryOver(5), CarryOver(-2.5), CarryOver(5),
         std::vector<std::string>{"carry_over", "0:00", "5:00", "-2:30"}},
        // Without a base nobody knows who changed what.
        {"no base: every difference", 0, std::nullopt, kEmpty, Time(9), kEmpty,
         std::vector<std::string>{"von1", "", "", "09:00"}},
        {"no base: the same value", 0, std::nullopt, Time(9), Time(9), Time(9), std::nullopt},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const CellAddress at{2026, 7, row.column == kCarryOverColumn ? 0 : kRow, row.column};
        Version base;
        Version mine;
        Version theirs;
        if (row.base)
            WriteCell(base.store, at, *row.base);
        WriteCell(mine.store, at, row.mine);
        WriteCell(theirs.store, at, row.theirs);
        std::vector<DocumentParts> bases;
        if (row.base)
            bases.push_back(base.Parts());
        DocumentMerge merge = MergeDocuments(bases, mine.Parts(), theirs.Parts(), RegionalFormat::German());

        ApplyCellWrites(merge, mine.store);
        EXPECT_TRUE(SameCellValue(at, ReadCell(mine.store, at), row.merged));
        ASSERT_EQ(merge.conflicts.size(), row.conflict ? 1u : 0u);
        if (!row.conflict)
            continue;
        const MergeConflict& conflict = merge.conflicts.front();
        ASSERT_TRUE(conflict.at);
        EXPECT_EQ(*conflict.at, at);
        EXPECT_EQ(conflict.field, (*row.conflict)[0]);
        EXPECT_EQ(conflict.base, row.base ? std::optional((*row.conflict)[1]) : std::nullopt);
        EXPECT_EQ(conflict.mine, (*row.conflict)[2]);
        EXPECT_EQ(conflict.theirs, (*row.conflict)[3]);

        // Choosing theirs writes theirs' value.
        const std::vector<MergeSide> choices{MergeSide::Theirs};
        ResolveConflicts(merge, choices);
        ApplyCellWrites(merge, mine.store);
        EXPECT_TRUE(SameCellValue(at, ReadCell(mine.store, at), row.theirs));
    }
}

TEST(DocumentMergeTest, AnExtraRowShownOnEitherSideStaysShown)
{
    Version base;
    Version mine;
    Version theirs;
    // Theirs showed the second row of day 3 and typed into it; mine typed day 1.
    theirs.store.MutableData(2026, 7, kRow + 1, 1).rowShown = 1;
    theirs.store.MutableData(2026, 7, kRow + 1, 0) = {7.0 / 24, 1, 1, 0};
    mine.store.MutableData(2026, 7, 0, 0) = {6.0 / 24, 0, 1, 0};
    const std::vector<DocumentParts> bases{base.Parts()};
    const DocumentMerge merge = MergeDocuments(bases, mine.Parts(), theirs.Parts(), RegionalFormat::German());

    EXPECT_TRUE(merge.conflicts.empty());
    ApplyCellWrites(merge, mine.store);
    EXPECT_EQ(mine.store.Data(2026, 7, kRow + 1, 1).rowShown, 1);
    EXPECT_EQ(mine.store.Data(2026, 7, kRow + 1, 0).time, 7.0 / 24);
    EXPECT_EQ(mine.store.Data(2026, 7, 0, 0).time, 6.0 / 24);
}

TEST(DocumentMergeTest, SettingsMergeOneByOneAndConflictsNameTheSetting)
{
    Version base;
    Version mine;
    Version theirs;
    mine.settings.pay.hourlyWage = 40;  // both, differently: a conflict
    theirs.settings.pay.hourlyWage = 45;
    theirs.settings.vacationDaysPerYear = 28;  // theirs alone
    mine.printer.orientation = 2;              // mine alone
    const std::vector<DocumentParts> bases{base.Parts()};
    DocumentMerge merge = MergeDocuments(bases, mine.Parts(), theirs.Parts(), RegionalFormat::German());

    ASSERT_EQ(merge.conflicts.size(), 1u);
    EXPECT_FALSE(merge.conflicts[0].at);
    EXPECT_EQ(merge.conflicts[0].field, "pay.hourlyWage");
    EXPECT_EQ(merge.conflicts[0].mine, "40");
    EXPECT_EQ(merge.conflicts[0].theirs, "45");
    EXPECT_EQ(merge.settings.settings.pay.hourlyWage, 40);
    EXPECT_EQ(merge.settings.settings.vacationDaysPerYear, 28);
    EXPECT_EQ(merge.printer.orientation, 2);

    const std::vector<MergeSide> choices{MergeSide::Theirs};
    ResolveConflicts(merge, choices);
    EXPECT_EQ(merge.settings.settings.pay.hourlyWage, 45);
    EXPECT_EQ(merge.settings.settings.vacationDaysPerYear, 28);
}

TEST(DocumentMergeTest, WithSeveralBasesOnlyAChangeAllAgreeOnIsSettled)
{
    // Mine typed 08:00 and saved twice: the older base lacks it, the newer
    // holds it. Theirs forked from the older one. Taking theirs' empty cell
    // because the newest base agrees with mine would drop mine's typing.
    Version older;
    Version newer;
    Version mine;
    Version theirs;
    const CellAddress at{2026, 7, kRow, 0};
    WriteCell(newer.store, at, Time(8));
    WriteCell(mine.store, at, Time(8));
    const std::vector<DocumentParts> bases{newer.Parts(), older.Parts()};
    const DocumentMerge merge = MergeDocuments(bases, mine.Parts(), theirs.Parts(), RegionalFormat::German());
    ASSERT_EQ(merge.conflicts.size(), 1u);
    EXPECT_EQ(merge.conflicts[0].mine, "08:00");
    EXPECT_EQ(merge.conflicts[0].theirs, "");
}

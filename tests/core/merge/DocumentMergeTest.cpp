/*
 * Tests the three-way merge of a document made of settings versions, a store of time cells and
 * printer codes. MergeDocuments compares mine and theirs against zero or more bases and returns
 * cell writes, merged settings and printer, and a list of conflicts; in the merged result each
 * conflict holds mine's value. ApplyCellWrites puts the merged cells into a store, and
 * ResolveConflicts takes one MergeSide per conflict and rewrites the chosen values, after which
 * the writes must be applied again. A conflict names either a cell address or a settings field,
 * and a settings conflict can also name the month of its version.
 */
#include "merge/DocumentMerge.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// One version of a document; a cell never set is empty.
struct Version {
    SettingsVersions settings;
    TimeStore store;
    // Printer codes start equal on every side, so they merge without a conflict unless a test
    // changes one.
    PrinterCodes printer{9, 1};

    DocumentParts Parts() const { return {settings, store, printer}; }
};

// Stores the hours as a fraction of a day, e.g. Time(8) holds 8/24; conflict texts format it back
// as 08:00.
CellValue Time(double hours)
{
    CellValue value;
    value.time = {hours / 24, 0, 1, 0};
    return value;
}

// Marks the cell as set besides holding the text.
CellValue Text(const std::string& text)
{
    CellValue value;
    value.isSet = 1;
    value.text = text;
    return value;
}

// Carry-over values are held as plain hours, which conflict texts print as h:mm, e.g. -2.5 as
// -2:30.
CellValue CarryOver(double hours)
{
    CellValue value;
    value.hours = hours;
    return value;
}

// A default-constructed cell, equal to any cell never written.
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
    // Columns 0 to 3 hold times and columns 6 and 7 texts; the conflict field name follows the
    // column, e.g. column 0 reports von1 and column 3 bis2.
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
        // Carry-over cells sit in row 0 of the month, every other case in kRow.
        const CellAddress at{2026, 7, row.column == kCarryOverColumn ? 0 : kRow, row.column};
        Version base;
        Version mine;
        Version theirs;
        // The base store is written only when the case has one, and bases stays empty otherwise,
        // which turns every difference into a conflict.
        if (row.base)
            WriteCell(base.store, at, *row.base);
        WriteCell(mine.store, at, row.mine);
        WriteCell(theirs.store, at, row.theirs);
        std::vector<DocumentParts> bases;
        if (row.base)
            bases.push_back(base.Parts());
        DocumentMerge merge = MergeDocuments(bases, mine.Parts(), theirs.Parts(), RegionalFormat::German());

        // The merge is applied onto mine's store, so a cell in conflict keeps mine's value until
        // it is resolved.
        ApplyCellWrites(merge, mine.store);
        EXPECT_TRUE(SameCellValue(at, ReadCell(mine.store, at), row.merged));
        ASSERT_EQ(merge.conflicts.size(), row.conflict ? 1u : 0u);
        if (!row.conflict)
            continue;
        // With exactly one conflict, the front entry belongs to this cell, and its at holds the
        // address because it is a cell conflict.
        const MergeConflict& conflict = merge.conflicts.front();
        ASSERT_TRUE(conflict.at);
        EXPECT_EQ(*conflict.at, at);
        EXPECT_EQ(conflict.field, (*row.conflict)[0]);
        // Without a base the conflict carries no base text at all, not an empty one.
        EXPECT_EQ(conflict.base, row.base ? std::optional((*row.conflict)[1]) : std::nullopt);
        EXPECT_EQ(conflict.mine, (*row.conflict)[2]);
        EXPECT_EQ(conflict.theirs, (*row.conflict)[3]);

        // Choosing theirs writes theirs' value.
        const std::vector<MergeSide> choices{MergeSide::Theirs};
        // One choice per conflict, in the order of merge.conflicts; the writes must be applied
        // again before the store shows the choice.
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
    // Settings merge field by field, so one conflicting field does not hold back the unrelated
    // changes of either side.
    mine.settings.Single().pay.hourlyWage = 40;  // both, differently: a conflict
    theirs.settings.Single().pay.hourlyWage = 45;
    theirs.settings.Single().vacationDaysPerYear = 28;  // theirs alone
    theirs.settings.Single().currency = u"CHF";         // theirs alone, for the whole document
    mine.printer.orientation = 2;                       // mine alone
    const std::vector<DocumentParts> bases{base.Parts()};
    DocumentMerge merge = MergeDocuments(bases, mine.Parts(), theirs.Parts(), RegionalFormat::German());

    ASSERT_EQ(merge.conflicts.size(), 1u);
    // A settings conflict has no cell address.
    EXPECT_FALSE(merge.conflicts[0].at);
    EXPECT_EQ(merge.conflicts[0].field, "pay.hourlyWage");
    EXPECT_FALSE(merge.conflicts[0].version);  // one version on every side: no month to tell apart
    EXPECT_EQ(merge.conflicts[0].mine, "40");
    EXPECT_EQ(merge.conflicts[0].theirs, "45");
    // Until resolved the conflicting wage holds mine's 40, while theirs' other changes and mine's
    // printer orientation are taken in.
    EXPECT_EQ(merge.settings.Merged().Newest().pay.hourlyWage, 40);
    EXPECT_EQ(merge.settings.Merged().Newest().vacationDaysPerYear, 28);
    EXPECT_EQ(merge.settings.Merged().Newest().currency, u"CHF");
    EXPECT_EQ(merge.printer.orientation, 2);

    const std::vector<MergeSide> choices{MergeSide::Theirs};
    ResolveConflicts(merge, choices);
    // Resolving changes only the field in conflict; theirs' vacation days stay as merged.
    EXPECT_EQ(merge.settings.Merged().Newest().pay.hourlyWage, 45);
    EXPECT_EQ(merge.settings.Merged().Newest().vacationDaysPerYear, 28);
}

namespace {

constexpr SettingsMonth kMarch{2026, 3};
constexpr SettingsMonth kJanuary{2027, 1};

// A version from `from` on with its own hourly wage.
void Wage(SettingsVersions& settings, SettingsMonth from, double wage)
{
    // AddFrom returns the index of the new version, which Edit then changes through the lambda.
    settings.Edit(settings.AddFrom(from), [&](Settings& s) { s.pay.hourlyWage = wage; });
}

// Removes the versions whose start month equals from.
void RemoveFrom(SettingsVersions& settings, SettingsMonth from)
{
    for (std::size_t i = 0; i < settings.Count(); ++i)
        if (settings[i].from == from)
            settings.Remove(i);
}

}  // namespace

TEST(DocumentMergeTest, SettingsVersionsMatchByTheirMonthAndMergeWithin)
{
    using Change = std::function<void(SettingsVersions&)>;
    using Wages = std::vector<std::pair<SettingsMonth, double>>;
    struct Case {
        const char* name;
        Change base;  // on top of a first version with a wage of 10
        Change mine;
        Change theirs;
        Wages merged;
        std::optional<std::vector<std::string>> conflict;  // mine, theirs of pay.hourlyWage from March
    };
    const Change none = [](SettingsVersions&) {};
    const std::vector<Case> cases = {
        {"a raise on one side, times typed on the other",
         none,
         [](auto& s) { Wage(s, kMarch, 12); },
         none,
         {{kFirstSettingsMonth, 10}, {kMarch, 12}},
         std::nullopt},
        {"the same version changed differently",
         [](auto& s) { Wage(s, kMarch, 12), Wage(s, kJanuary, 14); },
         [](auto& s) { Wage(s, kMarch, 13); },
         [](auto& s) { Wage(s, kMarch, 15); },
         {{kFirstSettingsMonth, 10}, {kMarch, 13}, {kJanuary, 14}},
         std::vector<std::string>{"13", "15"}},
        {"the same version added on both sides alike",
         none,
         [](auto& s) { Wage(s, kMarch, 12); },
         [](auto& s) { Wage(s, kMarch, 12); },
         {{kFirstSettingsMonth, 10}, {kMarch, 12}},
         std::nullopt},
        {"removed on one side, unchanged on the other",
         [](auto& s) { Wage(s, kMarch, 12); },
         none,
         [](auto& s) { RemoveFrom(s, kMarch); },
         {{kFirstSettingsMonth, 10}},
         std::nullopt},
        {"removed on one side, changed on the other: kept as changed",
         [](auto& s) { Wage(s, kMarch, 12); },
         [](auto& s) { RemoveFrom(s, kMarch); },
         [](auto& s) { Wage(s, kMarch, 13); },
         {{kFirstSettingsMonth, 10}, {kMarch, 13}},
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Version base;
        base.settings.Single().pay.hourlyWage = 10;
        c.base(base.settings);
        // Mine and theirs begin as copies of base, so they differ only by the case's own changes.
        Version mine = base;
        Version theirs = base;
        c.mine(mine.settings);
        c.theirs(theirs.settings);
        // Theirs always types one cell, so each case also shows that the settings outcome leaves
        // cell merging untouched.
        WriteCell(theirs.store, {2026, 7, kRow, 0}, Time(8));
        const std::vector<DocumentParts> bases{base.Parts()};
        DocumentMerge merge = MergeDocuments(bases, mine.Parts(), theirs.Parts(), RegionalFormat::German());

        ASSERT_EQ(merge.writes.size(), 1u);  // theirs' typing is never in question
        if (c.conflict) {
            ASSERT_EQ(merge.conflicts.size(), 1u);
            EXPECT_EQ(merge.conflicts[0].field, "pay.hourlyWage");
            // The conflict belongs to the March version, whose base wage was 12.
            EXPECT_EQ(merge.conflicts[0].version, kMarch);
            EXPECT_EQ(merge.conflicts[0].base, "12");
            EXPECT_EQ(merge.conflicts[0].mine, (*c.conflict)[0]);
            EXPECT_EQ(merge.conflicts[0].theirs, (*c.conflict)[1]);
        } else {
            EXPECT_TRUE(merge.conflicts.empty());
        }
        const SettingsVersions merged = merge.settings.Merged();
        Wages wages;
        // Collects each version's start month and wage in order, so the expectation checks both
        // which versions survive and their values.
        for (const SettingsVersions::Version& version : merged.All())
            wages.emplace_back(version.from, version.settings.pay.hourlyWage);
        EXPECT_EQ(wages, c.merged);

        if (c.conflict) {
            const std::vector<MergeSide> choices{MergeSide::Theirs};
            ResolveConflicts(merge, choices);
            // After choosing theirs, the March version at index 1 holds 15, while January at index
            // 2 keeps 14.
            EXPECT_EQ(merge.settings.Merged()[1].settings.pay.hourlyWage, 15);
            EXPECT_EQ(merge.settings.Merged()[2].settings.pay.hourlyWage, 14);  // the other version untouched
        }
    }
}

TEST(DocumentMergeTest, AVersionOneSideHoldsTakesInTheOthersChangesOfTheVersionBefore)
{
    using Change = std::function<void(SettingsVersions&)>;
    using Wages = std::vector<std::pair<SettingsMonth, double>>;
    // Returns a change that sets the wage of the first version, index 0.
    const auto firstWage = [](double wage) {
        return [wage](SettingsVersions& s) { s.Edit(0, [wage](Settings& t) { t.pay.hourlyWage = wage; }); };
    };
    struct Case {
        const char* name;
        Change base;  // on top of a first version with a wage of 10
        Change mine;
        Change theirs;
        Wages merged;                                      // conflicts at mine's
        std::optional<std::vector<std::string>> conflict;  // base, mine, theirs of the wage from March
        std::optional<double> newestSick;                  // the newest version's sick day hours; none: unchanged
    };
    const Change none = [](SettingsVersions&) {};
    // A version added on one side starts as a copy of the version before it; when the other side
    // changes that earlier version, the change flows into the added one wherever the added version
    // left the field as copied. E.g. mine splits off March only to set sick hours 7 and theirs
    // raises the first wage to 11: March ends with 11 and 7. If mine's March sets its own wage of
    // 12, that differs from the 10 it copied, and the result is a conflict with base 10, mine 12
    // and theirs 11.
    const std::vector<Case> cases = {
        {"split off on one side, the wage changed on the other",
         none,
         [](auto& s) { s.Edit(s.AddFrom(kMarch), [](Settings& t) { t.pay.sickDayHours = 7; }); },
         firstWage(11),
         {{kFirstSettingsMonth, 11}, {kMarch, 11}},
         std::nullopt,
         7},
        {"the same the other way round",
         none,
         firstWage(11),
         [](auto& s) { s.Edit(s.AddFrom(kMarch), [](Settings& t) { t.pay.sickDayHours = 7; }); },
         {{kFirstSettingsMonth, 11}, {kMarch, 11}},
         std::nullopt,
         7},
        {"a raise split off on one side, the wage changed on the other",
         none,
         [](auto& s) { Wage(s, kMarch, 12); },
         firstWage(11),
         {{kFirstSettingsMonth, 11}, {kMarch, 12}},
         std::vector<std::string>{"10", "12", "11"},
         std::nullopt},
        {"removed on one side with the wage before it changed, the version unchanged on the other",
         [](auto& s) { Wage(s, kMarch, 12); },
         none,
         [&](auto& s) { RemoveFrom(s, kMarch), firstWage(11)(s); },
         {{kFirstSettingsMonth, 11}},
         std::nullopt,
         std::nullopt},
        {"removed on one side with the sick hours before it changed, the version changed on the other",
         [](auto& s) { Wage(s, kMarch, 12); },
         [](auto& s) { Wage(s, kMarch, 13); },
         [](auto& s) {
             RemoveFrom(s, kMarch);
             s.Edit(0, [](Settings& t) { t.pay.sickDayHours = 7; });
         },
         {{kFirstSettingsMonth, 10}, {kMarch, 13}},
         std::nullopt,
         7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Version base;
        base.settings.Single().pay.hourlyWage = 10;
        c.base(base.settings);
        Version mine = base;
        Version theirs = base;
        c.mine(mine.settings);
        c.theirs(theirs.settings);
        const std::vector<DocumentParts> bases{base.Parts()};
        const DocumentMerge merge = MergeDocuments(bases, mine.Parts(), theirs.Parts(), RegionalFormat::German());
        if (c.conflict) {
            ASSERT_EQ(merge.conflicts.size(), 1u);
            EXPECT_EQ(merge.conflicts[0].field, "pay.hourlyWage");
            EXPECT_EQ(merge.conflicts[0].version, kMarch);
            // The base text comes from the version before, as base holds no March version in the
            // added-version cases.
            EXPECT_EQ(merge.conflicts[0].base, (*c.conflict)[0]);
            EXPECT_EQ(merge.conflicts[0].mine, (*c.conflict)[1]);
            EXPECT_EQ(merge.conflicts[0].theirs, (*c.conflict)[2]);
        } else {
            EXPECT_TRUE(merge.conflicts.empty());
        }
        const SettingsVersions merged = merge.settings.Merged();
        Wages wages;
        for (const SettingsVersions::Version& version : merged.All())
            wages.emplace_back(version.from, version.settings.pay.hourlyWage);
        EXPECT_EQ(wages, c.merged);
        // Cases without newestSick expect the sick hours of base's newest version unchanged.
        EXPECT_EQ(merged.Newest().pay.sickDayHours, c.newestSick.value_or(base.settings.Newest().pay.sickDayHours));
    }
}

TEST(DocumentMergeTest, OwnHolidaysMergeOneByOneByNameAndRule)
{
    OwnHoliday outing;
    outing.name = u"Betriebsausflug";
    outing.month = 6;
    outing.day = 24;
    OwnHoliday ascension = outing;  // the same name by another rule is another holiday
    ascension.kind = OwnHolidayKind::FromEaster;
    ascension.easterOffset = 39;
    OwnHoliday fair = outing;
    fair.name = u"Kirmes";
    fair.month = 9;
    fair.day = 1;
    // The same holiday as outing, differing only in its tick.
    OwnHoliday unticked = outing;
    unticked.ticked = false;

    using List = std::vector<OwnHoliday>;
    struct Case {
        const char* name;
        std::optional<List> base;  // nullopt: merged without a base
        List mine;
        List theirs;
        List merged;                                       // a conflict at mine's
        std::optional<std::vector<std::string>> conflict;  // base, mine, theirs
    };
    // Holidays are matched by name together with their rule, so outing and ascension merge as two
    // entries; in a conflict, a side that lacks the holiday is shown as keiner, and an unticked
    // one carries an extra note in its text.
    const std::vector<Case> cases = {
        {"added on both sides, each another", List{}, {outing}, {ascension}, {outing, ascension}, std::nullopt},
        {"the same added on both sides", List{}, {outing}, {outing}, {outing}, std::nullopt},
        {"added on one side, another removed on the other", List{fair}, {fair, outing}, {}, {outing}, std::nullopt},
        {"unticked on one side, another added on the other",
         List{outing},
         {unticked},
         {outing, fair},
         {unticked, fair},
         std::nullopt},
        {"removed on one side, unticked on the other",
         List{outing, fair},
         {fair},
         {unticked, fair},
         {fair},
         std::vector<std::string>{"Betriebsausflug (24.06., 2000-2100)", "keiner",
                                  "Betriebsausflug (24.06., 2000-2100, nicht angehakt)"}},
        {"without a base, a holiday only one side holds is asked",
         std::nullopt,
         {outing, fair},
         {fair},
         {outing, fair},
         std::vector<std::string>{"", "Betriebsausflug (24.06., 2000-2100)", "keiner"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Version base;
        Version mine;
        Version theirs;
        // Own holidays live in the single version of each side; without a base an empty list is
        // set, but the base is not passed.
        base.settings.Single().ownHolidays = c.base.value_or(List{});
        mine.settings.Single().ownHolidays = c.mine;
        theirs.settings.Single().ownHolidays = c.theirs;
        std::vector<DocumentParts> bases;
        if (c.base)
            bases.push_back(base.Parts());
        DocumentMerge merge = MergeDocuments(bases, mine.Parts(), theirs.Parts(), RegionalFormat::German());
        // In these cases the merged list keeps mine's holidays first, with theirs' additions after
        // them.
        EXPECT_EQ(merge.settings.Merged().Newest().ownHolidays, c.merged);
        if (!c.conflict) {
            EXPECT_TRUE(merge.conflicts.empty());
            continue;
        }
        ASSERT_EQ(merge.conflicts.size(), 1u);
        EXPECT_EQ(merge.conflicts[0].field, "ownHolidays");
        // A missing base text compares as empty.
        EXPECT_EQ(merge.conflicts[0].base.value_or(""), (*c.conflict)[0]);
        EXPECT_EQ(merge.conflicts[0].mine, (*c.conflict)[1]);
        EXPECT_EQ(merge.conflicts[0].theirs, (*c.conflict)[2]);
        // Theirs chosen: only the holidays in question change.
        ResolveConflicts(merge, std::vector<MergeSide>{MergeSide::Theirs});
        // With a base, the conflict was outing removed against outing unticked, so choosing theirs
        // adds unticked after fair; without a base, theirs lacks outing, so it is dropped and only
        // fair remains.
        EXPECT_EQ(merge.settings.Merged().Newest().ownHolidays, (c.base ? List{fair, unticked} : List{fair}));
    }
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
    // Bases are passed newest first; the newer base alone would credit the 08:00 to an unchanged
    // side, but the older one disagrees.
    const std::vector<DocumentParts> bases{newer.Parts(), older.Parts()};
    const DocumentMerge merge = MergeDocuments(bases, mine.Parts(), theirs.Parts(), RegionalFormat::German());
    ASSERT_EQ(merge.conflicts.size(), 1u);
    // The disagreement shows as a conflict between mine's 08:00 and theirs' empty cell instead of
    // a silent choice.
    EXPECT_EQ(merge.conflicts[0].mine, "08:00");
    EXPECT_EQ(merge.conflicts[0].theirs, "");
}

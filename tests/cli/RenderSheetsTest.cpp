#include "persistence/OptionsFile.h"
#include "support/BusyMonth.h"

#include "cli/RunCli.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// `render … --out X.pdf` writes every sheet of the month, as printed.
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int PdfPages(const fs::path& path)
{
    const std::string pdf = ReadAll(path);
    int pages = 0;
    for (const char* marker : {"/Type /Page\n", "/Type /Page\r"})
        for (std::size_t at = pdf.find(marker); at != std::string::npos; at = pdf.find(marker, at + 1))
            ++pages;
    return pages;
}

std::size_t Count(const std::string& text, const std::string& what)
{
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

class RenderSheetsTest : public ::testing::Test {
protected:
    fs::path dir;

    void SetUp() override
    {
        if (RunCli("--help").out.find("render") == std::string::npos)
            GTEST_SKIP() << "built without the Qt canvas";
        dir = fs::temp_directory_path() / ("rera-sheets-" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }

    void TearDown() override
    {
        if (!dir.empty())
            fs::remove_all(dir);
    }

    // A month of 2026 with `rowsPerDay` rows shown for every day.
    fs::path Document(int month, int rowsPerDay, double cellMargin)
    {
        Settings settings;
        settings.layout.cellMarginMm = cellMargin;
        TimeStore store;
        for (int day = 1; day <= 31; ++day)
            for (int extra = 1; extra < rowsPerDay; ++extra)
                store.MutableData(2026, month, 10 * (day - 1) + extra, 1).rowShown = 1;
        const fs::path path = dir / ("monat-" + std::to_string(month) + ".stz");
        EXPECT_TRUE(SaveDocumentFile(path.string(), SettingsVersions(settings), store, PrinterCodes{}).ok);
        return path;
    }

    // The text of the PDF's pages, by pdftotext; empty when it is missing.
    static std::string PdfText(const fs::path& pdf, int page)
    {
        const std::string command = "pdftotext -f " + std::to_string(page) + " -l " + std::to_string(page) + " " +
                                    Quote(pdf.string()) + " - 2>/dev/null";
        return RunShell(command).out;
    }
};

TEST_F(RenderSheetsTest, PdfHoldsEverySheetOfTheMonthAndPageOneSheet)
{
    struct Case {
        const char* name;
        int month;
        int rowsPerDay;
        double cellMargin;
    };
    // December lost its last rows and "Summe:"; July had a sheet with the
    // page head only.
    for (const Case& c :
         {Case{"December, 0.9 mm, three rows a day", 12, 3, 0.9}, Case{"July, seven rows a day", 7, 7, 1}}) {
        SCOPED_TRACE(c.name);
        const fs::path document = Document(c.month, c.rowsPerDay, c.cellMargin);
        const std::string month = c.month < 10 ? "2026-0" + std::to_string(c.month) : "2026-" + std::to_string(c.month);
        const fs::path all = dir / "alle.pdf";
        ASSERT_EQ(RunCli("render " + Quote(document.string()) + " --month " + month + " --out " + Quote(all.string()))
                      .exitCode,
                  0);
        const int pages = PdfPages(all);
        EXPECT_GE(pages, 2);

        const fs::path one = dir / "eine.pdf";
        ASSERT_EQ(RunCli("render " + Quote(document.string()) + " --month " + month + " --page 2 --out " +
                         Quote(one.string()))
                      .exitCode,
                  0);
        EXPECT_EQ(PdfPages(one), 1);

        if (PdfText(all, 1).empty())
            GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
        std::string text;
        for (int page = 1; page <= pages; ++page) {
            const std::string sheet = PdfText(all, page);
            EXPECT_NE(sheet.find(".2026"), std::string::npos) << "sheet " << page << " has no date";
            text += sheet;
        }
        for (int day = 1; day <= 31; ++day) {
            const std::string date = (day < 10 ? "0" : "") + std::to_string(day) + "." + month.substr(5) + ".2026";
            EXPECT_EQ(Count(text, date), static_cast<std::size_t>(c.rowsPerDay)) << date;
        }
        EXPECT_EQ(Count(text, "Summe:"), 1u);
    }
}

TEST_F(RenderSheetsTest, EveryLineBelowTheTableIsOnASheetOnce)
{
    struct Case {
        const char* name;
        BusyMonthShape shape;
    };
    // Each lost lines below the table, or the whole ticket table, below the
    // last sheet's edge: the row counts fill the last sheet at 300 dpi.
    const std::vector<Case> cases = {
        {"three rows a day, five tickets", {.rowsPerDay = 3}},
        {"245 rows, the last sheet full of rows", {.shownRows = 245}},
        {"seven rows a day, a ticket in every row", {.rowsPerDay = 7, .ticketNames = -1}},
        {"margin 0 mm", {.shownRows = 220, .marginMm = 0}},
        {"12 pt table font", {.shownRows = 216, .tableFontSize = 12}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const BusyMonth month = MakeBusyMonth(c.shape);
        const fs::path document = dir / "voll.stz";
        ASSERT_TRUE(
            SaveDocumentFile(document.string(), SettingsVersions(month.settings), month.store, PrinterCodes{}).ok);
        const fs::path pdf = dir / "voll.pdf";
        ASSERT_EQ(
            RunCli("render " + Quote(document.string()) + " --month 2026-07 --out " + Quote(pdf.string())).exitCode, 0);
        // pdftotext leaves out what lies outside a sheet.
        const std::string text = RunShell("pdftotext " + Quote(pdf.string()) + " - 2>/dev/null").out;
        if (text.empty())
            GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
        for (const std::string& line : month.summaryLines)
            EXPECT_EQ(Count(text, line), 1u) << line;
        for (const std::string& name : month.ticketNames)
            EXPECT_EQ(Count(text, name), 1u) << name;
    }
}

}  // namespace

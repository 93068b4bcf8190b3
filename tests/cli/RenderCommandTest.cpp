/*
 * Runs the render command on a one-day March 2024 document and checks the PNG and PDF pages it
 * writes. It also checks that the command prints nothing but its own error line, its refusals, and
 * how it handles the shared save targets. The fixture skips every test when --help does not list
 * render. Its files live in a folder named by the process id, which TearDown removes.
 */
#include "core/persistence/SaveTargets.h"
#include "persistence/OptionsFile.h"

#include "cli/RunCli.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::uint32_t BigEndian32(const std::string& bytes, std::size_t at)
{
    std::uint32_t v = 0;
    // Reads four bytes from at onward, most significant first; at + 3 must lie inside bytes.
    for (std::size_t i = 0; i < 4; ++i)
        v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
    return v;
}

class RenderCommandTest : public ::testing::Test {
protected:
    fs::path dir;
    fs::path document;

    void SetUp() override
    {
        if (RunCli("--help").out.find("render") == std::string::npos)
            GTEST_SKIP() << "built without the Qt canvas";

        dir = fs::temp_directory_path() / ("rera-render-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        // The name holds a non-ASCII letter, so the path passes through the command line with it.
        document = dir / "März.stz";
        Settings settings;
        TimeStore store;
        store.MutableData(2024, 3, 30, 0) = {8.0 / 24, 0, 1, 0};
        // 08:00 to 16:30 in row 30, with times as fractions of a day.
        store.MutableData(2024, 3, 30, 1) = {16.5 / 24, 0, 1, 0};
        ASSERT_TRUE(SaveDocumentFile(document.string(), SettingsVersions(settings), store, PrinterCodes{}).ok);
    }

    void TearDown() override
    {
        // dir stays empty when SetUp skipped, so nothing is removed then.
        if (!dir.empty())
            fs::remove_all(dir);
    }

    std::string Quoted(const fs::path& p) const { return "'" + p.string() + "'"; }
};

TEST_F(RenderCommandTest, WritesThePageAsPngAtScreenResolution)
{
    const fs::path out = dir / "seite.png";
    ASSERT_EQ(
        RunCli("render " + Quoted(document) + " --month 2024-03 --out " + Quoted(out), ">/dev/null 2>&1").exitCode, 0);
    const std::string png = ReadAll(out);
    ASSERT_GT(png.size(), 1000u);
    // The first eight bytes are the fixed PNG signature; bytes 16 and 20 hold the width and height
    // of the IHDR chunk, read big-endian.
    EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1A\n", 8));
    // A4 portrait at 96 dpi.
    EXPECT_EQ(BigEndian32(png, 16), 793u);
    EXPECT_EQ(BigEndian32(png, 20), 1122u);
}

TEST_F(RenderCommandTest, WritesThePageAsPdf)
{
    // The upper-case ending still selects PDF.
    const fs::path out = dir / "seite.PDF";
    ASSERT_EQ(RunCli("render " + Quoted(document) + " --month 2024-03 --page 1 --out " + Quoted(out), ">/dev/null 2>&1")
                  .exitCode,
              0);
    const std::string pdf = ReadAll(out);
    EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
}

TEST_F(RenderCommandTest, SpeaksOnlyForItself)
{
    // Without a runtime folder, and to a file that cannot be written: only the
    // command's own German line, none of Qt's notes.
    const std::string doc = Quoted(document);
    // env -u starts the program without XDG_RUNTIME_DIR; RunShell runs the line as given, with
    // stderr folded into the captured output.
    const std::string env = "env -u XDG_RUNTIME_DIR ";
    const CliRun png = RunShell(env + "'" + RERA_CLI_PATH + "' render " + doc + " --month 2024-03 --out " +
                                Quoted(dir / "seite.png") + " 2>&1");
    EXPECT_EQ(png.exitCode, 0);
    EXPECT_EQ(png.out, "");
    for (const char* name : {"fehlt/x.pdf", "fehlt/x.png"}) {
        const CliRun failed = RunShell(env + "'" + RERA_CLI_PATH + "' render " + doc + " --month 2024-03 --out " +
                                       Quoted(dir / name) + " 2>&1");
        EXPECT_EQ(failed.exitCode, 1);
        // The whole output must equal the one German line naming the target, so any extra note
        // fails the test.
        EXPECT_EQ(failed.out, "rerareraveded-cli render: Die Datei „" + (dir / name).string() +
                                  "“ konnte nicht gespeichert werden: Datei oder Ordner nicht gefunden. Eine "
                                  "vorhandene Datei dieses Namens ist unverändert.\n");
    }
}

TEST_F(RenderCommandTest, RefusesBadArgumentsAndMissingFiles)
{
    struct Case {
        const char* name;
        std::string args;
        int status;
    };
    const std::string doc = Quoted(document);
    const std::string out = Quoted(dir / "x.png");
    // Each bad argument must give exit 2 and a missing document exit 1; none of them may create
    // x.png or x.pdf.
    for (const Case& c :
         {Case{"no month", "render " + doc + " --out " + out, 2},
          Case{"month 13", "render " + doc + " --month 2024-13 --out " + out, 2},
          Case{"year outside the store", "render " + doc + " --month 1999-12 --out " + out, 2},
          Case{"page 0", "render " + doc + " --month 2024-03 --page 0 --out " + out, 2},
          // A sheet beyond the month's would hold the page head alone.
          Case{"page 9 of a one-sheet month", "render " + doc + " --month 2024-03 --page 9 --out " + out, 2},
          Case{"page 2 of it as PDF", "render " + doc + " --month 2024-03 --page 2 --out " + Quoted(dir / "x.pdf"), 2},
          Case{"neither png nor pdf", "render " + doc + " --month 2024-03 --out x.bmp", 2},
          Case{"no such document", "render " + Quoted(dir / "fehlt.stz") + " --month 2024-03 --out " + out, 1}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RunCli(c.args, ">/dev/null 2>&1").exitCode, c.status);
    }
    EXPECT_FALSE(fs::exists(dir / "x.png"));
    EXPECT_FALSE(fs::exists(dir / "x.pdf"));
    // The page refusal names the month as 03/2024 and the page asked for.
    EXPECT_EQ(RunCli("render " + doc + " --month 2024-03 --page 9 --out " + out, "2>&1").out,
              "rerareraveded-cli render: 03/2024 hat nur eine Seite, keine Seite 9\n");
}

}  // namespace

// A page goes out like every file the program writes.
TEST_F(RenderCommandTest, EveryTargetIsTreatedAsADocumentIs)
{
    for (const char* extension : {".png", ".pdf"}) {
        for (const SaveTarget& row : SaveTargets()) {
            SCOPED_TRACE(std::string(extension) + ": " + row.name);
            TempFolder folder;
            // Each SaveTarget row prepares out.png or out.pdf in a fresh folder;
            // SaveTargetProblems returns an empty string when the outcome fits that row.
            const std::string target = folder.Path(std::string("out") + extension);
            ASSERT_TRUE(row.make(folder, target));
            const CliRun run = RunCli("render " + Quoted(document) + " --month 2024-03 --out " + Quote(target), "2>&1");
            EXPECT_EQ(SaveTargetProblems(row, folder, target, run.exitCode == 0, run.out), "");
        }
    }
}

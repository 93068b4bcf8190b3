/*
 * Tests saving and loading of the document file, keeping an unreadable file under a new name, and
 * finding the data folder. SampleDocument builds one with changed settings, a day's entry, a set
 * ticket and printer codes, so a round trip that loses any part shows in the comparison. Each test
 * works in its own TempFolder, and several check its names afterwards to prove a save leaves no
 * temporary file beside the target. The data folder tests set XDG_DATA_HOME and HOME through
 * ScopedEnv and check where GetProgramDir points and when it creates that folder.
 */
#include "persistence/OptionsFile.h"

#include "FileBuilder.h"
#include "Samples.h"
#include "TempFolder.h"
#include "persistence/DataDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

Document SampleDocument()
{
    Document doc;
    doc.settings = SettingsVersions(ChangedSettings());
    // The stored day gets an entry and a set ticket with text, so the store compared after the
    // round trip is not empty.
    doc.store.MutableData(2024, 3, 30, 0) = {8.0 / 24, 0, 1, 0};
    doc.store.MutableTicket(2024, 3, 30).isSet = 1;
    doc.store.MutableTicket(2024, 3, 30).SetText("T-1");
    doc.printer = PrinterCodes{8, 2};
    return doc;
}

bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

}  // namespace

TEST(OptionsFileTest, SavedFileLoadsBack)
{
    TempFolder dir;
    const Document saved = SampleDocument();
    const std::string path = dir.Path("zeit.stz");
    const WriteResult written = SaveDocumentFile(path, saved);
    ASSERT_TRUE(written.ok) << written.message;
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"zeit.stz"});  // no temporary file left

    Document loaded;
    // Here LoadTimeSheetFile takes only a path and a document, and its other arguments keep their
    // defaults.
    ASSERT_EQ(LoadTimeSheetFile(path, loaded).status, ReadStatus::Read);
    EXPECT_EQ(loaded.settings, saved.settings);
    EXPECT_TRUE(loaded.store == saved.store);
    EXPECT_EQ(loaded.printer, saved.printer);

    // Saving again replaces the file.
    Document changed = saved;
    // After the second save and load, Newest() reports 99, which shows the file was replaced and
    // not just left as it was.
    changed.settings.EditAll([](Settings& s) { s.pay.hourlyWage = 99; });
    ASSERT_TRUE(SaveDocumentFile(path, changed).ok);
    ASSERT_EQ(LoadTimeSheetFile(path, loaded).status, ReadStatus::Read);
    EXPECT_EQ(loaded.settings.Newest().pay.hourlyWage, 99);
}

TEST(OptionsFileTest, FilesThatCannotBeReadAreReportedAndChangeNothing)
{
    TempFolder dir;
    std::filesystem::create_directory(dir.Path("ordner.stz"));
    // Turns a builder's bytes into the string that WriteBytes takes.
    const auto bytesOf = [](const FileBuilder& b) {
        return std::string(reinterpret_cast<const char*>(b.bytes.data()), b.Size());
    };
    // A leading double the reader accepts, followed by one byte, gives a file that breaks off
    // inside the first font, so the reason names the font.
    WriteBytes(dir.Path("kurz.stz"), bytesOf(FileBuilder().Double(6543247.0).Byte(1)));
    // A leading double alone, with a value the reader refuses, so the reason names the format.
    WriteBytes(dir.Path("alt.stz"), bytesOf(FileBuilder().Double(6543245.0)));
    // The empty file is shorter than the 8-byte double the reader needs first, and the reason says
    // so.
    WriteBytes(dir.Path("leer.stz"), "");

    struct Row {
        const char* name;
        ReadStatus status;
        const char* reason;
    };
    const std::vector<Row> rows = {
        {"fehlt.stz", ReadStatus::NotFound, "nicht gefunden"}, {"ordner.stz", ReadStatus::Unreadable, "Ordner"},
        {"kurz.stz", ReadStatus::Damaged, "Schriftart"},       {"alt.stz", ReadStatus::RefusedMarker, "Format"},
        {"leer.stz", ReadStatus::Damaged, "8 Bytes"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Loading into a filled document, then comparing it with a fresh sample, proves a failed
        // load leaves the document's settings and store as they were.
        Document doc = SampleDocument();
        const ReadResult result = LoadTimeSheetFile(dir.Path(row.name), doc);
        EXPECT_EQ(result.status, row.status);
        EXPECT_TRUE(Contains(result.message, dir.Path(row.name))) << result.message;
        EXPECT_TRUE(Contains(result.message, row.reason)) << result.message;
        EXPECT_EQ(doc.settings, SampleDocument().settings);
        EXPECT_TRUE(doc.store == SampleDocument().store);
    }
}

TEST(OptionsFileTest, FailedSaveKeepsWhatWasThereAndSaysWhy)
{
    TempFolder dir;
    WriteBytes(dir.Path("datei"), "not a folder");
    std::filesystem::create_directory(dir.Path("ziel.stz"));
    // The target folder gets content, which the test checks is still there after the failed save.
    std::filesystem::create_directory(dir.Path("ziel.stz/inhalt"));

    struct Row {
        const char* name;
        std::string path;
        const char* reason;
    };
    const std::vector<Row> rows = {
        {"parent is a file", dir.Path("datei/x.stz"), "kein Ordner"},
        {"parent is missing", dir.Path("fehlt/x.stz"), "nicht gefunden"},
        {"a folder stands where the file should go", dir.Path("ziel.stz"), "Ordner"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const WriteResult result = SaveDocumentFile(row.path, SampleDocument());
        EXPECT_FALSE(result.ok);
        EXPECT_TRUE(Contains(result.message, row.path)) << result.message;
        EXPECT_TRUE(Contains(result.message, row.reason)) << result.message;
    }
    EXPECT_EQ(ReadBytes(dir.Path("datei")), "not a folder");
    EXPECT_TRUE(std::filesystem::is_directory(dir.Path("ziel.stz/inhalt")));
    // Only the two planted entries may remain, so neither failed save left a temporary file
    // behind.
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"datei", "ziel.stz"}));  // no temporary file left
}

TEST(OptionsFileTest, SavingThroughALinkReplacesTheLinkedFile)
{
    TempFolder dir;
    std::filesystem::create_directory(dir.Path("echt"));
    WriteBytes(dir.Path("echt/options.dat"), "old");
    // The link's target is relative, so it is resolved against the link's own folder.
    std::filesystem::create_symlink("echt/options.dat", dir.Path("link.dat"));
    ASSERT_TRUE(SaveDocumentFile(dir.Path("link.dat"), SampleDocument()).ok);
    // The save writes through to the linked file and leaves the link itself a link.
    EXPECT_TRUE(std::filesystem::is_symlink(dir.Path("link.dat")));
    Document doc;
    EXPECT_EQ(LoadTimeSheetFile(dir.Path("echt/options.dat"), doc).status, ReadStatus::Read);
}

TEST(OptionsFileTest, UnreadableFileIsKeptUnderANewName)
{
    TempFolder dir;
    const std::string path = dir.Path("options.dat");
    WriteBytes(path, "kaputt 1");
    const KeepResult first = KeepUnreadableFile(path, "2026-12-17");
    ASSERT_TRUE(first.ok) << first.message;
    EXPECT_EQ(first.keptAs, path + ".defekt-2026-12-17");

    WriteBytes(path, "kaputt 2");
    // The first name is taken, so the same suffix gets "-2".
    const KeepResult second = KeepUnreadableFile(path, "2026-12-17");
    ASSERT_TRUE(second.ok) << second.message;
    EXPECT_EQ(second.keptAs, path + ".defekt-2026-12-17-2");

    EXPECT_EQ(ReadBytes(first.keptAs), "kaputt 1");
    EXPECT_EQ(ReadBytes(second.keptAs), "kaputt 2");
    // Keeping moves the file away, so the original path no longer exists.
    EXPECT_FALSE(std::filesystem::exists(path));

    const KeepResult missing = KeepUnreadableFile(dir.Path("fehlt.dat"), "x");
    EXPECT_FALSE(missing.ok);
    EXPECT_TRUE(Contains(missing.message, "fehlt.dat"));
}

TEST(DataDirectoryTest, FollowsXdgDataHomeAndIsCreatedOnlyForSaving)
{
    TempFolder dir;
    const ScopedEnv xdg("XDG_DATA_HOME", dir.Path("data").c_str());
    // The folder is XDG_DATA_HOME with the fixed subpath appended, ending in a slash.
    const std::string expected = dir.Path("data") + "/PELVORN/Rerareraveded/";

    // Asked without saving, GetProgramDir only computes the path and creates nothing.
    EXPECT_EQ(GetProgramDir(false, "/opt/rera/"), expected);
    EXPECT_FALSE(std::filesystem::exists(dir.Path("data")));
    EXPECT_EQ(GetProgramDir(true, "/opt/rera/"), expected);
    EXPECT_TRUE(std::filesystem::is_directory(expected));
}

TEST(DataDirectoryTest, FallsBackToHomeThenToTheProgramFolder)
{
    TempFolder dir;
    {
        // A relative XDG_DATA_HOME is ignored, so the path falls back to .local/share under HOME.
        const ScopedEnv xdg("XDG_DATA_HOME", "relative/is/ignored");
        const ScopedEnv home("HOME", dir.Path().c_str());
        EXPECT_EQ(GetSpecialFolder(SpecialFolder::AppData), dir.Path(".local/share"));
        EXPECT_EQ(GetProgramDir(false, "/opt/rera/"), dir.Path(".local/share/PELVORN/Rerareraveded/"));
    }
    {
        // A folder that cannot be created makes the later write fail, not this call.
        WriteBytes(dir.Path("file"), "x");
        // XDG_DATA_HOME points at a regular file, so no folder can be made below it.
        const ScopedEnv xdg("XDG_DATA_HOME", dir.Path("file").c_str());
        const std::string path = GetProgramDir(true, "/opt/rera/");
        EXPECT_EQ(path, dir.Path("file/PELVORN/Rerareraveded/"));
        // The save into that path is where the failure surfaces.
        EXPECT_FALSE(SaveDocumentFile(path + kOptionsFileName, SampleDocument()).ok);
    }
}

/*
 * Exercises the file commands of a TimeSheetApp's document against a FakePlatform that is handed
 * scripted answers, file names and carry-over values, and that records the questions, errors,
 * captions and repaints it receives. The fixture points the data and program folders into a
 * TempFolder and writes real document files there, so each test checks both the in-memory state
 * and the files read back with LoadTimeSheetFile. The fake's queues are used up one entry per
 * dialog, so tests fill answers, openFileNames or saveFileNames before the call that shows the
 * dialog. The last test swaps in a subclass that runs a one-shot callback inside a dialog, to show
 * that no document is replaced while a command waits.
 */
#include "app/TimeSheetApp.h"

#include "core/persistence/FileBuilder.h"
#include "core/persistence/TempFolder.h"
#include "persistence/Backups.h"
#include "persistence/DocumentReader.h"
#include "persistence/OptionsFile.h"
#include "support/FakePlatform.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>

namespace {

// Expected caption prefix; every caption check compares against this alone or with " - [path]"
// appended.
const std::string kCaption = "PELVORN Rerareraveded 1.0";

// Substring check, used because the tests pin only parts of error and question texts.
bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// Members are initialized in declaration order, so dir and platform already exist when app is
// built with a reference to platform.
class FileCommandsTest : public testing::Test {
protected:
    FileCommandsTest() : app(platform, RegionalFormat::German())
    {
        // Options and backup copies land under this data folder, which later tests inspect
        // directly. The program folder gets a trailing slash and the data folder does not.
        app.Document().SetDataDir(dir.Path("data"));
        app.Document().SetProgramDir(dir.Path("prog") + "/");
    }

    // A document on disk with one time, one setting and printer codes.
    std::string SaveDocument(const std::string& name, double lohn = 33)
    {
        // Built and written without the app, so reading it back tests only the open path. Its wage
        // and entry differ from PutInMemory's, so ExpectMemoryUnchanged can tell which state is
        // loaded.
        Document doc;
        doc.settings.Single().pay.hourlyWage = lohn;
        // The same 8.0 / 24 expression is compared after loading, so exact double equality holds.
        doc.store.MutableData(2024, 3, 30, 0) = {8.0 / 24, 0, 1, 0};
        doc.printer = PrinterCodes{11, 2};
        const std::string path = dir.Path(name);
        // EXPECT rather than ASSERT because the helper returns a value; a failed write is recorded
        // and the test goes on.
        EXPECT_TRUE(SaveDocumentFile(path, doc).ok);
        return path;
    }

    // Marker state that differs from SaveDocument's file in both the wage and the entry's date.
    void PutInMemory()
    {
        app.Document().Settings().Single().pay.hourlyWage = 12;
        app.Document().Store().MutableData(2030, 1, 0, 0) = {0.25, 0, 1, 0};
    }

    // Besides the marker values, checks that the saved file's entry did not come in.
    void ExpectMemoryUnchanged()
    {
        EXPECT_EQ(app.Document().Settings().Single().pay.hourlyWage, 12);
        EXPECT_EQ(app.Document().Store().Data(2030, 1, 0, 0).time, 0.25);
        EXPECT_EQ(app.Document().Store().Data(2024, 3, 30, 0).isSet, 0);
    }

    TempFolder dir;
    FakePlatform platform;
    TimeSheetApp app;
};

}  // namespace

TEST_F(FileCommandsTest, OpenAsksFirstAndGoesOnOnlyOnYes)
{
    const std::string path = SaveDocument("a.stz");
    // No and Cancel each decline. openFileNames still holding its one entry proves the file dialog
    // was never shown.
    for (Answer answer : {Answer::No, Answer::Cancel}) {
        platform.answers = {answer};
        platform.openFileNames = {path};
        app.Document().ChooseAndOpenDocument();
        EXPECT_EQ(platform.openFileNames.size(), 1u) << "the file dialog was shown";
    }
    // One question per declined attempt.
    ASSERT_EQ(platform.questions.size(), 2u);
    EXPECT_EQ(platform.questions[0].title, "Datei Öffnen");
    EXPECT_EQ(platform.questions[0].text,
              "Wenn die aktuellen Daten noch nicht gespeichert wurden, dann gehen diese beim Öffnen einer anderen "
              "Datei verloren! Trotzdem öffnen?");
    EXPECT_EQ(platform.questions[0].icon, MessageIcon::Error);
    EXPECT_EQ(app.Document().Path(), "");

    // Yes, then a cancelled file dialog: nothing.
    platform.answers = {Answer::Yes};
    // An empty optional models a cancelled file dialog.
    platform.openFileNames = {std::nullopt};
    app.Document().ChooseAndOpenDocument();
    EXPECT_EQ(app.Document().Path(), "");
    // Nothing happened, so not even a bare caption was set.
    EXPECT_TRUE(platform.captions.empty());
}

TEST_F(FileCommandsTest, OpenReplacesStoreSettingsAndPrinterAndNamesTheDocument)
{
    PutInMemory();
    const std::string path = SaveDocument("a.stz");
    platform.openFileNames = {path};
    app.Document().ChooseAndOpenDocument();

    EXPECT_EQ(app.Document().Settings().Single().pay.hourlyWage, 33);
    EXPECT_EQ(app.Document().Store().Data(2024, 3, 30, 0).time, 8.0 / 24);
    EXPECT_EQ(app.Document().Store().Data(2030, 1, 0, 0).isSet, 0);
    EXPECT_EQ(app.Document().Printer(), (PrinterCodes{11, 2}));
    EXPECT_EQ(app.Document().Path(), path);
    EXPECT_EQ(platform.LastCaption(), kCaption + " - [" + path + "]");
    // A non-empty presented list means the window was repainted after the open.
    EXPECT_FALSE(platform.presented.empty()) << "no repaint";
    EXPECT_TRUE(platform.errors.empty());
}

TEST_F(FileCommandsTest, OpenOfAFileThatCannotBeReadChangesNothingAndSaysWhy)
{
    // Three ways to fail: arbitrary bytes, a well-formed file whose leading double is refused, and
    // a folder with a document name.
    WriteBytes(dir.Path("kaputt.stz"), std::string(20, '\x01'));
    const FileBuilder refused = FileBuilder().Double(6543246.0);
    WriteBytes(dir.Path("fremd.stz"), std::string(reinterpret_cast<const char*>(refused.bytes.data()), refused.Size()));
    std::filesystem::create_directory(dir.Path("ordner.stz"));

    for (const char* name : {"kaputt.stz", "fremd.stz", "ordner.stz"}) {
        SCOPED_TRACE(name);
        PutInMemory();
        // A known earlier name, so the test can see the failed open keeps it.
        app.Document().SetPath("/alt.stz");
        // Cleared each round, so the size check counts only this file's error.
        platform.errors.clear();
        platform.openFileNames = {dir.Path(name)};
        app.Document().ChooseAndOpenDocument();
        ExpectMemoryUnchanged();
        EXPECT_EQ(app.Document().Path(), "/alt.stz");
        ASSERT_EQ(platform.errors.size(), 1u);
        // The message must name the file that failed.
        EXPECT_TRUE(Contains(platform.errors[0].text, dir.Path(name))) << platform.errors[0].text;
    }
}

TEST_F(FileCommandsTest, OpenOfAMissingFileStartsANewDocumentByName)
{
    PutInMemory();
    // The file does not exist: its name is adopted, the data stays and no error is shown.
    platform.openFileNames = {dir.Path("neu.stz")};
    app.Document().ChooseAndOpenDocument();
    ExpectMemoryUnchanged();
    EXPECT_TRUE(platform.errors.empty());
    EXPECT_EQ(app.Document().Path(), dir.Path("neu.stz"));

    // Saving under the adopted name writes what is in memory, which is read back below.
    app.Document().SaveDocument();  // writes the time sheet under that name
    Document doc;
    ASSERT_EQ(LoadTimeSheetFile(dir.Path("neu.stz"), doc).status, ReadStatus::Read);
    EXPECT_EQ(doc.store.Data(2030, 1, 0, 0).time, 0.25);
}

TEST_F(FileCommandsTest, SaveWithoutANameIsSaveAs)
{
    PutInMemory();
    // A first save with no name shows the save dialog; cancelling it leaves no name and sets no
    // caption.
    platform.saveFileNames = {std::nullopt};
    app.Document().SaveDocument();
    EXPECT_TRUE(platform.saveFileNames.empty()) << "the save dialog was not shown";
    EXPECT_EQ(app.Document().Path(), "");
    EXPECT_TRUE(platform.captions.empty());

    const std::string path = dir.Path("b.stz");
    platform.saveFileNames = {path};
    app.Document().SaveDocument();
    EXPECT_EQ(app.Document().Path(), path);
    EXPECT_EQ(platform.LastCaption(), kCaption + " - [" + path + "]");

    // Now "Speichern" writes there without a dialog and keeps the caption.
    app.Document().Settings().Single().pay.hourlyWage = 44;
    // A plain save to the known name must not set the caption again.
    const std::size_t captions = platform.captions.size();
    app.Document().SaveDocument();
    EXPECT_EQ(platform.captions.size(), captions);
    Document doc;
    ASSERT_EQ(LoadTimeSheetFile(path, doc).status, ReadStatus::Read);
    EXPECT_EQ(doc.settings.Single().pay.hourlyWage, 44);
    EXPECT_TRUE(platform.errors.empty());
}

TEST_F(FileCommandsTest, FailedSaveIsReportedAndKeepsTheName)
{
    // A regular file used as a folder in the path, so the write below fails.
    WriteBytes(dir.Path("datei"), "x");
    const std::string bad = dir.Path("datei/c.stz");
    platform.saveFileNames = {bad};
    // Save-as that fails adopts no name.
    app.Document().SaveDocumentAs();
    EXPECT_EQ(app.Document().Path(), "");
    ASSERT_EQ(platform.errors.size(), 1u);
    EXPECT_TRUE(Contains(platform.errors[0].text, bad));

    // With the bad name set directly, a plain save fails and is reported too, giving a second
    // error.
    app.Document().SetPath(bad);
    app.Document().SaveDocument();
    EXPECT_EQ(platform.errors.size(), 2u);
}

TEST_F(FileCommandsTest, SettingsFileComesBackAtTheNextStart)
{
    PutInMemory();
    app.Document().SetPath("/doc.stz");
    // Loading clears the document name, which shows in the caption reset to the program name
    // alone.
    app.Document().LoadOptions();  // first run: nothing there, nothing created
    EXPECT_FALSE(std::filesystem::exists(dir.Path("data")));
    EXPECT_TRUE(platform.errors.empty());
    EXPECT_EQ(app.Document().Path(), "");
    EXPECT_EQ(platform.LastCaption(), kCaption);
    ExpectMemoryUnchanged();

    // Saving the options creates the data folder and options.dat inside it.
    app.Document().SaveOptions();
    EXPECT_TRUE(std::filesystem::exists(dir.Path("data/options.dat")));

    // A second app with its own platform acts as the next start; it shares only the data folder.
    FakePlatform platform2;
    TimeSheetApp next(platform2, RegionalFormat::German());
    next.Document().SetDataDir(dir.Path("data"));
    next.Document().LoadOptions();
    EXPECT_EQ(next.Document().Settings().Single().pay.hourlyWage, 12);
    EXPECT_EQ(next.Document().Store().Data(2030, 1, 0, 0).time, 0.25);
    EXPECT_TRUE(platform2.errors.empty());
}

TEST_F(FileCommandsTest, UnreadableSettingsFileIsKeptAsideAndNeverOverwritten)
{
    std::filesystem::create_directories(dir.Path("data"));
    const std::string options = dir.Path("data/options.dat");
    WriteBytes(options, "kein gueltiger Inhalt");
    PutInMemory();
    // The content cannot be read, so memory keeps the marker values and the file is moved aside.
    app.Document().LoadOptions();

    ExpectMemoryUnchanged();
    // The aside name appends ".defekt-" and a suffix to the options path; the expected suffix is
    // fixed here.
    const std::string kept = options + ".defekt-2024-03-15";
    EXPECT_EQ(app.Document().OptionsKeptAs(), kept);
    EXPECT_EQ(ReadBytes(kept), "kein gueltiger Inhalt");
    ASSERT_EQ(platform.errors.size(), 1u);
    // The error names both the original path and where the unreadable content went.
    EXPECT_TRUE(Contains(platform.errors[0].text, options)) << platform.errors[0].text;
    EXPECT_TRUE(Contains(platform.errors[0].text, kept)) << platform.errors[0].text;

    // The next save writes a fresh options.dat and leaves the aside copy as it was.
    app.Document().SaveOptions();
    EXPECT_EQ(ReadBytes(kept), "kein gueltiger Inhalt");
    Document doc;
    // The options file is in a format LoadTimeSheetFile reads.
    EXPECT_EQ(LoadTimeSheetFile(options, doc).status, ReadStatus::Read);
}

TEST_F(FileCommandsTest, DocumentOnTheCommandLineIsReadAtTheFirstShowingOnly)
{
    const std::string path = SaveDocument("cmd.stz", 55);
    // Only the first argument is opened; the second is ignored.
    app.Show({path, "ignored.stz"});
    EXPECT_EQ(app.Document().Settings().Single().pay.hourlyWage, 55);
    EXPECT_EQ(app.Document().Store().Data(2024, 3, 30, 0).time, 8.0 / 24);
    EXPECT_EQ(app.Document().Path(), path);
    EXPECT_EQ(platform.LastCaption(), kCaption + " - [" + path + "]");

    app.Document().Settings().Single().pay.hourlyWage = 1;
    // A later Show does not read the command line again, so the changed wage survives.
    app.Show({path});
    EXPECT_EQ(app.Document().Settings().Single().pay.hourlyWage, 1);
}

TEST_F(FileCommandsTest, CommandLineDocumentThatCannotBeReadIsReported)
{
    struct Row {
        const char* name;
        const char* content;  // nullptr: no such file
        bool named;           // becomes the document name
        bool reported;
    };
    // A missing file becomes the document's name with no error. A damaged one is reported and left
    // unnamed, so a later save cannot overwrite it.
    const std::vector<Row> rows = {
        {"missing: a new document by that name", nullptr, true, false},
        {"damaged: not named, so it is never overwritten", "\x07\x07\x07", false, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        FakePlatform fresh;
        // A fresh app per row, so the first showing happens again for each case.
        TimeSheetApp start(fresh, RegionalFormat::German());
        const std::string path = dir.Path(row.content ? "kaputt.stz" : "neu.stz");
        if (row.content)
            WriteBytes(path, row.content);
        start.Show({path});
        EXPECT_EQ(start.Document().Path(), row.named ? path : "");
        EXPECT_EQ(fresh.errors.size(), row.reported ? 1u : 0u);
    }
}

TEST_F(FileCommandsTest, HolidayDatesFollowWhateverBecameOfTheSettingsFile)
{
    struct Row {
        const char* name;
        const char* content;  // nullptr: no settings file
    };
    // The holiday texts must carry their formatted dates after a first start and also when an
    // unreadable settings file leaves the defaults in place.
    const std::vector<Row> rows = {
        {"first start", nullptr},
        {"unread marker: the defaults need their dates too", "kein gueltiger Inhalt"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A TempFolder per row, so the first row sees no settings file left from the other.
        TempFolder folder;
        if (row.content) {
            std::filesystem::create_directories(folder.Path("data"));
            WriteBytes(folder.Path("data/options.dat"), row.content);
        }
        FakePlatform fresh;
        TimeSheetApp start(fresh, RegionalFormat::German());
        start.Document().SetDataDir(folder.Path("data"));
        start.Start();
        // Only the unreadable file produces an error.
        EXPECT_EQ(fresh.errors.size(), row.content ? 1u : 0u);
        EXPECT_TRUE(Contains(start.Document().HolidayTexts()[0], "(01.01.2024)")) << start.Document().HolidayTexts()[0];
    }
}

TEST_F(FileCommandsTest, CaptionMarksChangesThatTheNamedDocumentsFileLacks)
{
    const std::string a = SaveDocument("a.stz");
    const std::string b = dir.Path("b.stz");
    std::vector<std::string> used;
    // Records each path the document reports as used; compared after all steps.
    app.Document().SetOnDocumentUsed([&used](const std::string& path) { used.push_back(path); });
    app.Show({});
    // Sends each character to the session as typed input.
    const auto type = [this](std::u16string_view keys) {
        for (const char16_t c : keys)
            app.Session().TypeCharacter(c);
    };

    struct Step {
        const char* name;
        std::function<void()> run;
        bool unsaved;
        std::optional<std::string> caption;  // after the program's name; none: unchanged
    };
    // The steps build on each other in order. Typing "09" alone is no change, and typing "15"
    // after it commits one. Undo after save-as counts as unsaved against the file just written.
    // Opening a missing name keeps the unsaved mark.
    const std::vector<Step> steps = {
        {"a change without a document", [&] { type(u"0830"); }, false, std::nullopt},
        {"opened",
         [&] {
             platform.openFileNames = {a};
             app.Document().ChooseAndOpenDocument();
         },
         false, " - [" + a + "]"},
        {"a typed digit is no change yet", [&] { type(u"09"); }, false, std::nullopt},
        {"its commit is", [&] { type(u"15"); }, true, std::nullopt},
        {"saved", [&] { app.Document().SaveDocument(); }, false, std::nullopt},
        {"a changed setting",
         [&] {
             app.Document().Settings().Single().pay.hourlyWage = 50;
             app.Document().NoteChange();
         },
         true, std::nullopt},
        {"a failed save keeps the mark",
         [&] {
             platform.saveFileNames = {dir.Path("a.stz/x.stz")};
             app.Document().SaveDocumentAs();
         },
         true, std::nullopt},
        {"saved under another name",
         [&] {
             platform.saveFileNames = {b};
             app.Document().SaveDocumentAs();
         },
         false, " - [" + b + "]"},
        {"undone", [&] { app.Session().Undo(); }, true, std::nullopt},
        {"a name without a file",
         [&] {
             platform.openFileNames = {dir.Path("neu.stz")};
             app.Document().ChooseAndOpenDocument();
         },
         true, " - [" + dir.Path("neu.stz") + "]"},
        {"new: no document, no mark", [&] { app.Document().NewDocument(); }, false, ""},
    };
    // The caption is taken before each step, so a step without an expected caption must leave it
    // as it was.
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        const std::string before = platform.LastCaption();
        step.run();
        // The app's flag and what the platform was told to show must agree after each step.
        EXPECT_EQ(app.Document().HasUnsavedChanges(), step.unsaved);
        EXPECT_EQ(platform.unsavedShown, step.unsaved);
        EXPECT_EQ(platform.LastCaption(), step.caption ? kCaption + *step.caption : before);
    }
    // Read or written, never a name without a file or a failed write.
    EXPECT_EQ(used, (std::vector<std::string>{a, a, b}));
}

TEST_F(FileCommandsTest, RefusedSavesKeepNoCopyAndPushOutNone)
{
    // Three versions saved: two copies kept, of version 1 and 2.
    const std::string path = dir.Path("a.stz");
    // The name is set directly, so saves go straight to the file with no dialog.
    app.Document().SetPath(path);
    // The first save has no earlier file to copy, so versions 2 and 3 back up versions 1 and 2,
    // giving two copies.
    for (int version = 1; version <= 3; ++version) {
        app.Document().Settings().Single().pay.hourlyWage = version;
        app.Document().SaveDocument();
    }
    ASSERT_EQ(ListBackups(app.Document().BackupDirectory()).size(), 2u);

    // Ten saves without a change add one copy, of version 3, and no more.
    for (int again = 0; again < 10; ++again)
        app.Document().SaveDocument();
    ASSERT_EQ(ListBackups(app.Document().BackupDirectory()).size(), 3u);

    // Ten refused saves (read-only) keep nothing, so they push out nothing.
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    app.Document().Settings().Single().pay.hourlyWage = 4;
    for (int refused = 0; refused < 10; ++refused)
        app.Document().SaveDocument();
    EXPECT_EQ(platform.errors.size(), 10u);
    const std::vector<BackupEntry> kept = ListBackups(app.Document().BackupDirectory());
    ASSERT_EQ(kept.size(), 3u);
    // Copies are listed newest first: index 0 holds version 3, index 1 version 2, index 2 version
    // 1.
    for (std::size_t i = 0; i < kept.size(); ++i) {
        Document doc;
        ASSERT_EQ(LoadTimeSheetFile(kept[i].path, doc).status, ReadStatus::Read);
        EXPECT_EQ(doc.settings.Single().pay.hourlyWage, 3 - static_cast<double>(i));
    }
}

TEST_F(FileCommandsTest, ASaveWithoutItsCopyIsTheUsersChoice)
{
    const std::string path = dir.Path("a.stz");
    app.Document().SetPath(path);
    app.Document().Settings().Single().pay.hourlyWage = 1;
    app.Document().SaveDocument();
    // A file where the folder of the copies should be.
    std::filesystem::create_directories(dir.Path("data"));
    // A regular file where the backup folder belongs, so no copy can be made.
    WriteBytes(dir.Path("data/Sicherungen"), "kein Ordner");
    app.Document().Settings().Single().pay.hourlyWage = 2;

    // Cancel on the no-copy question must leave the file as it was.
    platform.answers = {Answer::Cancel};
    app.Document().SaveDocument();
    ASSERT_EQ(platform.questions.size(), 1u);
    EXPECT_EQ(platform.questions[0].title, "Speichern");
    EXPECT_TRUE(Contains(platform.questions[0].text, "keine Sicherung")) << platform.questions[0].text;
    // The question must say no copy is made and contain this phrase.
    EXPECT_TRUE(Contains(platform.questions[0].text, "kein Ordner")) << platform.questions[0].text;
    Document doc;
    ASSERT_EQ(LoadTimeSheetFile(path, doc).status, ReadStatus::Read);
    EXPECT_EQ(doc.settings.Single().pay.hourlyWage, 1) << "Abbrechen leaves the file";

    // Yes writes the file even without a copy, and raises no error.
    platform.answers = {Answer::Yes};
    app.Document().SaveDocument();
    ASSERT_EQ(LoadTimeSheetFile(path, doc).status, ReadStatus::Read);
    EXPECT_EQ(doc.settings.Single().pay.hourlyWage, 2) << "Trotzdem speichern writes it";
    EXPECT_TRUE(platform.errors.empty());
}

TEST_F(FileCommandsTest, AHandedOverDocumentIsNamedInTheQuestionAndAMissingOneIsReported)
{
    // Marker state first, so the values loaded below visibly replace it.
    PutInMemory();
    const std::string path = SaveDocument("handed.stz");
    app.Document().OpenHandedOverDocument(path);
    ASSERT_EQ(platform.questions.size(), 1u);
    EXPECT_EQ(platform.questions[0].title, "Datei Öffnen");
    // The handed-over path is quoted by name in the open question.
    EXPECT_TRUE(Contains(platform.questions[0].text, "„" + path + "“")) << platform.questions[0].text;
    EXPECT_EQ(app.Document().Path(), path);
    EXPECT_EQ(app.Document().Store().Data(2024, 3, 30, 0).time, 8.0 / 24);

    // Not there: said so, nothing asked, the name and the data stay.
    PutInMemory();
    const std::string missing = dir.Path("nirgends.stz");
    app.Document().OpenHandedOverDocument(missing);
    // Still only the first question: nothing is asked for a missing file.
    EXPECT_EQ(platform.questions.size(), 1u);
    ASSERT_EQ(platform.errors.size(), 1u);
    EXPECT_TRUE(Contains(platform.errors[0].text, "„" + missing + "“ wurde nicht gefunden")) << platform.errors[0].text;
    EXPECT_EQ(app.Document().Path(), path);
    EXPECT_EQ(app.Document().Store().Data(2030, 1, 0, 0).time, 0.25);
}

TEST_F(FileCommandsTest, AFolderGivenAsADocumentIsRefusedBeforeAnyQuestion)
{
    // A folder and a symlink to it, each passed through both open entry points.
    const std::string folder = dir.Path("Ordner.stz");
    std::filesystem::create_directory(folder);
    const std::string link = dir.Path("Verweis.stz");
    std::filesystem::create_directory_symlink(folder, link);
    const struct {
        const char* name;
        std::function<void(const std::string&)> open;
    } ways[] = {
        {"handed over", [this](const std::string& path) { app.Document().OpenHandedOverDocument(path); }},
        {"dropped or recent", [this](const std::string& path) { app.Document().OpenDocument(path); }},
    };
    for (const auto& way : ways) {
        for (const std::string& path : {folder, link}) {
            SCOPED_TRACE(std::string(way.name) + " " + path);
            PutInMemory();
            // Cleared for each combination, so the checks see only this attempt.
            platform.questions.clear();
            platform.errors.clear();
            way.open(path);
            // Refused before any question, with an error naming the path as a folder.
            EXPECT_TRUE(platform.questions.empty());
            ASSERT_EQ(platform.errors.size(), 1u);
            EXPECT_TRUE(Contains(platform.errors[0].text, "„" + path + "“ ist ein Ordner")) << platform.errors[0].text;
            EXPECT_EQ(app.Document().Path(), "");
            EXPECT_EQ(app.Document().Store().Data(2030, 1, 0, 0).time, 0.25);
        }
    }
}

// A document replaced from inside a command that waits for the user would
// take what the command writes next. Nothing may do that: the store stays,
// the command ends in the document it began in, nothing aborts.
TEST_F(FileCommandsTest, NothingReplacesTheDocumentWhileACommandWaitsForTheUser)
{
    // A fake platform that runs a pending action from inside the question dialog or the carry-over
    // dialog, while a command waits for an answer.
    class Reentrant : public FakePlatform {
    public:
        std::function<void()> meanwhile;
        Answer Ask(const std::string& title, const std::string& text, MessageIcon icon) override
        {
            RunMeanwhile();
            return FakePlatform::Ask(title, text, icon);
        }
        std::optional<std::pair<int, int>> AskCarryOver(int hours, int minutes) override
        {
            RunMeanwhile();
            return FakePlatform::AskCarryOver(hours, minutes);
        }
        void RunMeanwhile()
        {
            // std::exchange clears the action before running it, so it runs once and a dialog
            // opened by the action cannot run it again.
            if (auto run = std::exchange(meanwhile, nullptr))
                run();
        }
    };
    const std::string other = SaveDocument("other.stz");
    struct Row {
        const char* name;
        std::function<void(TimeSheetApp&)> replace;
    };
    const std::vector<Row> rows = {
        {"a handed-over document", [&](TimeSheetApp& a) { a.Document().OpenHandedOverDocument(other); }},
        {"Neu", [](TimeSheetApp& a) { a.Document().NewDocument(); }},
        {"Öffnen", [](TimeSheetApp& a) { a.Document().ChooseAndOpenDocument(); }},
        {"Rückgängig", [](TimeSheetApp& a) { a.Session().Undo(); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Reentrant reentrant;
        TimeSheetApp busy(reentrant, RegionalFormat::German());
        busy.Document().SetDataDir(dir.Path("data"));
        busy.Session().SetPicker({2024, 12, 1});
        busy.Session().RepaintPage();
        busy.Session().RepaintPage();
        // 3 December, a second row with 07:00 typed into it, then Ctrl+Delete.
        const CellRect& third = busy.Session().CellCoordinates()[0][21];
        busy.Session().PressOnPage(MouseButton::Left, third.Left + 3, third.Top + 3);
        busy.Session().InsertRow();
        busy.Session().PressKey(VK_DOWN, false);
        // The cursor must be on row 21 before typing, or the typed time lands elsewhere.
        ASSERT_EQ(busy.Session().CurrentRow(), 21);
        for (const char16_t c : std::u16string(u"0700"))
            busy.Session().TypeCharacter(c);
        // The replacement is tried from inside the question that DeleteRow asks.
        reentrant.meanwhile = [&] { row.replace(busy); };
        reentrant.openFileNames = {other};
        // Three Yes answers cover the row question and any question the replacement itself asks.
        reentrant.answers = {Answer::Yes, Answer::Yes, Answer::Yes};
        busy.Session().DeleteRow();
        // No name came in, so the replacement did not take effect while the command waited.
        EXPECT_EQ(busy.Document().Path(), "");
        // With the answer Yes, the inserted second row is gone.
        EXPECT_EQ(busy.Document().Store().Data(2024, 12, 21, 1).rowShown, 0) << "the row question was answered Yes";
        EXPECT_EQ(busy.Document().Store().Data(2024, 3, 30, 0).isSet, 0) << "the other document never came in";

        // The carry-over dialog: what it enters lands in this document.
        reentrant.meanwhile = [&] { row.replace(busy); };
        reentrant.carryOverAnswers = {std::pair{5, 30}};
        busy.Session().EnterCarryOver();
        // The dialog's 5 hours and 30 minutes land in this document as 5.5.
        EXPECT_EQ(busy.Document().Store().CarryOverHours(2024, 12), 5.5);
        EXPECT_EQ(busy.Document().Store().Data(2024, 3, 30, 0).isSet, 0);
        // The session is no longer busy, so the command ran to its end.
        EXPECT_FALSE(busy.Session().IsBusy());
    }
}

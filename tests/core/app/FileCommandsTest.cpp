#include "app/TimeSheetApp.h"

#include "core/persistence/FileBuilder.h"
#include "core/persistence/TempFolder.h"
#include "persistence/DocumentReader.h"
#include "persistence/OptionsFile.h"
#include "support/FakePlatform.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

const std::string kCaption = "PELVORN Rerareraveded 1.0";

bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

class FileCommandsTest : public testing::Test {
protected:
    FileCommandsTest() : app(platform, RegionalFormat::German())
    {
        app.dataDir = dir.Path("data");
        app.programDir = dir.Path("prog") + "/";
    }

    // A document on disk with one time, one setting and printer codes.
    std::string SaveDocument(const std::string& name, double lohn = 33)
    {
        Document doc;
        doc.settings.Single().pay.hourlyWage = lohn;
        doc.store.MutableData(2024, 3, 30, 0) = {8.0 / 24, 0, 1, 0};
        doc.printer = PrinterCodes{11, 2};
        const std::string path = dir.Path(name);
        EXPECT_TRUE(SaveOptionsFile(path, doc).ok);
        return path;
    }

    void PutInMemory()
    {
        app.settings.Single().pay.hourlyWage = 12;
        app.store.MutableData(2030, 1, 0, 0) = {0.25, 0, 1, 0};
    }

    void ExpectMemoryUnchanged()
    {
        EXPECT_EQ(app.settings.Single().pay.hourlyWage, 12);
        EXPECT_EQ(app.store.Data(2030, 1, 0, 0).time, 0.25);
        EXPECT_EQ(app.store.Data(2024, 3, 30, 0).isset, 0);
    }

    TempFolder dir;
    FakePlatform platform;
    TimeSheetApp app;
};

}  // namespace

TEST_F(FileCommandsTest, OpenAsksFirstAndGoesOnOnlyOnYes)
{
    const std::string path = SaveDocument("a.stz");
    for (Answer answer : {Answer::No, Answer::Cancel}) {
        platform.answers = {answer};
        platform.openFileNames = {path};
        app.ChooseAndOpenDocument();
        EXPECT_EQ(platform.openFileNames.size(), 1u) << "the file dialog was shown";
    }
    ASSERT_EQ(platform.questions.size(), 2u);
    EXPECT_EQ(platform.questions[0].title, "Datei Öffnen");
    EXPECT_EQ(platform.questions[0].text,
              "Wenn die aktuellen Daten noch nicht gespeichert wurden, dann gehen diese beim Öffnen einer anderen "
              "Datei verloren! Trotzdem öffnen?");
    EXPECT_EQ(platform.questions[0].icon, MessageIcon::Error);
    EXPECT_EQ(app.documentPath, "");

    // Yes, then a cancelled file dialog: nothing.
    platform.answers = {Answer::Yes};
    platform.openFileNames = {std::nullopt};
    app.ChooseAndOpenDocument();
    EXPECT_EQ(app.documentPath, "");
    EXPECT_TRUE(platform.captions.empty());
}

TEST_F(FileCommandsTest, OpenReplacesStoreSettingsAndPrinterAndNamesTheDocument)
{
    PutInMemory();
    const std::string path = SaveDocument("a.stz");
    platform.openFileNames = {path};
    app.ChooseAndOpenDocument();

    EXPECT_EQ(app.settings.Single().pay.hourlyWage, 33);
    EXPECT_EQ(app.store.Data(2024, 3, 30, 0).time, 8.0 / 24);
    EXPECT_EQ(app.store.Data(2030, 1, 0, 0).isset, 0);
    EXPECT_EQ(app.printerCodes, (PrinterCodes{11, 2}));
    EXPECT_EQ(app.documentPath, path);
    EXPECT_EQ(platform.LastCaption(), kCaption + " - [" + path + "]");
    EXPECT_FALSE(platform.presented.empty()) << "no repaint";
    EXPECT_TRUE(platform.errors.empty());
}

TEST_F(FileCommandsTest, OpenOfAFileThatCannotBeReadChangesNothingAndSaysWhy)
{
    WriteBytes(dir.Path("kaputt.stz"), std::string(20, '\x01'));
    const FileBuilder refused = FileBuilder().Double(6543246.0);
    WriteBytes(dir.Path("fremd.stz"), std::string(reinterpret_cast<const char*>(refused.bytes.data()), refused.Size()));
    std::filesystem::create_directory(dir.Path("ordner.stz"));

    for (const char* name : {"kaputt.stz", "fremd.stz", "ordner.stz"}) {
        SCOPED_TRACE(name);
        PutInMemory();
        app.documentPath = "/alt.stz";
        platform.errors.clear();
        platform.openFileNames = {dir.Path(name)};
        app.ChooseAndOpenDocument();
        ExpectMemoryUnchanged();
        EXPECT_EQ(app.documentPath, "/alt.stz");
        ASSERT_EQ(platform.errors.size(), 1u);
        EXPECT_TRUE(Contains(platform.errors[0].text, dir.Path(name))) << platform.errors[0].text;
    }
}

TEST_F(FileCommandsTest, OpenOfAMissingFileStartsANewDocumentByName)
{
    PutInMemory();
    platform.openFileNames = {dir.Path("neu.stz")};
    app.ChooseAndOpenDocument();
    ExpectMemoryUnchanged();
    EXPECT_TRUE(platform.errors.empty());
    EXPECT_EQ(app.documentPath, dir.Path("neu.stz"));

    app.SaveDocument();  // writes the time sheet under that name
    Document doc;
    ASSERT_EQ(LoadOptionsFile(dir.Path("neu.stz"), doc).status, ReadStatus::Read);
    EXPECT_EQ(doc.store.Data(2030, 1, 0, 0).time, 0.25);
}

TEST_F(FileCommandsTest, SaveWithoutANameIsSaveAs)
{
    PutInMemory();
    platform.saveFileNames = {std::nullopt};
    app.SaveDocument();
    EXPECT_TRUE(platform.saveFileNames.empty()) << "the save dialog was not shown";
    EXPECT_EQ(app.documentPath, "");
    EXPECT_TRUE(platform.captions.empty());

    const std::string path = dir.Path("b.stz");
    platform.saveFileNames = {path};
    app.SaveDocument();
    EXPECT_EQ(app.documentPath, path);
    EXPECT_EQ(platform.LastCaption(), kCaption + " - [" + path + "]");

    // Now "Speichern" writes there without a dialog and keeps the caption.
    app.settings.Single().pay.hourlyWage = 44;
    const std::size_t captions = platform.captions.size();
    app.SaveDocument();
    EXPECT_EQ(platform.captions.size(), captions);
    Document doc;
    ASSERT_EQ(LoadOptionsFile(path, doc).status, ReadStatus::Read);
    EXPECT_EQ(doc.settings.Single().pay.hourlyWage, 44);
    EXPECT_TRUE(platform.errors.empty());
}

TEST_F(FileCommandsTest, FailedSaveIsReportedAndKeepsTheName)
{
    WriteBytes(dir.Path("datei"), "x");
    const std::string bad = dir.Path("datei/c.stz");
    platform.saveFileNames = {bad};
    app.SaveDocumentAs();
    EXPECT_EQ(app.documentPath, "");
    ASSERT_EQ(platform.errors.size(), 1u);
    EXPECT_TRUE(Contains(platform.errors[0].text, bad));

    app.documentPath = bad;
    app.SaveDocument();
    EXPECT_EQ(platform.errors.size(), 2u);
}

TEST_F(FileCommandsTest, SettingsFileComesBackAtTheNextStart)
{
    PutInMemory();
    app.documentPath = "/doc.stz";
    app.LoadOptions();  // first run: nothing there, nothing created
    EXPECT_FALSE(std::filesystem::exists(dir.Path("data")));
    EXPECT_TRUE(platform.errors.empty());
    EXPECT_EQ(app.documentPath, "");
    EXPECT_EQ(platform.LastCaption(), kCaption);
    ExpectMemoryUnchanged();

    app.SaveOptions();
    EXPECT_TRUE(std::filesystem::exists(dir.Path("data/options.dat")));

    FakePlatform platform2;
    TimeSheetApp next(platform2, RegionalFormat::German());
    next.dataDir = dir.Path("data");
    next.LoadOptions();
    EXPECT_EQ(next.settings.Single().pay.hourlyWage, 12);
    EXPECT_EQ(next.store.Data(2030, 1, 0, 0).time, 0.25);
    EXPECT_TRUE(platform2.errors.empty());
}

TEST_F(FileCommandsTest, UnreadableSettingsFileIsKeptAsideAndNeverOverwritten)
{
    std::filesystem::create_directories(dir.Path("data"));
    const std::string options = dir.Path("data/options.dat");
    WriteBytes(options, "kein gueltiger Inhalt");
    PutInMemory();
    app.LoadOptions();

    ExpectMemoryUnchanged();
    const std::string kept = options + ".defekt-2024-03-15";
    EXPECT_EQ(app.optionsKeptAs, kept);
    EXPECT_EQ(ReadBytes(kept), "kein gueltiger Inhalt");
    ASSERT_EQ(platform.errors.size(), 1u);
    EXPECT_TRUE(Contains(platform.errors[0].text, options)) << platform.errors[0].text;
    EXPECT_TRUE(Contains(platform.errors[0].text, kept)) << platform.errors[0].text;

    app.SaveOptions();
    EXPECT_EQ(ReadBytes(kept), "kein gueltiger Inhalt");
    Document doc;
    EXPECT_EQ(LoadOptionsFile(options, doc).status, ReadStatus::Read);
}

TEST_F(FileCommandsTest, DocumentOnTheCommandLineIsReadAtTheFirstShowingOnly)
{
    const std::string path = SaveDocument("cmd.stz", 55);
    app.Show({path, "ignored.stz"});
    EXPECT_EQ(app.settings.Single().pay.hourlyWage, 55);
    EXPECT_EQ(app.store.Data(2024, 3, 30, 0).time, 8.0 / 24);
    EXPECT_EQ(app.documentPath, path);
    EXPECT_EQ(platform.LastCaption(), kCaption + " - [" + path + "]");

    app.settings.Single().pay.hourlyWage = 1;
    app.Show({path});
    EXPECT_EQ(app.settings.Single().pay.hourlyWage, 1);
}

TEST_F(FileCommandsTest, CommandLineDocumentThatCannotBeReadIsReported)
{
    struct Row {
        const char* name;
        const char* content;  // nullptr: no such file
        bool named;           // becomes the document name
        bool reported;
    };
    const std::vector<Row> rows = {
        {"missing: a new document by that name", nullptr, true, false},
        {"damaged: not named, so it is never overwritten", "\x07\x07\x07", false, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        FakePlatform fresh;
        TimeSheetApp start(fresh, RegionalFormat::German());
        const std::string path = dir.Path(row.content ? "kaputt.stz" : "neu.stz");
        if (row.content)
            WriteBytes(path, row.content);
        start.Show({path});
        EXPECT_EQ(start.documentPath, row.named ? path : "");
        EXPECT_EQ(fresh.errors.size(), row.reported ? 1u : 0u);
    }
}

TEST_F(FileCommandsTest, HolidayDatesFollowWhateverBecameOfTheSettingsFile)
{
    struct Row {
        const char* name;
        const char* content;  // nullptr: no settings file
    };
    const std::vector<Row> rows = {
        {"first start", nullptr},
        {"unread marker: the defaults need their dates too", "kein gueltiger Inhalt"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TempFolder folder;
        if (row.content) {
            std::filesystem::create_directories(folder.Path("data"));
            WriteBytes(folder.Path("data/options.dat"), row.content);
        }
        FakePlatform fresh;
        TimeSheetApp start(fresh, RegionalFormat::German());
        start.dataDir = folder.Path("data");
        start.Start();
        EXPECT_EQ(fresh.errors.size(), row.content ? 1u : 0u);
        EXPECT_TRUE(Contains(start.holidayTexts[0], "(01.01.2024)")) << start.holidayTexts[0];
    }
}

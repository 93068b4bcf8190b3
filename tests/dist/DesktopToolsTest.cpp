#include "InstalledTree.h"

#include "persistence/OptionsFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <initializer_list>

namespace {

namespace fs = std::filesystem;

// Environment for xdg-mime: no desktop named, so it asks shared-mime-info and
// the desktop files itself; only `data` and the system's data, no user data.
std::string XdgEnvironment(const ScratchFolder& folder, const fs::path& data)
{
    const fs::path empty = folder.Path() / "empty";
    fs::create_directories(empty);
    return "env -u XDG_CURRENT_DESKTOP -u DESKTOP_SESSION -u KDE_FULL_SESSION -u GNOME_DESKTOP_SESSION_ID"
           " XDG_DATA_HOME=" +
           Quote(empty) + " XDG_CONFIG_HOME=" + Quote(empty) + " XDG_CONFIG_DIRS=" + Quote(empty) +
           " XDG_DATA_DIRS=" + Quote(data.string() + ":/usr/share") + " ";
}

// The first of `programs` not on the PATH, or an empty text.
std::string MissingProgram(std::initializer_list<const char*> programs)
{
    for (const char* program : programs)
        if (!HaveProgram(program))
            return program;
    return {};
}

// A data folder in `folder` with one file of the installed tree; `update`
// then refreshes the cache in `cache`, as the package's trigger does.
fs::path DataFolderWith(const ScratchFolder& folder, const fs::path& file, const char* update, const fs::path& cache)
{
    const fs::path data = folder.Path() / "share";
    fs::create_directories((data / file).parent_path());
    fs::copy_file(kInstalledShare / file, data / file);
    const CliRun run = RunShell(std::string(update) + " " + Quote(data / cache) + " 2>&1");
    EXPECT_EQ(run.exitCode, 0) << run.out;
    return data;
}

std::string Trimmed(std::string text)
{
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    return text;
}

TEST(DesktopToolsTest, DesktopFilePassesDesktopFileValidate)
{
    if (!HaveProgram("desktop-file-validate"))
        GTEST_SKIP() << "desktop-file-validate is not installed (Debian: desktop-file-utils)";
    const CliRun run =
        RunShell("desktop-file-validate " + Quote(kInstalledShare / "applications/rerareraveded.desktop") + " 2>&1");
    EXPECT_EQ(run.exitCode, 0) << run.out;
}

// validate-tree also checks the metainfo against the desktop file and the icons beside it.
TEST(DesktopToolsTest, MetainfoPassesAppstreamValidation)
{
    if (!HaveProgram("appstreamcli"))
        GTEST_SKIP() << "appstreamcli is not installed (Debian: appstream)";
    const CliRun run = RunShell("appstreamcli validate-tree --no-net " + Quote(kInstallRoot) + " 2>&1");
    EXPECT_EQ(run.exitCode, 0) << run.out;
}

// A document is known by its name, and by its first bytes once renamed.
TEST(DesktopToolsTest, MimeDatabaseRecognisesDocumentsByNameAndByMarker)
{
    // Without mimetype, xdg-mime asks file(1), which knows nothing of shared-mime-info.
    const std::string missing = MissingProgram({"xdg-mime", "mimetype", "update-mime-database"});
    if (!missing.empty())
        GTEST_SKIP() << missing << " is not installed (Debian: xdg-utils, libfile-mimeinfo-perl, shared-mime-info)";
    const ScratchFolder folder("rera-mime");
    const fs::path data = DataFolderWith(folder, "mime/packages/rerareraveded.xml", "update-mime-database", "mime");

    const fs::path document = folder.Path() / "März.stz";
    TimeStore store;
    store.MutableData(2024, 3, 30, 0) = {8.0 / 24, 0, 1, 0};
    ASSERT_TRUE(SaveDocumentFile(document.string(), SettingsVersions{}, store, PrinterCodes{}).ok);
    std::string documentBytes;
    {
        std::ifstream in(document, std::ios::binary);
        documentBytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    // The old layout starts with a time of day (here 08:00) instead of the marker.
    const std::string oldLayoutBytes = std::string("\x55\x55\x55\x55\x55\x55\xd5\x3f", 8) + std::string(200, '\0');
    // A layout the program refuses: one step before the current marker.
    const std::string refusedBytes = std::string("\x00\x00\x00\x80\xe3\xf5\x58\x41", 8) + std::string(200, '\1');

    struct Case {
        const char* name;
        const char* fileName;
        const std::string& bytes;
        bool isDocument;
    };
    for (const Case& c : {
             Case{"a document by its name", "Stundenzettel.stz", documentBytes, true},
             Case{"a renamed document by its marker", "Stundenzettel März", documentBytes, true},
             Case{"the settings file, same format", "options.dat", documentBytes, true},
             Case{"an old-layout document by its name", "alt.stz", oldLayoutBytes, true},
             Case{"other bytes of the right length", "fremd", refusedBytes, false},
         }) {
        SCOPED_TRACE(c.name);
        const fs::path file = folder.Path() / c.fileName;
        std::ofstream(file, std::ios::binary) << c.bytes;
        const CliRun run = RunShell(XdgEnvironment(folder, data) + "xdg-mime query filetype " + Quote(file) + " 2>&1");
        EXPECT_EQ(run.exitCode, 0) << run.out;
        EXPECT_EQ(Trimmed(run.out) == kDocumentMimeType, c.isDocument) << run.out;
    }
}

TEST(DesktopToolsTest, ProgramIsTheDefaultForItsDocuments)
{
    const std::string missing = MissingProgram({"xdg-mime", "update-desktop-database"});
    if (!missing.empty())
        GTEST_SKIP() << missing << " is not installed (Debian: xdg-utils, desktop-file-utils)";
    const ScratchFolder folder("rera-default-app");
    const fs::path data =
        DataFolderWith(folder, "applications/rerareraveded.desktop", "update-desktop-database", "applications");

    const CliRun run = RunShell(XdgEnvironment(folder, data) + "xdg-mime query default " + kDocumentMimeType + " 2>&1");
    EXPECT_EQ(Trimmed(run.out), "rerareraveded.desktop");
}

}  // namespace

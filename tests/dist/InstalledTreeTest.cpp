#include "InstalledTree.h"

#include "persistence/OptionsFile.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <set>

namespace {

namespace fs = std::filesystem;

std::set<std::string> InstalledFiles()
{
    std::set<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(kInstallRoot))
        if (!entry.is_directory())
            files.insert(fs::relative(entry.path(), kInstallRoot).string());
    return files;
}

constexpr std::array kIconSizes = {16, 22, 24, 32, 48, 64, 128, 256};

fs::path IconPath(int size)
{
    const std::string folder = std::to_string(size) + "x" + std::to_string(size);
    return kInstalledShare / "icons/hicolor" / folder / "apps/rerareraveded.png";
}

TEST(InstalledTreeTest, HoldsTheProgramsAndTheirDesktopFilesAndNoTests)
{
    std::set<std::string> expected = {
        "usr/bin/rerareraveded",
        "usr/bin/rerareraveded-cli",
        "usr/lib/rerareraveded/rerareraveded-cli-draw",
        "usr/share/applications/rerareraveded.desktop",
        "usr/share/doc/rerareraveded/changelog.Debian.gz",
        "usr/share/doc/rerareraveded/copyright",
        "usr/share/icons/hicolor/scalable/apps/rerareraveded.svg",
        "usr/share/man/man1/rerareraveded.1.gz",
        "usr/share/man/man1/rerareraveded-cli.1.gz",
        "usr/share/man/de/man1/rerareraveded.1.gz",
        "usr/share/man/de/man1/rerareraveded-cli.1.gz",
        "usr/share/metainfo/org.example.pelvorn.rerareraveded.metainfo.xml",
        "usr/share/mime/packages/rerareraveded.xml",
    };
    for (const int size : kIconSizes)
        expected.insert(fs::relative(IconPath(size), kInstallRoot).string());
    EXPECT_EQ(InstalledFiles(), expected);
}

TEST(InstalledTreeTest, EachIconIsDrawnAtTheSizeOfItsFolder)
{
    for (const int size : kIconSizes) {
        SCOPED_TRACE(size);
        std::ifstream in(IconPath(size), std::ios::binary);
        std::array<unsigned char, 24> head{};
        ASSERT_TRUE(in.read(reinterpret_cast<char*>(head.data()), head.size()));
        // The PNG header: signature, then the IHDR chunk's big-endian width and height.
        EXPECT_EQ(std::string(head.begin(), head.begin() + 8), std::string("\x89PNG\r\n\x1A\n", 8));
        const auto at = [&head](std::size_t i) {
            return int(head[i]) << 24 | int(head[i + 1]) << 16 | int(head[i + 2]) << 8 | int(head[i + 3]);
        };
        EXPECT_EQ(at(16), size);
        EXPECT_EQ(at(20), size);
    }
}

// The tool finds the drawing program where the package keeps it, wherever
// the tree is installed.
TEST(InstalledTreeTest, CommandLineToolRendersThroughItsDrawingProgram)
{
    const ScratchFolder folder("rera-installed-render");
    const fs::path document = folder.Path() / "März.stz";
    TimeStore store;
    store.MutableData(2024, 3, 30, 0) = {8.0 / 24, 0, 1, 0};
    store.MutableData(2024, 3, 30, 1) = {16.5 / 24, 0, 1, 0};
    ASSERT_TRUE(SaveDocumentFile(document.string(), SettingsVersions{}, store, PrinterCodes{}).ok);

    const fs::path page = folder.Path() / "seite.png";
    const CliRun run = RunCli("render " + Quote(document) + " --month 2024-03 --out " + Quote(page), "2>&1");
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_GT(fs::exists(page) ? fs::file_size(page) : 0, 1000u);
}

// Lint as Debian's tools do it; and the tool's page keeps up with its commands.
TEST(InstalledTreeTest, ManualPagesFormatCleanlyAndNameEveryCommand)
{
    if (!HaveProgram("man"))
        GTEST_SKIP() << "man is not installed";
    // The English pages and the German ones (`man -L de`).
    for (const char* folder : {"man/man1", "man/de/man1"}) {
        const fs::path pages = kInstalledShare / folder;
        for (const char* name : {"rerareraveded.1.gz", "rerareraveded-cli.1.gz"}) {
            SCOPED_TRACE(std::string(folder) + "/" + name);
            const CliRun lint = RunShell("LC_ALL=C.UTF-8 man --warnings -E UTF-8 -l -Tutf8 -Z " + Quote(pages / name) +
                                         " 2>&1 >/dev/null");
            EXPECT_EQ(lint.exitCode, 0);
            EXPECT_EQ(lint.out, "");
        }

        const std::string page =
            RunShell("LC_ALL=C.UTF-8 MANWIDTH=200 man -l " + Quote(pages / "rerareraveded-cli.1.gz") + " 2>&1").out;
        const std::string help = RunCli("--help").out;
        const std::string prefix = "  rerareraveded-cli ";
        int commands = 0;
        for (std::size_t at = help.find(prefix); at != std::string::npos; at = help.find(prefix, at + 1)) {
            const std::size_t begin = at + prefix.size();
            const std::string usage = help.substr(begin, help.find('\n', begin) - begin);
            if (usage == "--help")
                continue;
            ++commands;
            EXPECT_NE(page.find("\n       " + usage + "\n"), std::string::npos) << folder << ": " << usage;
        }
        EXPECT_GT(commands, 0);
    }
}

}  // namespace

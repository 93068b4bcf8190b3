#include "persistence/OptionsFile.h"

#include "core/persistence/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// No temporary file of ours is left in the folder.
void ExpectNoTempFiles(const TempFolder& dir)
{
    for (const std::string& name : dir.Names())
        EXPECT_FALSE(Contains(name, ".rerareraveded-")) << name;
}

TEST(SaveTargetTest, OnlyARegularWritableFileIsReplaced)
{
    struct Row {
        const char* name;
        std::function<void(const TempFolder&, const std::string& target)> make;
        const char* reason;  // empty: the save goes through
        std::filesystem::file_type typeAfter;
    };
    using std::filesystem::file_type;
    const std::vector<Row> rows = {
        {"a pipe", [](const TempFolder&, const std::string& t) { ASSERT_EQ(::mkfifo(t.c_str(), 0644), 0); },
         "Das ist keine gewöhnliche Datei", file_type::fifo},
        {"a link to a pipe",
         [](const TempFolder& d, const std::string& t) {
             ASSERT_EQ(::mkfifo(d.Path("fifo").c_str(), 0644), 0);
             std::filesystem::create_symlink(d.Path("fifo"), t);
         },
         "Das ist keine gewöhnliche Datei", file_type::symlink},
        // A device must stay a device. Our own node, never a real one such
        // as /dev/null: a regression would replace it for the whole machine.
        {"a link to a device",
         [](const TempFolder& d, const std::string& t) {
             if (::mknod(d.Path("device").c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0)
                 ::mkfifo(d.Path("device").c_str(), 0644);  // no right to make devices: a pipe stands in
             std::filesystem::create_symlink(d.Path("device"), t);
         },
         "Das ist keine gewöhnliche Datei", file_type::symlink},
        {"a read-only file",
         [](const TempFolder&, const std::string& t) {
             WriteBytes(t, "alt");
             ASSERT_EQ(::chmod(t.c_str(), 0444), 0);
         },
         "schreibgeschützt", file_type::regular},
        {"a link loop",
         [](const TempFolder& d, const std::string& t) {
             std::filesystem::create_symlink(d.Path("loop"), t);
             std::filesystem::create_symlink(t, d.Path("loop"));
         },
         "symbolische Verknüpfungen", file_type::symlink},
        {"a folder", [](const TempFolder&, const std::string& t) { std::filesystem::create_directory(t); },
         "Das ist ein Ordner", file_type::directory},
        {"a dangling link: the file it names is made",
         [](const TempFolder& d, const std::string& t) { std::filesystem::create_symlink(d.Path("new.stz"), t); }, "",
         file_type::symlink},
        {"a plain file", [](const TempFolder&, const std::string& t) { WriteBytes(t, "alt"); }, "", file_type::regular},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TempFolder dir;
        const std::string target = dir.Path("doc.stz");
        row.make(dir, target);
        const WriteResult result = SaveOptionsFile(target, Document{});
        EXPECT_EQ(result.ok, *row.reason == '\0') << result.message;
        EXPECT_TRUE(Contains(result.message, row.reason)) << result.message;
        if (!result.ok) {
            EXPECT_TRUE(Contains(result.message, target)) << result.message;
        }
        EXPECT_EQ(std::filesystem::symlink_status(target).type(), row.typeAfter);
        ExpectNoTempFiles(dir);
    }
}

TEST(SaveTargetTest, FileSizeLimitGivesAMessageAndLeavesNoTempFile)
{
    TempFolder dir;
    const std::string target = dir.Path("big.stz");
    WriteBytes(target, "alt");
    // As the programs do: the limit fails the write instead of killing us.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
    small.rlim_cur = 1000;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const WriteResult result = SaveOptionsFile(target, Document{});
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(Contains(result.message, "Die Datei wird zu groß")) << result.message;
    EXPECT_EQ(ReadBytes(target), "alt");
    ExpectNoTempFiles(dir);
}

}  // namespace

/*
 * Checks that the core's save paths refuse every target in the SaveTargets table that is neither a
 * plain writable file nor a free name, with a message and with no temporary file left behind.
 * Writers() pairs a label with a callable that saves to a path. The first test crosses each writer
 * with each table row and lets SaveTargetProblems judge the outcome. Further tests cover
 * CreateFileAtomically, which must not overwrite anything, a read-only mount seen only by a forked
 * child, and a file size limit that makes the write itself fail. Each case works in a TempFolder
 * of its own, so no two rows share files.
 */
#include "persistence/OptionsFile.h"

#include "core/persistence/SaveTargets.h"
#include "persistence/ByteSink.h"
#include "persistence/ExportFile.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

// Plain substring test, used on messages and on folder entries.
bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// No temporary file of ours is left in the folder.
void ExpectNoTempFiles(const TempFolder& dir)
{
    // Names() lists the folder at the time of the call, so this must run after the write has
    // returned. Any entry that carries the temporary-file marker fails the test and is printed.
    for (const std::string& name : dir.Names())
        EXPECT_FALSE(Contains(name, ".rerareraveded-")) << name;
}

using Writer = std::function<WriteResult(const std::string& path)>;

// Every writer of the core: documents and "options.dat", and exports.
const std::vector<std::pair<const char*, Writer>>& Writers()
{
    // Function-local static, built on the first call and shared by every test. The lambdas capture
    // nothing, so reusing them carries no state from one test to the next.
    static const std::vector<std::pair<const char*, Writer>> writers = {
        {"document", [](const std::string& path) { return SaveDocumentFile(path, Document{}); }},
        {"export", [](const std::string& path) { return SaveExportFile(path, "Datum;Von\r\n"); }},
    };
    return writers;
}

TEST(SaveTargetTest, OnlyARegularWritableFileIsReplaced)
{
    for (const auto& [writerName, write] : Writers()) {
        for (const SaveTarget& row : SaveTargets()) {
            // Every failure in this iteration is labelled with writer and row, since the same
            // expectation line fires for every combination.
            SCOPED_TRACE(std::string(writerName) + ": " + row.name);
            // A fresh folder for each row, so objects one row leaves behind cannot affect the
            // next.
            TempFolder dir;
            const std::string target = dir.Path("doc.stz");
            // If the row cannot build its target, this test stops instead of judging a write to
            // the wrong kind of object.
            ASSERT_TRUE(row.make(dir, target));
            const WriteResult result = write(target);
            // An empty string means nothing is wrong; otherwise the "; "-separated list of
            // problems is printed.
            EXPECT_EQ(SaveTargetProblems(row, dir, target, result.ok, result.message), "");
        }
    }
}

TEST(SaveTargetTest, ANewFileNeverReplacesAnything)
{
    for (const SaveTarget& row : SaveTargets()) {
        SCOPED_TRACE(row.name);
        TempFolder dir;
        const std::string target = dir.Path("copy.stz");
        ASSERT_TRUE(row.make(dir, target));
        std::error_code ignored;
        // Taken before the write. symlink_status looks at the name itself, not at what a link
        // points to, and the error_code overload keeps a missing file from throwing.
        const auto typeBefore = std::filesystem::symlink_status(target, ignored).type();
        // Only a free name, or the one a dangling link gives, takes the new file.
        const bool free = typeBefore == std::filesystem::file_type::not_found ||
                          (typeBefore == std::filesystem::file_type::symlink &&
                           std::filesystem::status(target, ignored).type() == std::filesystem::file_type::not_found);
        // The callback writes three bytes through the sink and returns the sink's result as its
        // own.
        const WriteResult result = CreateFileAtomically(
            target, [](ByteSink& sink) { return sink.Write(reinterpret_cast<const std::byte*>("neu"), 3); });
        EXPECT_EQ(result.ok, free) << result.message;
        if (!free) {
            EXPECT_TRUE(Contains(result.message, "bereits vorhanden")) << result.message;
            // A refusal also sets result.error to EEXIST, so callers can branch on the number and
            // not on the text.
            EXPECT_EQ(result.error, EEXIST);
        }
        const auto typeAfter = std::filesystem::symlink_status(target, ignored).type();
        // The name must keep its kind. A free name becomes a regular file, a dangling link stays a
        // link while its target is created, and every refused kind stays as it was.
        EXPECT_EQ(typeAfter, free && typeBefore == std::filesystem::file_type::not_found
                                 ? std::filesystem::file_type::regular
                                 : typeBefore);
        if (result.ok) {
            // On success the name reads back exactly the three bytes, through the link when there
            // is one.
            EXPECT_EQ(ReadBytes(target), "neu");
        }
        ExpectNoTempFiles(dir);
    }
}

// A read-only file system in a mount namespace of our own (where the kernel
// allows one): its files are refused with the disk's reason, not the file's.
TEST(SaveTargetTest, AReadOnlyDiskHasItsOwnReason)
{
    TempFolder dir;
    WriteBytes(dir.Path("result"), "");
    // Read before fork. The maps below pair root inside the new namespace with these ids as seen
    // from outside.
    const uid_t uid = ::getuid();
    const gid_t gid = ::getgid();
    // Only the child changes namespaces and mounts, so the test process keeps its own view of the
    // file system.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Stays "skip" when any setup step is refused, for example where the kernel forbids
        // unprivileged user namespaces.
        std::string outcome = "skip";
        const std::string disk = dir.Path("disk");
        std::filesystem::create_directory(disk);
        // Root inside the namespace, as the one outside, so that only the
        // disk refuses.
        const auto mapRoot = [](const char* file, const std::string& line) {
            // A missing proc file counts as done. Otherwise the line is written and the comma
            // operator yields true.
            return ::access(file, F_OK) != 0 || (WriteBytes(file, line), true);
        };
        // Order matters here. setgroups must be denied before an unprivileged process may write
        // gid_map, and making "/" recursively private keeps the tmpfs mount from propagating out
        // of the namespace.
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0 && mapRoot("/proc/self/setgroups", "deny") &&
            mapRoot("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") &&
            mapRoot("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1") &&
            ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
            ::mount("tmpfs", disk.c_str(), "tmpfs", 0, nullptr) == 0) {
            // Written while the disk is still writable, so an existing file with known bytes sits
            // on it.
            WriteBytes(disk + "/doc.stz", "alt");
            // Remounting read-only after that gives both cases: replacing an existing file and
            // creating a new one.
            if (::mount(nullptr, disk.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0) {
                outcome = SaveDocumentFile(disk + "/doc.stz", Document{}).message + "\n" +
                          SaveDocumentFile(disk + "/new.stz", Document{}).message + "\n" + ReadBytes(disk + "/doc.stz");
            }
        }
        // The child passes its outcome back through this file. _exit then skips the destructors,
        // including TempFolder's, which would remove the folder the parent still reads.
        WriteBytes(dir.Path("result"), outcome);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    const std::string outcome = ReadBytes(dir.Path("result"));
    // Reported as skipped, not as passed.
    if (outcome == "skip")
        GTEST_SKIP() << "no mount namespace here";
    EXPECT_TRUE(Contains(outcome, "/doc.stz“ konnte nicht gespeichert werden: Der Datenträger ist schreibgeschützt"))
        << outcome;
    EXPECT_TRUE(Contains(outcome, "/new.stz“ konnte nicht gespeichert werden: Der Datenträger ist schreibgeschützt"))
        << outcome;
    // The old file's bytes must survive both refused saves.
    EXPECT_TRUE(outcome.ends_with("\nalt")) << outcome;
}

TEST(SaveTargetTest, FileSizeLimitGivesAMessageAndLeavesNoTempFile)
{
    TempFolder dir;
    const std::string target = dir.Path("big.stz");
    WriteBytes(target, "alt");
    WriteResult result;
    {
        // Active only for the save call. The later read and folder scan run without the limit.
        const ScopedFileSizeLimit limit(1000);
        // setrlimit may be refused; the assertion keeps a limit that never took effect from
        // passing as a pass.
        ASSERT_TRUE(limit.Active());
        result = SaveDocumentFile(target, Document{});
    }

    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(Contains(result.message, "Die Datei wird zu groß")) << result.message;
    // The target still holds its old bytes, because the failed write never replaced it.
    EXPECT_EQ(ReadBytes(target), "alt");
    ExpectNoTempFiles(dir);
}

}  // namespace

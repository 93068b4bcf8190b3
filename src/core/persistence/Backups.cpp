#include "persistence/Backups.h"

#include "persistence/AtomicFile.h"
#include "persistence/ByteSink.h"
#include "persistence/CarefulOpen.h"
#include "persistence/DataDirectory.h"
#include "persistence/detail/Fnv1a.h"
#include "persistence/detail/SystemError.h"
#include "text/ShownText.h"

#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

namespace {

constexpr std::size_t kStampLength = 19;  // YYYY-MM-DD_HH-MM-SS

struct BackupName {
    std::string document;
    std::string stamp;
    int number = 1;  // the 2nd, 3rd... copy of the same second
};

bool IsStamp(const std::string& text)
{
    static const std::string pattern = "dddd-dd-dd_dd-dd-dd";
    if (text.size() != kStampLength)
        return false;
    for (std::size_t i = 0; i < kStampLength; ++i) {
        const bool digit = std::isdigit(static_cast<unsigned char>(text[i])) != 0;
        if (pattern[i] == 'd' ? !digit : text[i] != pattern[i])
            return false;
    }
    return true;
}

// The extension is what follows the last dot, unless the name starts there.
std::size_t ExtensionStart(const std::string& name)
{
    const std::size_t dot = name.find_last_of('.');
    return dot == std::string::npos || dot == 0 ? name.size() : dot;
}

std::optional<BackupName> ParseName(const std::string& name)
{
    const std::size_t extAt = ExtensionStart(name);
    const std::string ext = name.substr(extAt);
    const std::string rest = name.substr(0, extAt);
    const auto split = [&](const std::string& head, int number) -> std::optional<BackupName> {
        if (head.size() < kStampLength + 2 || head[head.size() - kStampLength - 1] != '_')
            return std::nullopt;
        const std::string stamp = head.substr(head.size() - kStampLength);
        if (!IsStamp(stamp))
            return std::nullopt;
        return BackupName{head.substr(0, head.size() - kStampLength - 1) + ext, stamp, number};
    };
    if (auto plain = split(rest, 1))
        return plain;
    const std::size_t dash = rest.find_last_of('-');
    if (dash == std::string::npos || dash + 1 == rest.size() || rest.size() - dash > 4)
        return std::nullopt;
    const std::string digits = rest.substr(dash + 1);
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
        return std::nullopt;
    return split(rest.substr(0, dash), std::stoi(digits));
}

std::string NameFor(const std::string& document, const std::string& stamp, int number)
{
    const std::size_t extAt = ExtensionStart(document);
    std::string name = document.substr(0, extAt) + "_" + stamp;
    if (number > 1)
        name += "-" + std::to_string(number);
    return name + document.substr(extAt);
}

std::string Quoted(const std::string& path)
{
    return "„" + ShownText(path) + "“";
}

BackupResult Failure(const std::string& path, const std::string& reason)
{
    return {false, "Von " + Quoted(path) + " konnte keine Sicherung angelegt werden: " + reason + "."};
}

// One copy as found on disk, with what orders it among the others.
struct FoundCopy {
    BackupEntry entry;
    int number = 1;
    std::filesystem::file_time_type copied;  // when the copy itself was written
};

// Newest version first; versions of the same second in the order they were
// copied, also across documents.
bool Newer(const FoundCopy& a, const FoundCopy& b)
{
    if (a.entry.stamp != b.entry.stamp)
        return a.entry.stamp > b.entry.stamp;
    if (a.copied != b.copied)
        return a.copied > b.copied;
    return a.number > b.number;
}

// The file in each document's subfolder that names the document's full path.
constexpr const char* kOriginName = ".dokument";

// A stable 64-bit hash of the document's path, for its folder name.
std::uint64_t PathHash(const std::string& path)
{
    return detail::Fnv1a(detail::kFnv1aStart, path.data(), path.size());
}

// The full path of the file a save to `path` replaces: links followed, made
// absolute against the working folder, "." and ".." taken out.
std::string FullPath(const std::string& path)
{
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(ResolveLinks(path), error);
    return (error ? std::filesystem::path(path) : absolute).lexically_normal().string();
}

// The document path recorded in `path`; empty when it cannot be read.
std::string ReadOrigin(const std::string& path)
{
    std::string text;
    ReadSmallFile(path, Links::Refuse, 65536, text);
    return text;
}

bool WriteBytes(ByteSink& sink, const std::string& bytes)
{
    return sink.Write(reinterpret_cast<const std::byte*>(bytes.data()), bytes.size());
}

// The subfolder of `folder` for the document at `fullPath`, named after the
// document and its path's hash, with the path written in it. Returns the
// folder, or an empty text and `reason`. Without `create` only a folder that
// is there is found.
std::string DocumentFolder(const std::string& folder, const std::string& fullPath, std::string& reason,
                           bool create = true)
{
    // Room in a file name for the hash and a number.
    std::string name = std::filesystem::path(fullPath).filename().string().substr(0, 100);
    char hash[17];
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(PathHash(fullPath)));
    name.append("-").append(hash);
    const std::string base = folder.size() > 1 && folder.back() == '/' ? folder.substr(0, folder.size() - 1) : folder;
    for (int n = 1; n < 100; ++n) {
        std::string candidate = base;
        candidate.append("/").append(name);
        if (n > 1)
            candidate.append("-").append(std::to_string(n));
        if (!create) {
            const std::string recorded = ReadOrigin(candidate + "/" + kOriginName);
            if (recorded == fullPath)
                return candidate;
            if (recorded.empty())
                return {};
            continue;
        }
        if (reason = CreateDataDirectory(candidate); !reason.empty())
            return {};
        const std::string origin = candidate + "/" + kOriginName;
        const std::string recorded = ReadOrigin(origin);
        if (recorded == fullPath)
            return candidate;
        if (!recorded.empty())
            continue;  // another path with the same hash
        const WriteResult written =
            CreateFileAtomically(origin, [&](ByteSink& sink) { return WriteBytes(sink, fullPath); });
        if (written.ok || (written.error == EEXIST && ReadOrigin(origin) == fullPath))
            return candidate;
        reason = detail::SystemErrorText(written.error ? written.error : EIO);
        return {};
    }
    reason = detail::SystemErrorText(EEXIST);
    return {};
}

// Reads `fd` to the end; false and errno in `error` when reading fails.
bool ReadAll(int fd, const std::function<bool(const char*, std::size_t)>& take, int& error)
{
    std::vector<char> buffer(std::size_t{1} << 16);
    for (;;) {
        const ssize_t n = ::read(fd, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            error = errno;
            return false;
        }
        if (n == 0)
            return true;
        if (!take(buffer.data(), static_cast<std::size_t>(n)))
            return false;
    }
}

// Whether the files hold the same bytes; false when either cannot be read.
bool SameContent(const std::string& a, const std::string& b)
{
    std::error_code errorA;
    std::error_code errorB;
    if (std::filesystem::file_size(a, errorA) != std::filesystem::file_size(b, errorB) || errorA || errorB)
        return false;
    const OpenedFile first = OpenForReading(a, Links::Follow);
    const OpenedFile second = OpenForReading(b, Links::Refuse);
    if (first.error != 0 || second.error != 0)
        return false;
    std::vector<char> other(std::size_t{1} << 16);
    int readError = 0;
    return ReadAll(
        first.fd.Get(),
        [&](const char* data, std::size_t size) {
            std::size_t done = 0;
            while (done < size) {
                const ssize_t n = ::read(second.fd.Get(), other.data(), std::min(other.size(), size - done));
                if (n <= 0 || std::memcmp(data + done, other.data(), static_cast<std::size_t>(n)) != 0)
                    return false;
                done += static_cast<std::size_t>(n);
            }
            return true;
        },
        readError);
}

// The copies in the document folder `dir`, newest first.
std::vector<FoundCopy> CopiesIn(const std::filesystem::path& dir, const std::string& documentFolder)
{
    std::vector<FoundCopy> found;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(dir, error)) {
        const std::optional<BackupName> name = ParseName(entry.path().filename().string());
        std::error_code entryError;
        if (!name || !std::filesystem::is_regular_file(entry.symlink_status(entryError)))
            continue;
        std::string stamp = name->stamp;
        stamp[10] = ' ';
        stamp[13] = ':';
        stamp[16] = ':';
        found.push_back(
            {BackupEntry{entry.path().string(), name->document, documentFolder, stamp, entry.file_size(entryError)},
             name->number, entry.last_write_time(entryError)});
    }
    std::sort(found.begin(), found.end(), Newer);
    return found;
}

}  // namespace

BackupResult BackupDocument(const std::string& path, const std::string& folder, int keep)
{
    return BackupVersion(path, path, folder, keep);
}

BackupResult BackupVersion(const std::string& documentPath, const std::string& path, const std::string& folder,
                           int keep)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return {};  // nothing there to keep
    const std::string fullPath = FullPath(documentPath);
    std::string reason;
    const std::string dir = DocumentFolder(folder, fullPath, reason);
    if (dir.empty())
        return Failure(path, reason);

    // 1. Nothing to keep when the newest copy is this version; 2. name the
    // copy after the version's time; 3. copy; 4. drop the oldest.
    const std::string document = std::filesystem::path(fullPath).filename().string();
    std::vector<FoundCopy> copies = CopiesIn(dir, std::string());
    if (!copies.empty() && SameContent(path, copies.front().entry.path))
        return {};
    std::tm local{};
    const std::time_t modified = info.st_mtime;
    ::localtime_r(&modified, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H-%M-%S", &local);
    for (int number = 1;; ++number) {
        const OpenedFile source = OpenForReading(path, Links::Follow);
        if (source.error != 0)
            return Failure(path, detail::SystemErrorText(source.error));
        int readError = 0;
        const WriteResult written =
            CreateFileAtomically(dir + "/" + NameFor(document, stamp, number), [&](ByteSink& sink) {
                return ReadAll(
                    source.fd.Get(),
                    [&sink](const char* data, std::size_t size) {
                        return sink.Write(reinterpret_cast<const std::byte*>(data), size);
                    },
                    readError);
            });
        if (written.ok)
            break;
        if (written.error == EEXIST && number < 1000)
            continue;
        // The copy's own reason: the file that could not be read, or the
        // copy that could not be written.
        if (readError != 0)
            return Failure(path, detail::SystemErrorText(readError));
        return Failure(path, detail::SystemErrorText(written.error));
    }
    copies = CopiesIn(dir, std::string());
    std::error_code error;
    for (std::size_t i = static_cast<std::size_t>(std::max(keep, 1)); i < copies.size(); ++i)
        std::filesystem::remove(copies[i].entry.path, error);  // a copy too many is harmless
    return {};
}

std::vector<BackupEntry> ListBackupsOf(const std::string& documentPath, const std::string& folder)
{
    std::string reason;
    const std::string dir = DocumentFolder(folder, FullPath(documentPath), reason, false);
    std::vector<BackupEntry> result;
    if (dir.empty())
        return result;
    for (FoundCopy& copy : CopiesIn(dir, std::filesystem::path(FullPath(documentPath)).parent_path().string()))
        result.push_back(std::move(copy.entry));
    return result;
}

std::vector<BackupEntry> ListBackups(const std::string& folder)
{
    // Copies by document path in subfolders; older ones by name alone.
    std::vector<FoundCopy> found = CopiesIn(folder, std::string());
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        std::error_code entryError;
        if (!entry.is_directory(entryError))
            continue;
        // Without its record the copies are still offered, their folder unknown.
        const std::string origin = ReadOrigin((entry.path() / kOriginName).string());
        const std::string documentFolder = std::filesystem::path(origin).parent_path().string();
        for (auto& copy : CopiesIn(entry.path(), documentFolder))
            found.push_back(std::move(copy));
    }
    std::sort(found.begin(), found.end(), Newer);
    std::vector<BackupEntry> result;
    result.reserve(found.size());
    for (FoundCopy& copy : found)
        result.push_back(std::move(copy.entry));
    return result;
}

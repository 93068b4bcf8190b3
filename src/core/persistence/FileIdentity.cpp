#include "persistence/FileIdentity.h"

#include "persistence/CarefulOpen.h"
#include "persistence/detail/Fnv1a.h"

#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <vector>

namespace {

std::int64_t ModifiedNs(const struct stat& info)
{
    return static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
}

}  // namespace

FileIdentity IdentifyBytes(std::span<const std::byte> bytes)
{
    return {bytes.size(), -1, detail::Fnv1a(detail::kFnv1aStart, bytes.data(), bytes.size())};
}

std::optional<FileIdentity> IdentifyOpenFile(int fd)
{
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    FileIdentity identity{0, ModifiedNs(info), detail::kFnv1aStart};
    std::vector<char> buffer(std::size_t{1} << 16);
    for (off_t at = 0;;) {
        const ssize_t n = ::pread(fd, buffer.data(), buffer.size(), at);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            break;
        identity.hash = detail::Fnv1a(identity.hash, buffer.data(), static_cast<std::size_t>(n));
        at += n;
        identity.size += static_cast<std::uint64_t>(n);
    }
    return identity;
}

DiskState CompareWithDisk(const std::string& path, const FileIdentity& known, FileIdentity* now)
{
    const OpenedFile file = OpenForReading(path, Links::Follow);
    if (file.error != 0)
        return file.error == ENOENT ? DiskState::Missing : DiskState::Changed;
    struct stat info {};
    if (::fstat(file.fd.Get(), &info) != 0)
        return DiskState::Changed;
    // A sync service may write the same bytes again: only other bytes count.
    if (known.modifiedNs >= 0 && ModifiedNs(info) == known.modifiedNs &&
        static_cast<std::uint64_t>(info.st_size) == known.size) {
        if (now)
            *now = known;
        return DiskState::Same;
    }
    const std::optional<FileIdentity> identity = IdentifyOpenFile(file.fd.Get());
    if (!identity)
        return DiskState::Changed;
    if (now)
        *now = *identity;
    return identity->size == known.size && identity->hash == known.hash ? DiskState::Same : DiskState::Changed;
}

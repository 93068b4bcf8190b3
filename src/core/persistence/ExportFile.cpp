#include "persistence/ExportFile.h"

#include "persistence/FileByteSink.h"
#include "persistence/detail/SystemError.h"

#include <cerrno>
#include <cstdio>

#include <sys/stat.h>
#include <unistd.h>

WriteResult SaveExportFile(const std::string& path, std::string_view bytes)
{
    const std::size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    std::string temp = folder + "/.rerareraveded-XXXXXX";
    const int fd = ::mkstemp(temp.data());
    std::string reason;
    if (fd < 0) {
        reason = detail::SystemErrorText(errno);
    } else {
        // mkstemp makes the file private; an export is an ordinary file.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        FileByteSink sink(fd);
        if (::fchmod(fd, 0666 & ~mask) != 0)
            reason = detail::SystemErrorText(errno);
        else if (!sink.Write(reinterpret_cast<const std::byte*>(bytes.data()), bytes.size()))
            reason = sink.Error();
        else if (::fsync(fd) != 0)
            reason = detail::SystemErrorText(errno);
        if (::close(fd) != 0 && reason.empty())
            reason = detail::SystemErrorText(errno);
        if (reason.empty() && std::rename(temp.c_str(), path.c_str()) != 0)
            reason = detail::SystemErrorText(errno);
        if (!reason.empty())
            ::unlink(temp.c_str());
    }
    if (reason.empty())
        return {};
    return {false, "Die Datei „" + path + "“ konnte nicht gespeichert werden: " + reason +
                       ". Eine vorhandene Datei dieses Namens ist unverändert."};
}

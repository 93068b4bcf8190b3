#include "persistence/OptionsFile.h"

#include "persistence/ByteSink.h"
#include "persistence/DocumentWriter.h"
#include "persistence/FileByteSource.h"
#include "persistence/FileIdentity.h"
#include "persistence/MemoryByteSink.h"
#include "persistence/detail/SystemError.h"
#include "text/ShownText.h"

#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <vector>

namespace {

std::string Quoted(const std::string& path)
{
    return "„" + ShownText(path) + "“";
}

}  // namespace

ReadResult LoadTimeSheetFile(const std::string& path, Document& doc, FileIdentity* read, const ReadOver* over,
                             Links links)
{
    FileByteSource source;
    if (const int error = source.Open(path, links); error != 0) {
        if (error == ENOENT)
            return {ReadStatus::NotFound, "Die Datei " + Quoted(path) + " wurde nicht gefunden."};
        return {ReadStatus::Unreadable,
                "Die Datei " + Quoted(path) + " konnte nicht geöffnet werden: " + OpenFailureText(error, links) + "."};
    }
    // The identity comes from the very file read, whatever replaced the name since.
    Document staged = read ? Document{doc.settings, TimeStore{}, doc.printer} : Document{};
    ReadResult result = ReadDocument(source, read ? staged : doc, over);
    if (result.status != ReadStatus::Read) {
        result.message = "Die Datei " + Quoted(path) + " konnte nicht gelesen werden. " + result.message;
        return result;
    }
    if (read) {
        const std::optional<FileIdentity> identity = IdentifyOpenFile(source.Descriptor());
        if (!identity)
            return {ReadStatus::Unreadable, "Die Datei " + Quoted(path) + " konnte nicht gelesen werden."};
        *read = *identity;
        doc = std::move(staged);
    }
    return result;
}

WriteResult SaveDocumentFile(const std::string& path, const SettingsVersions& settings, const TimeStore& store,
                             const PrinterCodes& printer, const KeptExtension* kept)
{
    return WriteFileAtomically(path,
                               [&](ByteSink& sink) { return WriteDocument(sink, settings, store, printer, kept); });
}

WriteResult SaveDocumentFile(const std::string& path, const SettingsVersions& settings, const TimeStore& store,
                             const PrinterCodes& printer, FileIdentity& written, const KeptExtension* kept)
{
    // In memory first: the identity is that of the very bytes written.
    MemoryByteSink bytes;
    WriteDocument(bytes, settings, store, printer, kept);
    return WriteFileAtomically(path, bytes.Bytes(), written);
}

WriteResult SaveDocumentFile(const std::string& path, const Document& doc)
{
    return SaveDocumentFile(path, doc.settings, doc.store, doc.printer.value_or(PrinterCodes{}));
}

KeepResult KeepCopyOfFile(const std::string& path, const std::string& stamp)
{
    const std::string base = path + ".defekt-" + stamp;
    for (int n = 1; n < 1000; ++n) {
        const std::string name = n == 1 ? base : base + "-" + std::to_string(n);
        if (::link(path.c_str(), name.c_str()) == 0)
            return {true, name, {}};
        int error = errno;
        if (error == EEXIST)
            continue;
        if (error == EPERM || error == EOPNOTSUPP || error == EMLINK) {
            const OpenedFile source = OpenForReading(path, Links::Follow);
            const WriteResult copied =
                source.error != 0 ? WriteResult{false, {}, source.error}
                                  : CreateFileAtomically(name, [&source](ByteSink& sink) {
                                        std::vector<char> buffer(std::size_t{1} << 16);
                                        for (;;) {
                                            const long got = ReadFully(source.fd.Get(), buffer.data(), buffer.size());
                                            if (got <= 0)
                                                return got == 0;
                                            if (!sink.Write(reinterpret_cast<const std::byte*>(buffer.data()),
                                                            static_cast<std::size_t>(got)))
                                                return false;
                                        }
                                    });
            if (copied.ok)
                return {true, name, {}};
            if (copied.error == EEXIST)
                continue;
            error = copied.error ? copied.error : EIO;
        }
        return {
            false,
            {},
            "Die Datei " + Quoted(path) + " konnte nicht aufbewahrt werden: " + detail::SystemErrorText(error) + "."};
    }
    return {false, {}, "Die Datei " + Quoted(path) + " konnte nicht aufbewahrt werden."};
}

KeepResult KeepUnreadableFile(const std::string& path, const std::string& stamp)
{
    const std::string base = path + ".defekt-" + stamp;
    for (int n = 1; n < 1000; ++n) {
        const std::string name = n == 1 ? base : base + "-" + std::to_string(n);
        // link() fails on an existing name, so nothing is ever replaced.
        if (::link(path.c_str(), name.c_str()) == 0) {
            ::unlink(path.c_str());
            return {true, name, {}};
        }
        int error = errno;
        if (error == EEXIST)
            continue;
        if (error == EPERM || error == EOPNOTSUPP) {  // a file system without hard links
            if (::access(name.c_str(), F_OK) == 0)
                continue;
            if (std::rename(path.c_str(), name.c_str()) == 0)
                return {true, name, {}};
            error = errno;
        }
        return {false,
                {},
                "Die nicht lesbare Datei " + Quoted(path) +
                    " konnte nicht beiseitegelegt werden: " + detail::SystemErrorText(error) + "."};
    }
    return {false, {}, "Die nicht lesbare Datei " + Quoted(path) + " konnte nicht beiseitegelegt werden."};
}

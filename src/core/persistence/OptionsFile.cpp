#include "persistence/OptionsFile.h"

#include "persistence/DocumentWriter.h"
#include "persistence/FileByteSource.h"
#include "persistence/FileIdentity.h"
#include "persistence/MemoryByteSink.h"
#include "persistence/detail/SystemError.h"

#include <unistd.h>
#include <cerrno>
#include <cstdio>

namespace {

std::string Quoted(const std::string& path)
{
    return "„" + path + "“";
}

}  // namespace

ReadResult LoadOptionsFile(const std::string& path, Document& doc, FileIdentity* read, const ReadOver* over)
{
    FileByteSource source;
    if (const int error = source.Open(path); error != 0) {
        if (error == ENOENT)
            return {ReadStatus::NotFound, "Die Datei " + Quoted(path) + " wurde nicht gefunden."};
        return {ReadStatus::Unreadable,
                "Die Datei " + Quoted(path) + " konnte nicht geöffnet werden: " + detail::SystemErrorText(error) + "."};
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
                             const PrinterCodes& printer)
{
    return WriteFileAtomically(path, [&](ByteSink& sink) { return WriteDocument(sink, settings, store, printer); });
}

WriteResult SaveDocumentFile(const std::string& path, const SettingsVersions& settings, const TimeStore& store,
                             const PrinterCodes& printer, FileIdentity& written)
{
    // In memory first: the identity is that of the very bytes written.
    MemoryByteSink bytes;
    WriteDocument(bytes, settings, store, printer);
    return WriteFileAtomically(path, bytes.Bytes(), written);
}

WriteResult SaveDocumentFile(const std::string& path, const Document& doc)
{
    return SaveDocumentFile(path, doc.settings, doc.store, doc.printer.value_or(PrinterCodes{}));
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

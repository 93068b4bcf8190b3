#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>

class ByteSink;
struct FileIdentity;

struct WriteResult {
    bool ok = true;
    // On failure: what went wrong, in German, with the path.
    std::string message;
    // On failure: the errno value behind it, or 0 when there is none.
    int error = 0;
};

// Puts the whole content of a file into `sink`; false as soon as the sink
// refuses bytes (its Error then says why).
using FileContent = std::function<bool(ByteSink& sink)>;

// Every file the program writes goes through these two: the content goes into
// a new, unnamed file in the target's folder (a named temporary one where the
// file system has no unnamed files), is flushed to disk and only then gets its
// name. A reader, or a program killed half-way, never sees a partial file.
// A symbolic link is followed to the file it names, as the kernel would (40
// links at most); that file is replaced, never the link. Only a regular file
// the user may write is replaced: a pipe, a device, a folder, a read-only file
// or a link loop is refused with the German reason, and left as it was.

// Writes the file at `path`, replacing the one there. A replaced file keeps
// its permissions; a new one gets the usual ones after the umask. On failure
// the old file stays as it was and nothing of the new one is left.
WriteResult WriteFileAtomically(const std::string& path, const FileContent& content);
WriteResult WriteFileAtomically(const std::string& path, std::string_view bytes);
// The same; `written` tells which version of the file the write left, the
// time the new file got included.
WriteResult WriteFileAtomically(const std::string& path, std::span<const std::byte> bytes, FileIdentity& written);

// Writes a new file at `path`; never replaces one. When the name is taken,
// fails with error EEXIST and leaves nothing behind.
WriteResult CreateFileAtomically(const std::string& path, const FileContent& content);

// Whether WriteFileAtomically would refuse to replace the file at `path`
// before writing a byte: ok when it is a regular file the user may write, or
// there is none yet; otherwise the message the write would give.
WriteResult CheckReplaceable(const std::string& path);

// The file a write to `path` lands in: `path` with its symbolic links followed
// as the kernel follows them; `path` itself when it is no link.
std::string ResolveLinks(const std::string& path);

#include "persistence/DataDirectory.h"

#include "persistence/detail/SystemError.h"

#include <pwd.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace {

std::optional<std::string> Environment(const char* name)
{
    const char* value = std::getenv(name);
    if (!value || !*value)
        return std::nullopt;
    return std::string(value);
}

std::optional<std::string> HomeDirectory()
{
    if (auto home = Environment("HOME"))
        return home;
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir && *entry->pw_dir)
        return std::string(entry->pw_dir);
    return std::nullopt;
}

}  // namespace

std::optional<std::string> GetSpecialFolder(SpecialFolder folder)
{
    switch (folder) {
        case SpecialFolder::AppData:
            // A relative XDG_DATA_HOME is invalid and is ignored.
            if (auto data = Environment("XDG_DATA_HOME"); data && data->front() == '/')
                return data;
            if (auto home = HomeDirectory())
                return *home + (home->back() == '/' ? "" : "/") + ".local/share";
            return std::nullopt;
    }
    return std::nullopt;
}

std::string GetProgramDir(bool createFlag, const std::string& programDir)
{
    std::optional<std::string> folder = GetSpecialFolder(SpecialFolder::AppData);
    if (!folder)
        return programDir;
    std::string path = *folder;
    if (!path.empty() && path.back() != '/')
        path += '/';
    path += "PELVORN/Rerareraveded/";
    if (createFlag) {
        std::error_code ignored;  // a failure shows when the file is written
        std::filesystem::create_directories(path, ignored);
    }
    return path;
}

std::string CreateDataDirectory(const std::string& path)
{
    std::error_code error;
    std::filesystem::create_directories(path, error);
    if (!error)
        return {};
    // create_directories reports EEXIST for a file where a folder should be.
    const int reason = error.value() == EEXIST ? ENOTDIR : error.value();
    const std::string shown = path.size() > 1 && path.back() == '/' ? path.substr(0, path.size() - 1) : path;
    return "Der Ordner „" + shown + "“ kann nicht angelegt werden: " + detail::SystemErrorText(reason);
}

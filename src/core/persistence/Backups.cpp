#include "persistence/Backups.h"

#include "persistence/DataDirectory.h"
#include "persistence/detail/SystemError.h"

#include <sys/stat.h>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <ctime>
#include <filesystem>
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
    return "„" + path + "“";
}

BackupResult Failure(const std::string& path, const std::string& reason)
{
    return {false, "Von " + Quoted(path) + " konnte keine Sicherung angelegt werden: " + reason + "."};
}

bool Newer(const BackupEntry& a, int na, const BackupEntry& b, int nb)
{
    return a.stamp != b.stamp ? a.stamp > b.stamp : na > nb;
}

}  // namespace

BackupResult BackupDocument(const std::string& path, const std::string& folder, int keep)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return {};  // nothing there to keep
    if (const std::string reason = CreateDataDirectory(folder); !reason.empty())
        return Failure(path, reason);

    // 1. Name the copy after the version's time; 2. copy; 3. drop the oldest.
    std::tm local{};
    const std::time_t modified = info.st_mtime;
    ::localtime_r(&modified, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H-%M-%S", &local);
    const std::string document = std::filesystem::path(path).filename().string();
    const std::filesystem::path dir(folder);
    std::error_code error;
    for (int number = 1;; ++number) {
        const std::filesystem::path copy = dir / NameFor(document, stamp, number);
        if (std::filesystem::exists(copy, error))
            continue;
        if (!std::filesystem::copy_file(path, copy, std::filesystem::copy_options::none, error)) {
            std::filesystem::remove(copy, error);  // a partial copy is no backup; failing here is harmless
            return Failure(path, detail::SystemErrorText(error ? error.value() : EIO));
        }
        break;
    }
    std::vector<std::pair<BackupEntry, int>> same;
    for (const auto& entry : std::filesystem::directory_iterator(dir, error)) {
        const std::optional<BackupName> name = ParseName(entry.path().filename().string());
        if (name && name->document == document)
            same.push_back({BackupEntry{entry.path().string(), name->document, name->stamp, 0}, name->number});
    }
    std::sort(same.begin(), same.end(),
              [](const auto& a, const auto& b) { return Newer(a.first, a.second, b.first, b.second); });
    for (std::size_t i = static_cast<std::size_t>(std::max(keep, 1)); i < same.size(); ++i)
        std::filesystem::remove(same[i].first.path, error);  // a copy too many is harmless
    return {};
}

std::vector<BackupEntry> ListBackups(const std::string& folder)
{
    std::vector<std::pair<BackupEntry, int>> found;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::optional<BackupName> name = ParseName(entry.path().filename().string());
        std::error_code sizeError;
        if (!name || !entry.is_regular_file(sizeError))
            continue;
        std::string stamp = name->stamp;
        stamp[10] = ' ';
        stamp[13] = ':';
        stamp[16] = ':';
        found.push_back(
            {BackupEntry{entry.path().string(), name->document, stamp, entry.file_size(sizeError)}, name->number});
    }
    std::sort(found.begin(), found.end(),
              [](const auto& a, const auto& b) { return Newer(a.first, a.second, b.first, b.second); });
    std::vector<BackupEntry> result;
    for (auto& [entry, number] : found)
        result.push_back(std::move(entry));
    return result;
}

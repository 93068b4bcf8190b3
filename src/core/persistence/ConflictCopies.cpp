#include "persistence/ConflictCopies.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <utility>

namespace {

// The extension is what follows the last dot, unless the name starts there.
std::pair<std::string, std::string> SplitExtension(const std::string& name)
{
    const std::size_t dot = name.find_last_of('.');
    if (dot == std::string::npos || dot == 0)
        return {name, {}};
    return {name.substr(0, dot), name.substr(dot)};
}

bool Digits(std::string_view text, std::size_t count)
{
    return text.size() == count &&
           std::all_of(text.begin(), text.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

std::string Lower(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

// "sync-conflict-YYYYMMDD-HHMMSS-DEVICE"
bool IsSyncthingTag(std::string_view tag)
{
    constexpr std::string_view kHead = "sync-conflict-";
    if (!tag.starts_with(kHead))
        return false;
    tag.remove_prefix(kHead.size());
    if (tag.size() < 17 || !Digits(tag.substr(0, 8), 8) || tag[8] != '-' || !Digits(tag.substr(9, 6), 6) ||
        tag[15] != '-')
        return false;
    const std::string_view device = tag.substr(16);
    return std::all_of(device.begin(), device.end(),
                       [](char c) { return std::isupper(static_cast<unsigned char>(c)) || std::isdigit(c); });
}

// "YYYY-MM-DD"
bool IsDate(std::string_view text)
{
    return text.size() == 10 && Digits(text.substr(0, 4), 4) && text[4] == '-' && Digits(text.substr(5, 2), 2) &&
           text[7] == '-' && Digits(text.substr(8, 2), 2);
}

// One group in parentheses, nothing before or after it, nothing nested:
//   "(conflicted copy YYYY-MM-DD HHMMSS)"                  Nextcloud, ownCloud
//   "(WHO's conflicted copy YYYY-MM-DD)"                   Dropbox
//   "(in Konflikt stehende Kopie von WHO YYYY-MM-DD)"      Dropbox, German
bool IsCopyTag(std::string_view tag)
{
    if (tag.size() < 2 || tag.front() != '(' || tag.back() != ')')
        return false;
    const std::string inner = Lower(tag.substr(1, tag.size() - 2));
    if (inner.find_first_of("()") != std::string::npos)
        return false;
    constexpr std::string_view kCopy = "conflicted copy ";
    if (inner.starts_with(kCopy)) {
        const std::string_view stamp = std::string_view(inner).substr(kCopy.size());
        return stamp.size() == 17 && IsDate(stamp.substr(0, 10)) && stamp[10] == ' ' && Digits(stamp.substr(11), 6);
    }
    if (inner.size() < 11 || !IsDate(std::string_view(inner).substr(inner.size() - 10)) ||
        inner[inner.size() - 11] != ' ')
        return false;
    const std::string_view head = std::string_view(inner).substr(0, inner.size() - 10);
    constexpr std::string_view kGerman = "in konflikt stehende kopie von ";
    return (head.size() > kCopy.size() + 1 && head.ends_with(kCopy) && head[head.size() - kCopy.size() - 1] == ' ') ||
           (head.starts_with(kGerman) && head.size() > kGerman.size() + 1);
}

}  // namespace

bool IsConflictCopyName(const std::string& name, const std::string& documentName)
{
    const auto [stem, extension] = SplitExtension(documentName);
    if (stem.empty() || name.size() <= documentName.size() || !name.starts_with(stem) || !name.ends_with(extension))
        return false;
    const std::string_view tag =
        std::string_view(name).substr(stem.size(), name.size() - stem.size() - extension.size());
    if (tag.starts_with("."))
        return IsSyncthingTag(tag.substr(1));
    return tag.starts_with(" ") && IsCopyTag(tag.substr(1));
}

std::vector<std::string> FindConflictCopies(const std::string& documentPath)
{
    const std::filesystem::path document(documentPath);
    const std::string documentName = document.filename().string();
    std::filesystem::path folder = document.parent_path();
    if (folder.empty())
        folder = ".";
    std::vector<std::pair<std::filesystem::file_time_type, std::string>> found;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        std::error_code entryError;
        // A link is never a copy a sync service made.
        if (!IsConflictCopyName(entry.path().filename().string(), documentName) ||
            !std::filesystem::is_regular_file(entry.symlink_status(entryError)))
            continue;
        found.emplace_back(entry.last_write_time(entryError),
                           (document.parent_path() / entry.path().filename()).string());
    }
    std::sort(found.begin(), found.end());
    std::vector<std::string> paths;
    paths.reserve(found.size());
    for (auto& [time, path] : found)
        paths.push_back(std::move(path));
    return paths;
}

#pragma once

#include "cli/RunCli.h"

#include <unistd.h>
#include <filesystem>
#include <string>

// The tree `cmake --install` made for these tests, laid out under usr/ as the
// package lays it out. Tests read it and never change it.
inline const std::filesystem::path kInstallRoot = RERA_INSTALL_ROOT;
inline const std::filesystem::path kInstalledShare = kInstallRoot / "usr/share";

// The document type the program declares and opens.
inline constexpr const char* kDocumentMimeType = "application/x-rerareraveded";

inline bool HaveProgram(const std::string& program)
{
    return RunShell("command -v " + program + " >/dev/null 2>&1").exitCode == 0;
}

// A folder of a test's own, removed with it.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& name)
        : m_path(std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid())))
    {
        std::filesystem::remove_all(m_path);
        std::filesystem::create_directories(m_path);
    }
    ~ScratchFolder() { std::filesystem::remove_all(m_path); }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

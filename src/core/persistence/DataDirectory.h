#pragma once

#include <optional>
#include <string>

enum class SpecialFolder {
    AppData,  // the per-user application-data folder
};

// The folder's path, or nullopt when the system names none. AppData is
// $XDG_DATA_HOME when that is an absolute path, else $HOME/.local/share.
std::optional<std::string> GetSpecialFolder(SpecialFolder folder);

// The data directory, ending in "/": the application-data folder followed by
// "PELVORN/Rerareraveded/", or `programDir` when there is no such folder. With
// `createFlag` the directory is created with its parents; a failure there
// shows up later, when the file in it cannot be written.
std::string GetProgramDir(bool createFlag, const std::string& programDir);

// The settings file's name in the data directory.
inline constexpr const char* kOptionsFileName = "options.dat";

// Creates the folder `path` with its parents. Returns an empty text, or why it
// cannot be made (a read-only disk, a file in the way) in German, naming it.
std::string CreateDataDirectory(const std::string& path);

// The data directory's subfolder for the previous versions of documents.
inline constexpr const char* kBackupFolderName = "Sicherungen";

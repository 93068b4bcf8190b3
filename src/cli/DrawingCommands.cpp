#ifdef RERA_DRAWING_PROGRAM

#include "cli/Command.h"

#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Commands that draw pages need Qt. They run in a second program beside this
// one (built from main.cpp and their own files), so that every other command
// starts without loading Qt. Name and usage line of each.
constexpr const char* kDrawingCommands[][2] = {
    {"render", "render FILE --month YYYY-MM [--page N] --out PAGE.png|PAGE.pdf"},
};

// The drawing program where the package installs it (RERA_DRAWING_FOLDER,
// relative to this program's folder), else beside this one, as in the build.
std::string DrawingProgram()
{
    std::string self(4096, '\0');
    const ssize_t n = ::readlink("/proc/self/exe", self.data(), self.size());
    self.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    const std::size_t slash = self.find_last_of('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : self.substr(0, slash);
    const std::string installed = folder + "/" RERA_DRAWING_FOLDER "/" RERA_DRAWING_PROGRAM;
    return ::access(installed.c_str(), X_OK) == 0 ? installed : folder + "/" RERA_DRAWING_PROGRAM;
}

// Replaces this process by the drawing program with the same arguments; it
// writes to the same output and its exit status is ours.
int RunDrawingCommand(const std::string& name, const std::vector<std::string>& args, std::ostream& out,
                      std::ostream& err)
{
    out.flush();
    err.flush();
    const std::string program = DrawingProgram();
    std::vector<std::string> words{program, name};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    err << "rerareraveded-cli " << name << ": " << program << " lässt sich nicht starten: " << std::strerror(errno)
        << "\n";
    return 1;
}

const bool kRegistered = [] {
    for (const auto& [name, usage] : kDrawingCommands)
        CliCommandRegistrar({name, usage, [command = std::string(name)](const auto& args, auto& out, auto& err) {
                                 return RunDrawingCommand(command, args, out, err);
                             }});
    return true;
}();

}  // namespace

#endif

#pragma once

#include <sys/wait.h>
#include <cstdio>
#include <string>

struct CliRun {
    int exitCode = -1;
    std::string out;
};

// Runs a shell command; its standard output and exit code (-1 when it did
// not exit normally or could not start).
inline CliRun RunShell(const std::string& command)
{
    CliRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return run;
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        run.out.append(buffer, n);
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// Runs the built command-line program. `redirect` is appended to the shell
// command, so the caller decides what happens to stderr ("2>&1" joins it).
inline CliRun RunCli(const std::string& args, const std::string& redirect = "2>/dev/null")
{
    return RunShell(std::string("'") + RERA_CLI_PATH + "' " + args + " " + redirect);
}

inline std::string Quote(const std::string& path)
{
    return "'" + path + "'";
}

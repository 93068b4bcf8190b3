#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

// A sub-command of rerareraveded-cli. Each command file registers itself, so
// main.cpp needs no list of them. Returns the process exit status.
struct CliCommand {
    std::string name;
    std::string usage;  // one line, shown by --help
    std::function<int(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)> run;
};

std::vector<CliCommand>& CliCommands();

struct CliCommandRegistrar {
    explicit CliCommandRegistrar(CliCommand command) { CliCommands().push_back(std::move(command)); }
};

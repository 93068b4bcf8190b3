#include "cli/Command.h"

#include <algorithm>
#include <csignal>
#include <iostream>

std::vector<CliCommand>& CliCommands()
{
    static std::vector<CliCommand> commands;
    return commands;
}

namespace {

void PrintHelp(std::ostream& out)
{
    out << "rerareraveded-cli: the Rerareraveded time sheet on the command line\n\nUsage:\n";
    auto commands = CliCommands();
    std::sort(commands.begin(), commands.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    for (const auto& c : commands)
        out << "  rerareraveded-cli " << c.usage << "\n";
    out << "  rerareraveded-cli --help\n";
}

}  // namespace

int main(int argc, char** argv)
{
    // A file-size limit then fails "convert" with a message instead of a kill.
    std::signal(SIGXFSZ, SIG_IGN);
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty() || args[0] == "--help" || args[0] == "-h") {
        PrintHelp(std::cout);
        return args.empty() ? 2 : 0;
    }
    for (const auto& c : CliCommands())
        if (c.name == args[0])
            return c.run({args.begin() + 1, args.end()}, std::cout, std::cerr);
    std::cerr << "rerareraveded-cli: unknown command '" << args[0] << "'\n";
    PrintHelp(std::cerr);
    return 2;
}

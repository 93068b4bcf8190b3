#include "cli/Command.h"

#include "cli/LoadDocument.h"
#include "sheet/ComputeMonth.h"

#include <nlohmann/json.hpp>

#include <ostream>

namespace {

int RunSum(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    if (args.size() != 1 || args[0].starts_with("--")) {
        err << "Aufruf: rerareraveded-cli sum FILE\n";
        return 2;
    }
    Document document;
    if (!LoadDocumentForCli(args[0], document, err))
        return 1;
    const double days = SumAllMonths(document.store, document.settings);
    out << nlohmann::ordered_json{{"time_days", days}}.dump() << "\n";
    return 0;
}

const CliCommandRegistrar kSum{{"sum", "sum FILE", RunSum}};

}  // namespace

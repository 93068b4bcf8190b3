#include "cli/Command.h"
#include "cli/LoadDocument.h"
#include "persistence/OptionsFile.h"

#include <ostream>

namespace {

// Reads IN in either layout and writes it to OUT in the current one. A file
// that cannot be read leaves OUT untouched.
int RunConvert(const std::vector<std::string>& args, std::ostream& /*out*/, std::ostream& err)
{
    if (args.size() != 2) {
        err << "Aufruf: rerareraveded-cli convert IN OUT\n";
        return 2;
    }
    Document doc;
    if (!LoadDocumentForCli(args[0], doc, err))
        return 1;
    const WriteResult written = SaveDocumentFile(args[1], doc);
    if (!written.ok) {
        err << "rerareraveded-cli: " << written.message << "\n";
        return 1;
    }
    return 0;
}

const CliCommandRegistrar registrar{{"convert", "convert IN OUT", RunConvert}};

}  // namespace

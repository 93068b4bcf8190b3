/*
 * Loads a time sheet for a command through LoadTimeSheetFile, reporting problems on `err` with the
 * "rerareraveded-cli: " prefix.
 */
#include "cli/LoadDocument.h"

#include "persistence/OptionsFile.h"

#include <ostream>
#include <utility>

bool LoadDocumentForCli(const std::string& path, Document& doc, std::ostream& err, const ReadOver* over,
                        ReadResult* read)
{
    ReadResult result = LoadTimeSheetFile(path, doc, nullptr, over);
    // A successful read can still carry a notice, which is printed without failing the load.
    if (result.status == ReadStatus::Read) {
        if (!result.notice.empty())
            err << "rerareraveded-cli: " << result.notice << "\n";
        if (read != nullptr)
            *read = std::move(result);
        return true;
    }
    err << "rerareraveded-cli: " << result.message << "\n";
    return false;
}

#include "cli/LoadDocument.h"

#include "persistence/OptionsFile.h"

#include <ostream>

bool LoadDocumentForCli(const std::string& path, Document& doc, std::ostream& err, const ReadOver* over)
{
    const ReadResult result = LoadTimeSheetFile(path, doc, nullptr, over);
    if (result.status == ReadStatus::Read) {
        if (!result.notice.empty())
            err << "rerareraveded-cli: " << result.notice << "\n";
        return true;
    }
    err << "rerareraveded-cli: " << result.message << "\n";
    return false;
}

#include "persistence/ExportFile.h"

WriteResult SaveExportFile(const std::string& path, std::string_view bytes)
{
    return WriteFileAtomically(path, bytes);
}

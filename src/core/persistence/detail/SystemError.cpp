#include "persistence/detail/SystemError.h"

#include <cerrno>
#include <cstring>

namespace detail {

std::string SystemErrorText(int error)
{
    switch (error) {
        case ENOENT:
            return "Datei oder Ordner nicht gefunden";
        case EACCES:
        case EPERM:
            return "Zugriff verweigert";
        case EISDIR:
            return "Das ist ein Ordner, keine Datei";
        case ENOTDIR:
            return "Ein Teil des Pfads ist kein Ordner";
        case ENOSPC:
            return "Kein Speicherplatz mehr auf dem Datenträger";
        case EDQUOT:
            return "Speicherplatzkontingent überschritten";
        case EROFS:
            return "Der Datenträger ist schreibgeschützt";
        case ENAMETOOLONG:
            return "Der Pfad ist zu lang";
        case EIO:
            return "Ein-/Ausgabefehler";
        case EBUSY:
        case ETXTBSY:
            return "Die Datei ist in Gebrauch";
        case EINVAL:
            return "Das ist keine gewöhnliche Datei";
        default:
            return std::string("Systemfehler: ") + std::strerror(error);
    }
}

}  // namespace detail

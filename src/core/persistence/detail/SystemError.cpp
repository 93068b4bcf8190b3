/*
 * Maps an errno value to a German reason for messages to the user; related codes share one text,
 * and any code not listed falls back to the C library's own description behind a German prefix.
 */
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
        // Both permission codes read the same to the user.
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
        // A busy file and a busy executable both read as a file in use.
        case ETXTBSY:
            return "Die Datei ist in Gebrauch";
        case EINVAL:
            return "Das ist keine gewöhnliche Datei";
        case ELOOP:
            return "Zu viele symbolische Verknüpfungen (eine Schleife?)";
        case EFBIG:
            return "Die Datei wird zu groß";
        case EOVERFLOW:
            return "Die Datei ist zu groß";
        case EMFILE:
        case ENFILE:
            return "Zu viele offene Dateien";
        case ENOMEM:
            return "Nicht genügend Arbeitsspeicher";
        case EEXIST:
            return "Die Datei ist bereits vorhanden";
        case EXDEV:
            return "Die Datei liegt auf einem anderen Datenträger";
        case ENXIO:
        case ENODEV:
            return "Das Gerät ist nicht vorhanden";
        case ESTALE:
            return "Die Netzwerkfreigabe ist nicht mehr erreichbar";
        case ETIMEDOUT:
            return "Zeitüberschreitung";
        case EAGAIN:
            // EAGAIN is read as a temporary lock on the file.
            return "Die Datei ist vorübergehend gesperrt";
        case EINTR:
            return "Der Vorgang wurde unterbrochen";
        default:
            // The strerror text follows the C library's locale, so it may not be German.
            return std::string("Systemfehler: ") + std::strerror(error);
    }
}

}  // namespace detail

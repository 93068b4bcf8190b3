#include "ui/GermanTranslations.h"
#include "ui/SystemRegionalFormat.h"
#include "ui/TMainForm.h"

#include <QApplication>
#include <QIcon>
#include <QLocale>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("PELVORN"));
    QCoreApplication::setApplicationName(QStringLiteral("Rerareraveded"));
    QGuiApplication::setDesktopFileName(QStringLiteral("rerareraveded"));
    QGuiApplication::setWindowIcon(QIcon(QStringLiteral(":/rerareraveded/icon.png")));
    InstallGermanTranslations(app);
    if (QLocale::system().language() == QLocale::C)
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));

    TMainForm window(QCoreApplication::arguments().mid(1), SystemRegionalFormat());
    window.show();
    return QApplication::exec();
}

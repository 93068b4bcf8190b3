#include "app/TimeSheetApp.h"
#include "persistence/DataDirectory.h"
#include "persistence/OptionsFile.h"
#include "ui/GermanTranslations.h"
#include "ui/KeyEditor.h"
#include "ui/MainForm.h"
#include "ui/SingleInstance.h"
#include "ui/SystemRegionalFormat.h"
#include "ui/TerminationSignals.h"
#include "ui/TimeClockCommands.h"

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QLocale>
#include <QMessageBox>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

#ifdef RERA_TEST_KEYS
// Only the test build of the program (never the one installed): each
// character of RERARERAVEDED_TEST_KEYS as a key press, a tab as Tab.
// "getippt" on standard output says they are in.
void TypeTestKeys(MainForm& window)
{
    if (!qEnvironmentVariableIsSet("RERARERAVEDED_TEST_KEYS"))
        return;
    const QString keys = qEnvironmentVariable("RERARERAVEDED_TEST_KEYS");
    // Through the page's key editor, as typed keys go.
    QTimer::singleShot(0, &window, [&window, keys] {
        KeyEditor& editor = *window.KeyEditor();
        for (const QChar c : keys) {
            if (c == u'\t')
                editor.onDialogKey(VK_TAB);
            else
                editor.onKeyPress(c.unicode());
        }
        std::puts("getippt");
        std::fflush(stdout);
    });
}
#endif

// The window while the event loop runs. A lost display connection ends the
// program from inside the loop with exit(): what is in memory is written then.
MainForm* g_runningWindow = nullptr;

void SaveBeforeExit()
{
    if (g_runningWindow)
        g_runningWindow->SaveForExit();
}

QString Quoted(const std::string& path)
{
    return QStringLiteral("„%1“").arg(QFile::decodeName(QByteArray::fromStdString(path)));
}

}  // namespace

int main(int argc, char** argv)
{
    // A file-size limit then fails the write with a message instead of a kill.
    std::signal(SIGXFSZ, SIG_IGN);
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("PELVORN"));
    QCoreApplication::setApplicationName(QStringLiteral("Rerareraveded"));
    QGuiApplication::setDesktopFileName(QStringLiteral("rerareraveded"));
    QGuiApplication::setWindowIcon(QIcon(QStringLiteral(":/rerareraveded/icon.png")));
    InstallGermanTranslations(app);
    if (QLocale::system().language() == QLocale::C)
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));

    // QApplication has taken its own options out of argv; the rest are the
    // system's bytes, never decoded.
    const std::vector<std::string> args(argv + 1, argv + argc);

    const std::string programDir = QCoreApplication::applicationDirPath().toStdString() + "/";
    SingleInstance instance(QFile::decodeName(QByteArray::fromStdString(GetProgramDir(false, programDir))));
    if (!instance.Claim()) {
        // The running program comes to the front and asks about the document
        // itself; a message here would lie over its question.
        const QByteArray document = args.empty() ? QByteArray() : QByteArray::fromStdString(args[0]);
        if (instance.HandOver(document)) {
            if (!args.empty())
                std::printf("Das Dokument „%s“ wurde an das laufende Programm übergeben.\n",
                            SingleInstance::AbsolutePath(document).constData());
            return 0;
        }
        QString text = QStringLiteral("Rerareraveded läuft bereits.");
        if (!args.empty())
            text +=
                QStringLiteral(" Bitte öffnen Sie das Dokument %1 dort mit „Datei > Öffnen…“.").arg(Quoted(args[0]));
        QMessageBox::information(nullptr, QStringLiteral("Rerareraveded"), text);
        return 0;  // writes nothing: the running program owns the data folder
    }

    MainForm window({}, SystemRegionalFormat());
    window.SetArguments(args);
    instance.onStamp = [&window](const QByteArray& path, const QByteArray& at, const QByteArray& round) {
        return window.TimeClock()->StampFromCommandLine(path, at, round);
    };
    QObject::connect(&instance, &SingleInstance::DocumentHandedOver, &window,
                     [&window](const QByteArray& path) { window.OpenHandedOver(path.toStdString()); });

    // The end of the session writes what closing writes, without asking.
    TerminationSignals terminationSignals;
    QObject::connect(&terminationSignals, &TerminationSignals::Received, &window, [&window] {
        window.EndSession();
        QCoreApplication::quit();
    });
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &window,
                     [&window] { window.App().Document().EndSession(); });
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &window, [&window] {
        if (window.isVisible())
            window.EndSession();
    });

    window.show();
#ifdef RERA_TEST_KEYS
    TypeTestKeys(window);
#endif
    g_runningWindow = &window;
    std::atexit(SaveBeforeExit);
    const int result = QApplication::exec();
    g_runningWindow = nullptr;
    return result;
}

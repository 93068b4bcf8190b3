/*
 * Keeps the list of recent document paths in QSettings and shows it as a submenu of the file menu.
 * The stored list is the only state: Paths reads it back with empty entries and duplicates removed
 * and with at most kMaxCount entries, Add moves a path to the front, and Store writes the list.
 * The menu is rebuilt from that list each time it opens, and a chosen entry either goes to onOpen
 * or, if the file has gone, is dropped with a note through onNote.
 */
#include "ui/RecentDocuments.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QSettings>

namespace {

const QString kGroup = QStringLiteral("RecentDocuments");
const QString kKey = QStringLiteral("Files");
constexpr const char* kTitle = "Zuletzt geöffnet";

// Doubles each '&' so that a name such as "A&B" shows as written instead of marking a mnemonic.
QString MenuText(const QString& text)
{
    QString escaped = text;
    return escaped.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

}  // namespace

RecentDocuments::RecentDocuments(QMenu& fileMenu, QObject* parent) : QObject(parent)
{
    m_menu = fileMenu.addMenu(QStringLiteral("&Zuletzt geöffnet"));
    m_menu->setObjectName(QStringLiteral("Zuletztgeffnet1"));
    m_menu->setToolTipsVisible(true);
    connect(m_menu, &QMenu::aboutToShow, this, &RecentDocuments::Refresh);
    Refresh();
}

QStringList RecentDocuments::Paths() const
{
    QSettings settings;
    settings.beginGroup(kGroup);
    QStringList paths = settings.value(kKey).toStringList();
    paths.removeAll(QString());
    paths.removeDuplicates();
    return paths.mid(0, kMaxCount);
}

void RecentDocuments::Store(const QStringList& paths)
{
    QSettings settings;
    settings.beginGroup(kGroup);
    settings.setValue(kKey, paths);
    // The entries themselves are made anew when the menu opens: one of them
    // may be the action being triggered right now.
    m_menu->menuAction()->setEnabled(!paths.isEmpty());
}

// An existing entry is removed before it is put at the front: adding b to [a, b, c] gives [b, a,
// c].
void RecentDocuments::Add(const std::string& path)
{
    // A relative name from the command line still names the same file later.
    const QString absolute = QFileInfo(QFile::decodeName(QByteArray::fromStdString(path))).absoluteFilePath();
    QStringList paths = Paths();
    paths.removeAll(absolute);
    paths.prepend(absolute);
    Store(paths.mid(0, kMaxCount));
}

void RecentDocuments::Refresh()
{
    m_menu->clear();
    const QStringList paths = Paths();
    m_menu->menuAction()->setEnabled(!paths.isEmpty());
    QStringList names;
    for (const QString& path : paths)
        names << QFileInfo(path).fileName();
    int number = 0;
    for (const QString& path : paths) {
        const QFileInfo file(path);
        // Two documents of the same name tell their folders apart.
        QString text = file.fileName();
        // Compared by file name alone, so only clashing entries get their folder added.
        if (names.count(text) > 1)
            text += QStringLiteral(" (") + file.absolutePath() + QLatin1Char(')');
        const bool there = file.isFile();
        if (!there)
            text += QStringLiteral(" – nicht gefunden");
        // The number is the entry's letter.
        QAction* action = m_menu->addAction(QStringLiteral("&%1 ").arg(++number) + MenuText(text));
        action->setToolTip(path);
        action->setStatusTip(path);
        action->setEnabled(there);
        // The path is captured by value, as the menu's entries are rebuilt on each opening.
        connect(action, &QAction::triggered, this, [this, path] { Choose(path); });
    }
    if (paths.isEmpty())
        return;
    m_menu->addSeparator();
    QAction* clear = m_menu->addAction(QStringLiteral("&Liste leeren"));
    clear->setObjectName(QStringLiteral("ListeLeeren1"));
    connect(clear, &QAction::triggered, this, [this] { Store({}); });
}

// The file is checked again when chosen, because it may have gone after the menu was built.
void RecentDocuments::Choose(const QString& path)
{
    if (!QFileInfo(path).isFile()) {
        QStringList paths = Paths();
        paths.removeAll(path);
        Store(paths);
        if (onNote)
            onNote(kTitle,
                   "Die Datei „" + path.toStdString() + "“ gibt es nicht mehr. Sie wurde aus der Liste entfernt.");
        return;
    }
    if (onOpen)
        onOpen(QFile::encodeName(path).toStdString());
}

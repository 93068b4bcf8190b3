#pragma once

#include <QObject>
#include <QStringList>

#include <functional>
#include <string>

class QMenu;

// "Datei > Zuletzt geöffnet": the documents last read or written, newest
// first, kept in the per-user settings store. A document that is no longer
// there shows greyed; one that went since the menu opened leaves the list
// with a note.
class RecentDocuments : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxCount = 8;

    // Adds the submenu to `fileMenu`.
    RecentDocuments(QMenu& fileMenu, QObject* parent);

    // Called with a chosen document that is there, as the file system's bytes.
    std::function<void(const std::string& path)> onOpen;
    // Called with a note for the user.
    std::function<void(const std::string& title, const std::string& text)> onNote;

    // `path`, as the file system's bytes, goes to the top of the list.
    void Add(const std::string& path);
    // Absolute paths, newest first.
    QStringList Paths() const;
    QMenu* Menu() const { return m_menu; }
    // Fills the menu from the list; runs whenever it opens.
    void Refresh();

private:
    void Store(const QStringList& paths);
    void Choose(const QString& path);

    QMenu* m_menu;
};

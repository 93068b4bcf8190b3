#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QFileSystemWatcher;
class QTimer;

// Watches the open document's file and its folder: a sync service replaces a
// file by renaming another over it, which only the folder sees. Each burst of
// changes is reported once, a moment after it settled.
class DocumentWatcher : public QObject {
    Q_OBJECT
public:
    explicit DocumentWatcher(std::function<void()> onChange, QObject* parent = nullptr);

    // Watches `path` (the file system's bytes) instead; empty: nothing.
    void Watch(const QString& path);
    QString Watched() const { return m_path; }

    // How long a burst of changes must have settled.
    static constexpr int kSettleMs = 300;

private:
    void Changed();

    std::function<void()> m_onChange;
    QFileSystemWatcher* m_watcher = nullptr;
    QTimer* m_settle = nullptr;
    QString m_path;
};

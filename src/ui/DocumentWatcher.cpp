/*
 * Reports changes to one file only once they have settled. The watcher's file and folder signals
 * both restart a single-shot timer, and only its timeout calls the callback. So signals arriving
 * within kSettleMs (300 ms) of each other give a single call.
 */
#include "ui/DocumentWatcher.h"

#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QTimer>

DocumentWatcher::DocumentWatcher(std::function<void()> onChange, QObject* parent)
    : QObject(parent),
      m_onChange(std::move(onChange)),
      m_watcher(new QFileSystemWatcher(this)),
      m_settle(new QTimer(this))
{
    m_settle->setSingleShot(true);
    m_settle->setInterval(kSettleMs);
    connect(m_settle, &QTimer::timeout, this, [this] {
        // A file replaced by a rename is no longer watched: watch the new one.
        if (!m_path.isEmpty() && !m_watcher->files().contains(m_path) && QFileInfo::exists(m_path))
            m_watcher->addPath(m_path);
        if (m_onChange)
            m_onChange();
    });
    connect(m_watcher, &QFileSystemWatcher::fileChanged, this, &DocumentWatcher::Changed);
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, &DocumentWatcher::Changed);
}

void DocumentWatcher::Watch(const QString& path)
{
    const QString absolute = path.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath();
    // The same path again resets nothing, so a report already pending still comes.
    if (absolute == m_path)
        return;
    // The old paths go, and any pending report is dropped, before the new path is taken.
    if (const QStringList watched = m_watcher->files() + m_watcher->directories(); !watched.isEmpty())
        m_watcher->removePaths(watched);
    m_settle->stop();
    m_path = absolute;
    if (absolute.isEmpty())
        return;
    // Either may fail (no such file yet, no rights); the other still reports.
    const QFileInfo file(absolute);
    // The folder is watched even while the file does not exist yet, so its creation is still
    // noticed.
    m_watcher->addPath(file.absolutePath());
    if (file.exists())
        m_watcher->addPath(absolute);
}

void DocumentWatcher::Changed()
{
    m_settle->start();
}

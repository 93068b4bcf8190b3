/*
 * Lets a window open a document dropped on it. An event filter on the window accepts only drags
 * whose data names exactly one local file with the suffix "stz" (in any case) that is not a
 * folder. On the drop it queues the open callback with that file's absolute path.
 */
#include "ui/DocumentDrop.h"

#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

DocumentDrop::DocumentDrop(QWidget& window, std::function<void(const std::string& path)> open)
    : QObject(&window), m_open(std::move(open))
{
    // Without this the window receives no drag events for the filter to see.
    window.setAcceptDrops(true);
    window.installEventFilter(this);
}

std::optional<std::string> DocumentDrop::DroppedDocument(const QMimeData& data)
{
    const QList<QUrl> urls = data.urls();
    if (urls.size() != 1 || !urls.front().isLocalFile())
        return std::nullopt;
    const QFileInfo file(urls.front().toLocalFile());
    // A folder named like a document is refused, as is a file with any other suffix.
    if (file.suffix().compare(QStringLiteral("stz"), Qt::CaseInsensitive) != 0 || file.isDir())
        return std::nullopt;
    return QFile::encodeName(file.absoluteFilePath()).toStdString();
}

bool DocumentDrop::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* drag = static_cast<QDropEvent*>(event);
            // The same check as on the drop, so the cursor shows refusal for anything the drop
            // would ignore.
            if (drag->mimeData() && DroppedDocument(*drag->mimeData()))
                drag->acceptProposedAction();
            else
                drag->ignore();
            // Handled here either way, so the window itself never sees the drag events.
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            const std::optional<std::string> path =
                drop->mimeData() ? DroppedDocument(*drop->mimeData()) : std::nullopt;
            if (!path) {
                drop->ignore();
                return true;
            }
            drop->acceptProposedAction();
            // The question comes after the drop has ended: the program the
            // file came from is not kept waiting on it.
            QMetaObject::invokeMethod(
                this, [this, document = *path] { m_open(document); }, Qt::QueuedConnection);
            return true;
        }
        default:
            // Every other event goes on to the window as usual.
            return QObject::eventFilter(watched, event);
    }
}

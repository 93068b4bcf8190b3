#pragma once

#include <QObject>

#include <functional>
#include <optional>
#include <string>

class QMimeData;
class QWidget;

// A document dropped on a window opens: the window takes a drag of exactly
// one local ".stz" file and, once the drop is over, hands its path on.
class DocumentDrop : public QObject {
public:
    // `open` gets the path as the file system's bytes.
    DocumentDrop(QWidget& window, std::function<void(const std::string& path)> open);

    // The one document a drag carries, if it carries exactly one.
    static std::optional<std::string> DroppedDocument(const QMimeData& data);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void(const std::string& path)> m_open;
};

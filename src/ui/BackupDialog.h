#pragma once

#include <QDialog>

#include <optional>
#include <string>
#include <vector>

class QTreeWidget;
struct BackupEntry;

// "Sicherung wiederherstellen": the kept versions of documents, newest first,
// with the document's folder, the version's time and its exact size; answers
// the chosen copy's path.
class BackupDialog : public QDialog {
    Q_OBJECT
public:
    BackupDialog(const std::vector<BackupEntry>& entries, QWidget* parent = nullptr);

    std::optional<std::string> Chosen() const;
    QTreeWidget* List() const { return m_list; }

private:
    QTreeWidget* m_list = nullptr;
};

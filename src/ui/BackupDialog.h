#pragma once

#include <QDialog>

#include <optional>
#include <string>
#include <vector>

class QListWidget;
struct BackupEntry;

// "Sicherung wiederherstellen": the kept versions of documents, newest first,
// with date and size; answers the chosen copy's path.
class BackupDialog : public QDialog {
    Q_OBJECT
public:
    BackupDialog(const std::vector<BackupEntry>& entries, QWidget* parent = nullptr);

    std::optional<std::string> Chosen() const;
    QListWidget* List() const { return m_list; }

private:
    QListWidget* m_list = nullptr;
};

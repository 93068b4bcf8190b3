#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;
class QLockFile;

// One running program per data folder: a lock file in the folder says who
// runs, a local socket named after the folder takes documents from a second
// start. A lock left by a crashed program is taken over.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(const QString& dataFolder, QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when no other program holds the folder; this one then does, and
    // listens for documents. A folder that cannot hold a lock (read-only)
    // counts as free: nothing can be written there by either program.
    bool Claim();
    // In a second program: hands the document's path (bytes) to the running
    // one. True when it was delivered.
    bool HandOver(const QByteArray& path);

signals:
    void DocumentHandedOver(const QByteArray& path);

private:
    QString ServerName() const;

    QString m_folder;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer* m_server = nullptr;
};

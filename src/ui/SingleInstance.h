#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <climits>
#include <functional>
#include <memory>

class QLocalServer;
class QLocalSocket;
class QLockFile;

// One running program per data folder: a lock file in the folder says who
// runs, a local socket takes documents from a second start. The socket lies in
// places of the user's own ($XDG_RUNTIME_DIR when it is private, and the data
// folder), open to the owner only, and both ends check that the other one is
// the same user. The program listens in both places and a second start tries
// both, so that one started without the runtime folder (from a terminal) and
// one with it find each other. A lock left by a crashed program is taken
// over, with its sockets.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    // The longest message: one path.
    static constexpr int kMaxMessageBytes = PATH_MAX;
    // A connection that has not finished its message by then is dropped.
    static constexpr int kMessageTimeoutMs = 5000;

    explicit SingleInstance(const QString& dataFolder, QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when no other program holds the folder; this one then does, and
    // listens for documents. A folder that cannot hold a lock (read-only)
    // counts as free: nothing can be written there by either program.
    bool Claim();
    // In a second program: hands the document's path (bytes; empty: none,
    // only bring the window to the front) to the running one, made absolute
    // against this program's working folder. True when it was delivered.
    bool HandOver(const QByteArray& path);
    // Where the sockets lie, the first tried first.
    QStringList SocketPaths() const;
    QString SocketPath() const;
    // `path` made absolute against this program's working folder and
    // normalised ("a/./b", "a//b" and "a/x/../b" read "a/b"), as bytes; what
    // HandOver hands over.
    static QByteArray AbsolutePath(const QByteArray& path);

    // A stamp asked for by the command line: "STAMP", the document's absolute
    // path, the moment "YYYY-MM-DDTHH:MM" and the rounding (may be empty),
    // each ending in a newline. The answer (one line of JSON) goes back on the
    // same connection; unset, such a request is dropped.
    std::function<QByteArray(const QByteArray& path, const QByteArray& at, const QByteArray& round)> onStamp;

signals:
    // An absolute path, or empty: come to the front.
    void DocumentHandedOver(const QByteArray& path);

private:
    void Accept(QLocalSocket* socket);
    bool HandOverTo(const QString& socketPath, const QByteArray& message);

    QString m_folder;
    std::unique_ptr<QLockFile> m_lock;
};

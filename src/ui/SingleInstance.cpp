#include "ui/SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QTimer>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

namespace {

constexpr int kHandOverTimeoutMs = 3000;
constexpr char kStampRequest[] = "STAMP\n";

// $XDG_RUNTIME_DIR when it is what it should be: an absolute folder of this
// user that no one else may enter. Empty otherwise.
QString PrivateRuntimeFolder()
{
    const QByteArray folder = qgetenv("XDG_RUNTIME_DIR");
    struct stat info {};
    if (!folder.startsWith('/') || ::lstat(folder.constData(), &info) != 0 || !S_ISDIR(info.st_mode) ||
        info.st_uid != ::getuid() || (info.st_mode & 077) != 0)
        return {};
    return QFile::decodeName(folder);
}

// The user on the other end of a connected local socket; -1 when unknown.
long PeerUser(qintptr descriptor)
{
    ucred credentials{};
    socklen_t size = sizeof credentials;
    if (descriptor < 0 || ::getsockopt(static_cast<int>(descriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0)
        return -1;
    return static_cast<long>(credentials.uid);
}

bool IsOwnUser(long user)
{
    return user == static_cast<long>(::getuid());
}

// The path as the user reads it: without "." and doubled "/", and with ".."
// resolved as the system resolves it, through the real folders (".." after a
// link is the parent of the link's target), so that only when the folder is
// there; otherwise as it is.
std::filesystem::path Normalised(const std::filesystem::path& path)
{
    if (std::none_of(path.begin(), path.end(), [](const std::filesystem::path& part) { return part == ".."; }))
        return path.lexically_normal();
    std::error_code error;
    const std::filesystem::path name = path.filename();
    const bool plainName = !name.empty() && name != "." && name != "..";
    const std::filesystem::path real = std::filesystem::canonical(plainName ? path.parent_path() : path, error);
    if (error)
        return path;
    return plainName ? real / name : real;
}

}  // namespace

QByteArray SingleInstance::AbsolutePath(const QByteArray& path)
{
    if (path.isEmpty())
        return path;
    std::filesystem::path absolute(path.toStdString());
    if (!absolute.is_absolute()) {
        std::vector<char> folder(PATH_MAX + 1);
        if (!::getcwd(folder.data(), folder.size()))
            return path;
        absolute = std::filesystem::path(folder.data()) / absolute;
    }
    return QByteArray::fromStdString(Normalised(absolute).string());
}

SingleInstance::SingleInstance(const QString& dataFolder, QObject* parent) : QObject(parent), m_folder(dataFolder) {}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::SocketPath() const
{
    return SocketPaths().front();
}

QStringList SingleInstance::SocketPaths() const
{
    QStringList paths;
    if (const QString runtime = PrivateRuntimeFolder(); !runtime.isEmpty()) {
        const QByteArray hash = QCryptographicHash::hash(QFile::encodeName(m_folder), QCryptographicHash::Sha1);
        paths.append(
            QDir(runtime).filePath(QStringLiteral("rerareraveded-") + QString::fromLatin1(hash.toHex().left(16))));
    }
    paths.append(QDir(m_folder).filePath(QStringLiteral("rerareraveded.sock")));
    return paths;
}

bool SingleInstance::Claim()
{
    QDir().mkpath(m_folder);  // a failure shows as a lock that cannot be made
    m_lock = std::make_unique<QLockFile>(QDir(m_folder).filePath(QStringLiteral("rerareraveded.lock")));
    // Only a lock whose program is gone is stale, however old it is.
    m_lock->setStaleLockTime(0);
    if (!m_lock->tryLock(0))
        return m_lock->error() != QLockFile::LockFailedError;
    // The socket only the owner may use; a socket left by a crash goes, the
    // lock says it is ours. One in each place: a second start from where
    // another runtime folder, or none, is set still finds one.
    for (const QString& path : SocketPaths()) {
        auto* server = new QLocalServer(this);
        server->setSocketOptions(QLocalServer::UserAccessOption);
        QLocalServer::removeServer(path);
        if (!server->listen(path)) {
            delete server;  // documents cannot be handed over there
            continue;
        }
        connect(server, &QLocalServer::newConnection, this, [this, server] {
            while (QLocalSocket* socket = server->nextPendingConnection())
                Accept(socket);
        });
    }
    return true;
}

void SingleInstance::Accept(QLocalSocket* socket)
{
    // Another user, whatever the socket's permissions let through, is not heard.
    if (!IsOwnUser(PeerUser(socket->socketDescriptor()))) {
        socket->abort();
        socket->deleteLater();
        return;
    }
    struct Message {
        QByteArray bytes;
        bool dropped = false;  // too long, or too slow
    };
    auto message = std::make_shared<Message>();
    const auto drop = [socket, message] {
        message->dropped = true;
        message->bytes.clear();
        socket->abort();
    };
    auto* timeout = new QTimer(socket);
    timeout->setSingleShot(true);
    connect(timeout, &QTimer::timeout, socket, drop);
    timeout->start(kMessageTimeoutMs);
    // One path at most: more is dropped with the connection, never kept.
    const auto take = [this, socket, message, drop] {
        if (message->dropped)
            return;
        message->bytes.append(socket->read(kMaxMessageBytes + 1 - message->bytes.size()));
        if (message->bytes.size() > kMaxMessageBytes) {
            drop();
            return;
        }
        // A stamp is answered as soon as its four lines are in.
        if (message->bytes.startsWith(kStampRequest) && message->bytes.count('\n') == 4 &&
            message->bytes.endsWith('\n')) {
            const QList<QByteArray> lines = message->bytes.split('\n');
            message->dropped = true;  // answered here, never a document to open
            message->bytes.clear();
            if (onStamp && !lines[1].contains('\0'))
                socket->write(onStamp(lines[1], lines[2], lines[3]) + '\n');
            socket->disconnectFromServer();
        }
    };
    connect(socket, &QLocalSocket::readyRead, socket, take);
    connect(socket, &QLocalSocket::disconnected, this, [this, socket, message, take] {
        take();
        socket->deleteLater();
        // Dropped, or not a path: nothing reaches the window.
        const QByteArray& path = message->bytes;
        if (message->dropped || path.contains('\0') || (!path.isEmpty() && !path.startsWith('/')))
            return;
        emit DocumentHandedOver(path);
    });
}

bool SingleInstance::HandOver(const QByteArray& path)
{
    const QByteArray message = AbsolutePath(path);
    if (message.size() > kMaxMessageBytes)
        return false;
    for (const QString& socketPath : SocketPaths())
        if (HandOverTo(socketPath, message))
            return true;
    return false;
}

bool SingleInstance::HandOverTo(const QString& socketPath, const QByteArray& message)
{
    // Only a socket of this user: another one who took the name first never
    // learns the path.
    struct stat info {};
    if (::lstat(QFile::encodeName(socketPath).constData(), &info) != 0 || !S_ISSOCK(info.st_mode) ||
        !IsOwnUser(static_cast<long>(info.st_uid)))
        return false;
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    if (!socket.waitForConnected(kHandOverTimeoutMs) || !IsOwnUser(PeerUser(socket.socketDescriptor())))
        return false;
    socket.write(message);
    if (!message.isEmpty() && !socket.waitForBytesWritten(kHandOverTimeoutMs))
        return false;
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(kHandOverTimeoutMs);
    return true;
}

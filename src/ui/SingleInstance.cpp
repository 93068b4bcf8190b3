#include "ui/SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>

#include <memory>

namespace {

constexpr int kHandOverTimeoutMs = 3000;

}  // namespace

SingleInstance::SingleInstance(const QString& dataFolder, QObject* parent) : QObject(parent), m_folder(dataFolder) {}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::ServerName() const
{
    const QByteArray hash = QCryptographicHash::hash(QFile::encodeName(m_folder), QCryptographicHash::Sha1);
    return QStringLiteral("rerareraveded-") + QString::fromLatin1(hash.toHex().left(16));
}

bool SingleInstance::Claim()
{
    QDir().mkpath(m_folder);  // a failure shows as a lock that cannot be made
    m_lock = std::make_unique<QLockFile>(QDir(m_folder).filePath(QStringLiteral("rerareraveded.lock")));
    // Only a lock whose program is gone is stale, however old it is.
    m_lock->setStaleLockTime(0);
    if (!m_lock->tryLock(0))
        return m_lock->error() != QLockFile::LockFailedError;
    m_server = new QLocalServer(this);
    QLocalServer::removeServer(ServerName());  // left by a crash; the lock says it is ours
    if (!m_server->listen(ServerName()))
        return true;  // documents cannot be handed over; the program still runs alone
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = m_server->nextPendingConnection()) {
            auto buffer = std::make_shared<QByteArray>();
            connect(socket, &QLocalSocket::readyRead, socket, [socket, buffer] { buffer->append(socket->readAll()); });
            connect(socket, &QLocalSocket::disconnected, this, [this, socket, buffer] {
                buffer->append(socket->readAll());
                socket->deleteLater();
                if (!buffer->isEmpty())
                    emit DocumentHandedOver(*buffer);
            });
        }
    });
    return true;
}

bool SingleInstance::HandOver(const QByteArray& path)
{
    QLocalSocket socket;
    socket.connectToServer(ServerName());
    if (!socket.waitForConnected(kHandOverTimeoutMs))
        return false;
    socket.write(path);
    if (!socket.waitForBytesWritten(kHandOverTimeoutMs))
        return false;
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(kHandOverTimeoutMs);
    return true;
}

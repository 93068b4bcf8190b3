/*
 * Tests the path a document takes from a second start into the running window. SingleInstance
 * carries it over a local socket and raises DocumentHandedOver, and MainForm::OpenHandedOver opens
 * it once any dialog in progress has closed. The window tests start a form whose errors are
 * collected in m_errors, and they drive modal boxes from timers. The socket tests pair two
 * SingleInstance objects on one folder: the first Claim wins and the second hands over. Root-only
 * steps fork a child that switches to another user, to check that neither side talks across users;
 * a raw sender checks the size limit.
 */
#include "ui/MainForm.h"

#include "WindowDriver.h"
#include "app/TimeSheetApp.h"
#include "persistence/OptionsFile.h"
#include "ui/CarryOverDialog.h"
#include "ui/KeyEditor.h"
#include "ui/NoticeBar.h"
#include "ui/QtPlatform.h"
#include "ui/SingleInstance.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// A document handed over by a second start: it waits for whatever the user is
// in the middle of, lands in the right document, and only the user's own
// programs can hand one over.
class HandOverTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void WaitsForTheRowQuestion();
    void WaitsForTheCarryOverDialog();
    void AMissingFileIsReportedAndNeverNamed();
    void ARelativePathMeansTheSecondProgramsFolder();
    void AHandedOverPathIsShownNormalised();
    void AFolderIsRefusedBeforeAnyQuestion();
    void TheSocketIsPrivateAndAStaleOneIsReplaced();
    void AStartWithoutTheRuntimeFolderFindsTheRunningProgram();
    void AnotherUserIsNeitherHeardNorTold();
    void AnOversizedMessageIsDropped();

private:
    std::unique_ptr<MainForm> Start();
    // Clicks `button` of the next message box that opens, once it is the
    // active modal widget.
    static void AnswerNextBox(QMessageBox::StandardButton button, QStringList* texts);
    QString Path(const QString& name) const { return m_dir.filePath(name); }
    // The path as bytes for the file system, the form the document and hand-over calls take.
    std::string StdPath(const QString& name) const { return QFile::encodeName(Path(name)).toStdString(); }
    // A document with 16:00 on 1 March 2024 and no carry-over.
    std::string OtherDocument();

    QTemporaryDir m_dir;
    // Texts of every error the window reported through its hook, in order.
    std::vector<std::string> m_errors;
};

void HandOverTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    qputenv("XDG_DATA_HOME", QFile::encodeName(Path(QStringLiteral("data"))));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(Path(QStringLiteral("config"))));
    QCoreApplication::setOrganizationName(QStringLiteral("PELVORN"));
    QCoreApplication::setApplicationName(QStringLiteral("Rerareraveded"));
}

void HandOverTest::init()
{
    m_errors.clear();
    // Deletes the options file the window keeps in the data folder, so no test starts with what an
    // earlier one stored.
    QFile::remove(Path(QStringLiteral("data/PELVORN/Rerareraveded/options.dat")));
}

std::unique_ptr<MainForm> HandOverTest::Start()
{
    auto form = std::make_unique<MainForm>(QStringList{}, RegionalFormat::German());
    form->platform().hooks.error = [this](const std::string&, const std::string& text) { m_errors.push_back(text); };
    form->show();
    if (!QTest::qWaitForWindowExposed(form.get()))
        return nullptr;
    // Every window test starts on December 2024, the month that the cell clicks and store reads
    // below refer to.
    form->findChild<QDateEdit*>(QStringLiteral("DateTimePicker1"))->setDate(QDate(2024, 12, 1));
    return form;
}

void HandOverTest::AnswerNextBox(QMessageBox::StandardButton button, QStringList* texts)
{
    auto* poll = new QTimer;
    // Every 20 ms the handler checks for an active modal message box and does nothing until one is
    // there.
    QObject::connect(poll, &QTimer::timeout, poll, [poll, button, texts] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        if (texts)
            texts->append(box->text());
        // Stopped and scheduled for deletion before the click, so no later tick answers a box that
        // the click itself leads to.
        poll->stop();
        poll->deleteLater();
        box->button(button)->click();
    });
    poll->start(20);
}

std::string HandOverTest::OtherDocument()
{
    Document other;
    other.store.MutableData(2024, 3, 0, 0) = {16.0 / 24, 0, 1, 0};
    const std::string path = StdPath(QStringLiteral("other.stz"));
    if (!SaveDocumentFile(path, other).ok)
        return {};
    return path;
}

void HandOverTest::WaitsForTheRowQuestion()
{
    const std::string other = OtherDocument();
    auto form = Start();
    QVERIFY(form);
    TimeSheetApp& app = form->App();
    // 3 December: a second row, 0700 typed into it, then Ctrl+Delete.
    QVERIFY(ClickCell(*form, 0, 20));
    // Insert adds a row, which is clicked next at row 21. 070 is only three digits, so the entry
    // is still open when Ctrl+Delete comes.
    QTest::keyClick(form->KeyEditor(), Qt::Key_Insert);
    QVERIFY(ClickCell(*form, 0, 21));
    QTest::keyClicks(form->KeyEditor(), QStringLiteral("070"));

    // The second start arrives while "Wirklich löschen?" is open.
    QStringList asked;
    // Runs inside the modal loop of the delete question. The handed-over path shows only in the
    // handover notice, the box for its open question is answered in advance, and then the delete
    // question is confirmed.
    QTimer::singleShot(0, form.get(), [&] {
        QVERIFY(QApplication::activeModalWidget());
        form->OpenHandedOver(other);
        QVERIFY2(form->Notices()->Text(QStringLiteral("handover")).contains(QString::fromStdString(other)),
                 qPrintable(form->Notices()->Text(QStringLiteral("handover"))));
        AnswerNextBox(QMessageBox::Yes, &asked);  // "Datei Öffnen", once it comes
        qobject_cast<QMessageBox*>(QApplication::activeModalWidget())->button(QMessageBox::Yes)->click();
    });
    QTest::keyClick(form->KeyEditor(), Qt::Key_Delete, Qt::ControlModifier);

    // The row question ended in this document: the row goes, its time stays.
    QTRY_COMPARE(app.Document().Path(), other);
    QCOMPARE(asked.size(), 1);
    QVERIFY2(asked[0].contains(QString::fromStdString(other)), qPrintable(asked[0]));
    QCOMPARE(app.Document().Store().Data(2024, 3, 0, 0).time, 16.0 / 24);
    // Row 21 of the newly opened document is empty, and the notice has gone with the open.
    QCOMPARE(app.Document().Store().Data(2024, 12, 21, 0).isSet, std::uint8_t{0});
    QVERIFY(form->Notices()->Text(QStringLiteral("handover")).isEmpty());
    // Undo reaches back past the open to the first, unnamed document. There the deleted row is
    // hidden again, and the 070 typed before the question was kept as 07:00.
    app.Session().Undo();
    QCOMPARE(app.Document().Path(), std::string());
    QCOMPARE(app.Document().Store().Data(2024, 12, 21, 1).rowShown, std::uint8_t{0});
    QCOMPARE(app.Document().Store().Data(2024, 12, 21, 0).time, 7.0 / 24);
    QVERIFY(m_errors.empty());
    // From here on, every question the window asks, including any at closing, is answered No.
    form->platform().hooks.ask = [](const std::string&, const std::string&) { return Answer::No; };
    QVERIFY(form->close());
}

void HandOverTest::WaitsForTheCarryOverDialog()
{
    const std::string other = OtherDocument();
    auto form = Start();
    QVERIFY(form);
    TimeSheetApp& app = form->App();
    QStringList asked;
    QTimer::singleShot(0, form.get(), [&] {
        // Runs inside the carry-over dialog's loop; the handed-over document must not open while
        // the dialog is up.
        auto* dialog = qobject_cast<CarryOverDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        form->OpenHandedOver(other);
        QCOMPARE(app.Document().Path(), std::string());
        // 5 h 30 min is entered, which the store holds as 5.5 carry-over hours for December 2024.
        dialog->m_hours->setValue(5);
        dialog->m_minutes->setValue(30);
        AnswerNextBox(QMessageBox::Yes, &asked);
        dialog->accept();
    });
    Trigger(*form, "bertrageingeben1");
    QTRY_COMPARE(app.Document().Path(), other);
    QCOMPARE(asked.size(), 1);
    // The other document has no carry-over, so the dialog's value landed in the first document, as
    // the undo then shows.
    QCOMPARE(app.Document().Store().CarryOverHours(2024, 12), 0.0);
    app.Session().Undo();
    QCOMPARE(app.Document().Store().CarryOverHours(2024, 12), 5.5);
    form->platform().hooks.ask = [](const std::string&, const std::string&) { return Answer::No; };
    QVERIFY(form->close());
}

void HandOverTest::AMissingFileIsReportedAndNeverNamed()
{
    auto form = Start();
    QVERIFY(form);
    const std::string missing = StdPath(QStringLiteral("nirgends.stz"));
    form->OpenHandedOver(missing);
    // Exactly one error, naming the path in German quotes; neither the document nor the caption
    // changes.
    QCOMPARE(m_errors.size(), 1u);
    QVERIFY2(m_errors[0].find("„" + missing + "“ wurde nicht gefunden") != std::string::npos, m_errors[0].c_str());
    QCOMPARE(form->App().Document().Path(), std::string());
    QCOMPARE(form->windowTitle(), QStringLiteral("PELVORN Rerareraveded 1.0"));

    // Bytes that are no name are shown as text, their control characters escaped.
    form->OpenHandedOver("/tmp/\x1b[31m<b>fett</b>\x07\xff.stz");
    QCOMPARE(m_errors.size(), 2u);
    // ESC and BEL appear as \x1B and \x07. The invalid byte 0xFF becomes U+FFFD, whose UTF-8 bytes
    // are EF BF BD. The markup is kept as plain text.
    QVERIFY2(m_errors[1].find("„/tmp/\\x1B[31m<b>fett</b>\\x07\xEF\xBF\xBD.stz“") != std::string::npos,
             m_errors[1].c_str());
    QVERIFY(form->close());
}

void HandOverTest::ARelativePathMeansTheSecondProgramsFolder()
{
    const QString folder = Path(QStringLiteral("relative"));
    // Both objects use the same folder: the first to Claim serves, and the second finds it taken.
    SingleInstance first(folder);
    QVERIFY(first.Claim());
    QSignalSpy handedOver(&first, &SingleInstance::DocumentHandedOver);

    // The second program runs in a folder of its own.
    QVERIFY(QDir().mkpath(Path(QStringLiteral("two"))));
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(Path(QStringLiteral("two"))));
    SingleInstance second(folder);
    QVERIFY(!second.Claim());
    const bool delivered = second.HandOver("B.stz");
    // The folder is restored before the QVERIFY, so a failed hand-over cannot leave the test
    // running in the wrong folder.
    QDir::setCurrent(before);
    QVERIFY(delivered);
    QTRY_COMPARE(handedOver.size(), 1);
    // The sender resolves the path. The receiver only gets the signal after the folder was changed
    // back, yet it still sees two/B.stz.
    QCOMPARE(handedOver[0][0].toByteArray(), QFile::encodeName(Path(QStringLiteral("two/B.stz"))));

    // No document: the running window only comes to the front.
    QVERIFY(second.HandOver({}));
    QTRY_COMPARE(handedOver.size(), 2);
    QCOMPARE(handedOver[1][0].toByteArray(), QByteArray());
}

void HandOverTest::AHandedOverPathIsShownNormalised()
{
    QVERIFY(QDir().mkpath(Path(QStringLiteral("two/sub"))));
    QVERIFY(QDir().mkpath(Path(QStringLiteral("elsewhere/deep"))));
    // "link/.." is the parent of the link's target, as the system reads it.
    QVERIFY(QFile::link(Path(QStringLiteral("elsewhere/deep")), Path(QStringLiteral("two/link"))));
    // Canonical paths are needed, because resolving ".." through the file system also resolves any
    // link in the temporary folder's own path.
    const QString real = QFileInfo(Path(QStringLiteral("two"))).canonicalFilePath();
    const QString elsewhere = QFileInfo(Path(QStringLiteral("elsewhere"))).canonicalFilePath();
    // Each row gives what the second program passes and the absolute path expected. A plain name
    // or "./" stays under the unresolved folder, and doubled slashes and "." are removed. A ".."
    // over an existing entry is resolved through the file system, while one over a missing entry
    // is left as written.
    const struct {
        const char* given;
        QString absolute;
    } cases[] = {
        {"B.stz", Path(QStringLiteral("two/B.stz"))},
        {"./B.stz", Path(QStringLiteral("two/B.stz"))},
        {"sub//./B.stz", Path(QStringLiteral("two/sub/B.stz"))},
        {"sub/../B.stz", real + QStringLiteral("/B.stz")},
        {"../two/B.stz", real + QStringLiteral("/B.stz")},
        {"link/../B.stz", elsewhere + QStringLiteral("/B.stz")},
        {"nirgends/../B.stz", Path(QStringLiteral("two/nirgends/../B.stz"))},  // nothing to resolve by
    };
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(Path(QStringLiteral("two"))));
    for (const auto& row : cases) {
        const QByteArray absolute = SingleInstance::AbsolutePath(row.given);
        QCOMPARE(QFile::decodeName(absolute), row.absolute);
    }
    QDir::setCurrent(before);
    // An absolute path is only cleaned of "." and repeated slashes.
    QCOMPARE(SingleInstance::AbsolutePath("/a/./b//c.stz"), QByteArray("/a/b/c.stz"));
}

void HandOverTest::AFolderIsRefusedBeforeAnyQuestion()
{
    auto form = Start();
    QVERIFY(form);
    int asked = 0;
    form->platform().hooks.ask = [&asked](const std::string&, const std::string&) {
        ++asked;
        return Answer::Yes;
    };
    // A folder with a document's ending must be reported before any question is asked.
    QVERIFY(QDir().mkpath(Path(QStringLiteral("Ordner.stz"))));
    const std::string folder = StdPath(QStringLiteral("Ordner.stz"));
    form->OpenHandedOver(folder);
    QCOMPARE(asked, 0);
    QCOMPARE(m_errors.size(), 1u);
    QVERIFY2(m_errors[0].find("„" + folder + "“ ist ein Ordner") != std::string::npos, m_errors[0].c_str());
    QCOMPARE(form->App().Document().Path(), std::string());
    QVERIFY(form->close());
}

void HandOverTest::TheSocketIsPrivateAndAStaleOneIsReplaced()
{
    const QString runtime = Path(QStringLiteral("runtime"));
    QVERIFY(QDir().mkpath(runtime));
    // Owner-only permissions make the runtime folder acceptable as a place for the socket.
    QVERIFY(QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const QByteArray oldRuntime = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    // The environment variable is put back when the test ends, even after a failed check.
    const auto restore = qScopeGuard([&] { qputenv("XDG_RUNTIME_DIR", oldRuntime); });

    const QString folder = Path(QStringLiteral("private"));
    SingleInstance first(folder);
    QVERIFY(first.SocketPath().startsWith(runtime + QLatin1Char('/')));
    // What a hard kill left: a file under the socket's name.
    QFile stale(first.SocketPath());
    QVERIFY(stale.open(QIODevice::WriteOnly));
    stale.close();
    // Claim replaces the leftover file with a live socket rather than giving up.
    QVERIFY(first.Claim());
    struct stat info {};
    QCOMPARE(::lstat(QFile::encodeName(first.SocketPath()).constData(), &info), 0);
    QVERIFY(S_ISSOCK(info.st_mode));
    // The socket has no group or other permission bits.
    QCOMPARE(info.st_mode & 077, 0u);

    SingleInstance second(folder);
    QVERIFY(!second.Claim());
    QSignalSpy handedOver(&first, &SingleInstance::DocumentHandedOver);
    // The second start reaches the first through the socket in the runtime folder.
    QVERIFY(second.HandOver("/tmp/a.stz"));
    QTRY_COMPARE(handedOver.size(), 1);

    // A runtime folder others may enter is no place for it: the data folder is.
    QVERIFY(QFile::setPermissions(
        runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther));
    // SocketPath, read again after the change, now gives a path under the data folder.
    QVERIFY(second.SocketPath().startsWith(folder + QLatin1Char('/')));
}

void HandOverTest::AStartWithoutTheRuntimeFolderFindsTheRunningProgram()
{
    const QString runtime = Path(QStringLiteral("runtime-only"));
    QVERIFY(QDir().mkpath(runtime));
    QVERIFY(QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const QByteArray oldRuntime = qgetenv("XDG_RUNTIME_DIR");
    const auto restore = qScopeGuard([&] { qputenv("XDG_RUNTIME_DIR", oldRuntime); });
    const QString folder = Path(QStringLiteral("terminal"));

    // The desktop's program has a runtime folder, the terminal's start none;
    // then the other way round.
    for (const bool desktopFirst : {true, false}) {
        desktopFirst ? qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime)) : qunsetenv("XDG_RUNTIME_DIR");
        // The same folder in both rounds. Both objects are destroyed at the end of each round, so
        // the next round claims afresh.
        SingleInstance first(folder);
        QVERIFY(first.Claim());
        QSignalSpy handedOver(&first, &SingleInstance::DocumentHandedOver);
        desktopFirst ? qunsetenv("XDG_RUNTIME_DIR") : qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
        SingleInstance second(folder);
        QVERIFY(!second.Claim());
        // Whichever side has the runtime folder, the second finds the first.
        QVERIFY(second.HandOver("/tmp/a.stz"));
        QTRY_COMPARE(handedOver.size(), 1);
    }
}

namespace {

// Runs `child` in a forked process as the user "nobody"; answers its exit code.
int RunAsNobody(const std::function<int()>& child)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Sets the group first, while still root, and then the user; a failure ends the child with
        // 90 before `child` runs.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(90);
        ::_exit(child());
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // Answers -1 when the child did not end by exiting, for example when a signal ended it.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

sockaddr_un SocketAddress(const QString& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray bytes = QFile::encodeName(path);
    // At most the buffer size minus one is copied, so the zeroed address keeps a terminating zero.
    std::memcpy(address.sun_path, bytes.constData(),
                std::min(static_cast<std::size_t>(bytes.size()), sizeof address.sun_path - 1));
    return address;
}

// Connects to the socket at `path`, writes `message` and closes; false when
// it cannot connect.
bool SendRaw(const QString& path, const QByteArray& message)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const sockaddr_un address = SocketAddress(path);
    // Answers false only when connecting fails; a write that stopped part-way still counts as
    // sent.
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return false;
    }
    // Written in pieces: the server may drop the connection half-way.
    for (qsizetype done = 0; done < message.size();) {
        // MSG_NOSIGNAL keeps a closed peer from raising SIGPIPE in the test process; a zero or
        // failed send ends the loop.
        const ssize_t n =
            ::send(fd, message.constData() + done, static_cast<std::size_t>(message.size() - done), MSG_NOSIGNAL);
        if (n <= 0)
            break;
        done += n;
    }
    ::close(fd);
    return true;
}

}  // namespace

void HandOverTest::AnotherUserIsNeitherHeardNorTold()
{
    // Acting as another user needs root, so the test is skipped for anyone else.
    if (::getuid() != 0)
        QSKIP("only root can act as another user here");
    // The data folder as a user's folder is: others may enter, not write.
    const QByteArray oldRuntime = qgetenv("XDG_RUNTIME_DIR");
    // Unset, so both sides use the data folder, whose permissions are set here.
    qunsetenv("XDG_RUNTIME_DIR");
    const auto restore = qScopeGuard([&] { qputenv("XDG_RUNTIME_DIR", oldRuntime); });
    const QString open = Path(QStringLiteral("open"));
    QVERIFY(QDir().mkpath(open));
    for (const QString& folder : {m_dir.path(), open})
        QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0755) == 0);

    // 1. The server: even through a socket open to all (umask 000), another
    // user is not heard.
    const QString folder = open + QStringLiteral("/heard");
    SingleInstance first(folder);
    QVERIFY(first.Claim());
    QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0755) == 0);
    // The socket is made writable by all, so the other user's connect and send succeed; even so,
    // no signal may come.
    QVERIFY(::chmod(QFile::encodeName(first.SocketPath()).constData(), 0777) == 0);
    QSignalSpy handedOver(&first, &SingleInstance::DocumentHandedOver);
    // The child returns 0 when its connect succeeded.
    QCOMPARE(RunAsNobody([&] { return SendRaw(first.SocketPath(), "/tmp/fremd.stz") ? 0 : 1; }), 0);
    // Gives 300 ms for a signal to arrive before counting none.
    QTest::qWait(300);
    QCOMPARE(handedOver.size(), 0);

    // 2. The client: a socket another user made under the name is never told
    // the path.
    const QString taken = open + QStringLiteral("/taken");
    QVERIFY(QDir().mkpath(taken));
    // 0777 lets the other user bind its own socket under the name the second object expects.
    QVERIFY(::chmod(QFile::encodeName(taken).constData(), 0777) == 0);
    SingleInstance second(taken);
    const QString socketPath = second.SocketPath();
    int pipe[2];
    // The pipe tells the parent that the other user's socket is listening before the hand-over is
    // tried.
    QCOMPARE(::pipe(pipe), 0);
    const pid_t listener = ::fork();
    if (listener == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(90);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        const sockaddr_un address = SocketAddress(socketPath);
        if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 1) != 0)
            ::_exit(91);
        ::chmod(address.sun_path, 0777);
        ::write(pipe[1], "L", 1);
        ::alarm(3);  // nobody comes: the alarm ends the wait
        const int client = ::accept(fd, nullptr, nullptr);
        char buffer[256];
        // The child exits with 1 only if it read a byte of the path.
        const ssize_t n = client >= 0 ? ::read(client, buffer, sizeof buffer) : 0;
        ::_exit(n > 0 ? 1 : 0);
    }
    char ready = 0;
    QCOMPARE(::read(pipe[0], &ready, 1), ssize_t{1});
    // The hand-over does not go through to that socket and reports that it could not deliver.
    QVERIFY(!second.HandOver("/tmp/geheim.stz"));
    int status = 0;
    QCOMPARE(::waitpid(listener, &status, 0), listener);
    // A child ended by the alarm has no exit code and counts as not told.
    QVERIFY2(!WIFEXITED(status) || WEXITSTATUS(status) == 0, "the other user's socket was told the path");
    ::close(pipe[0]);
    ::close(pipe[1]);
}

void HandOverTest::AnOversizedMessageIsDropped()
{
    const QString folder = Path(QStringLiteral("oversized"));
    SingleInstance first(folder);
    QVERIFY(first.Claim());
    QSignalSpy handedOver(&first, &SingleInstance::DocumentHandedOver);
    // 200 MB would have been kept whole; one path more than the limit is enough.
    const QByteArray tooLong = '/' + QByteArray(SingleInstance::kMaxMessageBytes + 1000, 'a');
    // SendRaw still answers true, since it only needs the connection; it is the message that gets
    // dropped.
    QVERIFY(SendRaw(first.SocketPath(), tooLong));
    QTest::qWait(300);
    QCOMPARE(handedOver.size(), 0);

    // Just within the limit, and an ordinary path after it: both heard.
    const QByteArray longest = '/' + QByteArray(SingleInstance::kMaxMessageBytes - 1, 'b');
    QVERIFY(SendRaw(first.SocketPath(), longest));
    SingleInstance second(folder);
    QVERIFY(second.HandOver("/tmp/c.stz"));
    // The dropped message did not stop the later ones: both arrive, in the order they were sent.
    QTRY_COMPARE(handedOver.size(), 2);
    QCOMPARE(handedOver[0][0].toByteArray(), longest);
    QCOMPARE(handedOver[1][0].toByteArray(), QByteArray("/tmp/c.stz"));
}

QTEST_MAIN(HandOverTest)
#include "HandOverTest.moc"

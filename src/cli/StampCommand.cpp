/*
 * Records one clock stamp into a document, for now or for the time given with --at. RunStamp
 * resolves the path and first asks a running instance over a Unix socket in the program directory;
 * if that instance answers with the stamp, its answer is printed. The file is stamped directly by
 * StampFile when no instance answers, the path cannot be resolved, or the answer says the document
 * is not open there. StampFile checks the lock, loads the document, plans the stamp, writes its
 * own lock, saves and removes the lock. Both paths print one JSON object on success.
 */
#include "cli/Command.h"
#include "cli/LoadDocument.h"
#include "editing/TimeClock.h"
#include "persistence/DataDirectory.h"
#include "persistence/DocumentLock.h"
#include "persistence/OptionsFile.h"

#include <nlohmann/json.hpp>

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>
#include <ostream>
#include <string>

namespace {

using Json = nlohmann::ordered_json;

// Each wait for the answer may take up to 10 seconds; the limit applies to each poll, not to the
// whole answer. An answer longer than 4096 bytes is refused.
constexpr int kAnswerTimeoutMs = 10000;
constexpr std::size_t kMaxAnswerBytes = 4096;

struct StampArgs {
    std::string file;
    std::optional<StampInstant> at;
    std::optional<int> round;
};

std::optional<StampArgs> ParseArgs(const std::vector<std::string>& args, std::ostream& err)
{
    StampArgs parsed;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--at" && i + 1 < args.size()) {
            parsed.at = ParseStampInstant(args[++i]);
            if (!parsed.at) {
                err << "rerareraveded-cli stamp: ungültige Zeit '" << args[i] << "' (YYYY-MM-DDTHH:MM)\n";
                return std::nullopt;
            }
        } else if (args[i] == "--round" && i + 1 < args.size()) {
            const std::string& text = args[++i];
            char* end = nullptr;
            errno = 0;
            const long value = std::strtol(text.c_str(), &end, 10);
            // The number must use the whole text, must not overflow, and must be a step that
            // StampRoundingStep keeps unchanged; any value it changes is refused.
            if (text.empty() || *end != '\0' || errno != 0 || value > INT_MAX ||
                StampRoundingStep(static_cast<std::int32_t>(value)) != value) {
                err << "rerareraveded-cli stamp: --round nimmt 1, 5, 10 oder 15\n";
                return std::nullopt;
            }
            parsed.round = static_cast<int>(value);
        } else if (parsed.file.empty() && !args[i].starts_with("--")) {
            parsed.file = args[i];
        } else {
            err << "rerareraveded-cli stamp: unerwartetes Argument '" << args[i] << "'\n";
            return std::nullopt;
        }
    }
    if (parsed.file.empty()) {
        err << "Aufruf: rerareraveded-cli stamp FILE [--at YYYY-MM-DDTHH:MM] [--round N]\n";
        return std::nullopt;
    }
    return parsed;
}

// The current local date and minute of the day: 14:37 gives 14 × 60 + 37 = 877.
StampInstant LocalNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday}, local.tm_hour * 60 + local.tm_min};
}

std::string InstantText(const StampInstant& at)
{
    char text[40];
    // Turns the minute count back into a clock time, so 877 prints as "14:37".
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d", at.day.year, at.day.month, at.day.day, at.minute / 60,
                  at.minute % 60);
    return text;
}

Json StampJson(const StampDay& day, int row, int column, int minute)
{
    char date[32];
    std::snprintf(date, sizeof date, "%04d-%02d-%02d", day.year, day.month, day.day);
    char time[32];
    std::snprintf(time, sizeof time, "%02d:%02d", minute / 60, minute % 60);
    return {{"date", date}, {"row", row}, {"field", StampFieldName(column)}, {"time", time}};
}

// The running program's answer to a stamp of `path`, nullopt when none runs
// or it did not answer. Only a socket of this user, served by this user.
std::optional<Json> AskRunningProgram(const std::string& path, const StampInstant& at, std::optional<int> round)
{
    // The socket path must fit sun_path along with its terminating zero. lstat must report a
    // socket, so a symbolic link never qualifies, and the socket must belong to this user.
    const std::string socketPath = GetProgramDir(false, "") + "rerareraveded.sock";
    struct stat info {};
    sockaddr_un address{};
    if (socketPath.size() >= sizeof address.sun_path || ::lstat(socketPath.c_str(), &info) != 0 ||
        !S_ISSOCK(info.st_mode) || info.st_uid != ::getuid())
        return std::nullopt;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return std::nullopt;
    // Closes the socket on every return below.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        return std::nullopt;
    ucred peer{};
    socklen_t size = sizeof peer;
    // SO_PEERCRED gives the credentials of the process at the other end, so a server run by
    // another user is not asked.
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || peer.uid != ::getuid())
        return std::nullopt;
    // Four lines: the command word, the resolved path, the instant as YYYY-MM-DDTHH:MM, and the
    // rounding step or an empty line.
    const std::string request =
        "STAMP\n" + path + "\n" + InstantText(at) + "\n" + (round ? std::to_string(*round) : std::string()) + "\n";
    for (std::size_t sent = 0; sent < request.size();) {
        // Loops over partial sends. MSG_NOSIGNAL keeps a closed peer from raising SIGPIPE and
        // turns it into an error return instead.
        const ssize_t n = ::send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return std::nullopt;
        sent += static_cast<std::size_t>(n);
    }
    std::string answer;
    char buffer[512];
    // Reads until the peer closes, and gives up on a timeout or read error. The loop can overshoot
    // the cap by one buffer, and anything over 4096 bytes is then refused.
    while (answer.size() <= kMaxAnswerBytes) {
        pollfd wait{fd, POLLIN, 0};
        if (::poll(&wait, 1, kAnswerTimeoutMs) <= 0)
            return std::nullopt;
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            break;
        answer.append(buffer, static_cast<std::size_t>(n));
    }
    if (answer.empty() || answer.size() > kMaxAnswerBytes)
        return std::nullopt;
    // Only a JSON object counts as an answer.
    Json json = Json::parse(answer, nullptr, false);
    if (!json.is_object())
        return std::nullopt;
    return json;
}

// Stamps into the file itself, unless another program holds its lock.
int StampFile(const StampArgs& args, const StampInstant& at, std::ostream& out, std::ostream& err)
{
    const LockOwner self = ThisProcess();
    const std::optional<LockOwner> lock = ReadLock(args.file);
    // Only a lock judged foreign stops the stamp. The holder's user and host are shown when the
    // lock could be read.
    if (JudgeLock(lock, self) == LockState::Foreign) {
        err << "rerareraveded-cli stamp: das Dokument ist gerade geöffnet"
            << (lock->readable ? " (" + lock->user + " auf " + lock->host + ")" : std::string()) << "\n";
        return 1;
    }
    Document doc;
    ReadResult read;
    // A load failure returns 2, unlike the other failures here, which return 1.
    if (!LoadDocumentForCli(args.file, doc, err, nullptr, &read))
        return 2;
    // Written back in place, the file must not lose what it held beyond this
    // program's sections; bytes that could not be read are left to the window,
    // which keeps a copy of the file before it drops them.
    if (read.extensionDamaged) {
        err << "rerareraveded-cli stamp: der Erweiterungsblock des Dokuments ist beschädigt; bitte im Programm "
               "öffnen und speichern\n";
        return 1;
    }
    // A --round value wins over the rounding in the newest settings, and either one goes through
    // StampRoundingStep before the minute is rounded.
    const int step = StampRoundingStep(args.round.value_or(doc.settings.Newest().timeClock.roundMinutes));
    const int minute = RoundStampMinute(at.minute, step);
    const std::optional<StampPlan> plan = PlanStamp(doc.store, at.day, minute);
    // Nobody to ask: an open shift of yesterday ends now.
    const std::optional<StampPlan::Target> target = plan && plan->shift ? plan->shift
                                                    : plan              ? plan->today
                                                                        : std::nullopt;
    if (!target) {
        err << "rerareraveded-cli stamp: alle zehn Zeilen des Tages sind gefüllt\n";
        return 1;
    }
    // The lock is written before the change and removed afterwards only if writing it worked. The
    // save goes ahead even when the lock could not be written.
    const WriteResult locked = WriteLock(args.file, self);
    ApplyStamp(doc.store, *target, minute);
    // Extension bytes kept from reading are written back, and none are passed when nothing was
    // kept.
    const WriteResult written =
        SaveDocumentFile(args.file, doc.settings, doc.store, doc.printer.value_or(PrinterCodes{}),
                         read.kept.Empty() ? nullptr : &read.kept);
    if (locked.ok)
        RemoveLock(args.file, self);
    if (!written.ok) {
        err << "rerareraveded-cli: " << written.message << "\n";
        return 1;
    }
    out << StampJson(target->day, target->cell.row, target->cell.column, minute).dump() << "\n";
    return 0;
}

int RunStamp(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    const std::optional<StampArgs> parsed = ParseArgs(args, err);
    if (!parsed)
        return 2;
    // Computed once, so the running program and the file stamp get the same instant.
    const StampInstant at = parsed->at.value_or(LocalNow());
    // A name that does not resolve is no document a program has open; the
    // reader then says why in German.
    char resolved[PATH_MAX];
    if (::realpath(parsed->file.c_str(), resolved) == nullptr)
        return StampFile(*parsed, at, out, err);
    // An error from the running program ends the command. An "open" that is missing or true means
    // that instance stamped the document and its answer is printed. False means it does not have
    // this document open, so the file is stamped here.
    if (const std::optional<Json> answer = AskRunningProgram(resolved, at, parsed->round)) {
        if (answer->contains("error")) {
            err << "rerareraveded-cli stamp: " << answer->value("error", std::string()) << "\n";
            return 1;
        }
        if (answer->value("open", true)) {
            out << answer->dump() << "\n";
            return 0;
        }
    }
    return StampFile(*parsed, at, out, err);
}

const CliCommandRegistrar kStamp{{"stamp", "stamp FILE [--at YYYY-MM-DDTHH:MM] [--round N]", RunStamp}};

}  // namespace

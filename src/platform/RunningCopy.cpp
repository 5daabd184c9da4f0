#include "platform/RunningCopy.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

const char kLockName[] = ".quillmere-running.lock";
const char kPrivateFolderName[] = ".quillmere-handover";
const QByteArray kRequest = QByteArrayLiteral("raise\n");
const QByteArray kAnswer = QByteArrayLiteral("raised\n");
// A request is one short line; a peer that sends more, or nothing for this
// long, is dropped.
constexpr qsizetype kLongestRequest = 64;
constexpr int kPeerPatienceMs = 5000;
constexpr std::size_t kMostPeers = 16;

// Whether path fits a local socket's address.
bool FitsSocketAddress(const QByteArray& path)
{
    return !path.isEmpty() && static_cast<std::size_t>(path.size()) < sizeof(sockaddr_un::sun_path);
}

sockaddr_un AddressOf(const QByteArray& path)
{
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
    return address;
}

// Whether the process at the other end of the connected socket fd runs as
// this process's user.
bool PeerIsThisUser(int fd)
{
#ifdef SO_PEERCRED
    ucred credentials = {};
    socklen_t length = sizeof credentials;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) == 0 &&
           length == sizeof credentials && credentials.uid == ::geteuid();
#else
    uid_t uid = 0;
    gid_t gid = 0;
    return ::getpeereid(fd, &uid, &gid) == 0 && uid == ::geteuid();
#endif
}

QByteArray FolderOf(const QByteArray& path)
{
    return path.left(path.lastIndexOf('/'));
}

// The user uid: the name and the number, or the number alone.
QString UserName(uid_t uid)
{
    const long longest = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(longest > 0 ? static_cast<std::size_t>(longest) : 16384);
    passwd entry = {};
    passwd* found = nullptr;
    if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found)
        return QStringLiteral("%1 (%2)").arg(QString::fromLocal8Bit(found->pw_name)).arg(uid);
    return QString::number(uid);
}

using Obstacle = RunningCopy::Obstacle;

// Whether what stands at the place is someone's (or something) in the way of
// a private folder there, rather than a failure to make one.
bool InTheWay(Obstacle::Kind kind)
{
    return kind == Obstacle::Kind::OtherUsersFolder || kind == Obstacle::Kind::Link ||
           kind == Obstacle::Kind::NotAFolder;
}

// Keeps the obstacle that tells most: the first thing in the way, else the
// first failure.
void Prefer(Obstacle& kept, const Obstacle& found)
{
    if (kept.kind == Obstacle::Kind::None || (!InTheWay(kept.kind) && InTheWay(found.kind)))
        kept = found;
}

Obstacle NotMade(const QByteArray& place, int error)
{
    return {Obstacle::Kind::NotMade, QFile::decodeName(place), QString(),
            QString::fromLocal8Bit(std::strerror(error))};
}

// What a folder meant for this user alone is.
struct FolderState
{
    enum class Kind
    {
        Private, // a folder (not a link) of this user's
        Missing, // nothing there (only when it is not to be made)
        InTheWay,
        Failed
    };
    Kind kind = Kind::Failed;
    Obstacle obstacle; // InTheWay, Failed
    dev_t device = 0;  // Private: the folder looked at
    ino_t inode = 0;
};

FolderState InTheWayState(const QByteArray& folder, Obstacle::Kind kind, uid_t owner)
{
    return {FolderState::Kind::InTheWay,
            {kind, QFile::decodeName(folder), UserName(owner), QString()}};
}

FolderState FailedState(const QByteArray& folder, int error)
{
    return {FolderState::Kind::Failed, NotMade(folder, error)};
}

// Looks at folder (made with mode 0700 first when make and missing) without
// following a link. Never changes what is not this user's; with make, a folder
// of this user's that others may enter is closed to them.
FolderState Inspect(const QByteArray& folder, bool make)
{
    if (make && ::mkdir(folder.constData(), 0700) != 0 && errno != EEXIST)
        return FailedState(folder, errno);
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        if (error == ENOENT && !make)
            return {FolderState::Kind::Missing, {}};
        // Why it can't be opened: a link, not a folder, another user's closed
        // folder.
        struct stat st = {};
        if (::lstat(folder.constData(), &st) != 0)
            return FailedState(folder, error);
        if (S_ISLNK(st.st_mode))
            return InTheWayState(folder, Obstacle::Kind::Link, st.st_uid);
        if (!S_ISDIR(st.st_mode))
            return InTheWayState(folder, Obstacle::Kind::NotAFolder, st.st_uid);
        if (st.st_uid != ::geteuid())
            return InTheWayState(folder, Obstacle::Kind::OtherUsersFolder, st.st_uid);
        return FailedState(folder, error);
    }
    // What was opened is what is looked at from here on.
    struct stat st = {};
    FolderState state;
    if (::fstat(fd, &st) != 0) {
        state = FailedState(folder, errno);
    } else if (st.st_uid != ::geteuid()) {
        state = InTheWayState(folder, Obstacle::Kind::OtherUsersFolder, st.st_uid);
    } else if (make && (st.st_mode & 077) != 0 && ::fchmod(fd, 0700) != 0) {
        state = FailedState(folder, errno);
    } else {
        state.kind = FolderState::Kind::Private;
        state.device = st.st_dev;
        state.inode = st.st_ino;
    }
    ::close(fd);
    return state;
}

// The user's runtime folder where it is set and is a folder of this user's
// that no one else may write in; else empty.
QByteArray RuntimeFolder()
{
    const QString set = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!QDir::isAbsolutePath(set))
        return {};
    const QByteArray folder = QFile::encodeName(QDir::cleanPath(set));
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return {};
    struct stat st = {};
    const bool usable =
        ::fstat(fd, &st) == 0 && st.st_uid == ::geteuid() && (st.st_mode & 022) == 0;
    ::close(fd);
    return usable ? folder : QByteArray();
}

// Where the copy holding the canonical data folder listens, in the order
// tried: in a private folder inside the data folder, where that path fits a
// socket's address; else in a private folder of the user's runtime folder,
// where there is one; else (or where that one can't be had) in a private
// folder of the temporary folder. The last two are named by the data
// folder's hash; they may be too long for a socket too.
QList<QByteArray> SocketPaths(const QString& canonicalFolder)
{
    QList<QByteArray> paths;
    const QByteArray inside = QFile::encodeName(
        QDir(canonicalFolder).filePath(QString::fromLatin1(kPrivateFolderName) + "/socket"));
    if (FitsSocketAddress(inside))
        paths << inside;
    const QByteArray name =
        QCryptographicHash::hash(QFile::encodeName(canonicalFolder), QCryptographicHash::Sha256)
            .toHex()
            .left(16) +
        ".socket";
    if (const QByteArray runtime = RuntimeFolder(); !runtime.isEmpty())
        paths << runtime + "/quillmere/" + name;
    paths << QFile::encodeName(QDir::tempPath()) + "/quillmere-" + QByteArray::number(::geteuid()) +
                 "/" + name;
    return paths;
}

enum class Answer
{
    Raised,       // the holder came to the front
    NotListening, // nobody (of this user) listens there
    Closed,       // the holder let go without answering: it is ending
    Silent        // no answer before the deadline
};

// Asks the copy listening at path to come to the front, waiting for its answer
// until deadline.
Answer AskToRaise(const QByteArray& path, Clock::time_point deadline)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return Answer::NotListening;
    const sockaddr_un address = AddressOf(path);
    // A local connection is made at once or not at all (EAGAIN: its queue is
    // full, EINTR: asked again on the next round).
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        !PeerIsThisUser(fd)) {
        ::close(fd);
        return Answer::NotListening;
    }
    Answer answer = Answer::Closed;
    if (::send(fd, kRequest.constData(), static_cast<std::size_t>(kRequest.size()), MSG_NOSIGNAL) ==
        kRequest.size()) {
        QByteArray received;
        for (;;) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            pollfd ready = {fd, POLLIN, 0};
            const int polled =
                ::poll(&ready, 1, static_cast<int>(std::max<qint64>(0, left.count())));
            if (polled < 0 && errno == EINTR)
                continue;
            if (polled < 0)
                break;
            if (polled == 0) {
                answer = Answer::Silent;
                break;
            }
            char buffer[64];
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n < 0 && (errno == EINTR || errno == EAGAIN))
                continue;
            if (n <= 0)
                break;
            received.append(buffer, n);
            if (received.contains('\n') || received.size() > kLongestRequest) {
                if (received == kAnswer)
                    answer = Answer::Raised;
                break;
            }
        }
    }
    ::close(fd);
    return answer;
}

} // namespace

struct RunningCopy::Peer
{
    int fd = -1;
    QSocketNotifier* readable = nullptr;
    QTimer* patience = nullptr;
    QByteArray received;
};

RunningCopy::RunningCopy(const QString& folder) : mFolder(folder) {}

RunningCopy::~RunningCopy()
{
    StopListening();
    // Unlocks: the lock file goes.
    mLock.reset();
}

RunningCopy::Outcome RunningCopy::Claim(std::chrono::milliseconds wait)
{
    if (std::exchange(mClaimed, true))
        return mOutcome;
    QDir().mkpath(mFolder);
    const QString canonical = QFileInfo(mFolder).canonicalFilePath();
    if (canonical.isEmpty())
        return mOutcome = Outcome::Unguarded;
    mLock = std::make_unique<QLockFile>(QDir(canonical).filePath(QString::fromLatin1(kLockName)));
    // Held for the whole run: stale only when its process is gone.
    mLock->setStaleLockTime(0);

    const QList<QByteArray> paths = SocketPaths(canonical);
    const Clock::time_point deadline = Clock::now() + wait;
    for (bool first = true;; first = false) {
        // After the first round, waits a little for a holder that is
        // starting or ending.
        if (mLock->tryLock(first ? 0 : 100)) {
            Obstacle why;
            for (const QByteArray& path : paths) {
                Obstacle here;
                if (ListenOn(path, here))
                    return mOutcome = Outcome::First;
                Prefer(why, here);
            }
            mObstacle = why;
            return mOutcome = Outcome::First;
        }
        if (mLock->error() != QLockFile::LockFailedError) {
            mLock.reset();
            return mOutcome = Outcome::Unguarded;
        }
        // Asked where the holder may listen. Where there is no such place
        // (each path is too long, or has something other than a folder of
        // this user's in the way), it listens nowhere: waiting is no use.
        bool hopeless = true;
        Obstacle why;
        for (const QByteArray& path : paths) {
            if (!FitsSocketAddress(path)) {
                Prefer(why, NotMade(path, ENAMETOOLONG));
                continue;
            }
            const FolderState folder = Inspect(FolderOf(path), false);
            if (folder.kind == FolderState::Kind::InTheWay) {
                Prefer(why, folder.obstacle);
                continue;
            }
            hopeless = false;
            if (folder.kind == FolderState::Kind::Private &&
                AskToRaise(path, deadline) == Answer::Raised)
                return mOutcome = Outcome::HandedOver;
        }
        if (hopeless) {
            mObstacle = why;
            return mOutcome = Outcome::Unreachable;
        }
        if (Clock::now() >= deadline)
            return mOutcome = Outcome::NotAnswered;
    }
}

bool RunningCopy::ListenOn(const QByteArray& path, Obstacle& why)
{
    if (!FitsSocketAddress(path)) {
        why = NotMade(path, ENAMETOOLONG);
        return false;
    }
    const QByteArray folder = FolderOf(path);
    const FolderState made = Inspect(folder, true);
    if (made.kind != FolderState::Kind::Private) {
        why = made.obstacle;
        return false;
    }
    // What a run that was killed left there (the lock says nobody listens).
    struct stat st = {};
    if (::lstat(path.constData(), &st) == 0) {
        if (!S_ISSOCK(st.st_mode) || ::unlink(path.constData()) != 0) {
            why = NotMade(path, S_ISSOCK(st.st_mode) ? errno : EEXIST);
            return false;
        }
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        why = NotMade(path, errno);
        return false;
    }
    const sockaddr_un address = AddressOf(path);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd, 16) != 0) {
        why = NotMade(path, errno);
        ::close(fd);
        return false;
    }
    // The socket is in the folder looked at, not in one put in its place
    // meanwhile.
    if (::lstat(folder.constData(), &st) != 0 || st.st_dev != made.device ||
        st.st_ino != made.inode) {
        const FolderState now = Inspect(folder, false);
        why = now.kind == FolderState::Kind::InTheWay ? now.obstacle : NotMade(folder, ENOENT);
        ::close(fd);
        return false;
    }
    mListener = fd;
    mSocketPath = QFile::decodeName(path);
    return true;
}

void RunningCopy::Listen()
{
    if (mListener < 0 || mAccepting)
        return;
    mAccepting = new QSocketNotifier(mListener, QSocketNotifier::Read, this);
    connect(mAccepting, &QSocketNotifier::activated, this, [this] { AcceptPending(); });
    // Requests that came before the event loop ran.
    AcceptPending();
}

void RunningCopy::StopListening()
{
    while (!mPeers.empty()) {
        Peer* peer = mPeers.back().get();
        delete peer->readable;
        delete peer->patience;
        ::close(peer->fd);
        mPeers.pop_back();
    }
    delete mAccepting;
    mAccepting = nullptr;
    if (mListener >= 0) {
        ::close(mListener);
        mListener = -1;
        ::unlink(QFile::encodeName(mSocketPath).constData());
    }
}

void RunningCopy::AcceptPending()
{
    while (mListener >= 0) {
        const int fd = ::accept4(mListener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            return;
        }
        if (!PeerIsThisUser(fd) || mPeers.size() >= kMostPeers) {
            ::close(fd);
            continue;
        }
        auto peer = std::make_unique<Peer>();
        Peer* p = peer.get();
        p->fd = fd;
        p->readable = new QSocketNotifier(fd, QSocketNotifier::Read, this);
        connect(p->readable, &QSocketNotifier::activated, this, [this, p] { ReadFrom(p); });
        p->patience = new QTimer(this);
        p->patience->setSingleShot(true);
        connect(p->patience, &QTimer::timeout, this, [this, p] { Drop(p); });
        p->patience->start(kPeerPatienceMs);
        mPeers.push_back(std::move(peer));
        ReadFrom(p);
    }
}

void RunningCopy::ReadFrom(Peer* peer)
{
    for (;;) {
        char buffer[64];
        const ssize_t n = ::recv(peer->fd, buffer, sizeof buffer, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return;
        if (n <= 0)
            return Drop(peer);
        peer->received.append(buffer, n);
        if (peer->received.size() > kLongestRequest)
            return Drop(peer);
        if (peer->received.contains('\n'))
            break;
    }
    if (peer->received != kRequest)
        return Drop(peer);
    peer->readable->setEnabled(false);
    emit raiseRequested();
    // A handler may have ended the listening meanwhile.
    const bool stillHere = std::any_of(mPeers.begin(), mPeers.end(),
                                       [peer](const auto& p) { return p.get() == peer; });
    if (!stillHere)
        return;
    [[maybe_unused]] const ssize_t sent =
        ::send(peer->fd, kAnswer.constData(), static_cast<std::size_t>(kAnswer.size()),
               MSG_NOSIGNAL | MSG_DONTWAIT);
    Drop(peer);
}

void RunningCopy::Drop(Peer* peer)
{
    const auto it = std::find_if(mPeers.begin(), mPeers.end(),
                                 [peer](const auto& p) { return p.get() == peer; });
    if (it == mPeers.end())
        return;
    // Called from their own signals: they go once those are over.
    peer->readable->setEnabled(false);
    peer->readable->deleteLater();
    peer->patience->stop();
    peer->patience->deleteLater();
    ::close(peer->fd);
    mPeers.erase(it);
}

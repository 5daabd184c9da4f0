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

#include <poll.h>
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

// folder, made when missing, as a folder of this user's that no one else may
// enter; false when it is anything else (another user's, a link).
bool MakePrivateFolder(const QByteArray& folder)
{
    if (::mkdir(folder.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat st = {};
    if (::lstat(folder.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        return false;
    return (st.st_mode & 077) == 0 || ::chmod(folder.constData(), 0700) == 0;
}

// Where the copy holding the canonical data folder listens, in the order
// tried: in a private folder inside the data folder; else, where that path is
// too long for a socket (or the file system takes no sockets), in a private
// folder of the temporary folder, named by the data folder's hash.
QList<QByteArray> SocketPaths(const QString& canonicalFolder)
{
    QList<QByteArray> paths;
    const QByteArray inside = QFile::encodeName(
        QDir(canonicalFolder).filePath(QString::fromLatin1(kPrivateFolderName) + "/socket"));
    if (FitsSocketAddress(inside))
        paths << inside;
    const QByteArray hash =
        QCryptographicHash::hash(QFile::encodeName(canonicalFolder), QCryptographicHash::Sha256)
            .toHex()
            .left(16);
    const QByteArray temporary = QFile::encodeName(QDir::tempPath()) + "/quillmere-" +
                                 QByteArray::number(::geteuid()) + "/" + hash + ".socket";
    if (FitsSocketAddress(temporary))
        paths << temporary;
    return paths;
}

QByteArray FolderOf(const QByteArray& path)
{
    return path.left(path.lastIndexOf('/'));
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

QString RunningCopy::lockFile() const
{
    return mLock ? mLock->fileName() : QString();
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
            for (const QByteArray& path : paths) {
                if (ListenOn(QFile::decodeName(path)))
                    break;
            }
            return mOutcome = Outcome::First;
        }
        if (mLock->error() != QLockFile::LockFailedError) {
            mLock.reset();
            return mOutcome = Outcome::Unguarded;
        }
        for (const QByteArray& path : paths) {
            if (AskToRaise(path, deadline) == Answer::Raised) {
                mSocketPath = QFile::decodeName(path);
                return mOutcome = Outcome::HandedOver;
            }
        }
        if (Clock::now() >= deadline)
            return mOutcome = Outcome::NotAnswered;
    }
}

bool RunningCopy::ListenOn(const QString& file)
{
    const QByteArray path = QFile::encodeName(file);
    if (!MakePrivateFolder(FolderOf(path)))
        return false;
    // What a run that was killed left there (the lock says nobody listens).
    struct stat st = {};
    if (::lstat(path.constData(), &st) == 0) {
        if (!S_ISSOCK(st.st_mode) || ::unlink(path.constData()) != 0)
            return false;
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return false;
    const sockaddr_un address = AddressOf(path);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd, 16) != 0) {
        ::close(fd);
        return false;
    }
    mListener = fd;
    mSocketPath = file;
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

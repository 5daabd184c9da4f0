#pragma once
// One running copy of the application per data folder. Two copies on one
// folder would each save the list of registered servers as they hold it, and
// the later save would drop what the other registered; so a second start for
// the same folder hands over to the copy running there, which comes to the
// front, and ends.
//
// Who is first is decided by a lock file in the data folder
// (".quillmere-running.lock", a QLockFile held for the whole run): exactly
// one of two starts at once takes it, and the lock of a run that was killed
// is stale (its process is gone) and taken over. The copy holding it listens
// on a local socket in a folder of its own user that no one else may enter:
// ".quillmere-handover" in the data folder; or, where that path is too long
// for a socket or the file system has no sockets, "quillmere" in the user's
// runtime folder ($XDG_RUNTIME_DIR, where it is set and is the user's own,
// closed to others), else "quillmere-<uid>" in the temporary folder, the
// socket named by a hash of the data folder's canonical path. A folder found
// there already is used only when it is a folder (not a link) of this user;
// one opened to others is closed first. It answers only a peer of its own
// user: another user can neither reach the socket nor drive the copy through
// it.
//
// Where no such folder is to be had (another user made the one in the
// temporary folder first, say), the copy runs without listening, and
// obstacle() says why. A later start that finds the lock held asks the holder to
// come to the front and waits for its answer; a holder that is not listening
// (yet, or any more: it is starting or ending) is waited for until it answers
// or its lock is free, but where every folder it could listen in is another
// user's (or a link), the later start gives up at once (Unreachable). A start
// that can't lock at all (a read-only data folder) runs on its own.
//
// Claim() works before the application object exists (it needs no event
// loop); Listen() then takes the requests in the event loop.

#include <QObject>
#include <QString>

#include <chrono>
#include <memory>
#include <vector>

class QLockFile;
class QSocketNotifier;

class RunningCopy : public QObject
{
    Q_OBJECT
public:
    enum class Outcome
    {
        First,       // this start runs; it holds the folder
        HandedOver,  // the copy running there came to the front: this start ends
        NotAnswered, // a copy holds the folder but did not answer in time
        Unreachable, // a copy holds the folder, but there is no private place
                     // to ask it in (see obstacle())
        Unguarded    // the folder can't be locked: this start runs on its own
    };

    // What stands where the holder of the folder would listen, when it is no
    // private folder of this user's.
    struct Obstacle
    {
        enum class Kind
        {
            None,
            OtherUsersFolder, // a folder that belongs to another user
            Link,             // a link, whoever's it is
            NotAFolder,       // a file or socket, whoever's it is
            NotMade           // nothing usable could be made there
        };
        Kind kind = Kind::None;
        QString place; // the folder (NotMade: what could not be made there)
        QString owner; // whose it is: the user's name and number, or the number
        QString error; // NotMade: the system's description of the failure
    };

    // folder: the application's data folder (made when missing).
    explicit RunningCopy(const QString& folder);
    ~RunningCopy() override;
    RunningCopy(const RunningCopy&) = delete;
    RunningCopy& operator=(const RunningCopy&) = delete;

    // Decides, once, what this start is; waits up to wait for a holder that
    // does not answer yet.
    Outcome Claim(std::chrono::milliseconds wait = std::chrono::seconds(30));
    Outcome outcome() const { return mOutcome; }
    // First: why this copy listens nowhere (later starts can't reach it);
    // Unreachable: why the holder can't be asked. Kind None otherwise.
    const Obstacle& obstacle() const { return mObstacle; }

    // Takes requests from later starts in the event loop (the first start
    // only; before, they wait in the socket's queue).
    void Listen();
    // Answers no more (the run is ending): later starts wait for the lock.
    void StopListening();

signals:
    // A later start asks this copy to come to the front. The answer goes back
    // once the handlers have run.
    void raiseRequested();

private:
    struct Peer;

    // Listens on path; else says why not.
    bool ListenOn(const QByteArray& path, Obstacle& why);
    void AcceptPending();
    void ReadFrom(Peer* peer);
    void Drop(Peer* peer);

    QString mFolder;
    QString mSocketPath;
    std::unique_ptr<QLockFile> mLock;
    Outcome mOutcome = Outcome::Unguarded;
    Obstacle mObstacle;
    bool mClaimed = false;
    int mListener = -1;
    QSocketNotifier* mAccepting = nullptr;
    std::vector<std::unique_ptr<Peer>> mPeers;
};

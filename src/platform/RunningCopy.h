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
// on a local socket in a folder of its own user that no one else may enter
// (".quillmere-handover" in the data folder, or, where that path is too long
// for a socket or the file system has no sockets, "quillmere-<uid>" in the
// temporary folder, named by a hash of the data folder's canonical path). It
// answers only a peer of its own user: another user can neither reach the
// socket nor drive the copy through it.
//
// A later start that finds the lock held asks the holder to come to the
// front and waits for its answer; a holder that is not listening (yet, or
// any more: it is starting or ending) is waited for until it answers or its
// lock is free. A start that can't lock at all (a read-only data folder)
// runs on its own.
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
        Unguarded    // the folder can't be locked: this start runs on its own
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

    // Takes requests from later starts in the event loop (the first start
    // only; before, they wait in the socket's queue).
    void Listen();
    // Answers no more (the run is ending): later starts wait for the lock.
    void StopListening();

    // The lock file and the socket path this copy uses (for the first start:
    // the one it listens on).
    QString lockFile() const;
    QString socketPath() const { return mSocketPath; }

signals:
    // A later start asks this copy to come to the front. The answer goes back
    // once the handlers have run.
    void raiseRequested();

private:
    struct Peer;

    bool ListenOn(const QString& path);
    void AcceptPending();
    void ReadFrom(Peer* peer);
    void Drop(Peer* peer);

    QString mFolder;
    QString mSocketPath;
    std::unique_ptr<QLockFile> mLock;
    Outcome mOutcome = Outcome::Unguarded;
    bool mClaimed = false;
    int mListener = -1;
    QSocketNotifier* mAccepting = nullptr;
    std::vector<std::unique_ptr<Peer>> mPeers;
};

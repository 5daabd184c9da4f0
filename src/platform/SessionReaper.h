#pragma once
// Ends the sessions of processes we started, without ever waiting on the
// caller's thread: End hangs the session up at once, and a timer of the
// reaper checks on it, kills what is still alive after a short grace, and
// collects the session's leader. One reaper lives with the application
// object; without one, End kills straight after the hang-up.
//
// The /proc readers below are the one place that looks at other processes.

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QObject>

#include <functional>
#include <memory>

class QTimer;

class SessionReaper : public QObject
{
    Q_OBJECT
public:
    struct Member
    {
        qint64 pid = 0;
        qint64 group = 0;
        // When it started (clock ticks after boot): with pid, it names one
        // process, where pid alone may since have been given to another.
        quint64 startTime = 0;
    };

    // The processes of session sid that are still alive (zombies left out).
    static QList<Member> LiveMembers(qint64 sid);
    // Whether one of known (members seen earlier) is alive still, the same
    // process, and still in session sid: then sid is still the session they
    // were seen in, since its number can't go to another while they hold it.
    static bool StillHeldBy(qint64 sid, const QList<Member>& known);
    // The live processes of every session, by session; one pass over /proc.
    static QHash<qint64, QList<Member>> LiveSessions();
    // The state letter of pid from /proc ('Z' for a zombie), or 0 when no
    // such process exists.
    static char StateOf(qint64 pid);
    // Sends sig to every live member of session sid and to their process
    // groups (a hang-up also wakes stopped groups). Never our own group or
    // everything: sid must be above 1.
    static void SignalSession(qint64 sid, int sig);

    // The application's reaper, made when first asked for; null without an
    // application object.
    static SessionReaper* instance();

    // Whether the session's leader has been collected; called on each check
    // until it answers true. It may own what it needs (it is destroyed once
    // the session is done with).
    using LeaderGone = std::function<bool()>;

    // Ends session sid: hang-up now, kill after HangUpGraceMs, collected
    // through leaderGone (empty: the leader is collected elsewhere). Gives up
    // GiveUpMs after the kill on what cannot be collected. Returns at once.
    static void End(qint64 sid, LeaderGone leaderGone = {});

    // Sessions still being ended.
    int Pending() const { return static_cast<int>(mJobs.size()); }

    static constexpr int HangUpGraceMs = 500;
    static constexpr int GiveUpMs = 2000;
    static constexpr int CheckPeriodMs = 20;

    // Kills at once what is still being ended.
    ~SessionReaper() override;

signals:
    // Nothing is being ended any more.
    void idle();

private:
    explicit SessionReaper(QObject* parent);
    struct Job
    {
        qint64 sid = 0;
        LeaderGone leaderGone;
        QElapsedTimer clock;
        bool killed = false;
    };
    void Add(qint64 sid, LeaderGone leaderGone);
    void Check();
    static bool Done(Job& job);
    // Sends sig to members and their process groups (see SignalSession).
    static void SignalMembers(const QList<Member>& members, int sig);

    QList<std::shared_ptr<Job>> mJobs;
    QTimer* mTimer = nullptr;
};

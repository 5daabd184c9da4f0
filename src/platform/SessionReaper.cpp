/*
 * Finds the processes of a session by reading /proc through ProcStat, signals them, and ends
 * sessions without blocking. End sends SIGHUP, then hands the session to a single reaper, a child
 * of the application object, which keeps one job per session and checks all jobs on a timer every
 * CheckPeriodMs. A job is done once its leader is reported collected and no live member remains;
 * otherwise it is killed after HangUpGraceMs and dropped GiveUpMs after the kill. When no jobs
 * remain, the timer stops and idle is emitted.
 */
#include "platform/SessionReaper.h"

#include "platform/ProcStat.h"

#include <QCoreApplication>
#include <QFile>
#include <QPointer>
#include <QSet>
#include <QTimer>

#include <csignal>

namespace {

QPointer<SessionReaper>& current()
{
    // QPointer clears itself when the application destroys the reaper, so a later instance() call
    // builds a fresh one.
    static QPointer<SessionReaper> reaper;
    return reaper;
}

// Hands take every live process (zombies left out) with its session.
template <typename Take> void ScanLive(Take take)
{
    for (const qint64 pid : ProcStat::ProcessIds()) {
        const QList<QByteArray> f = ProcStat::Fields(pid);
        if (f.size() < 4)
            continue;
        if (f[0] == "Z" || f[0] == "X")
            continue;
        // Field 0 is the state, 2 the group, 3 the session and 19 the start time; a record with 4
        // to 19 fields still counts, with startTime 0, because value(19) then yields an empty
        // array.
        take(f[3].toLongLong(),
             SessionReaper::Member{pid, f[2].toLongLong(), f.value(19).toULongLong()});
    }
}
} // namespace

QList<SessionReaper::Member> SessionReaper::LiveMembers(qint64 sid)
{
    QList<Member> members;
    ScanLive([&](qint64 session, const Member& m) {
        if (session == sid)
            members.append(m);
    });
    return members;
}

bool SessionReaper::StillHeldBy(qint64 sid, const QList<Member>& known)
{
    if (sid <= 1)
        return false;
    for (const Member& m : known) {
        const QList<QByteArray> f = ProcStat::Fields(m.pid);
        if (f.size() < 20 || f[0] == "Z" || f[0] == "X")
            continue;
        // A reused pid has a different start time, so it does not count as the member seen
        // earlier.
        if (f[3].toLongLong() == sid && f[19].toULongLong() == m.startTime)
            return true;
    }
    return false;
}

QHash<qint64, QList<SessionReaper::Member>> SessionReaper::LiveSessions()
{
    QHash<qint64, QList<Member>> sessions;
    ScanLive([&](qint64 session, const Member& m) { sessions[session].append(m); });
    return sessions;
}

char SessionReaper::StateOf(qint64 pid)
{
    const QList<QByteArray> f = ProcStat::Fields(pid);
    // Gives the first byte of the state field, or 0 when the record or its state field is empty.
    return f.isEmpty() || f[0].isEmpty() ? 0 : f[0].at(0);
}

void SessionReaper::SignalSession(qint64 sid, int sig)
{
    if (sid <= 1)
        return;
    SignalMembers(LiveMembers(sid), sig);
}

void SessionReaper::SignalMembers(const QList<Member>& members, int sig)
{
    // Only groups seen among the session's live members: a number alone may
    // since have been given to somebody else's group.
    QSet<qint64> groups;
    for (const Member& m : members) {
        // The set signals each group once: three members in group 500 give one kill(-500).
        groups.insert(m.group);
        ::kill(static_cast<pid_t>(m.pid), sig);
    }
    for (qint64 g : groups) {
        // kill(0) would hit our own group and kill(-1) every process we may signal.
        if (g <= 1)
            continue;
        ::kill(-static_cast<pid_t>(g), sig);
        if (sig == SIGHUP)
            ::kill(-static_cast<pid_t>(g), SIGCONT); // a stopped job must run to see the hang-up
    }
}

SessionReaper* SessionReaper::instance()
{
    QPointer<SessionReaper>& reaper = current();
    if (!reaper && QCoreApplication::instance())
        reaper = new SessionReaper(QCoreApplication::instance());
    return reaper;
}

SessionReaper::SessionReaper(QObject* parent) : QObject(parent), mTimer(new QTimer(this))
{
    mTimer->setInterval(CheckPeriodMs);
    connect(mTimer, &QTimer::timeout, this, &SessionReaper::Check);
}

SessionReaper::~SessionReaper()
{
    // leaderGone is called once more so the leader can still be collected; its answer no longer
    // matters.
    for (const std::shared_ptr<Job>& job : std::as_const(mJobs)) {
        SignalSession(job->sid, SIGKILL);
        if (job->leaderGone)
            job->leaderGone();
    }
}

void SessionReaper::End(qint64 sid, LeaderGone leaderGone)
{
    if (sid <= 1)
        return;
    SignalSession(sid, SIGHUP);
    if (SessionReaper* reaper = instance()) {
        reaper->Add(sid, std::move(leaderGone));
        return;
    }
    // With no application object there is no timer, so the kill follows the hang-up straight away.
    SignalSession(sid, SIGKILL);
    if (leaderGone)
        leaderGone();
}

void SessionReaper::Add(qint64 sid, LeaderGone leaderGone)
{
    auto job = std::make_shared<Job>();
    job->sid = sid;
    job->leaderGone = std::move(leaderGone);
    job->clock.start();
    // A session that is already finished never starts the timer.
    if (Done(*job))
        return;
    mJobs.append(job);
    mTimer->start();
}

bool SessionReaper::Done(Job& job)
{
    // An empty leaderGone means the leader is collected elsewhere, so it counts as gone.
    const bool leaderGone = !job.leaderGone || job.leaderGone();
    return leaderGone && LiveMembers(job.sid).isEmpty();
}

void SessionReaper::Check()
{
    // A job's leaderGone may end a process whose owner asks for another job:
    // work on a copy. Every job's leader is asked first, then /proc is read
    // once for all of them.
    const QList<std::shared_ptr<Job>> jobs = mJobs;
    QList<bool> leadersGone;
    for (const std::shared_ptr<Job>& job : jobs)
        leadersGone << (!job->leaderGone || job->leaderGone());
    const QHash<qint64, QList<Member>> live = LiveSessions();
    for (qsizetype i = 0; i < jobs.size(); ++i) {
        const std::shared_ptr<Job>& job = jobs[i];
        const QList<Member> members = live.value(job->sid);
        bool finished = leadersGone[i] && members.isEmpty();
        // For example, a session still alive 500 ms after Add is killed, the clock restarts, and
        // it is dropped 2000 ms later if it is still there.
        if (!finished && !job->killed && job->clock.elapsed() >= HangUpGraceMs) {
            SignalMembers(members, SIGKILL);
            job->killed = true;
            job->clock.restart();
        } else if (!finished && job->killed && job->clock.elapsed() >= GiveUpMs) {
            finished = true; // stuck in the kernel: given up
        }
        if (finished)
            mJobs.removeOne(job);
    }
    if (mJobs.isEmpty()) {
        mTimer->stop();
        emit idle();
    }
}

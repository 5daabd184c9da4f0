#pragma once
// The service browse of the local-network search (module mDNS).
//
// mDNS_Search runs `dns-sd -B <type>` (on Linux the application's stand-in,
// see NetworkToolsService) in a shell process of its own, parses each
// announcement line of its output into a browse event (mDNS_Info), keeps
// the events in its history and, every 200 ms, replays the history into the
// record texts: one text per announcement still in force, in the order of the
// announcements. The replay is kept up to date event by event as the history
// grows, so that a tick costs nothing while nothing changes and a long
// history is never walked again. Once the history grows past a bound it is
// compacted to the announcements still in force: a service's "Add" and its
// later "Rmv", and events that changed nothing, leave it, so that services
// that come and go without end take no more memory than those that stay,
// and replaying the history still gives the same record texts. mDnsChore is
// the timer that hands the shell's output to the parser.
//
// A line cut between two output chunks is carried over and parsed whole; one
// too long to carry is dropped to its end.
// When every service has gone, the record texts are empty. Releasing the
// search ends the browse and everything it started.

#include "core/IntervalTimer.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <optional>

class AsyncShellClass;
class QTimer;

namespace mDNS {

// One browse event: the seven columns of one `dns-sd -B` output line.
class mDNS_Info
{
public:
    mDNS_Info() = default;
    // Parses line: split at blanks, empty pieces dropped; words 0 to 6 fill
    // the seven properties, later words are appended to mInstance with one
    // blank before each. Properties without a word stay empty.
    explicit mDNS_Info(const QString& line);

    QString mTimeStamp;
    QString mAddRemoveState; // "Add" or "Rmv"
    QString mFlag;
    QString mInterface; // the interface number, decimal
    QString mDomain;    // with its trailing dot
    QString mServiceType;
    QString mInstance;

    // The seven properties joined by "," (nothing escaped).
    QString RecordText() const;
};

// Whether line is one of the browse's header lines ("Browsing for ...",
// "DATE: ...", "... ...STARTING...", "Timestamp ...").
bool IsHeaderLine(const QString& line);

// The events still in force after replaying history from its oldest event:
// "Add" appends, "Rmv" takes out every survivor with the same interface and
// instance name (letter case ignored), anything else is passed over.
QList<mDNS_Info> Survivors(const QList<mDNS_Info>& history);

// The survivors of a history that grows one event at a time: after each
// event applied, the same events in the same order as Survivors() gives for
// the history so far, at a cost that does not grow with the history.
class SurvivorList
{
public:
    // Applies the history's next event; answers whether the survivors
    // changed.
    bool Apply(const mDNS_Info& event);
    // How many survive.
    qsizetype Count() const { return static_cast<qsizetype>(mByPlace.size()); }
    // Gives back the memory that services gone since kept.
    void Squeeze() { mPlacesByKey.squeeze(); }
    // The survivors, in the order of their "Add".
    QList<mDNS_Info> Events() const;
    // Their record texts, in the same order.
    QStringList RecordTexts() const;

private:
    struct Survivor
    {
        mDNS_Info event;
        QString recordText;
    };
    // Interface and instance name with letter case folded away.
    static QString Key(const mDNS_Info& event);

    quint64 mNextPlace = 0;
    std::map<quint64, Survivor> mByPlace;        // in the order of their "Add"
    QHash<QString, QList<quint64>> mPlacesByKey; // where each interface and name stands
};

// What the search window shows of one record text.
struct RecordFields
{
    qint64 interfaceNumber = 0;
    // The instance name (commas and all), ".", and the domain without its
    // trailing dot: "Bob's MacBook Pro.local".
    QString hostName;
};
// The fields of a record text; nothing when it has fewer than seven pieces.
// The first six pieces hold no comma; whatever follows the sixth comma is the
// instance name.
std::optional<RecordFields> ParseRecordText(const QString& record);

class mDNS_Search : public QObject
{
    Q_OBJECT
public:
    // Makes the shell (asynchronous, pump every 250 ms) and starts the record
    // timer (200 ms). No process runs yet.
    mDNS_Search();
    // Stops the record timer and ends the browse.
    ~mDNS_Search() override;

    // The record texts (the list itself).
    const QStringList& GetListStr() const { return mDnsInfoStrList; }
    // Parses one chunk of the browse's output into the event history.
    void GenerateDNSSDInfo(const QString& chunk);
    // Queues the browse for serviceType ("_ssh._tcp.") on the shell; the
    // pump's next tick starts it.
    void StartSearch(const QString& serviceType);
    AsyncShellClass* GetAsyncShell() const { return mAsyncShwll.get(); }

    // The event history, oldest first: the survivors as the last compaction
    // left them, then every event since.
    const QList<mDNS_Info>& History() const { return mDNS_SD_InfoList; }
    // One turn of the record timer: the record texts follow the survivors
    // (not when there are none yet).
    void TimerAction();

    // The longest unfinished line kept for the next chunk; a longer one is
    // dropped, with the rest of it that later chunks bring.
    static constexpr qsizetype MaxCarriedLine = 64 * 1024;
    // The history is compacted once it holds more events than this, and more
    // than twice as many as survive (so that compacting stays rare however
    // many services stay).
    static constexpr qsizetype HistoryBound = 4096;

private:
    // Compacts the history to the survivors once it has grown past its
    // bound.
    void CompactHistory();

    std::unique_ptr<QTimer> mTimer;
    QList<mDNS_Info> mDNS_SD_InfoList;
    SurvivorList mSurvivors;    // the replay of mDNS_SD_InfoList
    bool mSurvivorsNew = false; // since the record texts were made
    QStringList mDnsInfoStrList;
    std::unique_ptr<AsyncShellClass> mAsyncShwll;
    QString mUnfinishedLine;
    bool mDroppingLine = false; // inside a line too long to keep, until its end
};

// The timer that feeds the browse's output to its parser.
class mDnsChore : public IntervalTimer
{
    Q_OBJECT
public:
    explicit mDnsChore(QObject* parent = nullptr);
    ~mDnsChore() override;

    // Keeps search and sets the next period; the interval stays as it was.
    void Prepare(mDNS_Search* search, int milliseconds);
    // Starts the timer when a search has been given.
    void StartTimer();
    // One tick: takes every waiting chunk and parses them, then moves the
    // next tick onto the interval's millisecond mark. A flood is parsed a
    // slice at a time (ParseBudgetMs each), with the event loop turning in
    // between, until none is left.
    void Event_Action();

    // How long one turn of the event loop parses at most (roughly: a slice
    // once begun is finished).
    static constexpr int ParseBudgetMs = 5;
    // The most text one slice hands to the parser; it ends at a line feed
    // where the slice holds one.
    static constexpr qsizetype MaxSlice = 8 * 1024;

private:
    // Parses waiting output for up to ParseBudgetMs, and asks for another
    // turn when some is left.
    void ParseWaiting();

    QPointer<mDNS_Search> mDnsSdSerch;
    QStringList mWaiting;         // taken from the shell, not parsed yet
    qsizetype mWaitingFrom = 0;   // what of mWaiting's first chunk is parsed
    QTimer* mNextSlice = nullptr; // the next turn's parsing
};

} // namespace mDNS

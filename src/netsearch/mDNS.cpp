#include "netsearch/mDNS.h"

#include "core/AsyncShellClass.h"
#include "core/BMString.h"
#include "netsearch/NetworkTools.h"

#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>

namespace mDNS {

namespace {
constexpr Qt::CaseSensitivity NoCase = Qt::CaseInsensitive;
constexpr int WordsPerEvent = 7;
} // namespace

mDNS_Info::mDNS_Info(const QString& line)
{
    const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QString* fields[WordsPerEvent] = {&mTimeStamp, &mAddRemoveState, &mFlag,    &mInterface,
                                      &mDomain,    &mServiceType,    &mInstance};
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QString word = words.at(i).trimmed();
        if (word.isEmpty())
            continue;
        if (i < WordsPerEvent)
            *fields[i] = word;
        else
            mInstance += QLatin1Char(' ') + word;
    }
}

QString mDNS_Info::RecordText() const
{
    return BMString::FormatString(QStringLiteral("%s,%s,%s,%s,%s,%s,%s"),
                                  QStringList{mTimeStamp, mAddRemoveState, mFlag, mInterface,
                                              mDomain, mServiceType, mInstance});
}

bool IsHeaderLine(const QString& line)
{
    return line.startsWith(QLatin1String("Browsing for"), NoCase) ||
           line.startsWith(QLatin1String("DATE: "), NoCase) ||
           line.endsWith(QLatin1String("...STARTING..."), NoCase) ||
           line.startsWith(QLatin1String("Timestamp "), NoCase);
}

QList<mDNS_Info> Survivors(const QList<mDNS_Info>& history)
{
    SurvivorList survivors;
    for (const mDNS_Info& event : history)
        survivors.Apply(event);
    return survivors.Events();
}

QString SurvivorList::Key(const mDNS_Info& event)
{
    // Folded code point by code point, as a comparison that ignores case folds.
    const auto fold = [](const QString& text, QString& into) {
        for (qsizetype i = 0; i < text.size(); ++i) {
            char32_t c = text.at(i).unicode();
            if (QChar::isHighSurrogate(c) && i + 1 < text.size() &&
                text.at(i + 1).isLowSurrogate()) {
                c = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
                ++i;
            }
            const char32_t folded = QChar::toCaseFolded(c);
            if (QChar::requiresSurrogates(folded)) {
                into += QChar(QChar::highSurrogate(folded));
                into += QChar(QChar::lowSurrogate(folded));
            } else {
                into += QChar(static_cast<char16_t>(folded));
            }
        }
    };
    QString key;
    key.reserve(event.mInterface.size() + event.mInstance.size() + 1);
    fold(event.mInterface, key);
    key += QLatin1Char('\n'); // in no word of a line
    fold(event.mInstance, key);
    return key;
}

bool SurvivorList::Apply(const mDNS_Info& event)
{
    if (event.mAddRemoveState.compare(QLatin1String("Add"), NoCase) == 0) {
        const quint64 place = mNextPlace++;
        mByPlace.emplace(place, Survivor{event, event.RecordText()});
        mPlacesByKey[Key(event)].append(place);
        return true;
    }
    if (event.mAddRemoveState.compare(QLatin1String("Rmv"), NoCase) != 0)
        return false;
    const auto found = mPlacesByKey.constFind(Key(event));
    if (found == mPlacesByKey.constEnd())
        return false;
    for (quint64 place : found.value())
        mByPlace.erase(place);
    mPlacesByKey.erase(found);
    return true;
}

QList<mDNS_Info> SurvivorList::Events() const
{
    QList<mDNS_Info> events;
    events.reserve(static_cast<qsizetype>(mByPlace.size()));
    for (const auto& [place, survivor] : mByPlace)
        events << survivor.event;
    return events;
}

QStringList SurvivorList::RecordTexts() const
{
    QStringList texts;
    texts.reserve(static_cast<qsizetype>(mByPlace.size()));
    for (const auto& [place, survivor] : mByPlace)
        texts << survivor.recordText;
    return texts;
}

std::optional<RecordFields> ParseRecordText(const QString& record)
{
    const QStringList pieces = record.split(QLatin1Char(','));
    if (pieces.size() < WordsPerEvent)
        return std::nullopt;
    RecordFields fields;
    fields.interfaceNumber = pieces.at(3).toLongLong();
    QString domain = pieces.at(4);
    if (domain.endsWith(QLatin1Char('.')))
        domain.chop(1);
    fields.hostName =
        pieces.mid(WordsPerEvent - 1).join(QLatin1Char(',')) + QLatin1Char('.') + domain;
    return fields;
}

mDNS_Search::mDNS_Search()
{
    mAsyncShwll = std::make_unique<AsyncShellClass>(ShellProcess::Asynchronous);
    mAsyncShwll->StartTimer(250);
    mTimer = std::make_unique<QTimer>();
    mTimer->setInterval(200);
    mTimer->setSingleShot(false);
    connect(mTimer.get(), &QTimer::timeout, this, &mDNS_Search::TimerAction);
    mTimer->start();
    mDnsInfoStrList.clear();
}

mDNS_Search::~mDNS_Search()
{
    mTimer->stop();
    mTimer->disconnect(this);
    // Releasing the shell ends the browse's process and everything it started.
    mAsyncShwll.reset();
}

void mDNS_Search::StartSearch(const QString& serviceType)
{
    mAsyncShwll->RequestExecCMD(
        NetworkTools::Command(QStringLiteral("dns-sd"), QStringLiteral("-B")), serviceType);
}

void mDNS_Search::GenerateDNSSDInfo(const QString& chunk)
{
    qsizetype from = 0;
    if (mDroppingLine) {
        // The rest of a line too long to keep, up to its end: none of it is
        // a line of its own.
        from = chunk.indexOf(QLatin1Char('\n'));
        if (from < 0)
            return;
        ++from;
        mDroppingLine = false;
    }
    QStringList lines = (mUnfinishedLine + chunk.mid(from)).split(QLatin1Char('\n'));
    // What follows the last line feed is a line still being printed.
    mUnfinishedLine = lines.takeLast();
    if (mUnfinishedLine.size() > MaxCarriedLine) {
        mUnfinishedLine.clear();
        mDroppingLine = true;
    }
    for (const QString& line : std::as_const(lines)) {
        if (line.isEmpty() || IsHeaderLine(line))
            continue;
        const QString trimmed = line.trimmed();
        if (!trimmed.contains(QLatin1String("Add"), NoCase) &&
            !trimmed.contains(QLatin1String("Rmv"), NoCase))
            continue;
        if (trimmed.split(QLatin1Char(' '), Qt::SkipEmptyParts).size() < WordsPerEvent)
            continue; // not an announcement
        const mDNS_Info event(trimmed);
        mDNS_SD_InfoList.append(mDNS_Info(event));
        if (mSurvivors.Apply(event))
            mSurvivorsNew = true;
        CompactHistory();
    }
}

void mDNS_Search::CompactHistory()
{
    if (mDNS_SD_InfoList.size() <= std::max(HistoryBound, 2 * mSurvivors.Count()))
        return;
    // Replaying the survivors alone gives the survivors, and the events that
    // follow change them as they would have changed the whole history. The
    // new list is only as large as it needs to be; the old one is released.
    mDNS_SD_InfoList = mSurvivors.Events();
    mSurvivors.Squeeze();
}

void mDNS_Search::TimerAction()
{
    // The history is replayed as it grows: the record texts are made again
    // only when that changed the survivors (which takes an event: never while
    // the history has been empty from the start, but also when a compaction
    // has emptied it since).
    if (!mSurvivorsNew)
        return;
    mSurvivorsNew = false;
    mDnsInfoStrList = mSurvivors.RecordTexts();
}

mDnsChore::mDnsChore(QObject* parent) : IntervalTimer(parent)
{
    connect(this, &QTimer::timeout, this, &mDnsChore::Event_Action);
    mNextSlice = new QTimer(this);
    mNextSlice->setSingleShot(true);
    mNextSlice->setInterval(0);
    connect(mNextSlice, &QTimer::timeout, this, &mDnsChore::ParseWaiting);
}

mDnsChore::~mDnsChore()
{
    stop();
}

void mDnsChore::Prepare(mDNS_Search* search, int milliseconds)
{
    mDnsSdSerch = search;
    setInterval(milliseconds);
}

void mDnsChore::StartTimer()
{
    if (mDnsSdSerch)
        start();
}

void mDnsChore::Event_Action()
{
    if (mDnsSdSerch) {
        AsyncShellClass* shell = mDnsSdSerch->GetAsyncShell();
        const auto [waiting, count] = shell->HasShellResponse();
        if (waiting)
            for (int i = 0; i < count; ++i)
                mWaiting << shell->ReadReturnData();
        ParseWaiting();
    }
    UpdatePeriod();
}

void mDnsChore::ParseWaiting()
{
    QElapsedTimer clock;
    clock.start();
    while (mDnsSdSerch && !mWaiting.isEmpty()) {
        if (clock.elapsed() >= ParseBudgetMs) {
            mNextSlice->start();
            return;
        }
        const QString& chunk = mWaiting.first();
        qsizetype length = chunk.size() - mWaitingFrom;
        if (length > MaxSlice) {
            // A line cut here is carried over by the parser and read whole.
            const qsizetype end = chunk.lastIndexOf(QLatin1Char('\n'), mWaitingFrom + MaxSlice - 1);
            length = end >= mWaitingFrom ? end + 1 - mWaitingFrom : MaxSlice;
        }
        mDnsSdSerch->GenerateDNSSDInfo(chunk.mid(mWaitingFrom, length));
        mWaitingFrom += length;
        if (mWaitingFrom >= mWaiting.first().size()) {
            mWaiting.removeFirst();
            mWaitingFrom = 0;
        }
    }
}

} // namespace mDNS

#include "netsearch/mDNS.h"

#include "core/AsyncShellClass.h"
#include "core/BMString.h"
#include "netsearch/NetworkTools.h"

#include <QTimer>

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
    QList<mDNS_Info> survivors;
    for (const mDNS_Info& event : history) {
        if (event.mAddRemoveState.compare(QLatin1String("Add"), NoCase) == 0) {
            survivors << event;
        } else if (event.mAddRemoveState.compare(QLatin1String("Rmv"), NoCase) == 0) {
            survivors.removeIf([&event](const mDNS_Info& s) {
                return s.mInterface.compare(event.mInterface, NoCase) == 0 &&
                       s.mInstance.compare(event.mInstance, NoCase) == 0;
            });
        }
    }
    return survivors;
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
    QStringList lines = (mUnfinishedLine + chunk).split(QLatin1Char('\n'));
    // What follows the last line feed is a line still being printed.
    mUnfinishedLine = lines.takeLast();
    if (mUnfinishedLine.size() > MaxCarriedLine)
        mUnfinishedLine.clear();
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
    }
}

void mDNS_Search::TimerAction()
{
    if (mDNS_SD_InfoList.isEmpty())
        return;
    const QList<mDNS_Info> survivors = Survivors(mDNS_SD_InfoList);
    mDnsInfoStrList.clear();
    for (const mDNS_Info& s : survivors)
        mDnsInfoStrList << s.RecordText();
}

mDnsChore::mDnsChore(QObject* parent) : IntervalTimer(parent)
{
    connect(this, &QTimer::timeout, this, &mDnsChore::Event_Action);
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
                mDnsSdSerch->GenerateDNSSDInfo(shell->ReadReturnData());
    }
    UpdatePeriod();
}

} // namespace mDNS

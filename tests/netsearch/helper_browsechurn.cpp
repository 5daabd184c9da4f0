// Feeds a browse's parser as many announcements of distinct services as its
// argument says, each followed by its removal, as dns-sd prints them and a
// slice at a time as the chore hands them over, with the record timer's turn
// after each slice; then announces one last service. Prints the record texts
// then, one a line, and last "peak KiB: <the process's peak resident
// memory>".

#include "netsearch/mDNS.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

namespace {
QString Line(const char* state, int number)
{
    return QStringLiteral("10:16:40.002  %1        2   4 local.               _ssh._tcp.           "
                          "churning service number %2\n")
        .arg(QLatin1String(state), QString::number(number));
}

qint64 PeakKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly))
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("VmHWM:"))
                return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int pairs = app.arguments().value(1).toInt();
    mDNS::mDNS_Search search;
    QString slice;
    for (int i = 0; i < pairs; ++i) {
        slice += Line("Add", i);
        slice += Line("Rmv", i);
        if (slice.size() >= mDNS::mDnsChore::MaxSlice) {
            search.GenerateDNSSDInfo(slice);
            search.TimerAction();
            slice.clear();
        }
    }
    search.GenerateDNSSDInfo(slice + Line("Add", pairs));
    search.TimerAction();
    for (const QString& record : search.GetListStr())
        std::printf("%s\n", record.toUtf8().constData());
    std::printf("peak KiB: %lld\n", static_cast<long long>(PeakKiB()));
    return 0;
}

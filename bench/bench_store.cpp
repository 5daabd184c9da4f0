// Loading and saving the registered-server store with 1 000 and 10 000
// entries. Prints the best of several runs for each; loading 10 000 entries
// should take no more than about 50 ms, and the cost should grow linearly.
// Two kinds of lists: typical values, and values that all need escaping
// ("&", "<", quotes), which the XML reader resolves more slowly.

#include "core/ServerStore.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

QList<ServerInfo> servers(int count, bool escaped)
{
    QList<ServerInfo> list;
    list.reserve(count);
    for (int i = 0; i < count; ++i) {
        ServerInfo s;
        s.mIdentification = escaped ? QStringLiteral("\"server\" %1 & <friends>").arg(i)
                                    : QStringLiteral("server-%1").arg(i);
        s.mUserName = QStringLiteral("user%1").arg(i % 17);
        s.mServerNameOrIP = QStringLiteral("host%1.example.org").arg(i);
        s.mDirectoryPath = QStringLiteral("/srv/share/projects/%1").arg(i);
        s.mIconFilePath = i % 3 ? QString() : QStringLiteral("/Users/ann/Icons/%1.icns").arg(i);
        list << s;
    }
    return list;
}

double bestMilliseconds(int runs, const std::function<void()>& work)
{
    double best = 1e12;
    for (int r = 0; r < runs; ++r) {
        QElapsedTimer clock;
        clock.start();
        work();
        best = std::min(best, clock.nsecsElapsed() / 1e6);
    }
    return best;
}

} // namespace

int main()
{
    QTemporaryDir dir;
    std::printf("%-8s %8s %10s %10s %10s %10s %12s\n", "values", "entries", "load ms", "parse ms",
                "save ms", "write ms", "load us/entry");
    for (bool escaped : {false, true}) {
        for (int count : {1000, 10000}) {
            const QString folder =
                dir.filePath(QStringLiteral("store%1-%2").arg(count).arg(escaped));
            const QList<ServerInfo> list = servers(count, escaped);
            ServerStore::Save(folder, list);
            const QByteArray text = ServerStore::Serialise(list);

            qsizetype loaded = 0;
            const double load =
                bestMilliseconds(10, [&] { loaded = ServerStore::Load(folder).value().size(); });
            const double parse =
                bestMilliseconds(10, [&] { loaded = ServerStore::Parse(text).size(); });
            // A whole save: rotation (copy of the previous store to backup 1)
            // and the new store, both synced to disk.
            const double save = bestMilliseconds(5, [&] { ServerStore::Save(folder, list); });
            const double write = bestMilliseconds(10, [&] { (void)ServerStore::Serialise(list); });
            if (loaded != count)
                return 1;
            std::printf("%-8s %8d %10.2f %10.2f %10.2f %10.2f %12.2f\n",
                        escaped ? "escaped" : "typical", count, load, parse, save, write,
                        load * 1000.0 / count);
        }
    }
    std::printf("(parse: from text in memory; write: serialising only)\n");
    return 0;
}

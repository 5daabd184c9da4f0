// Saves the registered-server store in the folder given as the first argument
// over and over, alternating between a short and a long list, until it is
// killed, or as many times as the second argument says; the first save writes
// the list that the store does not hold yet. Prints "saving" once the first
// save begins and "saved" after every save. A save that fails prints its
// message on the error output and ends the helper with exit code 1.

#include "core/AppException.h"
#include "core/ServerStore.h"

#include <cstdio>
#include <cstdlib>

namespace {
QList<ServerInfo> list(int count, const QString& tag)
{
    QList<ServerInfo> servers;
    for (int i = 0; i < count; ++i) {
        ServerInfo s;
        s.mIdentification = QStringLiteral("%1-%2").arg(tag).arg(i);
        s.mUserName = QStringLiteral("user");
        s.mServerNameOrIP = QStringLiteral("host%1.example.org").arg(i);
        s.mDirectoryPath = QStringLiteral("/srv/share/%1").arg(i);
        s.mIconFilePath = QStringLiteral("/icons/%1.icns").arg(i);
        servers << s;
    }
    return servers;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QList<ServerInfo> lists[2] = {list(3, QStringLiteral("short")),
                                        list(300, QStringLiteral("long"))};
    std::fputs("saving\n", stdout);
    std::fflush(stdout);
    unsigned first = 1;
    try {
        const auto current = ServerStore::Load(folder);
        if (current && current->size() == lists[1].size())
            first = 0;
    } catch (const AppException&) {
        // The test reports a damaged store; go on saving all the same.
    }
    const long saves = argc > 2 ? std::atol(argv[2]) : -1;
    for (unsigned n = first; saves < 0 || n - first < static_cast<unsigned long>(saves); ++n) {
        try {
            ServerStore::Save(folder, lists[n % 2]);
        } catch (const AppException& e) {
            std::fprintf(stderr, "%s\n", qPrintable(e.message()));
            return 1;
        }
        std::fputs("saved\n", stdout);
        std::fflush(stdout);
    }
    return 0;
}

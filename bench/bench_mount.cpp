// Direct mount through the mount library against running sshfs by hand with
// the same password and options, both against the same loopback sshd.
// Prints the median of 10 mounts each and their ratio (target: at most 1.05).
// Needs root and /dev/fuse (as the end-to-end mount tests do).

#include "../tests/support/LoopbackSshd.h"
#include "voskel3/voskel3.h"

#include <QCoreApplication>
#include <QLibrary>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {
using MountFunction = decltype(&quillmere_with_password);

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

bool unmount(const QString& point)
{
    return LoopbackSshd::run(QStringLiteral("fusermount3"), {"-u", point}).isEmpty();
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString skip = LoopbackSshd::skipReason();
    if (!skip.isEmpty()) {
        std::printf("bench_mount skipped: %s\n", qPrintable(skip));
        return 0;
    }
    LoopbackSshd sshd;
    const QString why = sshd.start();
    if (!why.isEmpty()) {
        std::fprintf(stderr, "bench_mount: %s\n", qPrintable(why));
        return 1;
    }

    QDir().mkpath(sshd.path(QStringLiteral("runtime")));
    qputenv("XDG_RUNTIME_DIR", sshd.path(QStringLiteral("runtime")).toUtf8());
    const QString point = sshd.volumesFolder() + QStringLiteral("/bench");
    QDir().mkpath(point);
    const QString port = QString::number(sshd.port());
    const QByteArray password = LoopbackSshd::password().toUtf8();

    // The library: loaded and resolved for every mount, as the wrapper does.
    const QByteArray userAndHost = sshd.userAndHost().toUtf8();
    const QByteArray remote = ("'" + sshd.servedFolder() + "' ").toUtf8();
    const QByteArray mountPoint = ("'" + point + "' ").toUtf8();
    const QByteArray options =
        ("-F '" + sshd.clientConfig() + "'  -p " + port + "  -o reconnect ").toUtf8();
    auto viaLibrary = [&]() -> bool {
        QLibrary library(QStringLiteral(QM_BINARY_DIR "/bin/libvoskel3.so"));
        auto mount = reinterpret_cast<MountFunction>(library.resolve("quillmere_with_password"));
        return mount && mount(userAndHost.constData(), remote.constData(), mountPoint.constData(),
                              password.constData(), options.constData()) == 0;
    };

    // By hand: sshfs with the same options, the password on its input.
    const QStringList handArgs{sshd.userAndHost() + ":" + sshd.servedFolder(),
                               point,
                               "-F",
                               sshd.clientConfig(),
                               "-p",
                               port,
                               "-o",
                               "reconnect",
                               "-o",
                               "password_stdin"};
    auto byHand = [&]() -> bool {
        QProcess sshfs;
        sshfs.start(QStringLiteral("/usr/local/bin/sshfs"), handArgs);
        if (!sshfs.waitForStarted(5000))
            return false;
        sshfs.write(password + "\n");
        sshfs.closeWriteChannel();
        return sshfs.waitForFinished(30000) && sshfs.exitCode() == 0;
    };

    // One of each first: the host key is learnt, caches are warm.
    if (!viaLibrary() || !unmount(point) || !byHand() || !unmount(point)) {
        std::fprintf(stderr, "bench_mount: a warm-up mount failed\n");
        return 1;
    }

    std::vector<double> library, hand;
    QElapsedTimer t;
    for (int i = 0; i < 10; ++i) {
        t.start();
        const bool a = viaLibrary();
        library.push_back(t.nsecsElapsed() / 1e6);
        if (!a || !unmount(point)) {
            std::fprintf(stderr, "bench_mount: library mount %d failed\n", i);
            return 1;
        }
        t.start();
        const bool b = byHand();
        hand.push_back(t.nsecsElapsed() / 1e6);
        if (!b || !unmount(point)) {
            std::fprintf(stderr, "bench_mount: sshfs mount %d failed\n", i);
            return 1;
        }
    }

    const double lib = median(library);
    const double man = median(hand);
    std::printf("mount through the library: median %.1f ms (10 runs)\n", lib);
    std::printf("sshfs by hand:              median %.1f ms (10 runs)\n", man);
    std::printf("ratio library / by hand:    %.3f (target <= 1.05)\n", lib / man);
    return 0;
}

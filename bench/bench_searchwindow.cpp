// The search window under a flood of announcements, as any host on the local
// network can send: 10 000 SSH services announced at once, then 5 000 of them
// removed at once, through the real window (its browse, chore, record timer
// and list timer) with a dns-sd that prints the lines. Prints how long each
// step took to show in the list, the largest gap between two turns of the
// event loop meanwhile, and then, with the history as the browse keeps it and
// nothing changing, how busy the main thread stays over a few seconds.
//
// Goal: no gap above 50 ms; the main thread mostly idle (a few per cent of
// one core at most) while nothing changes. On a machine busy with other work
// the gaps also hold the time other processes had the processor: the main
// thread's own time per turn is printed beside them.

#include "BenchLoop.h"
#include "netsearch/gui/Window_SerchLocalNet.h"
#include "netsearch/mDNS.h"
#include "panels/AltBGColor_ListBox.h"
#include "platform/Platform.h"
#include "platform/gui/WidgetServices.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>

using namespace BenchLoop;

namespace {

constexpr int Services = 10000;
constexpr int Removals = 5000;

// ifconfig and networksetup print the recorded macOS transcripts (interface
// 5 is en0, Wi-Fi; 7 is en10, a USB LAN); dns-sd prints the files 1, 2, ...
// of a folder, each once it exists, and runs on.
class FedTools : public NetworkToolsService
{
public:
    explicit FedTools(QString folder) : mFolder(std::move(folder)) {}
    QStringList programWords(const QString& program) const override
    {
        const QString data = QStringLiteral(QM_SOURCE_DIR "/tests/netsearch/data/");
        // (the program's own arguments land in "$1" and after, unread)
        const QString cat = QStringLiteral("cat \"$0\"");
        if (program == QLatin1String("ifconfig"))
            return {QStringLiteral("sh"), QStringLiteral("-c"), cat,
                    data + QStringLiteral("ifconfig-macos.txt")};
        if (program == QLatin1String("networksetup"))
            return {QStringLiteral("sh"), QStringLiteral("-c"), cat,
                    data + QStringLiteral("networksetup-macos.txt")};
        return {QStringLiteral("sh"), QStringLiteral("-c"),
                QStringLiteral("i=1; while :; do if [ -e \"$0/$i\" ]; then cat \"$0/$i\"; "
                               "i=$((i+1)); else sleep 0.05; fi; done"),
                mFolder};
    }
    bool versionDecidesNumbering() const override { return false; }

private:
    QString mFolder;
};

QString Line(const char* state, int service)
{
    return QStringLiteral("10:15:02.350  %1        2 %2 local.               _ssh._tcp.           "
                          "host %3\n")
        .arg(QLatin1String(state))
        .arg(service % 2 ? 7 : 5, 3)
        .arg(service);
}

bool Print(const QString& folder, int number, const QString& text)
{
    const QString path = folder + QLatin1Char('/') + QString::number(number);
    QFile f(path + QStringLiteral(".part"));
    const QByteArray bytes = text.toUtf8();
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        return false;
    f.close();
    return QFile::rename(path + QStringLiteral(".part"), path);
}

double ThreadCpuMs()
{
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", home.path().toLocal8Bit());
    QApplication app(argc, argv);
    QTemporaryDir dir;
    std::unique_ptr<Platform> platform = createPlatform();
    platform->networkTools = std::make_unique<FedTools>(dir.path());
    Platform::install(std::move(platform));

    Window_SerchLocalNet* w = Window_SerchLocalNet::instance();
    // Destroying the window ends its browse, also when the bench gives up.
    const std::unique_ptr<Window_SerchLocalNet> closing(w);
    w->Event_Opening();
    w->show();
    AltBGColor_ListBox* list = w->ListBox_SearchLocalNet();
    const auto rows = [list] { return list->topLevelItemCount(); };

    QString adds;
    for (int s = 0; s < Services; ++s)
        adds += Line("Add", s);
    QString removals;
    for (int s = 0; s < Removals; ++s)
        removals += Line("Rmv", s * 2); // every other one

    // The window's first rows read the interface lists, running ifconfig and
    // networksetup synchronously (as on macOS): one service before the flood
    // takes that out of the figures.
    if (!Print(dir.path(), 1, Line("Add", Services)) || !spin(30000, [&] { return rows() == 1; })) {
        std::fprintf(stderr, "the window listed nothing\n");
        return 1;
    }

    // Wall-clock gaps include the time the machine gave other processes; the
    // main thread's own processor time between two turns tells the window's
    // work apart from that.
    double lastCpu = ThreadCpuMs();
    double largestTurnCpu = 0;
    QTimer cpuBeat;
    cpuBeat.setInterval(0);
    QObject::connect(&cpuBeat, &QTimer::timeout, [&] {
        const double now = ThreadCpuMs();
        largestTurnCpu = std::max(largestTurnCpu, now - lastCpu);
        lastCpu = now;
    });
    cpuBeat.start();
    GapMeter gaps;
    gaps.start();
    QElapsedTimer clock;
    clock.start();
    if (!Print(dir.path(), 2, adds) || !spin(30000, [&] { return rows() == 1 + Services; })) {
        std::fprintf(stderr, "the window did not list %d services (%d rows, %lld records)\n",
                     Services, rows(), static_cast<long long>(w->Search()->GetListStr().size()));
        return 1;
    }
    const double addMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    clock.restart();
    if (!Print(dir.path(), 3, removals) ||
        !spin(30000, [&] { return rows() == 1 + Services - Removals; })) {
        std::fprintf(stderr, "the window did not drop %d services (%d rows)\n", Removals, rows());
        return 1;
    }
    const double removeMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    // The list timer's next turns, with the history in place.
    spin(1500, [] { return false; });
    const double gapMs = gaps.stopMs();
    cpuBeat.stop();

    // Nothing changes any more: how much of the main thread the window's
    // timers take (in an event loop that sleeps while nothing is due: spin()
    // polls), then how late a 10 ms timer fires at worst.
    const int idleMs = 5000;
    const auto runFor = [](int ms) {
        QEventLoop idle;
        QTimer::singleShot(ms, &idle, &QEventLoop::quit);
        idle.exec();
    };
    const double cpuBefore = ThreadCpuMs();
    runFor(idleMs);
    const double cpuMs = ThreadCpuMs() - cpuBefore;

    QTimer late;
    QElapsedTimer lateClock;
    qint64 lastBeat = 0;
    qint64 largestLate = 0;
    late.setInterval(10);
    QObject::connect(&late, &QTimer::timeout, [&] {
        const qint64 now = lateClock.nsecsElapsed();
        largestLate = std::max(largestLate, now - lastBeat);
        lastBeat = now;
    });
    lateClock.start();
    late.start();
    runFor(2000);
    late.stop();

    std::printf("services announced:          %d, then %d removed\n", Services, Removals);
    std::printf("history kept:                %lld events\n",
                static_cast<long long>(w->Search()->History().size()));
    std::printf("announced to listed:         %.0f ms\n", addMs);
    std::printf("removed to listed:           %.0f ms\n", removeMs);
    std::printf("largest event-loop gap:      %.1f ms\n", gapMs);
    std::printf("  main thread's own time:    %.1f ms at most between two turns\n", largestTurnCpu);
    std::printf("idle %d s, main thread busy:  %.1f ms (%.2f %% of one core)\n", idleMs / 1000,
                cpuMs, 100.0 * cpuMs / idleMs);
    std::printf("then a 10 ms beat, longest:  %.1f ms\n", static_cast<double>(largestLate) / 1e6);
    return 0;
}

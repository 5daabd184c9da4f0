// Opens the search window modally with the real quillmere-netinfo and quits
// the application while the window is open, once the browse has announced a
// service; then prints how many processes of the browse's session still live
// once they had a few seconds to end.
// The browse's avahi-browse is the one first on PATH (the test's stand-in,
// which records its process ids in the file it was made with).

#include "FakePlatform.h"
#include "ProcessProbe.h"
#include "core/AsyncShellClass.h"
#include "netsearch/gui/Window_SerchLocalNet.h"
#include "netsearch/mDNS.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    FakePlatform fake;
    fake.networkTools.useStandIn();

    qint64 session = -1;
    QTimer watch;
    watch.setInterval(20);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        Window_SerchLocalNet* w = Window_SerchLocalNet::existing();
        if (!w || !w->Search() || w->Search()->GetListStr().isEmpty())
            return;
        session = w->Search()->GetAsyncShell()->PID();
        watch.stop();
        QCoreApplication::quit();
    });
    QTimer::singleShot(0, [&] {
        watch.start();
        Window_SerchLocalNet::instance()->ShowModalWithin(nullptr);
    });
    QTimer::singleShot(30000, [] { QCoreApplication::exit(3); });
    const int code = app.exec();
    if (session <= 0) {
        std::printf("the browse never announced anything\n");
        return 4;
    }
    // The hang-up has been sent; give the processes time to go, while this
    // process (whose end would take them along) still lives.
    QElapsedTimer clock;
    clock.start();
    while (!ProcessProbe::liveSessionMembers(session).isEmpty() && clock.elapsed() < 5000)
        QThread::msleep(20);
    std::printf("left after quitting: %lld\n",
                static_cast<long long>(ProcessProbe::liveSessionMembers(session).size()));
    return code;
}

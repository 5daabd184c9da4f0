// The window during a direct mount to a server that never answers: a port on
// 127.0.0.1 that accepts connections and says nothing. The mount library's
// call runs until its deadline (3 s here) while a window repaints itself as
// fast as it can; prints how long the call took and the largest gap between
// two paints meanwhile.
//
// Goal: the window keeps painting, no gap above 100 ms while the call runs.

#include "mount/sshfswrapper.h"
#include "platform/Platform.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Counts its paints and the largest gap between two of them.
class Canvas : public QWidget
{
public:
    bool measuring = false;
    qint64 largest = 0;
    qint64 last = 0;
    int paints = 0;
    QElapsedTimer clock;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(rect(), paints % 2 ? Qt::white : Qt::gray);
        if (!measuring)
            return;
        const qint64 now = clock.nsecsElapsed();
        if (paints++ > 0)
            largest = std::max(largest, now - last);
        last = now;
    }
};

class QuietMessages : public MessageBoxService
{
public:
    QString shown;
    void showMessage(const QString& text) override { shown = text; }
};

// A port on 127.0.0.1 that completes connections and never answers.
int silentListener(quint16& port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(fd, 16) != 0 || ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
        return -1;
    port = ntohs(addr.sin_port);
    return fd;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    qputenv("VOSKEL3_DEADLINE_MS", QByteArrayLiteral("3000"));
    QApplication app(argc, argv);
    QTemporaryDir dir;
    qputenv("XDG_RUNTIME_DIR", dir.path().toLocal8Bit());
    auto platform = std::make_unique<Platform>();
    auto messages = std::make_unique<QuietMessages>();
    QuietMessages* shown = messages.get();
    platform->messageBox = std::move(messages);
    Platform::install(std::move(platform));

    quint16 port = 0;
    const int listener = silentListener(port);
    if (listener < 0) {
        std::fprintf(stderr, "no listening port\n");
        return 1;
    }

    sshfswrapper wrapper;
    wrapper.setLibraryFile(QStringLiteral(QM_BINARY_DIR "/bin/libvoskel3.so"));
    wrapper.setPasswordSource([] { return QStringLiteral("never used"); });
    wrapper.UserAndHost(QStringLiteral("nobody@127.0.0.1"));
    wrapper.RemotePath(QStringLiteral("'/' "));
    wrapper.MountPoint(QStringLiteral("'%1' ").arg(dir.path()));
    wrapper.OptionList() = {QStringLiteral("-p %1 ").arg(port)};

    Canvas canvas;
    canvas.resize(400, 300);
    canvas.show();
    QTimer repaint;
    QObject::connect(&repaint, &QTimer::timeout, &canvas, [&] { canvas.repaint(); });
    repaint.start(0);
    wrapper.setBusyHook([&](bool busy) {
        canvas.measuring = busy;
        if (busy)
            canvas.clock.start();
    });

    QElapsedTimer call;
    QTimer::singleShot(100, [&] {
        call.start();
        wrapper.DoMount();
        const double ms = static_cast<double>(call.nsecsElapsed()) / 1e6;
        std::printf("call to a silent server: %.0f ms (%s)\n", ms, qPrintable(shown->shown));
        std::printf("paints during the call:  %d\n", canvas.paints);
        std::printf("largest gap:             %.1f ms\n",
                    static_cast<double>(canvas.largest) / 1e6);
        QCoreApplication::exit(0);
    });
    const int code = QApplication::exec();
    ::close(listener);
    return code;
}

#pragma once
// A private local network with its own avahi daemon, for end-to-end tests of
// the network search on Linux.
//
// EnterNamespaces, called first thing in main (before any thread runs),
// moves the test process into new mount and network namespaces: mounts stay
// private, /run is a fresh tmpfs (so the daemons' sockets and pid files
// never touch the host's), and the only network is the one made here. Start
// then makes a veth pair with multicast on (this kernel has no dummy
// interfaces), parks its peer in a network namespace of its own (so that
// avahi sees each service once), and starts a D-Bus system bus and
// avahi-daemon on it. Every process started here dies with the test process
// (and so the namespaces go with it), also when a test fails or is killed;
// Stop ends them earlier.

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <memory>

#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <unistd.h>

class AvahiLab
{
public:
    static constexpr const char* Interface = "qmv0";
    static constexpr const char* Peer = "qmv1";

    // Empty when the namespaces were made, else why they could not be.
    static QString EnterNamespaces()
    {
        if (::geteuid() != 0)
            return QStringLiteral("needs root to make network and mount namespaces");
        if (::unshare(CLONE_NEWNS | CLONE_NEWNET) != 0)
            return QStringLiteral("namespaces can't be made here: %1")
                .arg(QString::fromLocal8Bit(std::strerror(errno)));
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tmpfs", "/run", "tmpfs", MS_NOSUID | MS_NODEV, "mode=0755") != 0)
            return QStringLiteral("a private /run can't be mounted here: %1")
                .arg(QString::fromLocal8Bit(std::strerror(errno)));
        return QString();
    }

    ~AvahiLab() { Stop(); }

    // Makes the network and starts the bus and the daemon; false, with
    // error set, when a step fails.
    bool Start()
    {
        for (const char* p : {"ip", "unshare", "nsenter", "dbus-daemon", "avahi-daemon",
                              "avahi-publish", "avahi-browse"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(p)).isEmpty() &&
                QStandardPaths::findExecutable(QString::fromLatin1(p), {"/usr/sbin", "/sbin"})
                    .isEmpty())
                return Fail(QStringLiteral("%1 is not installed (scripts/install-deps.sh)")
                                .arg(QString::fromLatin1(p)));
        if (!QDir().mkpath("/run/dbus") || !QDir().mkpath("/run/avahi-daemon"))
            return Fail("no folders in the private /run");
        if (!Run("ip", {"link", "set", "lo", "up"}) ||
            !Run("ip", {"link", "add", Interface, "type", "veth", "peer", "name", Peer}))
            return false;
        QProcess* holder = Spawn("unshare", {"--net", "sleep", "600"});
        if (!holder || !WaitFor([&] {
                // The link can't be read while the holder is between fork and
                // exec: an empty answer is no new namespace yet.
                const QString peerNamespace = NetNamespace(holder->processId());
                return !peerNamespace.isEmpty() && peerNamespace != NetNamespace(0);
            }))
            return Fail("the peer's namespace was not made");
        const QString peerPid = QString::number(holder->processId());
        // Under load the moved link has been seen missing for a moment in its
        // new namespace, and once still here after a move that reported no
        // error: move it again while it is here, and try for a while.
        const QStringList here = {"link", "show", Peer};
        const QStringList move = {"link", "set", Peer, "netns", peerPid};
        const QStringList peerUp = {"--target", peerPid, "--net", "ip", "link", "set", Peer, "up"};
        if (!WaitFor(
                [&] {
                    if (Run("ip", here) && !Run("ip", move))
                        return false;
                    return Run("nsenter", peerUp);
                },
                20000))
            return Fail(error + Listing(peerPid));
        if (!Run("ip", {"link", "set", Interface, "multicast", "on"}) ||
            !Run("ip", {"addr", "add", "192.168.213.1/24", "dev", Interface}))
            return false;
        // No duplicate-address wait before the link-local address is usable.
        WriteFile(QStringLiteral("/proc/sys/net/ipv6/conf/%1/accept_dad").arg(Interface), "0\n");
        if (!Run("ip", {"link", "set", Interface, "up"}))
            return false;

        const QString busConfig = mDir.filePath("bus.conf");
        const QString avahiConfig = mDir.filePath("avahi-daemon.conf");
        WriteFile(busConfig,
                  "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration "
                  "1.0//EN\"\n \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                  "<busconfig>\n  <type>system</type>\n"
                  "  <listen>unix:path=/run/dbus/system_bus_socket</listen>\n"
                  "  <auth>EXTERNAL</auth>\n"
                  "  <policy context=\"default\">\n    <allow user=\"*\"/>\n"
                  "    <allow own=\"*\"/>\n    <allow send_destination=\"*\"/>\n"
                  "    <allow receive_sender=\"*\"/>\n  </policy>\n</busconfig>\n");
        WriteFile(avahiConfig, QStringLiteral("[server]\nhost-name=qmtest\nuse-ipv4=yes\n"
                                              "use-ipv6=yes\nallow-interfaces=%1\nenable-dbus=yes\n"
                                              "[wide-area]\nenable-wide-area=no\n[publish]\n"
                                              "publish-hinfo=no\npublish-workstation=no\n")
                                   .arg(Interface)
                                   .toUtf8());
        if (!Spawn("dbus-daemon",
                   {"--config-file=" + busConfig, "--nofork", "--nopidfile", "--nosyslog"}) ||
            !WaitFor([] { return QFile::exists("/run/dbus/system_bus_socket"); }))
            return Fail("the D-Bus system bus did not start");
        if (!Spawn("avahi-daemon", {"--file=" + avahiConfig, "--no-drop-root", "--no-chroot",
                                    "--no-rlimits", "--no-proc-title"}) ||
            !WaitFor([this] { return Browse().has_value(); }))
            return Fail("avahi-daemon did not start");
        return true;
    }

    // Publishes an SSH service named name; it lasts until Stop.
    bool Publish(const QString& name)
    {
        return Spawn("avahi-publish", {"-s", name, "_ssh._tcp", "22"}) != nullptr;
    }

    // avahi-browse's parsable dump of the SSH services now announced, or
    // nothing when the daemon does not answer.
    std::optional<QString> Browse()
    {
        QProcess p;
        p.start(Program("avahi-browse"),
                {"--parsable", "--no-db-lookup", "--terminate", "_ssh._tcp"});
        if (!p.waitForFinished(10000)) {
            p.kill();
            p.waitForFinished();
            return std::nullopt;
        }
        if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
            return std::nullopt;
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    // Waits (bounded) until condition holds.
    template <typename Condition> static bool WaitFor(Condition condition, int ms = 20000)
    {
        QElapsedTimer clock;
        clock.start();
        while (!condition()) {
            if (clock.elapsed() > ms)
                return false;
            QThread::msleep(50);
        }
        return true;
    }

    void Stop()
    {
        for (auto it = mDaemons.rbegin(); it != mDaemons.rend(); ++it) {
            (*it)->kill();
            (*it)->waitForFinished(5000);
        }
        mDaemons.clear();
    }

    QString error;

private:
    bool Fail(const QString& why)
    {
        error = why;
        return false;
    }

    static QString Program(const QString& name)
    {
        const QString found = QStandardPaths::findExecutable(name);
        return found.isEmpty() ? QStandardPaths::findExecutable(name, {"/usr/sbin", "/sbin"})
                               : found;
    }

    static QString NetNamespace(qint64 pid)
    {
        return QFile::symLinkTarget(pid > 0 ? QStringLiteral("/proc/%1/ns/net").arg(pid)
                                            : QStringLiteral("/proc/self/ns/net"));
    }

    static void WriteFile(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(bytes);
    }

    // The links of the test's own and the peer's namespaces, for a failure message.
    QString Listing(const QString& peerPid)
    {
        QString text;
        for (const QStringList& command :
             {QStringList{"ip", "-brief", "link"},
              QStringList{"nsenter", "--target", peerPid, "--net", "ip", "-brief", "link"}}) {
            QProcess p;
            p.setProcessChannelMode(QProcess::MergedChannels);
            p.start(Program(command.first()), command.mid(1));
            p.waitForFinished(5000);
            text += QStringLiteral("\n%1:\n%2")
                        .arg(command.join(' '), QString::fromLocal8Bit(p.readAll()));
        }
        return text;
    }

    bool Run(const QString& program, const QStringList& arguments)
    {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(Program(program), arguments);
        const bool finished = p.waitForFinished(20000);
        if (!finished)
            p.kill();
        if (finished && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
            return true;
        return Fail(QStringLiteral("%1 %2 failed: %3")
                        .arg(program, arguments.join(' '), QString::fromLocal8Bit(p.readAll())));
    }

    // Starts a long-running program that dies with the test process.
    QProcess* Spawn(const QString& program, const QStringList& arguments)
    {
        auto p = std::make_unique<QProcess>();
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->setStandardOutputFile(QProcess::nullDevice());
        p->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
        p->start(Program(program), arguments);
        if (!p->waitForStarted(10000)) {
            Fail(program + " could not be started");
            return nullptr;
        }
        mDaemons.push_back(std::move(p));
        return mDaemons.back().get();
    }

    QTemporaryDir mDir;
    std::vector<std::unique_ptr<QProcess>> mDaemons;
};

#pragma once
// A real sshd on 127.0.0.1 for mount tests and benchmarks: its own
// configuration, host key and served folder in a temporary folder, a test user
// with a password, and an ssh client configuration (for "-F") that keeps every
// client file in the same temporary folder. Needs root (to add the user and
// run sshd) and /dev/fuse (for the mounts made against it). Everything it
// starts or mounts is ended when it is stopped or destroyed.
//
// Header only, Qt Core only, so that benchmarks can use it too.

#include "voskel3/MountTable.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <unistd.h>

class LoopbackSshd
{
public:
    static constexpr const char* kUser = "qmmounttest";
    // A fresh password for each test process (with a blank, as typed passwords
    // may have); the account is locked again when sshd stops, so no usable
    // password is left on the machine.
    static QString password()
    {
        static const QString p = QStringLiteral("quill mere ") +
                                 QString::number(QRandomGenerator::system()->generate64(), 36);
        return p;
    }

    // Why the tests against sshd cannot run here, or "" when they can.
    static QString skipReason()
    {
        if (!QFileInfo::exists(QStringLiteral("/dev/fuse")))
            return QStringLiteral("/dev/fuse is absent: no FUSE mounts possible here");
        if (::geteuid() != 0)
            return QStringLiteral("not root: adding the test user and starting sshd need root");
        return {};
    }

    LoopbackSshd() = default;
    LoopbackSshd(const LoopbackSshd&) = delete;
    LoopbackSshd& operator=(const LoopbackSshd&) = delete;
    ~LoopbackSshd() { stop(); }

    // Starts sshd; returns "" or what went wrong.
    QString start()
    {
        if (!mDir.isValid())
            return QStringLiteral("no temporary folder");
        // The test user is one for the whole machine (its password is set
        // here, and it is locked again at stop): a test process of another
        // suite running at the same time waits here until this one is done.
        if (mMachineLock < 0) {
            mMachineLock = ::open("/tmp/quillmere-loopback-sshd.lock",
                                  O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
            if (mMachineLock < 0 || ::flock(mMachineLock, LOCK_EX) != 0)
                return QStringLiteral("cannot take the test user's machine-wide lock");
        }
        // The test user must be able to reach the served folder.
        QFile(mDir.path())
            .setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                            QFileDevice::ExeOwner | QFileDevice::ReadGroup | QFileDevice::ExeGroup |
                            QFileDevice::ReadOther | QFileDevice::ExeOther);
        for (const char* sub : {"served", "Volumes", "client"})
            QDir(mDir.path()).mkpath(QString::fromLatin1(sub));

        QString why = ensureUser();
        if (!why.isEmpty())
            return why;
        mUserReady = true;
        const passwd* pw = ::getpwnam(kUser);
        if (!pw ||
            ::chown(QFile::encodeName(servedFolder()).constData(), pw->pw_uid, pw->pw_gid) != 0)
            return QStringLiteral("cannot hand the served folder to the test user");

        why = run(QStringLiteral("ssh-keygen"),
                  {"-q", "-t", "ed25519", "-N", "", "-f", path("hostkey")});
        if (!why.isEmpty())
            return why;
        QDir().mkpath(QStringLiteral("/run/sshd"));

        write(clientConfig(), QStringLiteral("Host *\n"
                                             "  UserKnownHostsFile %1\n"
                                             "  GlobalKnownHostsFile /dev/null\n"
                                             "  PubkeyAuthentication no\n"
                                             "  IdentityFile none\n"
                                             "  IdentityAgent none\n"
                                             "  ControlMaster no\n"
                                             "  ControlPath none\n")
                                  .arg(knownHosts()));

        // A free port can be taken by another program before sshd binds it:
        // sshd then ends at once, and it is started again on another port.
        // It is up only once it says it listens (a connection that succeeds
        // might reach whoever took the port).
        for (int attempt = 0; attempt < 20; ++attempt) {
            why = startSshdOnFreePort();
            if (why.isEmpty() || mSshd.state() == QProcess::Running)
                break;
        }
        return why;
    }

    // Unmounts whatever is mounted below the temporary folder and ends sshd.
    void stop()
    {
        for (const QString& point : mountsBelow(mDir.path()))
            QProcess::execute(QStringLiteral("fusermount3"), {"-u", "-z", point});
        if (mSshd.state() != QProcess::NotRunning) {
            mSshd.terminate();
            if (!mSshd.waitForFinished(3000)) {
                mSshd.kill();
                mSshd.waitForFinished(3000);
            }
        }
        if (mUserReady) {
            run(QStringLiteral("usermod"), {"-L", QString::fromLatin1(kUser)});
            mUserReady = false;
        }
        if (mMachineLock >= 0) {
            ::close(mMachineLock);
            mMachineLock = -1;
        }
    }

    quint16 port() const { return mPort; }
    QString path(const QString& name) const { return mDir.filePath(name); }
    // The folder sshd serves, owned by the test user.
    QString servedFolder() const { return path(QStringLiteral("served")); }
    // A folder for mount points.
    QString volumesFolder() const { return path(QStringLiteral("Volumes")); }
    QString clientConfig() const { return path(QStringLiteral("client/ssh_config")); }
    QString knownHosts() const { return path(QStringLiteral("client/known_hosts")); }
    QString sshdLog() const { return path(QStringLiteral("sshd.log")); }
    QString userAndHost() const
    {
        return QString::fromLatin1(kUser) + QStringLiteral("@127.0.0.1");
    }

    // The mount points below folder, deepest first.
    static QStringList mountsBelow(const QString& folder)
    {
        QStringList found;
        QFile table(QStringLiteral("/proc/self/mountinfo"));
        if (!table.open(QIODevice::ReadOnly))
            return found;
        for (const QByteArray& line : table.readAll().split('\n')) {
            const QList<QByteArray> fields = line.split(' ');
            if (fields.size() < 5)
                continue;
            const QString p =
                QString::fromStdString(voskel3::decodeMountField(fields.at(4).toStdString()));
            if (p.startsWith(folder + QLatin1Char('/')))
                found << p;
        }
        std::sort(found.begin(), found.end(),
                  [](const QString& a, const QString& b) { return a.size() > b.size(); });
        return found;
    }

    static bool isMounted(const QString& point)
    {
        return mountsBelow(point.section('/', 0, -2)).contains(point);
    }

    // A port on 127.0.0.1 that nothing listens on right now.
    static quint16 freePort()
    {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        if (fd < 0)
            return 0;
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        socklen_t len = sizeof addr;
        quint16 port = 0;
        if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
            ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
            port = ntohs(addr.sin_port);
        ::close(fd);
        return port;
    }

    // Runs a program to its end (bounded); returns "" or what went wrong.
    static QString run(const QString& program, const QStringList& args,
                       const QByteArray& input = {})
    {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(program, args);
        if (!p.waitForStarted(5000))
            return program + QStringLiteral(" did not start");
        if (!input.isEmpty())
            p.write(input);
        p.closeWriteChannel();
        if (!p.waitForFinished(15000)) {
            p.kill();
            p.waitForFinished(2000);
            return program + QStringLiteral(" did not finish");
        }
        if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
            return program + QStringLiteral(" failed: ") + QString::fromLocal8Bit(p.readAll());
        return {};
    }

    static QString readAll(const QString& file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

private:
    // Starts sshd on a port free right now and waits until it listens there;
    // returns "" or what went wrong (sshd no longer running when it could
    // not bind the port).
    QString startSshdOnFreePort()
    {
        mPort = freePort();
        if (mPort == 0)
            return QStringLiteral("no free port");
        write(path("sshd_config"), QStringLiteral("Port %1\n"
                                                  "ListenAddress 127.0.0.1\n"
                                                  "HostKey %2\n"
                                                  "PidFile none\n"
                                                  "UsePAM no\n"
                                                  "PasswordAuthentication yes\n"
                                                  "KbdInteractiveAuthentication no\n"
                                                  "PubkeyAuthentication no\n"
                                                  "AuthorizedKeysFile none\n"
                                                  "PermitRootLogin no\n"
                                                  "AllowUsers %3\n"
                                                  "Subsystem sftp internal-sftp\n"
                                                  "MaxStartups 100\n"
                                                  "LogLevel VERBOSE\n")
                                       .arg(mPort)
                                       .arg(path("hostkey"), QString::fromLatin1(kUser)));
        mSshd.setProgram(QStringLiteral("/usr/sbin/sshd"));
        mSshd.setArguments({"-D", "-e", "-f", path("sshd_config")});
        mSshd.setStandardOutputFile(sshdLog());
        mSshd.setStandardErrorFile(sshdLog());
        mSshd.start();
        if (!mSshd.waitForStarted(5000))
            return QStringLiteral("sshd did not start: ") + mSshd.errorString();
        const QString listening =
            QStringLiteral("Server listening on 127.0.0.1 port %1.").arg(mPort);
        QElapsedTimer t;
        t.start();
        while (!readAll(sshdLog()).contains(listening)) {
            if (mSshd.state() != QProcess::Running) {
                mSshd.waitForFinished(1000);
                return QStringLiteral("sshd ended at its start; its log: ") + readAll(sshdLog());
            }
            if (t.elapsed() > 30000)
                return QStringLiteral("sshd is not listening; its log: ") + readAll(sshdLog());
            mSshd.waitForFinished(20);
        }
        return {};
    }

    static QString ensureUser()
    {
        if (!::getpwnam(kUser)) {
            const QString why =
                run(QStringLiteral("useradd"), {"-M", "-d", "/nonexistent", "-s",
                                                "/usr/sbin/nologin", QString::fromLatin1(kUser)});
            if (!why.isEmpty())
                return why;
        }
        return run(QStringLiteral("chpasswd"), {},
                   QByteArray(kUser) + ':' + password().toUtf8() + '\n');
    }

    static void write(const QString& file, const QString& text)
    {
        QFile f(file);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(text.toUtf8());
    }

    QTemporaryDir mDir;
    QProcess mSshd;
    quint16 mPort = 0;
    bool mUserReady = false;
    int mMachineLock = -1;
};

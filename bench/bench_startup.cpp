// Start-up cost of the application beside a bare Qt window of the same size
// (bench-bin/baseline_window): both started in turn, 30 runs each, on an X
// server (DISPLAY, or an Xvfb of our own when none is set). For each run:
// the time from exec to the first window mapped on the screen, and the
// memory (resident set of the program and everything it started, such as the
// background bash) one second after that.
//
// Goal: the application within 1.3 times the bare window's time and 1.5 times
// its memory (medians).
//
// Then, with one copy of the application running, the time from exec to the
// end of a second start for the same data folder, which hands over to the
// running copy and makes no window. Goal: within 0.5 times the bare window's
// time (median).
//
// Usage: bench_startup [runs]

#include <QDir>
#include <QFile>
#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int MapDeadlineMs = 20000;
constexpr int SettleMs = 1000;

struct Sample
{
    double ms = 0;
    double mib = 0;
};

// The parent of pid from /proc, or 0.
qint64 parentOf(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray line = stat.readAll();
    const QList<QByteArray> f = line.mid(line.lastIndexOf(')') + 2).split(' ');
    return f.size() > 1 ? f[1].toLongLong() : 0;
}

// pid and everything it started, still alive.
QList<qint64> processTree(qint64 root)
{
    QList<qint64> tree{root};
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    bool grown = true;
    while (grown) {
        grown = false;
        for (const QString& name : entries) {
            bool ok = false;
            const qint64 pid = name.toLongLong(&ok);
            if (ok && !tree.contains(pid) && tree.contains(parentOf(pid))) {
                tree << pid;
                grown = true;
            }
        }
    }
    return tree;
}

double residentMiB(const QList<qint64>& pids)
{
    qint64 kib = 0;
    for (qint64 pid : pids) {
        QFile status(QStringLiteral("/proc/%1/status").arg(pid));
        if (!status.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("VmRSS:"))
                kib += line.mid(6).trimmed().split(' ').value(0).toLongLong();
        }
    }
    return kib / 1024.0;
}

// Waits for a window to be mapped at the top level; false after the deadline.
bool waitForMap(xcb_connection_t* x, Clock::time_point start)
{
    const int fd = xcb_get_file_descriptor(x);
    for (;;) {
        while (xcb_generic_event_t* e = xcb_poll_for_event(x)) {
            const bool mapped = (e->response_type & 0x7f) == XCB_MAP_NOTIFY;
            std::free(e);
            if (mapped)
                return true;
        }
        const auto waited =
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
        if (waited > MapDeadlineMs || xcb_connection_has_error(x))
            return false;
        pollfd p{fd, POLLIN, 0};
        ::poll(&p, 1, 50);
    }
}

void drain(xcb_connection_t* x)
{
    xcb_flush(x);
    while (xcb_generic_event_t* e = xcb_poll_for_event(x))
        std::free(e);
}

// Starts program with home as its home and data folder.
pid_t startIn(const QString& program, const QString& home)
{
    const std::string path = QFile::encodeName(program).toStdString();
    const std::string homeEnv = "HOME=" + QFile::encodeName(home).toStdString();
    const std::string dataEnv = "XDG_DATA_HOME=" + QFile::encodeName(home).toStdString() + "/data";
    const std::string configEnv =
        "XDG_CONFIG_HOME=" + QFile::encodeName(home).toStdString() + "/config";
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setpgid(0, 0);
        ::putenv(const_cast<char*>(homeEnv.c_str()));
        ::putenv(const_cast<char*>(dataEnv.c_str()));
        ::putenv(const_cast<char*>(configEnv.c_str()));
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::dup2(null, 2);
        ::execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    return pid;
}

bool runOnce(xcb_connection_t* x, const QString& program, const QString& home, Sample& out)
{
    drain(x);
    const Clock::time_point start = Clock::now();
    const pid_t pid = startIn(program, home);
    const bool mapped = waitForMap(x, start);
    out.ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    if (mapped) {
        ::usleep(SettleMs * 1000);
        out.mib = residentMiB(processTree(pid));
    }
    for (qint64 p : processTree(pid))
        ::kill(static_cast<pid_t>(p), SIGKILL);
    ::waitpid(pid, nullptr, 0);
    return mapped;
}

// With the application running in home, the times of runs second starts
// there, from exec to their end; false when the application never showed or
// a second start failed or made a window.
bool handOverRuns(xcb_connection_t* x, const QString& application, const QString& home, int runs,
                  std::vector<double>& times)
{
    drain(x);
    const pid_t running = startIn(application, home);
    bool ok = waitForMap(x, Clock::now());
    ::usleep(SettleMs * 1000);
    for (int i = 0; ok && i < runs; ++i) {
        drain(x);
        const Clock::time_point start = Clock::now();
        const pid_t second = startIn(application, home);
        int status = 0;
        ok = ::waitpid(second, &status, 0) == second && WIFEXITED(status) &&
             WEXITSTATUS(status) == 0;
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        // Raised, the running copy's window may map again; a new window would too.
        xcb_flush(x);
        while (xcb_generic_event_t* e = xcb_poll_for_event(x)) {
            if ((e->response_type & 0x7f) == XCB_CREATE_NOTIFY)
                ok = false;
            std::free(e);
        }
    }
    // Ends as a logout ends it, so that its lock goes too.
    for (qint64 p : processTree(running))
        ::kill(static_cast<pid_t>(p), p == running ? SIGTERM : SIGKILL);
    ::waitpid(running, nullptr, 0);
    return ok;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void report(const char* name, const std::vector<Sample>& s, double baseMs, double baseMiB)
{
    std::vector<double> ms, mib;
    for (const Sample& x : s) {
        ms.push_back(x.ms);
        mib.push_back(x.mib);
    }
    const double m = median(ms), r = median(mib);
    std::printf("%-10s time median %6.1f ms (min %6.1f, max %6.1f)   memory median %5.1f MiB", name,
                m, *std::min_element(ms.begin(), ms.end()), *std::max_element(ms.begin(), ms.end()),
                r);
    if (baseMs > 0)
        std::printf("   %.2fx time, %.2fx memory", m / baseMs, r / baseMiB);
    std::printf("\n");
}

// Starts an Xvfb of our own and answers its display name, or "" on failure.
std::string startXvfb(pid_t& server)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return {};
    server = ::fork();
    if (server == 0) {
        ::close(fds[0]);
        const std::string fd = std::to_string(fds[1]);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 2);
        ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1600x1000x24",
                 "-nolisten", "tcp", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    char buffer[32] = {};
    const ssize_t n = ::read(fds[0], buffer, sizeof buffer - 1);
    ::close(fds[0]);
    if (n <= 0)
        return {};
    return ":" + std::string(buffer, static_cast<size_t>(n - (buffer[n - 1] == '\n' ? 1 : 0)));
}

} // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;
    pid_t server = 0;
    if (!std::getenv("DISPLAY")) {
        const std::string display = startXvfb(server);
        if (display.empty()) {
            std::printf("no X server: set DISPLAY or install Xvfb\n");
            return 1;
        }
        ::setenv("DISPLAY", display.c_str(), 1);
    }
    xcb_connection_t* x = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(x)) {
        std::printf("cannot reach the X server\n");
        return 1;
    }
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(x)).data;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(x, screen->root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(x);

    const QString baseline = QStringLiteral(QM_BINARY_DIR "/bench-bin/baseline_window");
    const QString application = QStringLiteral(QM_BINARY_DIR "/bin/quillmere");
    QTemporaryDir home;
    std::vector<Sample> bare, app;
    for (int i = 0; i < runs; ++i) {
        Sample s;
        if (!runOnce(x, baseline, home.path(), s)) {
            std::printf("the bare window never showed\n");
            return 1;
        }
        bare.push_back(s);
        if (!runOnce(x, application, home.path(), s)) {
            std::printf("the application's window never showed\n");
            return 1;
        }
        app.push_back(s);
    }
    std::printf("%d runs each, alternating; time from exec to the first window mapped, "
                "memory %d ms later\n",
                runs, SettleMs);
    report("bare", bare, 0, 0);
    std::vector<double> ms, mib;
    for (const Sample& s : bare) {
        ms.push_back(s.ms);
        mib.push_back(s.mib);
    }
    report("quillmere", app, median(ms), median(mib));

    std::vector<double> handOver;
    if (!handOverRuns(x, application, home.path(), runs, handOver)) {
        std::printf("a second start did not hand over to the running application\n");
        return 1;
    }
    std::printf("second start for the same data folder, handing over: median %6.1f ms "
                "(min %6.1f, max %6.1f)   %.2fx the bare window's time\n",
                median(handOver), *std::min_element(handOver.begin(), handOver.end()),
                *std::max_element(handOver.begin(), handOver.end()), median(handOver) / median(ms));

    xcb_disconnect(x);
    if (server > 0) {
        ::kill(server, SIGTERM);
        ::waitpid(server, nullptr, 0);
    }
    return 0;
}

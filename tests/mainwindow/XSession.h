#pragma once
// An X session of a test's own: an Xvfb with a window manager on it, and the
// user's hands, as real input events sent through the X server's XTEST
// extension (they pass through the window manager's grabs as a user's would).
//
// Start it before the application object exists, then point Qt at it
// (DISPLAY, QT_QPA_PLATFORM=xcb). Both programs are ended when it goes.
// libX11 and libXtst are loaded at run time, so building needs neither's
// headers; where something is missing, start() says what.

#include <QByteArray>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <vector>

class XSession
{
public:
    // X keysyms of the modifier keys a test holds.
    static constexpr unsigned long ShiftKey = 0xffe1; // Shift_L
    static constexpr unsigned long AltKey = 0xffe9;   // Alt_L

    XSession() = default;
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;
    ~XSession() { stop(); }

    // Starts Xvfb (width x height) and windowManager on it, and waits until
    // the window manager runs; answers "" or why there is no session.
    QString start(const QString& windowManager, const QStringList& arguments, int width, int height)
    {
        if (!mDir.isValid())
            return QStringLiteral("no temporary folder");
        const QString missing = loadLibraries();
        if (!missing.isEmpty())
            return missing;
        QString why = startServer(width, height);
        if (!why.isEmpty())
            return why;
        mConnection = mOpenDisplay(mDisplay.constData());
        if (!mConnection)
            return QStringLiteral("cannot connect to the Xvfb at ") + QString::fromLatin1(mDisplay);
        int event = 0, error = 0, major = 0, minor = 0;
        if (!mQueryExtension(mConnection, &event, &error, &major, &minor))
            return QStringLiteral("the X server has no XTEST extension");
        return startWindowManager(windowManager, arguments);
    }

    // The display name, such as ":7".
    QByteArray display() const { return mDisplay; }

    // Input as a user gives it; each call returns once the X server has it.
    void moveTo(QPoint screen)
    {
        mFakeMotion(mConnection, -1, screen.x(), screen.y(), 0);
        mSync(mConnection, 0);
    }
    void press(unsigned long keysym) { key(keysym, true); }
    void release(unsigned long keysym) { key(keysym, false); }
    // A left click where the pointer is.
    void click()
    {
        mFakeButton(mConnection, 1, 1, 0);
        mSync(mConnection, 0);
        mFakeButton(mConnection, 1, 0, 0);
        mSync(mConnection, 0);
    }

    void stop()
    {
        if (mConnection) {
            mCloseDisplay(mConnection);
            mConnection = nullptr;
        }
        end(mWindowManager);
        end(mServer);
        for (void* library : {mXtst, mX11}) {
            if (library)
                ::dlclose(library);
        }
        mXtst = mX11 = nullptr;
    }

private:
    using Display = void;
    template <typename F> bool symbol(void* library, const char* name, F& out)
    {
        out = reinterpret_cast<F>(::dlsym(library, name));
        return out != nullptr;
    }

    QString loadLibraries()
    {
        mX11 = ::dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
        if (!mX11)
            return QStringLiteral("libX11.so.6 is missing");
        mXtst = ::dlopen("libXtst.so.6", RTLD_NOW | RTLD_LOCAL);
        if (!mXtst)
            return QStringLiteral("libXtst.so.6 is missing (package libxtst6)");
        if (!symbol(mX11, "XOpenDisplay", mOpenDisplay) ||
            !symbol(mX11, "XCloseDisplay", mCloseDisplay) || !symbol(mX11, "XSync", mSync) ||
            !symbol(mX11, "XKeysymToKeycode", mKeycode) ||
            !symbol(mXtst, "XTestQueryExtension", mQueryExtension) ||
            !symbol(mXtst, "XTestFakeKeyEvent", mFakeKey) ||
            !symbol(mXtst, "XTestFakeButtonEvent", mFakeButton) ||
            !symbol(mXtst, "XTestFakeMotionEvent", mFakeMotion))
            return QStringLiteral("libX11 or libXtst lacks a function this session needs");
        return {};
    }

    static bool onPath(const char* program)
    {
        const QByteArray path = qgetenv("PATH");
        for (const QByteArray& dir : path.split(':')) {
            if (!dir.isEmpty() && ::access((dir + '/' + program).constData(), X_OK) == 0)
                return true;
        }
        return false;
    }

    QString startServer(int width, int height)
    {
        if (!onPath("Xvfb"))
            return QStringLiteral("Xvfb is not installed (package xvfb)");
        int fds[2];
        if (::pipe(fds) != 0)
            return QStringLiteral("no pipe");
        const QByteArray fd = QByteArray::number(fds[1]);
        const QByteArray screen =
            QByteArray::number(width) + 'x' + QByteArray::number(height) + "x24";
        const QByteArray log = (mDir.path() + QStringLiteral("/xvfb.log")).toLocal8Bit();
        mServer = ::fork();
        if (mServer == 0) {
            ::close(fds[0]);
            const int out = ::open(log.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (out >= 0) {
                ::dup2(out, 1);
                ::dup2(out, 2);
            }
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.constData(), "-screen", "0",
                     screen.constData(), "-nolisten", "tcp", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        if (mServer < 0) {
            ::close(fds[0]);
            return QStringLiteral("cannot start Xvfb");
        }
        // Xvfb writes its display number once it takes connections.
        QByteArray number;
        pollfd p{fds[0], POLLIN, 0};
        while (!number.endsWith('\n') && ::poll(&p, 1, StartLimitMs) > 0) {
            char buffer[32];
            const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
            if (n <= 0)
                break;
            number.append(buffer, n);
        }
        ::close(fds[0]);
        if (!number.endsWith('\n'))
            return QStringLiteral("Xvfb did not start");
        mDisplay = ':' + number.trimmed();
        return {};
    }

    QString startWindowManager(const QString& program, const QStringList& arguments)
    {
        if (!onPath(program.toLocal8Bit().constData()))
            return program + QStringLiteral(" is not installed");
        // The window manager says it runs by making this file; its own
        // configuration is the system's default, not a user's.
        const QByteArray ready = (mDir.path() + QStringLiteral("/wm-ready")).toLocal8Bit();
        const QByteArray config = (mDir.path() + QStringLiteral("/config")).toLocal8Bit();
        const QByteArray log = (mDir.path() + QStringLiteral("/wm.log")).toLocal8Bit();
        QList<QByteArray> words{program.toLocal8Bit()};
        for (QString a : arguments)
            words << a.replace(QStringLiteral("%READY%"), QString::fromLocal8Bit(ready))
                         .toLocal8Bit();
        mWindowManager = ::fork();
        if (mWindowManager == 0) {
            const int out = ::open(log.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (out >= 0) {
                ::dup2(out, 1);
                ::dup2(out, 2);
            }
            ::setenv("DISPLAY", mDisplay.constData(), 1);
            ::setenv("XDG_CONFIG_HOME", config.constData(), 1);
            std::vector<char*> argv;
            for (QByteArray& w : words)
                argv.push_back(w.data());
            argv.push_back(nullptr);
            ::execvp(argv[0], argv.data());
            ::_exit(127);
        }
        if (mWindowManager < 0)
            return QStringLiteral("cannot start ") + program;
        for (int waited = 0; waited < StartLimitMs; waited += 20) {
            if (::access(ready.constData(), F_OK) == 0)
                return {};
            int status = 0;
            if (::waitpid(mWindowManager, &status, WNOHANG) == mWindowManager) {
                mWindowManager = 0;
                return program + QStringLiteral(" ended at start");
            }
            const timespec step{0, 20 * 1000 * 1000};
            ::nanosleep(&step, nullptr);
        }
        return program + QStringLiteral(" did not start");
    }

    void key(unsigned long keysym, bool down)
    {
        mFakeKey(mConnection, mKeycode(mConnection, keysym), down ? 1 : 0, 0);
        mSync(mConnection, 0);
    }

    static void end(pid_t& pid)
    {
        if (pid <= 0)
            return;
        ::kill(pid, SIGTERM);
        for (int waited = 0; waited < 5000; waited += 20) {
            if (::waitpid(pid, nullptr, WNOHANG) == pid) {
                pid = 0;
                return;
            }
            const timespec step{0, 20 * 1000 * 1000};
            ::nanosleep(&step, nullptr);
        }
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        pid = 0;
    }

    static constexpr int StartLimitMs = 30000;

    QTemporaryDir mDir;
    QByteArray mDisplay;
    pid_t mServer = 0;
    pid_t mWindowManager = 0;
    void* mX11 = nullptr;
    void* mXtst = nullptr;
    Display* mConnection = nullptr;
    Display* (*mOpenDisplay)(const char*) = nullptr;
    int (*mCloseDisplay)(Display*) = nullptr;
    int (*mSync)(Display*, int) = nullptr;
    unsigned char (*mKeycode)(Display*, unsigned long) = nullptr;
    int (*mQueryExtension)(Display*, int*, int*, int*, int*) = nullptr;
    int (*mFakeKey)(Display*, unsigned int, int, unsigned long) = nullptr;
    int (*mFakeButton)(Display*, unsigned int, int, unsigned long) = nullptr;
    int (*mFakeMotion)(Display*, int, int, int, unsigned long) = nullptr;
};

#pragma once
// An X session of a test's own: an Xvfb with a window manager on it, and the
// user's hands, as real input events sent through the X server's XTEST
// extension (they pass through the window manager's grabs as a user's would).
//
// Start it before the application object exists, then point Qt at it
// (DISPLAY, QT_QPA_PLATFORM=xcb). The window manager can be swapped for
// another while the application runs: windows opened after the swap are the
// new one's. Everything it started is ended when it goes (the server and the
// window manager also when the test is killed). libX11 and libXtst
// are loaded at run time, so building needs neither's headers; where
// something is missing, start() and useWindowManager() say what.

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
#include <sys/prctl.h>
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
    static constexpr unsigned long ReturnKey = 0xff0d;
    static constexpr unsigned long TabKey = 0xff09;

    XSession() = default;
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;
    ~XSession() { stop(); }

    // Starts Xvfb (width x height) with no window manager yet; answers "" or
    // why there is no session.
    QString start(int width, int height)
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
        return {};
    }

    // Makes name the running window manager, started with command (name,
    // the command's first word and the programs in needs must be on PATH):
    // ends the one that runs, unless it is this one, starts this one and
    // waits until it manages the screen. Answers "" or why it does not run.
    QString useWindowManager(const QString& name, const QStringList& command,
                             const QStringList& needs = {})
    {
        if (!mConnection)
            return QStringLiteral("no X session");
        if (mWindowManager > 0 && mWindowManagerName == name)
            return {};
        end(mWindowManager);
        mWindowManagerName.clear();
        for (const QString& program : QStringList{name, command.value(0)} + needs) {
            if (!onPath(program.toLocal8Bit().constData()))
                return program + QStringLiteral(" is not installed");
        }
        // The server drops the windows of the one that ended once it has seen
        // it go.
        for (int waited = 0; checkWindow() != 0; waited += 20) {
            if (waited >= StartLimitMs)
                return QStringLiteral("the window manager before ") + name +
                       QStringLiteral(" did not end");
            const timespec step{0, 20 * 1000 * 1000};
            ::nanosleep(&step, nullptr);
        }
        QString why = startWindowManager(name, command);
        if (why.isEmpty())
            mWindowManagerName = name;
        return why;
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
    void tap(unsigned long keysym)
    {
        press(keysym);
        release(keysym);
    }
    // Types text of lower-case letters, digits and blanks (a keysym each is
    // its character's code).
    void type(const char* text)
    {
        for (const char* c = text; *c; ++c)
            tap(static_cast<unsigned char>(*c));
    }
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
            !symbol(mX11, "XInternAtom", mInternAtom) ||
            !symbol(mX11, "XCreateSimpleWindow", mCreateWindow) ||
            !symbol(mX11, "XMapWindow", mMapWindow) ||
            !symbol(mX11, "XChangeProperty", mChangeProperty) ||
            !symbol(mX11, "XDestroyWindow", mDestroyWindow) ||
            !symbol(mX11, "XDefaultRootWindow", mRootWindow) ||
            !symbol(mX11, "XGetWindowProperty", mWindowProperty) || !symbol(mX11, "XFree", mFree) ||
            !symbol(mX11, "XSetErrorHandler", mSetErrorHandler) ||
            !symbol(mXtst, "XTestQueryExtension", mQueryExtension) ||
            !symbol(mXtst, "XTestFakeKeyEvent", mFakeKey) ||
            !symbol(mXtst, "XTestFakeButtonEvent", mFakeButton) ||
            !symbol(mXtst, "XTestFakeMotionEvent", mFakeMotion))
            return QStringLiteral("libX11 or libXtst lacks a function this session needs");
        // A window looked at may be gone (a window manager's that ended): the
        // look fails, and the error must not end the test.
        mSetErrorHandler(+[](Display*, void*) { return 0; });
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
            // It ends with the test, also when the test is killed.
            ::prctl(PR_SET_PDEATHSIG, SIGTERM);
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

    QString startWindowManager(const QString& name, const QStringList& command)
    {
        // Its configuration is the system's default, not a user's, and it
        // reaches no session bus or session manager of the test's caller.
        const QByteArray config = (mDir.path() + QStringLiteral("/config")).toLocal8Bit();
        const QByteArray cache = (mDir.path() + QStringLiteral("/cache")).toLocal8Bit();
        const QByteArray log = (mDir.path() + QStringLiteral("/wm.log")).toLocal8Bit();
        QList<QByteArray> words;
        for (const QString& w : command)
            words << w.toLocal8Bit();
        mWindowManager = ::fork();
        if (mWindowManager == 0) {
            // A group of its own, so that what it starts ends with it; it
            // ends with the test, also when the test is killed.
            ::setpgid(0, 0);
            ::prctl(PR_SET_PDEATHSIG, SIGTERM);
            const int out = ::open(log.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (out >= 0) {
                ::dup2(out, 1);
                ::dup2(out, 2);
            }
            ::setenv("DISPLAY", mDisplay.constData(), 1);
            ::setenv("XDG_CONFIG_HOME", config.constData(), 1);
            ::setenv("XDG_CACHE_HOME", cache.constData(), 1);
            ::setenv("NO_AT_BRIDGE", "1", 1); // no accessibility bus for a GTK one
            ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
            ::unsetenv("SESSION_MANAGER");
            std::vector<char*> argv;
            for (QByteArray& w : words)
                argv.push_back(w.data());
            argv.push_back(nullptr);
            ::execvp(argv[0], argv.data());
            ::_exit(127);
        }
        if (mWindowManager < 0) {
            mWindowManager = 0;
            return QStringLiteral("cannot start ") + name;
        }
        ::setpgid(mWindowManager, mWindowManager);
        // It runs once it gives the keyboard to a window mapped now, as it
        // does to the application's windows. The probe is mapped once the
        // window manager shows its check window, which it does after taking
        // the root window's events (a window mapped before that is mapped
        // without it and later adopted, not focused); a probe not focused
        // for a while is made anew.
        unsigned long probe = 0;
        for (int waited = 0, made = 0; waited < StartLimitMs; waited += 20) {
            if (probe && windowProperty(mRootWindow(mConnection), "_NET_ACTIVE_WINDOW") == probe) {
                mDestroyWindow(mConnection, probe);
                mSync(mConnection, 0);
                return {};
            }
            if (checkWindow() != 0 && (!probe || waited - made >= 1000)) {
                if (probe)
                    mDestroyWindow(mConnection, probe);
                probe = mCreateWindow(mConnection, mRootWindow(mConnection), 0, 0, 8, 8, 0, 0, 0);
                // WM_HINTS: it takes the keyboard (the input hint).
                constexpr unsigned long HintsAtom = 35; // XA_WM_HINTS
                const long hints[9] = {1 /* InputHint */, 1 /* input */};
                mChangeProperty(mConnection, probe, HintsAtom, HintsAtom, 32, 0 /* replace */,
                                reinterpret_cast<const unsigned char*>(hints), 9);
                mMapWindow(mConnection, probe);
                mSync(mConnection, 0);
                made = waited;
            }
            int status = 0;
            if (::waitpid(mWindowManager, &status, WNOHANG) == mWindowManager) {
                mWindowManager = 0;
                if (probe)
                    mDestroyWindow(mConnection, probe);
                return name + QStringLiteral(" ended at start");
            }
            const timespec step{0, 20 * 1000 * 1000};
            ::nanosleep(&step, nullptr);
        }
        if (probe)
            mDestroyWindow(mConnection, probe);
        return name + QStringLiteral(" did not start");
    }

    // The window manager's check window (EWMH: named on the root window and
    // naming itself), or 0 while none runs.
    unsigned long checkWindow()
    {
        const unsigned long root = mRootWindow(mConnection);
        const unsigned long named = windowProperty(root, "_NET_SUPPORTING_WM_CHECK");
        return named != 0 && windowProperty(named, "_NET_SUPPORTING_WM_CHECK") == named ? named : 0;
    }

    // The window that property of window names, or 0.
    unsigned long windowProperty(unsigned long window, const char* property)
    {
        const unsigned long atom = mInternAtom(mConnection, property, 0);
        constexpr unsigned long WindowType = 33; // XA_WINDOW
        unsigned long type = 0, items = 0, after = 0;
        int format = 0;
        unsigned char* data = nullptr;
        unsigned long value = 0;
        if (mWindowProperty(mConnection, window, atom, 0, 1, 0, WindowType, &type, &format, &items,
                            &after, &data) == 0 &&
            type == WindowType && format == 32 && items == 1 && data)
            value = *reinterpret_cast<unsigned long*>(data);
        if (data)
            mFree(data);
        return value;
    }

    void key(unsigned long keysym, bool down)
    {
        mFakeKey(mConnection, mKeycode(mConnection, keysym), down ? 1 : 0, 0);
        mSync(mConnection, 0);
    }

    // Ends pid and, when it leads a process group, that group.
    static void end(pid_t& pid)
    {
        if (pid <= 0)
            return;
        const bool leads = ::getpgid(pid) == pid;
        ::kill(leads ? -pid : pid, SIGTERM);
        for (int waited = 0; waited < 5000; waited += 20) {
            if (::waitpid(pid, nullptr, WNOHANG) == pid) {
                pid = 0;
                return;
            }
            const timespec step{0, 20 * 1000 * 1000};
            ::nanosleep(&step, nullptr);
        }
        ::kill(leads ? -pid : pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        pid = 0;
    }

    static constexpr int StartLimitMs = 30000;

    QTemporaryDir mDir;
    QByteArray mDisplay;
    pid_t mServer = 0;
    pid_t mWindowManager = 0;
    QString mWindowManagerName;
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
    unsigned long (*mInternAtom)(Display*, const char*, int) = nullptr;
    unsigned long (*mCreateWindow)(Display*, unsigned long, int, int, unsigned int, unsigned int,
                                   unsigned int, unsigned long, unsigned long) = nullptr;
    int (*mMapWindow)(Display*, unsigned long) = nullptr;
    int (*mChangeProperty)(Display*, unsigned long, unsigned long, unsigned long, int, int,
                           const unsigned char*, int) = nullptr;
    int (*mDestroyWindow)(Display*, unsigned long) = nullptr;
    unsigned long (*mRootWindow)(Display*) = nullptr;
    int (*mWindowProperty)(Display*, unsigned long, unsigned long, long, long, int, unsigned long,
                           unsigned long*, int*, unsigned long*, unsigned long*,
                           unsigned char**) = nullptr;
    int (*mFree)(void*) = nullptr;
    int (*(*mSetErrorHandler)(int (*)(Display*, void*)))(Display*, void*) = nullptr;
};

#pragma once
// The application object and a fresh main window over a fake platform, for
// tests of the command-line actions; the mount library is replaced by one that
// records its calls, and a background shell can be one that records what it
// is sent.

#include "FakePlatform.h"
#include "QuitReset.h"
#include "RecordingMountLibrary.h"
#include "core/AsyncShellClass.h"
#include "core/GlobalsShell.h"
#include "core/gui/App.h"
#include "mainwindow/Window_Main.h"
#include "mount/sshfswrapper.h"
#include "panels/Container_BasicPanel.h"
#include "panels/Container_ExpeartPanel.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QRect>
#include <QTest>
#include <QTextEdit>

#include <memory>

namespace WindowFixture {

inline const QString RecordingLibrary = RecordingMountLibrary::File;
constexpr int Wait = 10000;

inline QByteArray FileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

} // namespace WindowFixture

using namespace WindowFixture;

// The application object and a fresh main window over a fake platform, with
// the mount library replaced by one that records its calls; the window's list
// starts with the servers given as loaded from the store, and the window opens
// on a first display with the available area given.
class Fixture
{
public:
    explicit Fixture(const QList<ServerInfo>& loaded = {},
                     const QRect& display = QRect(0, 0, 1920, 1050))
    {
        fake.displays.area = display;
        qputenv("QM_RECORDING_MOUNT_FILE", MountRecord().toUtf8());
        qunsetenv("QM_RECORDING_MOUNT_CODE");
        app = std::make_unique<App>();
        app->SetVersionData();
        app->mServerRegList->Adopt(loaded);
        app->mMountPath = QStringLiteral("/Volumes/");
        app->mTerminalPath = QStringLiteral("/Applications");
        app->mTerminalProgram = QStringLiteral("iTerm");
        window = Window_Main::instance();
        window->Actions()->Wrapper().setLibraryFile(RecordingLibrary);
    }
    ~Fixture()
    {
        if (window) {
            window->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            delete window.data();
            ForgetQuit();
        }
        Globals::DisposeAsyncShell();
        Globals::mPromptStack.reset();
        qunsetenv("QM_RECORDING_MOUNT_FILE");
    }
    Fixture(const Fixture&) = delete;
    Fixture& operator=(const Fixture&) = delete;

    Container_BasicPanel* Basic() const { return window->Container_BasicPanel1(); }
    Container_ExpeartPanel* Expert() const { return window->Container_ExpeartPanel1(); }
    QString Shown() const { return window->TF_Rsult()->toPlainText(); }

    // The four required fields and the volume name.
    void Fill(const QString& user, const QString& server, const QString& path,
              const QString& mountPoint, const QString& volume = QString()) const
    {
        Basic()->TF_UserName()->setText(user);
        Basic()->TF_ServerNameOrIP()->setText(server);
        Basic()->TF_ServerPath()->setText(path);
        Basic()->TF_MountPoint()->setText(mountPoint);
        Basic()->TF_VolumeName()->setText(volume);
    }
    void FillSimple() const { Fill("u", "h", "/p", "m"); }

    QString MountRecord() const { return fake.scratch() + "/mounts"; }
    // The mount library's calls so far, five texts each.
    QList<QStringList> Mounts() const { return RecordingMountLibrary::Calls(MountRecord()); }

    // A background shell whose program keeps every byte it is sent in a file.
    QString StartRecordingShell(const QString& name = QStringLiteral("sent")) const
    {
        const QString sent = fake.scratch() + "/" + name;
        Globals::mAsyncShell = std::make_shared<AsyncShellClass>(ShellProcess::Interactive);
        Globals::mAsyncShell->SetBackend(QStringLiteral("/bin/sh -c \"exec cat > %1\"").arg(sent));
        Globals::mAsyncShell->StartTimer(20);
        return sent;
    }
    // What the recording shell received before an end mark queued now.
    QByteArray SentSoFar(const QString& sent) const
    {
        Globals::mAsyncShell->RequestExecCMD(QStringLiteral("END_OF_TEST"), QString());
        const QByteArray end = "END_OF_TEST \n\n";
        QElapsedTimer clock;
        clock.start();
        while (!FileBytes(sent).endsWith(end) && clock.elapsed() < Wait)
            QTest::qWait(20);
        QByteArray bytes = FileBytes(sent);
        return bytes.endsWith(end) ? bytes.chopped(end.size()) : "<shell got no end mark>";
    }

    FakePlatform fake;
    std::unique_ptr<App> app;
    QPointer<Window_Main> window;
};

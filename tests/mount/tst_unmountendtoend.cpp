// Unmounting for real: a volume mounted through the mount library with the
// real sshfs against the loopback sshd, unmounted through the real main
// window (Mount with Option opens the dialog) and the background shell with
// the project's own umount first on its PATH, by root and by a normal user
// who mounted it; a mount whose sshfs does not answer is still listed, its
// items shown as "?".

#include "FakePlatform.h"
#include "LoopbackSshd.h"
#include "QuitReset.h"
#include "UnmountLab.h"
#include "core/gui/App.h"
#include "mainwindow/Window_Main.h"
#include "mount/gui/Window_UnMountDialog.h"
#include "panels/ALTCaptionDesktopButton.h"
#include "panels/Container_BasicPanel.h"
#include "panels/DirectoryListBox.h"
#include "platform/AppStandIns.h"
#include "platform/DesktopServices.h"
#include "platform/FolderListing.h"
#include "platform/ProcStat.h"
#include "voskel3/voskel3.h"

#include <QDir>
#include <QLibrary>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <memory>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace UnmountLab;

namespace {
constexpr const char* NormalUser = "nobody";
constexpr QFileDevice::Permissions Open755 =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
    QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;

QString quoted(const QString& text)
{
    return "'" + text + "' ";
}

// The sshfs process serving point.
pid_t sshfsServing(const QString& point)
{
    for (const QString& name : QDir("/proc").entryList(QDir::Dirs)) {
        QFile f("/proc/" + name + "/cmdline");
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QList<QByteArray> args = f.readAll().split('\0');
        if (!args.isEmpty() && args.first().endsWith("sshfs") && args.contains(point.toUtf8()))
            return static_cast<pid_t>(name.toInt());
    }
    return 0;
}
// Whether every thread of pid has stopped. A stop signal takes effect only
// once one of the process's threads runs again; until then the others may
// still answer requests.
bool allThreadsStopped(pid_t pid)
{
    const QString tasks = QStringLiteral("/proc/%1/task").arg(pid);
    const QStringList threads = QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    if (threads.isEmpty())
        return false;
    for (const QString& thread : threads)
        if (ProcStat::Fields(tasks + "/" + thread + "/stat").value(0) != "T")
            return false;
    return true;
}
} // namespace

class TestUnmountEndToEnd : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void rootUnmountsThroughTheWindow();
    void userUnmountsOwnMount();

private:
    QString Options() const;
    QString Volume(const QString& name, uid_t owner = 0, gid_t group = 0) const;
    // A copy of file in the lab that every user can run or load, or "".
    QString OpenCopy(const QString& file) const;
    // Opens the dialog through the main window's Mount button with Option held
    // and runs steps in it.
    void InDialog(const std::function<void(Window_UnMountDialog*)>& steps);
    QTreeWidgetItem* Row(Window_UnMountDialog* dialog, const QString& path) const;
    void UnmountRow(Window_UnMountDialog* dialog, const QString& point);

    LoopbackSshd mSshd;
    std::unique_ptr<QTemporaryDir> mLab;
    std::unique_ptr<FakePlatform> mFake;
    std::unique_ptr<App> mApp;
    QPointer<Window_Main> mWindow;
};

void TestUnmountEndToEnd::initTestCase()
{
    const QString skip = LoopbackSshd::skipReason();
    if (!skip.isEmpty())
        QSKIP(qPrintable("end-to-end unmount tests skipped: " + skip));
    const QString why = mSshd.start();
    QVERIFY2(why.isEmpty(), qPrintable(why));
    qputenv("VOSKEL3_DEADLINE_MS", "20000");
}

void TestUnmountEndToEnd::cleanupTestCase()
{
    qunsetenv("VOSKEL3_DEADLINE_MS");
    qunsetenv("XDG_RUNTIME_DIR");
    mSshd.stop();
}

void TestUnmountEndToEnd::init()
{
    mFake = std::make_unique<FakePlatform>();
    Platform::get().mounts = std::make_unique<SystemMountTable>();
    // Everything a normal user must reach is open to all.
    mLab = std::make_unique<QTemporaryDir>();
    for (const QString& folder : {mLab->path(), mFake->scratch()})
        QFile::setPermissions(folder, Open755);
    // Shared like /Volumes (and /tmp).
    ::chmod(QFile::encodeName(mFake->folders.volumes).constData(), 01777);
    const QString runtime = mLab->path() + "/runtime";
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, Open755 | QFileDevice::WriteGroup | QFileDevice::WriteOther);
    qputenv("XDG_RUNTIME_DIR", runtime.toUtf8());
    // The project's own umount, first on the background shell's PATH.
    QVERIFY(AppStandIns::PlaceProgram(mLab->path(),
                                      QM_BINARY_DIR "/share/quillmere/quillmere-umount", "umount"));
    QFile::setPermissions(AppStandIns::OpenProgramFolder(mLab->path()), Open755);

    mApp = std::make_unique<App>();
    mApp->SetVersionData();
    mApp->mMountPath = mFake->folders.volumes + "/";
    mWindow = Window_Main::instance();
    Container_BasicPanel* basic = mWindow->Container_BasicPanel1();
    basic->TF_UserName()->setText(LoopbackSshd::kUser);
    basic->TF_ServerNameOrIP()->setText("127.0.0.1");
    basic->TF_ServerPath()->setText(mSshd.servedFolder());
    basic->TF_MountPoint()->setText("unused");
    QTest::mouseClick(mWindow->Btn_GenerateCmdLine(), Qt::LeftButton);
    QVERIFY(mWindow->Btn_Mount()->isEnabled());
}

void TestUnmountEndToEnd::cleanup()
{
    for (const QString& point : LoopbackSshd::mountsBelow(mFake->folders.volumes))
        QProcess::execute("fusermount3", {"-u", "-z", point});
    if (mWindow) {
        mWindow->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delete mWindow.data();
        ForgetQuit();
    }
    StopShell();
    mApp.reset();
    mFake.reset();
    mLab.reset();
}

QString TestUnmountEndToEnd::Options() const
{
    return "-F " + quoted(mSshd.clientConfig()) + "-p " + QString::number(mSshd.port()) + " ";
}

QString TestUnmountEndToEnd::Volume(const QString& name, uid_t owner, gid_t group) const
{
    const QString point = mFake->folders.volumes + "/" + name;
    QDir().mkpath(point);
    if (owner != 0 && ::chown(QFile::encodeName(point).constData(), owner, group) != 0)
        qWarning() << "cannot hand" << point << "to" << owner;
    return point;
}

void TestUnmountEndToEnd::InDialog(const std::function<void(Window_UnMountDialog*)>& steps)
{
    // In its first moments with a shell, the main window reads the shell's
    // output away once (its start-up drain); a user opens the dialog after
    // that, and what the console shows is then the console's alone.
    QTRY_VERIFY_WITH_TIMEOUT(!mWindow->Timer_AsyncShellChore()->isActive(), Wait);
    mFake->keys.option = true;
    bool ran = false;
    WhenDialogUp("Window_UnMountDialog", [&](QDialog* d) {
        ran = true;
        steps(static_cast<Window_UnMountDialog*>(d));
    });
    QTest::mouseClick(mWindow->Btn_Mount(), Qt::LeftButton);
    mFake->keys.option = false;
    QVERIFY(ran);
}

QString TestUnmountEndToEnd::OpenCopy(const QString& file) const
{
    const QString copy = mLab->path() + "/" + QFileInfo(file).fileName();
    if (!QFile::copy(file, copy) || !QFile::setPermissions(copy, Open755))
        return {};
    return copy;
}

QTreeWidgetItem* TestUnmountEndToEnd::Row(Window_UnMountDialog* dialog, const QString& path) const
{
    DirectoryListBox* list = dialog->ListBox_MountPointLList();
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->data(0, Qt::UserRole).toString() == path)
            return list->topLevelItem(i);
    return nullptr;
}

void TestUnmountEndToEnd::UnmountRow(Window_UnMountDialog* dialog, const QString& point)
{
    QTreeWidgetItem* row = Row(dialog, point);
    QVERIFY(row);
    DirectoryListBox* list = dialog->ListBox_MountPointLList();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(row).center());
    QVERIFY(dialog->Button_Unmount()->isEnabled());
    QTest::mouseClick(dialog->Button_Unmount(), Qt::LeftButton);
    ConsoleTextArea* console = dialog->TextArea_console();
    QTRY_VERIFY2_WITH_TIMEOUT(!LoopbackSshd::isMounted(point), qPrintable(console->toPlainText()),
                              Wait);
    // The mount leaves the table before umount has ended (it removes the
    // emptied folder last): what the user waits for is the shell's prompt.
    QVERIFY2(ConsoleReached(console, "UMOUNT_RETURNED"), qPrintable(console->toPlainText()));
    QTest::mouseClick(dialog->Button_Update(), Qt::LeftButton);
    QVERIFY2(!Row(dialog, point), qPrintable(console->toPlainText()));
}

void TestUnmountEndToEnd::rootUnmountsThroughTheWindow()
{
    StartShell(mLab->path(), AppStandIns::OpenProgramFolder(mLab->path()));
    QLibrary library(QM_BINARY_DIR "/bin/libvoskel3.so");
    auto mount = reinterpret_cast<decltype(&quillmere_with_password)>(
        library.resolve("quillmere_with_password"));
    QVERIFY(mount);
    const QString point = Volume("root mount");
    QCOMPARE(mount(mSshd.userAndHost().toUtf8().constData(),
                   quoted(mSshd.servedFolder()).toUtf8().constData(),
                   quoted(point).toUtf8().constData(),
                   LoopbackSshd::password().toUtf8().constData(), Options().toUtf8().constData()),
             0);
    QVERIFY(LoopbackSshd::isMounted(point));

    InDialog([&](Window_UnMountDialog* dialog) {
        QVERIFY(Row(dialog, point));
        // The opening's count may still be under way on a busy machine (the
        // row then shows "?"): the user updates the list until it is known,
        // so that nothing counted before the stop can answer after it.
        const auto updatedToEmpty = [&] {
            QTest::mouseClick(dialog->Button_Update(), Qt::LeftButton);
            return Row(dialog, point) &&
                   Row(dialog, point)->text(1) == DirectoryListBox::EmptyText();
        };
        QTRY_VERIFY_WITH_TIMEOUT(updatedToEmpty(), Wait);
        // A mount whose sshfs does not answer holds the list up for a bounded
        // time only, and stays selectable; while that count is still stuck,
        // it is unknown at once.
        const pid_t sshfs = sshfsServing(point);
        QVERIFY(sshfs > 0);
        ::kill(sshfs, SIGSTOP);
        QTRY_VERIFY_WITH_TIMEOUT(allThreadsStopped(sshfs), Wait);
        QTest::mouseClick(dialog->Button_Update(), Qt::LeftButton);
        ::kill(sshfs, SIGCONT);
        QVERIFY(Row(dialog, point));
        QCOMPARE(Row(dialog, point)->text(1), DirectoryListBox::UnknownText());
        // Once the stuck count has come back, the next update counts it.
        QTRY_COMPARE_WITH_TIMEOUT(FolderListing::Testing::RunningWorkers(), 0, Wait);
        QTRY_VERIFY_WITH_TIMEOUT(updatedToEmpty(), Wait);
        UnmountRow(dialog, point);
    });
    QVERIFY(!QTest::currentTestFailed());
}

void TestUnmountEndToEnd::userUnmountsOwnMount()
{
    const passwd* pw = ::getpwnam(NormalUser);
    if (!pw)
        QSKIP("no user nobody");
    if (!QFileInfo("/dev/fuse")
             .permissions()
             .testFlags(QFileDevice::ReadOther | QFileDevice::WriteOther))
        QSKIP("/dev/fuse is not open to normal users (scripts/install-deps.sh opens it)");
    const uid_t uid = pw->pw_uid;
    const gid_t gid = pw->pw_gid;
    const QString setpriv =
        QStringLiteral("setpriv --reuid=%1 --regid=%2 --clear-groups").arg(uid).arg(gid);
    // The user reaches the client configuration and keeps its known hosts.
    const QString client = QFileInfo(mSshd.clientConfig()).path();
    QVERIFY(::chown(QFile::encodeName(client).constData(), uid, gid) == 0);
    QFile::setPermissions(mLab->path() + "/runtime", Open755);
    QVERIFY(::chown(QFile::encodeName(mLab->path() + "/runtime").constData(), uid, gid) == 0);

    // The build tree may sit in a folder only its owner can enter (a
    // checkout in root's home or in a private temporary folder): the user runs
    // copies placed in the lab, which is open to all.
    const QString helper = OpenCopy(QM_TEST_HELPER_DIR "/helper_mountas");
    const QString library = OpenCopy(QM_BINARY_DIR "/bin/libvoskel3.so");
    QVERIFY(!helper.isEmpty() && !library.isEmpty());

    const QString point = Volume("user mount", uid, gid);
    QProcess mountAs;
    mountAs.start("setpriv",
                  {QStringLiteral("--reuid=%1").arg(uid), QStringLiteral("--regid=%1").arg(gid),
                   "--clear-groups", helper, library, mSshd.userAndHost(),
                   quoted(mSshd.servedFolder()), quoted(point), Options()});
    mountAs.write(LoopbackSshd::password().toUtf8() + "\n");
    mountAs.closeWriteChannel();
    QVERIFY(mountAs.waitForFinished(30000));
    QVERIFY2(mountAs.readAllStandardOutput().trimmed() == "0",
             qPrintable(mountAs.readAllStandardError() +
                        LoopbackSshd::readAll(mSshd.sshdLog()).right(1500)));
    QVERIFY(LoopbackSshd::isMounted(point));

    StartShell(mLab->path(), AppStandIns::OpenProgramFolder(mLab->path()),
               setpriv + " bash --norc --noprofile -i");
    InDialog([&](Window_UnMountDialog* dialog) {
        // Root's own listing of the user's mount may fail; the mount table
        // still makes it a volume that can be chosen.
        UnmountRow(dialog, point);
    });
    QVERIFY(!QTest::currentTestFailed());
}

QTEST_MAIN(TestUnmountEndToEnd)
#include "tst_unmountendtoend.moc"

#pragma once
// What the unmount dialog's tests share: a fake platform and a lab folder for
// each test, the dialog opened as UnMountProcess opens it, over a scripted or
// the real background shell, its rows, and keys typed into its console.

#include "FakePlatform.h"
#include "ScriptedChannel.h"
#include "UnmountLab.h"
#include "core/GlobalsShell.h"
#include "mount/UnmountCommand.h"
#include "mount/gui/ConsoleTextArea.h"
#include "mount/gui/UnMountProcess.h"
#include "mount/gui/Window_CliantPasswordDialog.h"
#include "mount/gui/Window_UnMountDialog.h"
#include "panels/DirectoryListBox.h"
#include "platform/FolderListing.h"
#include "platform/TerminalReaders.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

#include <fcntl.h>
#include <linux/capability.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

using namespace UnmountLab;

namespace UnmountDialogHelpers {
// Gives this thread (the one that looks at the terminal's readers) the
// capability to look into other users' processes, or takes it away while
// keeping it at hand. True when the thread then has it as asked, or never had
// it to take away.
inline bool SetMayTraceOthers(bool may)
{
    __user_cap_header_struct header = {_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2] = {};
    if (::syscall(SYS_capget, &header, data) != 0)
        return false;
    const __u32 bit = 1U << CAP_SYS_PTRACE;
    if (!(data[0].permitted & bit))
        return !may;
    data[0].effective = may ? data[0].effective | bit : data[0].effective & ~bit;
    return ::syscall(SYS_capset, &header, data) == 0;
}

// What file holds now; empty when it can't be read.
inline QByteArray FileBytes(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Lets a program that waits on a FIFO of the lab go on: a writer comes and
// goes once a reader has the FIFO open (the program may not have come to it
// yet: that is waited for, without blocking). Release returns at once;
// Released tells when it is done.
class FifoRelease : public QObject
{
public:
    explicit FifoRelease(QByteArray path) : mPath(std::move(path))
    {
        connect(&mTry, &QTimer::timeout, this, [this] { Try(); });
    }
    void Release()
    {
        if (mAsked)
            return;
        mAsked = true;
        Try();
        if (!mDone)
            mTry.start(5);
    }
    bool Asked() const { return mAsked; }
    bool Released() const { return mDone; }

private:
    void Try()
    {
        // Without a reader the open fails (ENXIO) rather than waits.
        const int writer = ::open(mPath.constData(), O_WRONLY | O_NONBLOCK);
        if (writer < 0)
            return;
        ::close(writer);
        mDone = true;
        mTry.stop();
    }

    QByteArray mPath;
    QTimer mTry;
    bool mAsked = false;
    bool mDone = false;
};

// Types keys into the console as a keyboard would: a line feed is Return, a
// control character is Ctrl with the key that gives it (Ctrl+[ for ESC),
// and every key carries its character as its text.
inline void TypeKeys(ConsoleTextArea* console, const QString& keys)
{
    for (const QChar c : keys) {
        if (c == QLatin1Char('\n'))
            QTest::keyClick(console, Qt::Key_Return);
        else if (c.unicode() < 0x20)
            QTest::sendKeyEvent(QTest::Click, console, Qt::Key(Qt::Key_At + c.unicode()),
                                QString(c), Qt::ControlModifier);
        else
            QTest::sendKeyEvent(QTest::Click, console, Qt::Key(c.toUpper().unicode()), QString(c),
                                Qt::KeyboardModifiers());
    }
}

// Types keys as TypeKeys does; when they begin with one of the programs
// named, its line first, and the rest only once it holds the terminal (keys
// typed earlier would reach the shell's line editor, not the program).
inline void TypeKeysForProgram(ConsoleTextArea* console, QString keys,
                               const QStringList& programs = {
                                   QStringLiteral("cat"), QStringLiteral("sed s/^/GOT:/"),
                                   QStringLiteral("while read -r l; do echo \"GOT:$l\"; done")})
{
    for (const QString& program : programs) {
        const QString line = program + QLatin1Char('\n');
        if (!keys.startsWith(line))
            continue;
        TypeKeys(console, line);
        // A program holds the terminal, or the shell itself reads it.
        QTRY_VERIFY_WITH_TIMEOUT(
            Globals::mAsyncShell->ForegroundProcessGroup() != Globals::mAsyncShell->PID() ||
                Globals::mAsyncShell->ForegroundReading() == TerminalReaders::Reader::Reads,
            Wait);
        keys.remove(0, line.size());
        break;
    }
    TypeKeys(console, keys);
}

} // namespace UnmountDialogHelpers

using namespace UnmountDialogHelpers;

class UnmountDialogFixture
{
protected:
    // Before and after each test.
    void SetUp();
    void TearDown();

    QString Volume(const QString& name, int items = 1) const;
    // The dialog as UnMountProcess makes it, shown without a modal loop.
    Window_UnMountDialog* Open();
    // Open() over a background shell whose terminal is scripted by channels.
    void OpenOnScriptedShell(ScriptedChannels& channels);
    // Open() over the real background shell, with FIFOs "hold" and "hold2"
    // in the lab that a typed command can wait on (the first's path is
    // returned) and
    // helper_ttywait there as "ttywait"; closed makes
    // every reader of the terminal one that can't be looked into.
    QByteArray OpenWithHold(bool closed);
    QTreeWidgetItem* Row(const QString& name) const;
    void Choose(QTreeWidgetItem* row) const;
    QString LabBin();

    std::unique_ptr<FakePlatform> mFake;
    std::unique_ptr<QTemporaryDir> mLab;
    QPointer<Window_UnMountDialog> mDialog;
};

inline void UnmountDialogFixture::SetUp()
{
    mFake = std::make_unique<FakePlatform>();
    mLab = std::make_unique<QTemporaryDir>();
    Globals::mPromptStack = std::make_shared<PreemptiveStack>();
}

inline void UnmountDialogFixture::TearDown()
{
    TerminalReaders::Testing::SetClosed(false);
    SetMayTraceOthers(true);
    delete mDialog.data();
    StopShell();
    Globals::mPromptStack.reset();
    qunsetenv("QM_PRINTARGS_OUT");
    mLab.reset();
    mFake.reset();
}

inline QString UnmountDialogFixture::Volume(const QString& name, int items) const
{
    const QString path = mFake->folders.volumes + "/" + name;
    QDir().mkpath(path);
    for (int i = 0; i < items; ++i) {
        QFile f(QStringLiteral("%1/item%2").arg(path).arg(i));
        f.open(QIODevice::WriteOnly);
    }
    return path;
}

inline Window_UnMountDialog* UnmountDialogFixture::Open()
{
    mDialog = new Window_UnMountDialog(QStringLiteral("'/Volumes'"), Globals::mAsyncShell);
    mDialog->setAttribute(Qt::WA_DeleteOnClose);
    mDialog->StartTimer();
    mDialog->show();
    return mDialog;
}

inline QByteArray UnmountDialogFixture::OpenWithHold(bool closed)
{
    TerminalReaders::Testing::SetClosed(closed);
    const QByteArray hold = QFile::encodeName(mLab->path() + "/hold");
    for (const QByteArray& fifo : {hold, hold + '2'}) {
        if (::mkfifo(fifo.constData(), 0600) != 0) {
            QTest::qFail("cannot make the hold FIFOs", __FILE__, __LINE__);
            return hold;
        }
    }
    // Named in the lab: the checkout's path, typed, could hold anything.
    QFile::link(QStringLiteral(QM_TEST_HELPER_DIR "/helper_ttywait"), mLab->path() + "/ttywait");
    StartShell(mLab->path());
    Open();
    return hold;
}

inline void UnmountDialogFixture::OpenOnScriptedShell(ScriptedChannels& channels)
{
    Globals::CreateAsyncShell(ShellProcess::Interactive);
    channels.installIn(*Globals::mAsyncShell);
    Globals::mAsyncShell->TimerAction(nullptr); // starts the (scripted) shell
    QVERIFY(channels.last());
    Open();
}

inline QTreeWidgetItem* UnmountDialogFixture::Row(const QString& name) const
{
    DirectoryListBox* list = mDialog->ListBox_MountPointLList();
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->data(0, Qt::UserRole).toString() ==
            mFake->folders.volumes + "/" + name)
            return list->topLevelItem(i);
    return nullptr;
}

inline void UnmountDialogFixture::Choose(QTreeWidgetItem* row) const
{
    DirectoryListBox* list = mDialog->ListBox_MountPointLList();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(row).center());
}

// A folder of the lab whose `umount` records the arguments it is given.
inline QString UnmountDialogFixture::LabBin()
{
    const QString bin = mLab->path() + "/bin";
    QDir().mkpath(bin);
    QFile::link(QStringLiteral(QM_TEST_HELPER_DIR "/helper_printargs"), bin + "/umount");
    qputenv("QM_PRINTARGS_OUT", (mLab->path() + "/umount-args").toUtf8());
    return bin;
}

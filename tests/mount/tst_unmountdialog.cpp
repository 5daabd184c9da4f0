// The unmount dialog, its console and the password dialog, over the real
// background shell (bash on a pseudo-terminal) where the shell matters: the
// volume list with its skip words and the rows that may be chosen, the umount
// line that hostile folder names produce, the password gate, the prompts one
// after another, what closing the dialog stops, the keys of the console and
// what they may leave unfinished in the shell's line, and what the console
// shows.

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

namespace {
// Gives this thread (the one that looks at the terminal's readers) the
// capability to look into other users' processes, or takes it away while
// keeping it at hand. True when the thread then has it as asked, or never had
// it to take away.
bool SetMayTraceOthers(bool may)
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
} // namespace

class TestUnmountDialog : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void skipWordsHideVolumes_data();
    void skipWordsHideVolumes();
    void emptyFolderIsChosenOnlyWhenMounted();
    void hostileFolderNamesReachUmountExactly_data();
    void hostileFolderNamesReachUmountExactly();
    void controlCharacterInNameIsRefused_data();
    void controlCharacterInNameIsRefused();
    void hungCountsHoldFewThreads_data();
    void hungCountsHoldFewThreads();
    void threadThatCannotStartCountsAsHung();
    void passwordReachesOnlyAProgramThatReads_data();
    void passwordReachesOnlyAProgramThatReads();
    void keysTypedWhileAnAnswerWaitsAreKept_data();
    void keysTypedWhileAnAnswerWaitsAreKept();
    void twoPromptsInARowOpenOneDialogAfterTheOther();
    void oneDialogPerChunkAndOneAtATime();
    void closingStopsTheConsoleAndDestroysTheDialog();
    void keysInTheConsoleGoToTheShell_data();
    void keysInTheConsoleGoToTheShell();
    void applicationCommandsRunExactlyWhateverTheConsoleHolds_data();
    void applicationCommandsRunExactlyWhateverTheConsoleHolds();
    void unfinishedLineGoesWhenTheDialogCloses_data();
    void unfinishedLineGoesWhenTheDialogCloses();
    void umountLineWaitsForTheProgramInTheConsole();
    void umountLineWaitsForACommandOfTheShell_data();
    void umountLineWaitsForACommandOfTheShell();
    void consoleShowsPlainText_data();
    void consoleShowsPlainText();
    void longLinesShowWholeInBoundedPieces_data();
    void longLinesShowWholeInBoundedPieces();

private:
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

void TestUnmountDialog::init()
{
    mFake = std::make_unique<FakePlatform>();
    mLab = std::make_unique<QTemporaryDir>();
    Globals::mPromptStack = std::make_shared<PreemptiveStack>();
}

void TestUnmountDialog::cleanup()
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

QString TestUnmountDialog::Volume(const QString& name, int items) const
{
    const QString path = mFake->folders.volumes + "/" + name;
    QDir().mkpath(path);
    for (int i = 0; i < items; ++i) {
        QFile f(QStringLiteral("%1/item%2").arg(path).arg(i));
        f.open(QIODevice::WriteOnly);
    }
    return path;
}

Window_UnMountDialog* TestUnmountDialog::Open()
{
    mDialog = new Window_UnMountDialog(QStringLiteral("'/Volumes'"), Globals::mAsyncShell);
    mDialog->setAttribute(Qt::WA_DeleteOnClose);
    mDialog->StartTimer();
    mDialog->show();
    return mDialog;
}

QByteArray TestUnmountDialog::OpenWithHold(bool closed)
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

void TestUnmountDialog::OpenOnScriptedShell(ScriptedChannels& channels)
{
    Globals::CreateAsyncShell(ShellProcess::Interactive);
    channels.installIn(*Globals::mAsyncShell);
    Globals::mAsyncShell->TimerAction(nullptr); // starts the (scripted) shell
    QVERIFY(channels.last());
    Open();
}

QTreeWidgetItem* TestUnmountDialog::Row(const QString& name) const
{
    DirectoryListBox* list = mDialog->ListBox_MountPointLList();
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->data(0, Qt::UserRole).toString() ==
            mFake->folders.volumes + "/" + name)
            return list->topLevelItem(i);
    return nullptr;
}

void TestUnmountDialog::Choose(QTreeWidgetItem* row) const
{
    DirectoryListBox* list = mDialog->ListBox_MountPointLList();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(row).center());
}

// A folder of the lab whose `umount` records the arguments it is given.
QString TestUnmountDialog::LabBin()
{
    const QString bin = mLab->path() + "/bin";
    QDir().mkpath(bin);
    QFile::link(QStringLiteral(QM_TEST_HELPER_DIR "/helper_printargs"), bin + "/umount");
    qputenv("QM_PRINTARGS_OUT", (mLab->path() + "/umount-args").toUtf8());
    return bin;
}

void TestUnmountDialog::skipWordsHideVolumes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("listed");
    QTest::newRow("system disk") << "Macintosh HD - Data" << false;
    QTest::newRow("system disk, capitals") << "MACINTOSH hd" << false;
    QTest::newRow("apple's own") << "Com.Apple.TimeMachine.localsnapshots" << false;
    QTest::newRow("backup after a blank") << "Disk Backup" << false;
    QTest::newRow("backup after a blank, capitals") << "disk BACKUP" << false;
    QTest::newRow("backup glued to a word") << "DiskBackup" << true;
    QTest::newRow("time machine, mixed case") << "tImEmAcHiNe01" << false;
    QTest::newRow("trash") << ".Trashes" << false;
    QTest::newRow("trash, small letters") << ".trash" << false;
    QTest::newRow("plain") << "data" << true;
}

void TestUnmountDialog::skipWordsHideVolumes()
{
    QFETCH(QString, name);
    QFETCH(bool, listed);
    Volume(name);
    Volume("always listed");
    Open();
    QVERIFY(Row("always listed"));
    QCOMPARE(Row(name) != nullptr, listed);
}

void TestUnmountDialog::emptyFolderIsChosenOnlyWhenMounted()
{
    Volume("three", 3);
    Volume("empty", 0);
    const QString mounted = Volume("empty mount", 0);
    mFake->mounts.points << mounted;
    Open();
    DirectoryListBox* list = mDialog->ListBox_MountPointLList();
    QCOMPARE(Row("three")->text(1), QStringLiteral("3"));
    QCOMPARE(Row("empty")->text(1), QStringLiteral("Empty"));
    QCOMPARE(Row("empty mount")->text(1), QStringLiteral("Empty"));

    // An empty folder that is not a mount point: neither a click nor the
    // keyboard chooses it.
    Choose(Row("empty"));
    QVERIFY(list->selectedItems().isEmpty());
    QVERIFY(!mDialog->Button_Unmount()->isEnabled());
    list->setFocus();
    list->setCurrentItem(Row("three"));
    QVERIFY(Row("three")->isSelected());
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTest::keyClick(list, Qt::Key_Down);
        QVERIFY(!Row("empty")->isSelected());
    }

    // An empty mount point can be chosen and unmounted.
    Choose(Row("empty mount"));
    QVERIFY(Row("empty mount")->isSelected());
    QVERIFY(mDialog->Button_Unmount()->isEnabled());
}

void TestUnmountDialog::hostileFolderNamesReachUmountExactly_data()
{
    // The folder's name as the file system holds it, and as the row shows it.
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("shown");
    auto row = [](const char* tag, const QByteArray& name) {
        QTest::newRow(tag) << name << QString::fromUtf8(name);
    };
    row("single quote", "it's");
    row("command substitution", "$(touch CANARY)");
    row("quote breaking out", "x'; touch CANARY; '");
    row("backticks", "a`touch CANARY`b");
    row("looks like an option", "-a");
    row("blanks and a glob", "two  blanks *");
    row("history expansion", "bang!!x");
    QTest::newRow("not UTF-8: a Latin-1 name") << QByteArray("caf\xe9") << "caf\\351";
    QTest::newRow("not UTF-8: stray bytes around a quote")
        << QByteArray("\xff\xfeit's \xe2\x82") << "\\377\\376it's \\342\\202";
    QTest::newRow("not UTF-8: beside UTF-8 and a substitution")
        << QByteArray("\xc3\xa9$(touch CANARY)\x80")
        << QString::fromUtf8("\xc3\xa9$(touch CANARY)\\200");
}

void TestUnmountDialog::hostileFolderNamesReachUmountExactly()
{
    QFETCH(QByteArray, name);
    QFETCH(QString, shown);
    StartShell(mLab->path(), LabBin());
    const QByteArray path = QFile::encodeName(mFake->folders.volumes) + "/" + name;
    QCOMPARE(::mkdir(path.constData(), 0755), 0);
    QVERIFY(::close(::creat((path + "/item").constData(), 0644)) == 0);
    Open();
    QTreeWidgetItem* row = nullptr;
    DirectoryListBox* list = mDialog->ListBox_MountPointLList();
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->data(0, Qt::UserRole).toByteArray() == path)
            row = list->topLevelItem(i);
    QVERIFY(row);
    QCOMPARE(row->text(0), mFake->folders.volumes + "/" + shown);
    Choose(row);
    QVERIFY(mDialog->Button_Unmount()->isEnabled());
    QTest::mouseClick(mDialog->Button_Unmount(), Qt::LeftButton);

    const QString record = mLab->path() + "/umount-args";
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(record), Wait);
    QVERIFY(ConsoleReached(mDialog->TextArea_console(), "AFTER_UMOUNT"));
    QFile f(record);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> args = f.readAll().split('\0');
    QCOMPARE(args, (QList<QByteArray>{"--", path, ""}));
    for (const QString& folder : {mLab->path(), mFake->folders.volumes, QDir::currentPath()})
        QVERIFY2(!QFile::exists(folder + "/CANARY"), qPrintable(folder));
    // The console shows the line it typed.
    QVERIFY(mDialog->TextArea_console()->toPlainText().contains("umount -- '"));
}

void TestUnmountDialog::controlCharacterInNameIsRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("shown");
    QTest::newRow("line feed") << "new\nline"
                               << "new\\012line";
    // The shell's line editor would delete the character before it, naming
    // another volume ("a").
    QTest::newRow("DEL") << QStringLiteral("ab\x7f") << "ab\\177";
    // The same control characters as a password answer refuses: Escape, and
    // C1 (here the one-character control sequence opener).
    QTest::newRow("Escape") << QStringLiteral("ab\x1b[A") << "ab\\033[A";
    QTest::newRow("C1 control") << QStringLiteral("ab") + QChar(0x9b) + "2J"
                                << "ab\\2332J";
}

void TestUnmountDialog::controlCharacterInNameIsRefused()
{
    QFETCH(QString, name);
    QFETCH(QString, shown);
    StartShell(mLab->path(), LabBin());
    Volume(name);
    Volume("a");
    Open();
    QTreeWidgetItem* row = Row(name);
    QVERIFY(row);
    Choose(row);
    QTest::mouseClick(mDialog->Button_Unmount(), Qt::LeftButton);
    ConsoleTextArea* console = mDialog->TextArea_console();
    QVERIFY(console->toPlainText().contains("control character"));
    QVERIFY(console->toPlainText().contains(shown));
    QVERIFY(ConsoleReached(console, "NOTHING_RAN"));
    QVERIFY(!QFile::exists(mLab->path() + "/umount-args"));
}

namespace {

// What file holds now; empty when it can't be read.
QByteArray FileBytes(const QString& file)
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

// The threads of this process now.
int threadCount()
{
    return static_cast<int>(QDir(QStringLiteral("/proc/self/task"))
                                .entryList(QDir::Dirs | QDir::NoDotAndDotDot)
                                .size());
}
} // namespace

void TestUnmountDialog::hungCountsHoldFewThreads_data()
{
    QTest::addColumn<int>("hung");
    QTest::newRow("two hung mounts") << 2;
    QTest::newRow("more hung mounts than workers") << FolderListing::MaxWorkers + 2;
}

// Volumes whose mounts no longer answer: however often the list is updated,
// each holds one thread at most, the other volumes are counted, and a volume
// whose earlier count is still stuck is unknown at once: the update does not
// wait for it, even when it answers meanwhile.
void TestUnmountDialog::hungCountsHoldFewThreads()
{
    QFETCH(int, hung);
    for (int i = 0; i < hung; ++i)
        Volume(QStringLiteral("hung %1").arg(i));
    Volume("fine", 2);
    Volume("also fine", 3);
    // Counting a "hung" volume blocks until the test releases it; counting
    // "fine" releases them once the test says so.
    std::mutex lock;
    std::condition_variable released;
    bool release = false;
    std::atomic<bool> fineReleases{false};
    const auto releaseAll = [&] {
        {
            const std::lock_guard<std::mutex> hold(lock);
            release = true;
        }
        released.notify_all();
    };
    FolderListing::Testing::SetCounter([&](const QByteArray& path) -> qsizetype {
        if (path.endsWith("/fine") && fineReleases)
            releaseAll();
        if (path.contains("/hung")) {
            std::unique_lock<std::mutex> hold(lock);
            released.wait(hold, [&] { return release; });
        }
        return QDir(QFile::decodeName(path))
            .entryList(QDir::AllEntries | QDir::NoDotAndDotDot)
            .size();
    });
    const auto unblock = qScopeGuard([&] {
        releaseAll();
        QTRY_COMPARE_WITH_TIMEOUT(FolderListing::Testing::RunningWorkers(), 0, Wait);
        FolderListing::Testing::SetCounter({});
    });
    const auto checkRows = [&] {
        QCOMPARE(Row("fine")->text(1), QStringLiteral("2"));
        QCOMPARE(Row("also fine")->text(1), QStringLiteral("3"));
        for (int i = 0; i < hung; ++i)
            QCOMPARE(Row(QStringLiteral("hung %1").arg(i))->text(1),
                     DirectoryListBox::UnknownText());
    };

    const int before = threadCount();
    Open(); // the first count
    checkRows();
    if (QTest::currentTestFailed())
        return;
    for (int update = 0; update < 4; ++update) {
        QTest::mouseClick(mDialog->Button_Update(), Qt::LeftButton);
        checkRows();
        if (QTest::currentTestFailed())
            return;
        // One stuck thread for each hung volume, and the workers that
        // counted the others, which end.
        QVERIFY2(threadCount() - before <= hung + FolderListing::MaxWorkers,
                 qPrintable(QStringLiteral("%1 threads more after %2 updates")
                                .arg(threadCount() - before)
                                .arg(update + 1)));
        QTRY_COMPARE_WITH_TIMEOUT(FolderListing::Testing::RunningWorkers(), hung, Wait);
    }
    // The hung mounts answer while the list is filled again: the update has
    // not waited for them.
    fineReleases = true;
    QTest::mouseClick(mDialog->Button_Update(), Qt::LeftButton);
    checkRows();
}

// A thread that cannot be started leaves the count unknown, as for a hung
// mount: the volume is listed and can still be chosen.
void TestUnmountDialog::threadThatCannotStartCountsAsHung()
{
    Volume("data", 3);
    FolderListing::Testing::SetThreadStartFails(true);
    const auto restore = qScopeGuard([] { FolderListing::Testing::SetThreadStartFails(false); });
    Open();
    QVERIFY(Row("data"));
    QCOMPARE(Row("data")->text(1), DirectoryListBox::UnknownText());
    Choose(Row("data"));
    QVERIFY(mDialog->Button_Unmount()->isEnabled());
}

void TestUnmountDialog::passwordReachesOnlyAProgramThatReads_data()
{
    QTest::addColumn<QString>("command");    // typed into the shell
    QTest::addColumn<bool>("closed");        // its programs can't be looked into
    QTest::addColumn<QString>("typedFirst"); // keys typed ahead of the answer
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("then");   // typed once the answer is in
    QTest::addColumn<QByteArray>("got"); // what the program recorded
    QTest::addColumn<QString>("notice"); // the console's line, or none
    // The program's wait on "hold" ends as soon as the answer is in.
    QTest::addColumn<bool>("releasedAtOnce");
    // A program that waits on the pipe "hold" goes on when the test opens it
    // (once the answer is in, and at the end).
    // The prompts are put together so that the typed lines do not hold them.
    const QString readSecret =
        "bash -c 'read -s -p \"Pass\"\"word: \" pw; printf %s \"$pw\" > got'";
    // Typed with blanks around it and sent with Return: it arrives trimmed.
    QTest::newRow("a program reads without echo")
        << readSecret << false << QString() << "  s3cret word " << QString()
        << QByteArray("s3cret word") << QString() << false;
    // A prompt printed by the shell itself while nothing reads: the answer
    // would run as a command line.
    QTest::newRow("the shell reads")
        << "printf '%s%s:\\n' Pass word" << false << QString() << "touch GATE_CANARY" << QString()
        << QByteArray() << Window_CliantPasswordDialog::DroppedNotice() << false;
    // A program holds the terminal but reads nothing, echo on: the answer
    // would show, and run once the program has ended (it ends when the test
    // makes the file "release").
    QTest::newRow("echo on while a program holds the terminal")
        << "printf '%s%s: ' Pass word; until [ -e release ]; do sleep 0.05; done" << false
        << QString() << "touch GATE_CANARY"
        << "" << QByteArray() << Window_CliantPasswordDialog::DroppedNotice() << false;
    // Echo left off and line mode on (as a password reader that was killed
    // leaves them), and nobody reads: the program in front opens the pipe
    // "hold" and waits there until the test releases it. Written then, the
    // answer would wait in the terminal and run once the shell is back.
    const QString echoLeftOff = "stty -echo; printf '%s%s: ' Pass word; cat hold; stty echo";
    QTest::newRow("echo left off, nobody reads")
        << echoLeftOff << false << QString() << "touch GATE_CANARY" << QString() << QByteArray()
        << Window_CliantPasswordDialog::DroppedNotice() << false;
    // The same where the program can't be looked into (as a set-user-ID
    // program of another user): the answer is written, and taken back when
    // nothing has read it.
    QTest::newRow("echo left off, nobody reads, closed to us")
        << echoLeftOff << true << QString() << "touch GATE_CANARY" << QString() << QByteArray()
        << Window_CliantPasswordDialog::TakenBackNotice() << false;
    // ... and taken back as soon as another program has the terminal: the
    // test releases the first wait as soon as the answer is in.
    QTest::newRow("closed to us, the terminal changes hands")
        << "stty -echo; printf '%s%s: ' Pass word; cat hold; cat hold2; stty echo" << true
        << QString() << "touch GATE_CANARY" << QString() << QByteArray()
        << Window_CliantPasswordDialog::TakenBackNotice() << true;
    // A program that waits in select or poll for the terminal and then ends
    // without reading (helper_ttywait: it ends when input comes, or at the
    // release): written
    // to it, the answer would be left to the shell. It is no reader.
    const QString waitsFor = "stty -echo; printf '%s%s: ' Pass word; ./ttywait %1 hold";
    QTest::newRow("waits in select, then ends")
        << waitsFor.arg("select") << false << QString() << "touch GATE_CANARY" << QString()
        << QByteArray() << Window_CliantPasswordDialog::DroppedNotice() << false;
    QTest::newRow("waits in poll, then ends")
        << waitsFor.arg("poll") << false << QString() << "touch GATE_CANARY" << QString()
        << QByteArray() << Window_CliantPasswordDialog::DroppedNotice() << false;
    // A reader that takes only the first bytes and ends: the shell reads
    // away the rest before it reads a command line, and the answer counts as
    // taken back.
    QTest::newRow("reads part of it (dd)")
        << "stty -echo; printf '%s%s: ' Pass word; dd bs=4 count=1 of=got status=none" << false
        << QString() << "abcd touch GATE_CANARY" << QString() << QByteArray("abcd")
        << Window_CliantPasswordDialog::TakenBackNotice() << false;
    QTest::newRow("reads part of it (head)")
        << "stty -echo; printf '%s%s: ' Pass word; head -c 3 > got" << false << QString()
        << "abc touch GATE_CANARY" << QString() << QByteArray("abc")
        << Window_CliantPasswordDialog::TakenBackNotice() << false;
    // A program of another user, which can't be looked into (as sudo can't
    // by a normal user), sleeps and ends as soon as the answer is in: the
    // shell takes the terminal back at once, and reads the answer away.
    QTest::newRow("another user's program sleeps, then ends")
        << "stty -echo; printf '%s%s: ' Pass word; cat hold | OTHER_USER cat" << false << QString()
        << "touch GATE_CANARY" << QString() << QByteArray()
        << Window_CliantPasswordDialog::TakenBackNotice() << true;
    // A reader of the whole line that ends at once still gets it whole.
    QTest::newRow("reads the whole line, then ends")
        << "stty -echo; printf '%s%s: ' Pass word; head -n 1 > got" << false << QString()
        << "s3cret" << QString() << QByteArray("s3cret\n") << QString() << false;
    // Keys typed into the console before the dialog opened wait unread in
    // the terminal: the program gets the answer alone.
    QTest::newRow("keys typed ahead")
        << readSecret << false << "s3c"
        << "s3cret" << QString() << QByteArray("s3cret") << QString() << false;
    // The shell's own read is a reader like any other.
    QTest::newRow("the shell's own read -s")
        << "read -s -p \"Pass\"\"word: \" pw; printf %s \"$pw\" > got" << false << QString()
        << "s3cret" << QString() << QByteArray("s3cret") << QString() << false;
    // Whatever the user has set in the shell, its reading away of what an
    // answer leaves works as ever: a whole answer read is no answer taken
    // back, and a partly read one leaves nothing to the shell.
    const QString readsPart =
        "stty -echo; env printf '%s%s: ' Pass word; dd bs=4 count=1 of=got status=none";
    // Under set -k the words of dd's line would be assignments.
    const QString headReadsPart = "stty -echo; env printf '%s%s: ' Pass word; head -c 4 > got";
    struct UserSetting
    {
        const char* name;
        QString setting;
        QString partReader;
    };
    const QList<UserSetting> userSettings = {
        {"noclobber", "set -C", readsPart},
        {"errexit, nounset, pipefail", "set -eu -o pipefail", readsPart},
        {"xtrace and verbose", "set -xv", readsPart},
        {"aliases named like its commands",
         "alias builtin=false read=false printf=false test=false local=false set=false "
         "return=false '[['=false",
         readsPart},
        {"functions named like its commands",
         "read() { return 1; }; printf() { return 1; }; test() { return 1; }; "
         "local() { return 1; }; set() { return 1; }",
         readsPart},
        {"a function named builtin", "builtin() { return 0; }", readsPart},
        {"keyword assignments anywhere", "set -k", headReadsPart},
        {"its commands disabled", "enable -n test read printf local set return builtin", readsPart},
        {"read-only variables named like its own",
         "readonly d=/nonexistent id=x n=1 turns=1 junk=x IFS=$' \\t\\n'", readsPart},
    };
    for (const UserSetting& user : userSettings) {
        QTest::newRow(qPrintable(QStringLiteral("%1: a program reads it whole").arg(user.name)))
            << user.setting + "; " + readSecret << false << QString() << "s3cret" << QString()
            << QByteArray("s3cret") << QString() << false;
        QTest::newRow(qPrintable(QStringLiteral("%1: a program reads part of it").arg(user.name)))
            << user.setting + "; " + user.partReader << false << QString()
            << "abcd touch GATE_CANARY" << QString() << QByteArray("abcd")
            << Window_CliantPasswordDialog::TakenBackNotice() << false;
    }
    // A pasted second line would run as a command after the first answered.
    QTest::newRow("line feed in the answer")
        << readSecret << false << QString() << "s3cret\ntouch GATE_CANARY"
        << "typed later" << QByteArray("typed later")
        << Window_CliantPasswordDialog::RefusedNotice() << false;
    // Other control characters: keys for the terminal or the line editor
    // (an interrupt, Escape, a carriage return taken as a line end, an erase),
    // or the start of a control sequence (C1).
    const auto refused = [&readSecret](const char* tag, const QString& answer) {
        QTest::newRow(tag) << readSecret << false << QString() << answer << "typed later"
                           << QByteArray("typed later")
                           << Window_CliantPasswordDialog::RefusedNotice() << false;
    };
    refused("Ctrl+C in the answer", QStringLiteral("s3c\x03touch GATE_CANARY"));
    refused("Escape in the answer", QStringLiteral("s3c\x1b[Atouch GATE_CANARY"));
    refused("carriage return in the answer", QStringLiteral("s3c\rtouch GATE_CANARY"));
    refused("DEL in the answer", QStringLiteral("s3cx\x7ftouch GATE_CANARY"));
    refused("C1 control in the answer", QStringLiteral("s3c") + QChar(0x9b) + "touch GATE_CANARY");
    // A terminal line holds 4096 bytes with its line end; beyond that it
    // would cut the answer short. The longest line passes whole.
    QTest::newRow("an answer too long")
        << readSecret << false << QString() << QString(4096, QLatin1Char('x'))
        << QString(4095, QLatin1Char('y')) << QByteArray(4095, 'y')
        << Window_CliantPasswordDialog::TooLongNotice() << false;
}

void TestUnmountDialog::passwordReachesOnlyAProgramThatReads()
{
    QFETCH(QString, command);
    QFETCH(bool, closed);
    if (command.contains(QLatin1String("OTHER_USER"))) {
        const passwd* user = ::getpwnam("nobody");
        if (::geteuid() != 0 || !user)
            QSKIP("running a program as the user nobody needs root");
        command.replace(QLatin1String("OTHER_USER"),
                        QStringLiteral("setpriv --reuid=%1 --regid=%2 --clear-groups")
                            .arg(user->pw_uid)
                            .arg(user->pw_gid));
        // Root looks into every process; without this capability it can't
        // look into another user's, as a normal user can't into sudo.
        QVERIFY(SetMayTraceOthers(false));
    }
    QFETCH(QString, typedFirst);
    QFETCH(QString, answer);
    QFETCH(QString, then);
    QFETCH(QByteArray, got);
    QFETCH(QString, notice);
    const QByteArray hold = OpenWithHold(closed);
    if (QTest::currentTestFailed())
        return;
    ConsoleTextArea* console = mDialog->TextArea_console();
    const auto typeAhead = [&] {
        if (!typedFirst.isEmpty())
            Globals::mAsyncShell->Write(typedFirst); // as the console sends keys
        return true;
    };
    // The programs waiting on the FIFOs the command names go on in turn:
    // the first at once after the answer where the row says so, the others
    // at the end.
    std::vector<std::unique_ptr<FifoRelease>> holds;
    for (const QByteArray& fifo : {hold, hold + '2'}) {
        const QString name = QFile::decodeName(fifo.mid(fifo.lastIndexOf('/') + 1));
        if (command.contains(QRegularExpression(QStringLiteral("\\b%1\\b").arg(name))))
            holds.push_back(std::make_unique<FifoRelease>(fifo));
    }
    const auto releaseHolds = [&holds] {
        for (const auto& fifo : holds) {
            fifo->Release();
            QTRY_VERIFY_WITH_TIMEOUT(fifo->Released(), Wait);
        }
    };
    QFETCH(bool, releasedAtOnce);
    QVERIFY(!releasedAtOnce || !holds.empty());
    FifoRelease* first = holds.empty() ? nullptr : holds.front().get();
    Answerer user({{answer, typeAhead, true,
                    releasedAtOnce ? std::function<void()>([first] { first->Release(); })
                                   : std::function<void()>()}});
    Type(command);
    QTRY_COMPARE_WITH_TIMEOUT(user.answered, 1, Wait);
    QVERIFY(user.prompts.first().contains("Password:"));
    const auto lines = [console] { return console->toPlainText().split(QLatin1Char('\n')); };
    // The notice comes on a line of its own; a password taken back is so
    // before the program in front ends.
    // The shell never runs what is left of an answer, not even before the
    // notice.
    const QString canary = mLab->path() + "/GATE_CANARY";
    if (!notice.isEmpty()) {
        QTRY_VERIFY_WITH_TIMEOUT(lines().contains(notice) || QFile::exists(canary), Wait);
        QVERIFY2(!QFile::exists(canary), "the shell ran the answer");
        QVERIFY2(lines().contains(notice), qPrintable(console->toPlainText()));
    }
    QFile release(mLab->path() + "/release");
    QVERIFY(release.open(QIODevice::WriteOnly));
    release.close();
    releaseHolds();
    if (QTest::currentTestFailed())
        return;
    if (!then.isEmpty())
        Type(then);
    const QString record = mLab->path() + "/got";
    if (!got.isEmpty()) {
        // The redirection makes the file before the program writes to it.
        QTRY_COMPARE_WITH_TIMEOUT(FileBytes(record), got, Wait);
    }
    QVERIFY2(ConsoleReached(console, "AFTER_GATE"), qPrintable(console->toPlainText()));
    const QString shown = console->toPlainText();
    for (const QString& line : {Window_CliantPasswordDialog::DroppedNotice(),
                                Window_CliantPasswordDialog::RefusedNotice(),
                                Window_CliantPasswordDialog::TooLongNotice(),
                                Window_CliantPasswordDialog::TakenBackNotice()})
        QCOMPARE(shown.contains(line), line == notice);
    QVERIFY(!QFile::exists(canary));
    // Nothing of the answer shows.
    QVERIFY2(!shown.contains("s3c") && !shown.contains("GATE_CANARY") &&
                 !shown.contains("typed later") && !shown.contains("xxxx") &&
                 !shown.contains("yyyy"),
             qPrintable(shown));
}

// A line typed at once after Submit, while the answer waits to be read or
// the shell reads away what it left, is neither taken back with it nor
// read away: it reaches the terminal after it, and runs.
void TestUnmountDialog::keysTypedWhileAnAnswerWaitsAreKept_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QByteArray>("got");
    QTest::addColumn<QString>("notice");
    QTest::newRow("nobody reads it, closed to us")
        << "stty -echo; printf '%s%s: ' Pass word; cat hold; stty echo" << true
        << "touch GATE_CANARY" << QByteArray() << Window_CliantPasswordDialog::TakenBackNotice();
    QTest::newRow("a program reads part of it")
        << "stty -echo; printf '%s%s: ' Pass word; dd bs=4 count=1 of=got status=none; stty echo"
        << false << "abcd touch GATE_CANARY" << QByteArray("abcd")
        << Window_CliantPasswordDialog::TakenBackNotice();
    QTest::newRow("a program reads it whole")
        << "bash -c 'read -s -p \"Pass\"\"word: \" pw; printf %s \"$pw\" > got'" << false
        << "s3cret" << QByteArray("s3cret") << QString();
}

void TestUnmountDialog::keysTypedWhileAnAnswerWaitsAreKept()
{
    QFETCH(QString, command);
    QFETCH(bool, closed);
    QFETCH(QString, answer);
    QFETCH(QByteArray, got);
    QFETCH(QString, notice);
    const QByteArray hold = OpenWithHold(closed);
    if (QTest::currentTestFailed())
        return;
    ConsoleTextArea* console = mDialog->TextArea_console();
    Answerer user({{answer, {}, true, [] { Type("echo TYPED''_AFTER"); }}});
    Type(command);
    QTRY_COMPARE_WITH_TIMEOUT(user.answered, 1, Wait);
    const auto lines = [console] { return console->toPlainText().split(QLatin1Char('\n')); };
    if (!notice.isEmpty())
        QTRY_VERIFY_WITH_TIMEOUT(lines().contains(notice), Wait);
    FifoRelease release(hold);
    if (command.contains(QLatin1String("cat hold"))) {
        release.Release();
        QTRY_VERIFY_WITH_TIMEOUT(release.Released(), Wait);
    }
    QTRY_VERIFY2_WITH_TIMEOUT(lines().contains("TYPED_AFTER"), qPrintable(console->toPlainText()),
                              Wait);
    QVERIFY(ConsoleReached(console, "AFTER_KEYS"));
    QCOMPARE(FileBytes(mLab->path() + "/got"), got);
    QVERIFY(!QFile::exists(mLab->path() + "/GATE_CANARY"));
    for (const QString& line : {Window_CliantPasswordDialog::DroppedNotice(),
                                Window_CliantPasswordDialog::TakenBackNotice()})
        QCOMPARE(lines().contains(line), line == notice);
}

void TestUnmountDialog::twoPromptsInARowOpenOneDialogAfterTheOther()
{
    StartShell(mLab->path());
    Open();
    Answerer user({{"one", {}}, {"two", {}}});
    Type(
        QStringLiteral("bash -c 'read -s -p \"Pass\"\"word: \" a; echo; "
                       "read -s -p \"Pass\"\"word again: \" b; printf %s/%s \"$a\" \"$b\" > got'"));
    QTRY_COMPARE_WITH_TIMEOUT(FileBytes(mLab->path() + "/got"), QByteArray("one/two"), Wait);
    QCOMPARE(user.answered, 2);
    QCOMPARE(user.mostOpenAtOnce, 1);
    QVERIFY(user.prompts.at(1).endsWith("Password again: "));
}

void TestUnmountDialog::oneDialogPerChunkAndOneAtATime()
{
    StartShell(mLab->path());
    Open();
    ConsoleTextArea* console = mDialog->TextArea_console();
    // Both prompt words in one chunk make one prompt; while its dialog is open
    // a second prompt waits in the queue instead of opening a second dialog.
    // The second prompt is printed only once the first one's dialog is up,
    // so that each comes in a chunk of its own.
    const QString next = mLab->path() + "/next";
    Answerer user({{"x",
                    [console, next] {
                        QFile(next).open(QIODevice::WriteOnly);
                        return console->PendingPrompts() == 1;
                    }},
                   {"y", {}}});
    Type(QStringLiteral("printf '%s%s / %s%s\\n' Pass word パス ワード; "
                        "until [ -e next ]; do sleep 0.05; done; printf '%s%s-B\\n' Pass word"));
    QTRY_COMPARE_WITH_TIMEOUT(user.answered, 2, Wait);
    QCOMPARE(user.mostOpenAtOnce, 1);
    QVERIFY(user.prompts.at(0).contains("Password / パスワード"));
    QVERIFY(user.prompts.at(1).contains("Password-B"));
    QVERIFY(!user.prompts.at(1).contains("パスワード"));
    QVERIFY(ConsoleReached(console, "NO_THIRD"));
    QCOMPARE(console->PendingPrompts(), 0);
    QVERIFY(!console->PasswordDialogOpen());
}

void TestUnmountDialog::closingStopsTheConsoleAndDestroysTheDialog()
{
    StartShell(mLab->path());
    QPointer<ConsoleTextArea> console;
    bool timersRanAtClose = true;
    bool ran = false;
    WhenDialogUp("Window_UnMountDialog", [&](QDialog* d) {
        ran = true;
        auto* dialog = static_cast<Window_UnMountDialog*>(d);
        console = dialog->TextArea_console();
        QVERIFY(console->OutputTimer().isActive());
        QVERIFY(console->PromptTimer().isActive());
        QVERIFY(ConsoleReached(console, "BEFORE_CLOSE"));
        connect(dialog, &QDialog::finished, [&] {
            timersRanAtClose =
                console->OutputTimer().isActive() || console->PromptTimer().isActive();
        });
        QTest::mouseClick(dialog->Button_Close(), Qt::LeftButton);
    });
    UnMountProcess(mFake->folders.volumes, Globals::mAsyncShell).ShowUnMountDialog(nullptr);
    QVERIFY(ran);
    QVERIFY(!QTest::currentTestFailed());
    QVERIFY(!timersRanAtClose);
    QVERIFY(console.isNull()); // destroyed with its dialog
}

void TestUnmountDialog::keysInTheConsoleGoToTheShell_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QByteArray>("sent");
    QTest::addColumn<bool>("focusLeaves");
    QTest::addColumn<bool>("closes"); // the dialog
    // What the console shows when the terminal echoes the bytes sent back
    // as they are.
    QTest::addColumn<QString>("echoShown");
    QTest::newRow("letter") << int(Qt::Key_A) << Qt::KeyboardModifiers() << QByteArray("a") << false
                            << false << "a";
    QTest::newRow("return") << int(Qt::Key_Return) << Qt::KeyboardModifiers() << QByteArray("\n")
                            << false << false << "\n";
    // Completion in the shell.
    QTest::newRow("tab") << int(Qt::Key_Tab) << Qt::KeyboardModifiers() << QByteArray("\t") << false
                         << false << "";
    QTest::newRow("shift+tab") << int(Qt::Key_Backtab) << Qt::KeyboardModifiers(Qt::ShiftModifier)
                               << QByteArray("\x1b[Z") << false << false << "";
    QTest::newRow("ctrl+tab") << int(Qt::Key_Tab) << Qt::KeyboardModifiers(Qt::ControlModifier)
                              << QByteArray() << true << false << "";
    QTest::newRow("ctrl+shift+tab")
        << int(Qt::Key_Backtab) << Qt::KeyboardModifiers(Qt::ControlModifier | Qt::ShiftModifier)
        << QByteArray() << true << false << "";
    // Escape cancels the dialog, as its Close button does; the shell's line
    // editor would take it as a Meta prefix of the next key it reads (the
    // next umount line would lose its first letter).
    QTest::newRow("escape") << int(Qt::Key_Escape) << Qt::KeyboardModifiers() << QByteArray()
                            << false << true << "";
}

void TestUnmountDialog::keysInTheConsoleGoToTheShell()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QByteArray, sent);
    QFETCH(bool, focusLeaves);
    QFETCH(bool, closes);
    QFETCH(QString, echoShown);
    ScriptedChannels channels;
    OpenOnScriptedShell(channels);
    if (QTest::currentTestFailed())
        return;
    ConsoleTextArea* console = mDialog->TextArea_console();
    mDialog->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(mDialog));
    console->setFocus();
    QTRY_VERIFY(console->hasFocus());

    QTest::keyClick(console, Qt::Key(key), modifiers);
    QCOMPARE(channels.last()->written, sent);
    if (closes) {
        QTRY_VERIFY(mDialog.isNull()); // closed, and so destroyed
        // Nothing reaches the shell afterwards either.
        Globals::mAsyncShell->TimerAction(nullptr);
        QCOMPARE(channels.last()->written, sent);
        return;
    }
    QCOMPARE(console->hasFocus(), !focusLeaves);
    QVERIFY(mDialog->isVisible());
    QVERIFY(console->toPlainText().isEmpty());

    // The echo, and a mark after it: once the mark shows, the echo has. (A
    // character beyond ASCII: after a lone ESC, any other would end a
    // sequence.)
    const QString mark = QStringLiteral("\u00b7");
    channels.last()->Print(sent);
    channels.last()->Print(mark.toUtf8());
    QTRY_VERIFY(console->toPlainText().endsWith(mark));
    QCOMPARE(console->toPlainText(), echoShown + mark);
}

namespace {

// Types keys into the console as a keyboard would: a line feed is Return, a
// control character is Ctrl with the key that gives it (Ctrl+[ for ESC),
// and every key carries its character as its text.
void TypeKeys(ConsoleTextArea* console, const QString& keys)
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
void TypeKeysForProgram(ConsoleTextArea* console, QString keys,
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

} // namespace

void TestUnmountDialog::applicationCommandsRunExactlyWhateverTheConsoleHolds_data()
{
    // Keys the user typed into the console and left there, without ending
    // the command; then UnMount is clicked, or the dialog is closed and the
    // application queues the same line for the shell (as the Option road of
    // Copy queues its line).
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("closeFirst");
    QTest::addColumn<QString>("typedAfter"); // once UnMount has been clicked
    // Each would change the umount line or keep it from running.
    QTest::newRow("an unfinished word") << "touch LEFT_CANARY" << false << QString();
    QTest::newRow("an unfinished word, then a queued command")
        << "touch LEFT_CANARY" << true << QString();
    QTest::newRow("a Meta prefix (Ctrl+[)") << "\x1b" << false << QString();
    QTest::newRow("a Meta prefix, then a queued command") << "\x1b" << true << QString();
    QTest::newRow("the Ctrl+X prefix") << "\x18" << false << QString();
    // The line editor waits a moment after a lone Escape in vi mode for the
    // rest of a sequence.
    QTest::newRow("vi mode, Escape to its command mode")
        << "set -o vi\ntouch LEFT_CANARY\x1b" << false << QString();
    QTest::newRow("a quoted insert") << "touch LEFT_CANARY\x16" << false << QString();
    QTest::newRow("a history search") << "\x12" << false << QString();
    QTest::newRow("an open quote continued on the next line") << "touch LEFT_CANARY \"x\n"
                                                              << false << QString();
    QTest::newRow("an open quote, then a queued command") << "touch LEFT_CANARY \"x\n"
                                                          << true << QString();
    QTest::newRow("a here-document") << "cat <<STOP >LEFT_CANARY\nline\n" << false << QString();
    // Without a line editor the shell reads its lines whole.
    QTest::newRow("no line editor, an unfinished word")
        << "set +o emacs +o vi\ntouch LEFT_CANARY" << false << QString();
    QTest::newRow("no line editor, an open quote continued on the next line")
        << "set +o emacs +o vi\ntouch LEFT_CANARY \"x\n"
        << false << QString();
    // A program started in the console holds the terminal and reads it: the
    // umount line waits until it has ended (Return hands it the unfinished
    // line, Ctrl+D then ends its input).
    QTest::newRow("a program reading the terminal, with an unfinished line")
        << "cat\ntouch LEFT_CANARY" << false << "\n\x04";
}

void TestUnmountDialog::applicationCommandsRunExactlyWhateverTheConsoleHolds()
{
    QFETCH(QString, typed);
    QFETCH(bool, closeFirst);
    QFETCH(QString, typedAfter);
    StartShell(mLab->path(), LabBin());
    const QString path = Volume("data");
    Open();
    ConsoleTextArea* console = mDialog->TextArea_console();
    QVERIFY(ConsoleReached(console, "BEFORE_KEYS"));
    TypeKeysForProgram(console, typed);
    if (QTest::currentTestFailed())
        return;
    const QString command = UnmountCommand::ForNativePath(QFile::encodeName(path));
    if (closeFirst) {
        QTest::mouseClick(mDialog->Button_Close(), Qt::LeftButton);
        QTRY_VERIFY(mDialog.isNull());
        Globals::mAsyncShell->RequestExecCMD(command, QString());
    } else {
        Choose(Row("data"));
        QTest::mouseClick(mDialog->Button_Unmount(), Qt::LeftButton);
        TypeKeys(console, typedAfter);
    }

    const QString record = mLab->path() + "/umount-args";
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(record), Wait);
    QFile f(record);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll().split('\0'), (QList<QByteArray>{"--", QFile::encodeName(path), ""}));
    if (!closeFirst)
        QVERIFY(ConsoleReached(console, "AFTER_UMOUNT"));
    // What was left never ran, neither before the line nor after it.
    const QStringList left =
        QDir(mLab->path()).entryList({QStringLiteral("LEFT_CANARY*")}, QDir::AllEntries);
    QVERIFY2(left.isEmpty(), qPrintable(left.join(QLatin1Char(' '))));
}

// What the user typed into the console and left unfinished is thrown away
// when the dialog closes: keys typed once it is open again (at once) never
// join it, and none of them is lost.
void TestUnmountDialog::unfinishedLineGoesWhenTheDialogCloses_data()
{
    QTest::addColumn<QString>("typed");      // before closing
    QTest::addColumn<bool>("byEscape");      // else by Close
    QTest::addColumn<QString>("typedAfter"); // at once after opening again
    QTest::addColumn<QString>("shownAfter"); // a line the console shows then
    QTest::addColumn<QString>("neverShown"); // what would show had they joined
    QTest::newRow("at the shell's prompt, closed by Escape")
        << "touch LEFT_CANARY" << true << "touch KEPT_AFTER\necho KEPT''_SHOWN\n"
        << "KEPT_SHOWN" << QString();
    QTest::newRow("at the shell's prompt, closed by Close")
        << "touch LEFT_CANARY" << false << "touch KEPT_AFTER\necho KEPT''_SHOWN\n"
        << "KEPT_SHOWN" << QString();
    // A program reads the terminal line by line: what it has not read of
    // the unfinished line goes; the program goes on.
    QTest::newRow("a program reads the terminal")
        << "sed s/^/GOT:/\nabc" << true << "xyz\n\x04touch KEPT_AFTER\n"
        << "GOT:xyz"
        << "GOT:abc";
    // The same for the shell's own read.
    QTest::newRow("the shell's read reads the terminal")
        << "while read -r l; do echo \"GOT:$l\"; done\nabc" << true << "xyz\n\x04touch KEPT_AFTER\n"
        << "GOT:xyz"
        << "GOT:abc";
}

void TestUnmountDialog::unfinishedLineGoesWhenTheDialogCloses()
{
    QFETCH(QString, typed);
    QFETCH(bool, byEscape);
    QFETCH(QString, typedAfter);
    QFETCH(QString, shownAfter);
    QFETCH(QString, neverShown);
    StartShell(mLab->path());
    Open();
    QVERIFY(ConsoleReached(mDialog->TextArea_console(), "BEFORE_KEYS"));
    TypeKeysForProgram(mDialog->TextArea_console(), typed);
    if (QTest::currentTestFailed())
        return;
    if (byEscape)
        QTest::keyClick(mDialog->TextArea_console(), Qt::Key_Escape);
    else
        QTest::mouseClick(mDialog->Button_Close(), Qt::LeftButton);
    QTRY_VERIFY(mDialog.isNull());

    Open();
    ConsoleTextArea* console = mDialog->TextArea_console();
    TypeKeys(console, typedAfter);
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(mLab->path() + "/KEPT_AFTER"), Wait);
    QVERIFY(ConsoleReached(console, "AFTER_KEYS"));
    const QStringList lines = console->toPlainText().split(QLatin1Char('\n'));
    QVERIFY2(lines.contains(shownAfter), qPrintable(console->toPlainText()));
    if (!neverShown.isEmpty())
        QVERIFY2(!console->toPlainText().contains(neverShown), qPrintable(console->toPlainText()));
    const QStringList left =
        QDir(mLab->path()).entryList({QStringLiteral("LEFT_CANARY*")}, QDir::AllEntries);
    QVERIFY2(left.isEmpty(), qPrintable(left.join(QLatin1Char(' '))));
}

// While a program started in the console holds the terminal, UnMount's line
// waits: the dialog says so, shows nothing as written, and does not queue a
// second line for a second click; once the program has ended, the line runs
// once and shows.
void TestUnmountDialog::umountLineWaitsForTheProgramInTheConsole()
{
    StartShell(mLab->path(), LabBin());
    const QString path = Volume("data");
    Open();
    ConsoleTextArea* console = mDialog->TextArea_console();
    QVERIFY(ConsoleReached(console, "BEFORE_KEYS"));
    TypeKeysForProgram(console, QStringLiteral("cat\n"));
    if (QTest::currentTestFailed())
        return;
    const QString command = UnmountCommand::ForNativePath(QFile::encodeName(path));
    Choose(Row("data"));
    QTest::mouseClick(mDialog->Button_Unmount(), Qt::LeftButton);
    const auto lines = [console] { return console->toPlainText().split(QLatin1Char('\n')); };
    QTRY_VERIFY2_WITH_TIMEOUT(lines().contains(Window_UnMountDialog::WaitsNotice()),
                              qPrintable(console->toPlainText()), Wait);
    QVERIFY(!mDialog->Button_Unmount()->isEnabled());
    QTest::mouseClick(mDialog->Button_Unmount(), Qt::LeftButton);
    QVERIFY2(!console->toPlainText().contains(command), qPrintable(console->toPlainText()));
    // Requests go in order: this one runs after anything UnMount queued.
    Globals::mAsyncShell->RequestExecCMD(QStringLiteral("echo QUEUE''_DONE"), QString());

    TypeKeys(console, QStringLiteral("\x04")); // the program's input ends: it ends
    const QString record = mLab->path() + "/umount-args";
    QTRY_VERIFY2_WITH_TIMEOUT(lines().contains("QUEUE_DONE"), qPrintable(console->toPlainText()),
                              Wait);
    QCOMPARE(FileBytes(record).split('\0'), (QList<QByteArray>{"--", QFile::encodeName(path), ""}));
    QVERIFY2(lines().contains(command), qPrintable(console->toPlainText()));
    QVERIFY(mDialog->Button_Unmount()->isEnabled());
}

// The shell itself runs the command (a builtin that reads the terminal, a
// loop, a wait): it holds the terminal as a program would, and UnMount's
// line waits for it as for a program; interrupting it would end the
// command halfway.
void TestUnmountDialog::umountLineWaitsForACommandOfTheShell_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("typedBefore"); // once the command runs
    QTest::addColumn<QString>("file");        // what the command writes
    QTest::addColumn<QByteArray>("before");   // there before it ends
    QTest::addColumn<QString>("typedToEnd");  // empty: the FIFO "hold" is opened
    QTest::addColumn<QByteArray>("after");
    QTest::newRow("a loop that reads the terminal")
        << "while read -r l; do echo \"$l\" >> wl; done; echo END >> wl"
        << "one\n"
        << "wl" << QByteArray("one\n") << "\x04" << QByteArray("one\nEND\n");
    QTest::newRow("a lone read") << "read x; echo \"X=[$x]\" > f" << QString() << "f"
                                 << QByteArray() << "two\n"
                                 << QByteArray("X=[two]\n");
    QTest::newRow("a wait for a job in the background")
        << "cat hold > /dev/null & wait; echo END > f" << QString() << "f" << QByteArray()
        << QString() << QByteArray("END\n");
}

void TestUnmountDialog::umountLineWaitsForACommandOfTheShell()
{
    QFETCH(QString, command);
    QFETCH(QString, typedBefore);
    QFETCH(QString, file);
    QFETCH(QByteArray, before);
    QFETCH(QString, typedToEnd);
    QFETCH(QByteArray, after);
    const QByteArray hold = QFile::encodeName(mLab->path() + "/hold");
    QCOMPARE(::mkfifo(hold.constData(), 0600), 0);
    StartShell(mLab->path(), LabBin());
    const QString path = Volume("data");
    Open();
    ConsoleTextArea* console = mDialog->TextArea_console();
    QVERIFY(ConsoleReached(console, "BEFORE_KEYS"));
    const QString written = mLab->path() + "/" + file;
    TypeKeys(console, command + "\n" + typedBefore);
    if (!before.isEmpty())
        QTRY_COMPARE_WITH_TIMEOUT(FileBytes(written), before, Wait);
    // The shell runs the command (in its read, where it reads the terminal),
    // not its line editor.
    const bool reads = !typedToEnd.isEmpty();
    const auto inCommand = [reads] {
        AsyncShellClass* shell = Globals::mAsyncShell.get();
        return shell->ForegroundProcessGroup() == shell->PID() && !shell->ShellAtPrompt() &&
               (!reads || shell->ForegroundReading() == TerminalReaders::Reader::Reads);
    };
    QTRY_VERIFY_WITH_TIMEOUT(inCommand(), Wait);

    const QString umount = UnmountCommand::ForNativePath(QFile::encodeName(path));
    Choose(Row("data"));
    QTest::mouseClick(mDialog->Button_Unmount(), Qt::LeftButton);
    const auto lines = [console] { return console->toPlainText().split(QLatin1Char('\n')); };
    QTRY_VERIFY2_WITH_TIMEOUT(lines().contains(Window_UnMountDialog::WaitsNotice()),
                              qPrintable(console->toPlainText()), Wait);
    QVERIFY(!mDialog->Button_Unmount()->isEnabled());
    const QString record = mLab->path() + "/umount-args";
    QVERIFY(!QFile::exists(record));
    QCOMPARE(FileBytes(written), before);

    FifoRelease release(hold);
    if (typedToEnd.isEmpty()) {
        release.Release();
        QTRY_VERIFY_WITH_TIMEOUT(release.Released(), Wait);
    } else {
        TypeKeys(console, typedToEnd);
    }
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(record), Wait);
    QCOMPARE(FileBytes(written), after);
    QVERIFY(ConsoleReached(console, "AFTER_UMOUNT"));
    QCOMPARE(FileBytes(record).split('\0'), (QList<QByteArray>{"--", QFile::encodeName(path), ""}));
    QVERIFY2(lines().contains(umount), qPrintable(console->toPlainText()));
    QVERIFY(mDialog->Button_Unmount()->isEnabled());
}

void TestUnmountDialog::consoleShowsPlainText_data()
{
    // The pieces of output, each read by itself, and what the console shows.
    QTest::addColumn<QList<QByteArray>>("pieces");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("beeps");
    const auto row = [](const char* tag, QList<QByteArray> pieces, const char* shown, int beeps) {
        QTest::newRow(tag) << pieces << QString::fromUtf8(shown) << beeps;
    };
    row("a bell and a colour", {"A\aB\x1b[0mC\n"}, "ABC\n", 1);
    // What bash rings for Tab with nothing to complete, or Shift+Tab.
    row("bells alone", {"\a", "\a\a"}, "", 1);
    // The line editor's redraw: erase to the line's end, cursor moves.
    row("line editor's redraw", {"$ ls\r\x1b[K$ ls -l\x1b[C\x1b[2D\n"}, "$ ls$ ls -l\n", 0);
    // Strings end with a bell (which then rings nothing) or with ESC \.
    row("a window title", {"\x1b]0;user@host: ~\aX\n"}, "X\n", 0);
    row("strings ended by ESC \\", {"\x1b]2;t\x1b\\X\x1bP1$r0m\x1b\\Y\x1b_app\x1b\\Z\n"}, "XYZ\n",
        0);
    row("sequences cut between reads",
        {"A\x1b", "[1;31", "mB\xc3", "\xa9\x1b]0;ti", "tle\x1b", "\\C\x1b", "(BD\n"},
        "AB\xc3\xa9"
        "CD\n",
        0);
    row("short ESC sequences",
        {"\x1b(B\x1b"
         "7\x1b"
         "8\x1b=\x1b>E\n"},
        "E\n", 0);
    row("other control characters", {"F\x01\x0e\x7f\x1bZ\x1a G\n"}, "F G\n", 0);
    // The control sequence opener as one character (U+009B).
    row("single-character opener",
        {"\xc2\x9b"
         "31mH\xc2\x9d"
         "0;t\aI\n"},
        "HI\n", 0);
}

void TestUnmountDialog::consoleShowsPlainText()
{
    QFETCH(QList<QByteArray>, pieces);
    QFETCH(QString, shown);
    QFETCH(int, beeps);
    ScriptedChannels channels;
    OpenOnScriptedShell(channels);
    if (QTest::currentTestFailed())
        return;
    ConsoleTextArea* console = mDialog->TextArea_console();
    for (const QByteArray& piece : pieces)
        channels.last()->Print(piece);
    channels.last()->Print("|"); // once it shows, everything before it has
    QTRY_VERIFY(console->toPlainText().endsWith(QLatin1Char('|')));
    QCOMPARE(console->toPlainText(), shown + QLatin1Char('|'));
    QCOMPARE(mFake->beeper.count, beeps);
}

void TestUnmountDialog::longLinesShowWholeInBoundedPieces_data()
{
    // What the shell prints: as the console shows it, but for the line
    // ends of the pieces.
    QTest::addColumn<QString>("printed");
    QTest::addColumn<bool>("unbroken"); // shown as printed, without pieces
    const int piece = ConsoleTextArea::MaxPieceCharacters;
    QString mixed;
    for (int i = 0; mixed.size() < 300000; ++i)
        mixed += i % 97 == 0 ? QStringLiteral("\U0001F600") : QString(QChar(u'a' + i % 26));
    QTest::newRow("a line of 300,000 characters without its end") << mixed << false;
    QTest::newRow("a character beyond the BMP across a piece's end")
        << QString(piece - 1, QLatin1Char('a')) + QStringLiteral("\U0001F600") +
               QString(3 * piece, QLatin1Char('b'))
        << false;
    QTest::newRow("a line exactly one piece long") << QString(piece, QLatin1Char('c')) + "\n"
                                                   << true;
    QTest::newRow("long lines among short ones")
        << "short\n" + QString(5 * piece + 7, QLatin1Char('d')) + "\nshort again\n" +
               QString(piece + 1, QLatin1Char('e')) + "\n"
        << false;
}

void TestUnmountDialog::longLinesShowWholeInBoundedPieces()
{
    QFETCH(QString, printed);
    QFETCH(bool, unbroken);
    ScriptedChannels channels;
    OpenOnScriptedShell(channels);
    if (QTest::currentTestFailed())
        return;
    ConsoleTextArea* console = mDialog->TextArea_console();
    const QByteArray bytes = printed.toUtf8();
    for (qsizetype at = 0; at < bytes.size(); at += 65536)
        channels.last()->Print(bytes.mid(at, 65536));
    channels.last()->Print("|"); // once it shows, everything before it has
    QTRY_VERIFY_WITH_TIMEOUT(console->toPlainText().endsWith(QLatin1Char('|')), Wait);
    const QString shown = console->toPlainText().chopped(1);
    // Every character, in order; only line ends are added between pieces.
    QCOMPARE(QString(shown).remove(QLatin1Char('\n')), QString(printed).remove(QLatin1Char('\n')));
    if (unbroken)
        QCOMPARE(shown, printed);
    // No paragraph is long, nor a line in it (a piece may take one more
    // unit to keep a character whole), and none begins inside a character.
    const int piece = ConsoleTextArea::MaxPieceCharacters;
    for (QTextBlock block = console->document()->begin(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        QVERIFY2(text.size() <= 3 * piece, qPrintable(QString::number(text.size())));
        for (const QString& line : text.split(QChar::LineSeparator))
            QVERIFY2(line.size() <= piece + 1, qPrintable(QString::number(line.size())));
        QVERIFY(text.isEmpty() || !text.front().isLowSurrogate());
    }
}

QTEST_MAIN(TestUnmountDialog)
#include "tst_unmountdialog.moc"

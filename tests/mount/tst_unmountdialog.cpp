// The unmount dialog, its console and the password dialog, over the real
// background shell (bash on a pseudo-terminal) where the shell matters: the
// volume list with its skip words and the rows that may be chosen, the umount
// line that hostile folder names produce, the password gate, the prompts one
// after another, and what closing the dialog stops.

#include "FakePlatform.h"
#include "ScriptedChannel.h"
#include "UnmountLab.h"
#include "core/GlobalsShell.h"
#include "mount/gui/ConsoleTextArea.h"
#include "mount/gui/UnMountProcess.h"
#include "mount/gui/Window_CliantPasswordDialog.h"
#include "mount/gui/Window_UnMountDialog.h"
#include "panels/DirectoryListBox.h"
#include "platform/FolderListing.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <condition_variable>
#include <memory>
#include <mutex>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace UnmountLab;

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
    void hungCountsHoldFewThreads();
    void threadThatCannotStartCountsAsHung();
    void passwordReachesOnlyAProgramThatReads_data();
    void passwordReachesOnlyAProgramThatReads();
    void twoPromptsInARowOpenOneDialogAfterTheOther();
    void oneDialogPerChunkAndOneAtATime();
    void closingStopsTheConsoleAndDestroysTheDialog();
    void keysInTheConsoleGoToTheShell_data();
    void keysInTheConsoleGoToTheShell();

private:
    QString Volume(const QString& name, int items = 1) const;
    // The dialog as UnMountProcess makes it, shown without a modal loop.
    Window_UnMountDialog* Open();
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
// The threads of this process now.
int threadCount()
{
    return static_cast<int>(QDir(QStringLiteral("/proc/self/task"))
                                .entryList(QDir::Dirs | QDir::NoDotAndDotDot)
                                .size());
}
} // namespace

// Volumes whose mounts no longer answer: however often the list is updated,
// the threads stuck on them stay few, and the other volumes are counted.
void TestUnmountDialog::hungCountsHoldFewThreads()
{
    Volume("hung one");
    Volume("hung two");
    Volume("fine", 2);
    // Counting a "hung" volume blocks until the test ends.
    std::mutex lock;
    std::condition_variable released;
    bool release = false;
    FolderListing::Testing::SetCounter([&](const QByteArray& path) -> qsizetype {
        if (path.contains("hung")) {
            std::unique_lock<std::mutex> hold(lock);
            released.wait(hold, [&] { return release; });
        }
        return QDir(QFile::decodeName(path))
            .entryList(QDir::AllEntries | QDir::NoDotAndDotDot)
            .size();
    });
    const auto unblock = qScopeGuard([&] {
        {
            const std::lock_guard<std::mutex> hold(lock);
            release = true;
        }
        released.notify_all();
        QTRY_COMPARE_WITH_TIMEOUT(FolderListing::Testing::RunningWorkers(), 0, Wait);
        FolderListing::Testing::SetCounter({});
    });

    const int before = threadCount();
    Open();
    for (int update = 0; update < 8; ++update) {
        QTest::mouseClick(mDialog->Button_Update(), Qt::LeftButton);
        QCOMPARE(Row("fine")->text(1), QStringLiteral("2"));
        QCOMPARE(Row("hung one")->text(1), DirectoryListBox::UnknownText());
        QCOMPARE(Row("hung two")->text(1), DirectoryListBox::UnknownText());
        QVERIFY2(threadCount() - before <= FolderListing::MaxWorkers,
                 qPrintable(QStringLiteral("%1 threads more after %2 updates")
                                .arg(threadCount() - before)
                                .arg(update + 1)));
    }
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
    QTest::addColumn<QString>("command"); // typed into the shell
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("then");   // typed once the answer is in
    QTest::addColumn<QByteArray>("got"); // what the program recorded
    QTest::addColumn<QString>("notice"); // the console's line, or none
    // The prompts are put together so that the typed lines do not hold them.
    const QString readSecret =
        "bash -c 'read -s -p \"Pass\"\"word: \" pw; printf %s \"$pw\" > got'";
    // Typed with blanks around it and sent with Return: it arrives trimmed.
    QTest::newRow("a program reads without echo")
        << readSecret << "  s3cret word " << QString() << QByteArray("s3cret word") << QString();
    // A prompt printed by the shell itself while nothing reads: the answer
    // would run as a command line.
    QTest::newRow("the shell reads") << "printf '%s%s:\\n' Pass word"
                                     << "touch GATE_CANARY" << QString() << QByteArray()
                                     << Window_CliantPasswordDialog::DroppedNotice();
    // A program holds the terminal but reads nothing, echo on: the answer
    // would show, and run once the program has ended (it ends when the test
    // makes the file "release").
    QTest::newRow("echo on while a program holds the terminal")
        << "printf '%s%s: ' Pass word; until [ -e release ]; do sleep 0.05; done"
        << "touch GATE_CANARY"
        << "" << QByteArray() << Window_CliantPasswordDialog::DroppedNotice();
    // A pasted second line would run as a command after the first answered.
    QTest::newRow("line feed in the answer") << readSecret << "s3cret\ntouch GATE_CANARY"
                                             << "typed later" << QByteArray("typed later")
                                             << Window_CliantPasswordDialog::RefusedNotice();
}

void TestUnmountDialog::passwordReachesOnlyAProgramThatReads()
{
    QFETCH(QString, command);
    QFETCH(QString, answer);
    QFETCH(QString, then);
    QFETCH(QByteArray, got);
    QFETCH(QString, notice);
    StartShell(mLab->path());
    Open();
    ConsoleTextArea* console = mDialog->TextArea_console();
    Answerer user({{answer, {}, true}});
    Type(command);
    QTRY_COMPARE_WITH_TIMEOUT(user.answered, 1, Wait);
    QVERIFY(user.prompts.first().contains("Password:"));
    QFile release(mLab->path() + "/release");
    QVERIFY(release.open(QIODevice::WriteOnly));
    release.close();
    if (!then.isEmpty())
        Type(then);
    const QString record = mLab->path() + "/got";
    if (!got.isEmpty()) {
        // The redirection makes the file before the program writes to it.
        QTRY_COMPARE_WITH_TIMEOUT(FileBytes(record), got, Wait);
    }
    QVERIFY(ConsoleReached(console, "AFTER_GATE"));
    const QString shown = console->toPlainText();
    for (const QString& line : {Window_CliantPasswordDialog::DroppedNotice(),
                                Window_CliantPasswordDialog::RefusedNotice()})
        QCOMPARE(shown.contains(line), line == notice);
    QVERIFY(!QFile::exists(mLab->path() + "/GATE_CANARY"));
    // Nothing of the answer shows.
    QVERIFY2(!shown.contains("s3cret") && !shown.contains("GATE_CANARY") &&
                 !shown.contains("typed later"),
             qPrintable(shown));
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
    Answerer user({{"x", [console] { return console->PendingPrompts() == 1; }}, {"y", {}}});
    // (The pause only keeps the two prompts in chunks of their own.)
    Type(QStringLiteral("printf '%s%s / %s%s\\n' Pass word パス ワード; sleep 0.6; "
                        "printf '%s%s-B\\n' Pass word"));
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
    QTest::newRow("letter") << int(Qt::Key_A) << Qt::KeyboardModifiers() << QByteArray("a")
                            << false;
    QTest::newRow("return") << int(Qt::Key_Return) << Qt::KeyboardModifiers() << QByteArray("\n")
                            << false;
    // Completion in the shell.
    QTest::newRow("tab") << int(Qt::Key_Tab) << Qt::KeyboardModifiers() << QByteArray("\t")
                         << false;
    QTest::newRow("shift+tab") << int(Qt::Key_Backtab) << Qt::KeyboardModifiers(Qt::ShiftModifier)
                               << QByteArray("\x1b[Z") << false;
    QTest::newRow("ctrl+tab") << int(Qt::Key_Tab) << Qt::KeyboardModifiers(Qt::ControlModifier)
                              << QByteArray() << true;
    QTest::newRow("ctrl+shift+tab")
        << int(Qt::Key_Backtab) << Qt::KeyboardModifiers(Qt::ControlModifier | Qt::ShiftModifier)
        << QByteArray() << true;
}

void TestUnmountDialog::keysInTheConsoleGoToTheShell()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QByteArray, sent);
    QFETCH(bool, focusLeaves);
    Globals::CreateAsyncShell(ShellProcess::Interactive);
    ScriptedChannels channels;
    channels.installIn(*Globals::mAsyncShell);
    Globals::mAsyncShell->TimerAction(nullptr); // starts the (scripted) shell
    QVERIFY(channels.last());
    Open();
    ConsoleTextArea* console = mDialog->TextArea_console();
    mDialog->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(mDialog));
    console->setFocus();
    QTRY_VERIFY(console->hasFocus());

    QTest::keyClick(console, Qt::Key(key), modifiers);
    QCOMPARE(channels.last()->written, sent);
    QCOMPARE(console->hasFocus(), !focusLeaves);
    QVERIFY(console->toPlainText().isEmpty());
}

QTEST_MAIN(TestUnmountDialog)
#include "tst_unmountdialog.moc"

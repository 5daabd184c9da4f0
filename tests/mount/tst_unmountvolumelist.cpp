// The unmount dialog's volume list, over the real background shell where the
// shell matters: its skip words, the rows that may be chosen, the umount line
// that hostile folder names produce, and volumes whose mounts do not answer.

#include "UnmountDialogFixture.h"

class TestUnmountVolumeList : public QObject, protected UnmountDialogFixture
{
    Q_OBJECT
private slots:
    void init() { SetUp(); }
    void cleanup() { TearDown(); }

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
};

namespace {

// The threads of this process now.
int threadCount()
{
    return static_cast<int>(QDir(QStringLiteral("/proc/self/task"))
                                .entryList(QDir::Dirs | QDir::NoDotAndDotDot)
                                .size());
}
} // namespace

void TestUnmountVolumeList::skipWordsHideVolumes_data()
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

void TestUnmountVolumeList::skipWordsHideVolumes()
{
    QFETCH(QString, name);
    QFETCH(bool, listed);
    Volume(name);
    Volume("always listed");
    Open();
    QVERIFY(Row("always listed"));
    QCOMPARE(Row(name) != nullptr, listed);
}

void TestUnmountVolumeList::emptyFolderIsChosenOnlyWhenMounted()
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

void TestUnmountVolumeList::hostileFolderNamesReachUmountExactly_data()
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

void TestUnmountVolumeList::hostileFolderNamesReachUmountExactly()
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

void TestUnmountVolumeList::controlCharacterInNameIsRefused_data()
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

void TestUnmountVolumeList::controlCharacterInNameIsRefused()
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

void TestUnmountVolumeList::hungCountsHoldFewThreads_data()
{
    QTest::addColumn<int>("hung");
    QTest::newRow("two hung mounts") << 2;
    QTest::newRow("more hung mounts than workers") << FolderListing::MaxWorkers + 2;
}

// Volumes whose mounts no longer answer: however often the list is updated,
// each holds one thread at most, the other volumes are counted, and a volume
// whose earlier count is still stuck is unknown at once: the update does not
// wait for it, even when it answers meanwhile.
void TestUnmountVolumeList::hungCountsHoldFewThreads()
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
void TestUnmountVolumeList::threadThatCannotStartCountsAsHung()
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

QTEST_MAIN(TestUnmountVolumeList)
#include "tst_unmountvolumelist.moc"

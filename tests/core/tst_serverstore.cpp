// The registered-server store: file layout, numbered backups, reading hand-made
// and damaged files, and the application's load at start-up and save at closing.

#include "FakePlatform.h"
#include "ServerFixtures.h"
#include "Thrower.h"
#include "core/AppException.h"
#include "core/ServerStore.h"
#include "core/gui/App.h"
#include "core/gui/QuillmereApplication.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

using FileMap = QMap<QString, QByteArray>;

QList<ServerInfo> twoServers()
{
    return {MakeServer("office", "ann", "files.example.org", "/srv/share", "/icons/office.icns"),
            MakeServer("pi", "pi", "192.168.1.20", "/home/pi", "")};
}

FileMap filesIn(const QString& folder)
{
    FileMap map;
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden)) {
        QFile f(dir.filePath(name));
        if (f.open(QIODevice::ReadOnly))
            map.insert(name, f.readAll());
    }
    return map;
}

void writeFile(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(data), data.size());
}

QString backup(int n)
{
    return QStringLiteral("RegsteredServer(%1).xml").arg(n);
}

const QString Store = QStringLiteral("RegsteredServer.xml");

// The application's store folder under the fake platform.
QString storeFolder(const FakePlatform& fake)
{
    return ServerStore::StoreFolder(fake.folders.appData);
}

// Gives the application object the working list servers, as loaded.
void workingList(App& app, const QList<ServerInfo>& servers)
{
    app.mServerRegList->Adopt(servers);
}

// A small file system of its own (tmpfs) at a temporary folder while it lives.
class SmallDisk
{
public:
    explicit SmallDisk(const char* size)
    {
        mMounted = ::mount("tmpfs", QFile::encodeName(mDir.path()).constData(), "tmpfs", 0,
                           (QByteArray("size=") + size).constData()) == 0;
    }
    ~SmallDisk()
    {
        if (mMounted)
            ::umount2(QFile::encodeName(mDir.path()).constData(), MNT_DETACH);
    }
    bool mounted() const { return mMounted; }
    QString path() const { return mDir.path(); }

private:
    QTemporaryDir mDir;
    bool mMounted = false;
};

// Gives a reader blocked on the FIFO at path something to read after a long
// while, so that a test whose reader should never have blocked ends all the
// same (and fails: fired() tells).
class FifoWatchdog
{
public:
    explicit FifoWatchdog(const QString& path)
        : mThread([this, native = QFile::encodeName(path)] {
              std::unique_lock<std::mutex> hold(mLock);
              if (mDone.wait_for(hold, std::chrono::seconds(20), [this] { return mStop; }))
                  return;
              mFired = true;
              const int fd = ::open(native.constData(), O_WRONLY | O_NONBLOCK);
              if (fd >= 0)
                  ::close(fd);
          })
    {
    }
    ~FifoWatchdog()
    {
        {
            const std::lock_guard<std::mutex> hold(mLock);
            mStop = true;
        }
        mDone.notify_all();
        mThread.join();
    }
    bool fired() const { return mFired; }

private:
    std::mutex mLock;
    std::condition_variable mDone;
    bool mStop = false;
    std::atomic<bool> mFired = false;
    std::thread mThread;
};

// The address space the process may still take: a reader that does not stop
// runs out of it instead of out of the machine's memory.
class AddressSpaceLimit
{
public:
    explicit AddressSpaceLimit(rlim_t extraBytes)
    {
        getrlimit(RLIMIT_AS, &mSaved);
        QFile status(QStringLiteral("/proc/self/status"));
        status.open(QIODevice::ReadOnly);
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("VmSize:")) {
                rlimit small = mSaved;
                small.rlim_cur =
                    line.mid(7).trimmed().split(' ').value(0).toULongLong() * 1024 + extraBytes;
                setrlimit(RLIMIT_AS, &small);
            }
        }
    }
    ~AddressSpaceLimit() { setrlimit(RLIMIT_AS, &mSaved); }

private:
    rlimit mSaved{};
};

// While it lives, this thread reads and writes files as their permissions
// say, also as root (whose capabilities to pass over them are put aside).
class NoFileOverride
{
public:
    NoFileOverride()
    {
        if (::geteuid() != 0)
            return;
        if (::syscall(SYS_capget, &mHeader, mSaved) != 0)
            return;
        __user_cap_data_struct reduced[2] = {mSaved[0], mSaved[1]};
        reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        mReduced = ::syscall(SYS_capset, &mHeader, reduced) == 0;
    }
    ~NoFileOverride()
    {
        if (mReduced)
            ::syscall(SYS_capset, &mHeader, mSaved);
    }
    NoFileOverride(const NoFileOverride&) = delete;
    NoFileOverride& operator=(const NoFileOverride&) = delete;

private:
    __user_cap_header_struct mHeader{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct mSaved[2] = {};
    bool mReduced = false;
};

QString linkTarget(const QString& path)
{
    char buffer[4096];
    const ssize_t n = ::readlink(QFile::encodeName(path).constData(), buffer, sizeof buffer);
    return n < 0 ? QString() : QFile::decodeName(QByteArray(buffer, n));
}

QList<ServerInfo> generation(const QString& tag)
{
    return {MakeServer(tag, "u", tag + ".example", "/d", "")};
}

// A folder tree as lines, sorted, one for each entry below root (nothing is
// followed): "name/" for a folder, "name -> target" for a link (the target as
// the link holds it), "name: ids" for a store file (the identifiers of its
// entries, "(none)" for an empty list) and "name: 'text'" for any other file.
// makeTree makes a tree from such lines; "name: tag" writes generation(tag).
QStringList treeIn(const QString& root)
{
    QStringList lines;
    const QDir top(root);
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString name = top.relativeFilePath(path);
        const QFileInfo info(path);
        if (info.isSymLink()) {
            lines << name + " -> " + linkTarget(path);
        } else if (info.isDir()) {
            lines << name + "/";
        } else {
            QFile f(path);
            f.open(QIODevice::ReadOnly);
            const QByteArray data = f.readAll();
            try {
                QStringList ids;
                for (const ServerInfo& s : ServerStore::Parse(data))
                    ids << s.mIdentification;
                lines << name + ": " + (ids.isEmpty() ? QStringLiteral("(none)") : ids.join(','));
            } catch (const AppException&) {
                lines << name + ": '" + QString::fromUtf8(data) + "'";
            }
        }
    }
    lines.sort();
    return lines;
}

void makeTree(const QString& root, const QStringList& lines)
{
    const QDir top(root);
    for (const QString& line : lines) {
        if (line.endsWith('/')) {
            QVERIFY(top.mkpath(line));
        } else if (line.contains(" -> ")) {
            const QString name = top.filePath(line.section(" -> ", 0, 0));
            QVERIFY(top.mkpath(QFileInfo(name).path()));
            QCOMPARE(::symlink(QFile::encodeName(line.section(" -> ", 1)).constData(),
                               QFile::encodeName(name).constData()),
                     0);
        } else {
            const QString value = line.section(": ", 1);
            writeFile(top.filePath(line.section(": ", 0, 0)),
                      value.startsWith('\'') ? value.mid(1).chopped(1).toUtf8()
                      : value == "(none)"    ? ServerStore::Serialise({})
                                             : ServerStore::Serialise(generation(value)));
        }
    }
}

} // namespace

class TestServerStore : public QObject
{
    Q_OBJECT
private slots:
    void cloneCopiesAllFields();
    void rotation_data();
    void rotation();
    void exactFileBytes();
    void roundTripKeepsEveryValue();
    void readsHandMadeFiles_data();
    void readsHandMadeFiles();
    void damagedStoreStartsEmpty_data();
    void damagedStoreStartsEmpty();
    void missingStoreKeepsList();
    void saveAtClosing_data();
    void saveAtClosing();
    void failedWriteKeepsPreviousStore_data();
    void failedWriteKeepsPreviousStore();
    void housekeepingTouchesOnlyItsOwnFiles_data();
    void housekeepingTouchesOnlyItsOwnFiles();
    void linksBesideTheStoreStayLinks_data();
    void linksBesideTheStoreStayLinks();
    void savesThroughLinks_data();
    void savesThroughLinks();
    void unhandledFailureSavesTheChangedList();
    void unstorableValueChangesNoFile_data();
    void unstorableValueChangesNoFile();
};

void TestServerStore::cloneCopiesAllFields()
{
    const ServerInfo original = MakeServer("i", "u", "a", "d", "c");
    ServerInfo copy = original.Clone();
    QCOMPARE(copy, original);
    copy.mIconFilePath = "other";
    QCOMPARE(original.mIconFilePath, QStringLiteral("c"));
}

void TestServerStore::rotation_data()
{
    QTest::addColumn<FileMap>("before");
    QTest::addColumn<FileMap>("after");

    // Every file holds its own name, so moves show in the contents; after the
    // save the store holds the saved list.
    auto named = [](const QStringList& names) {
        FileMap m;
        for (const QString& n : names)
            m.insert(n, n.toUtf8());
        return m;
    };

    QTest::newRow("no store") << FileMap() << FileMap();
    QTest::newRow("no store: the backups stay as they are")
        << named({backup(2), backup(10)}) << named({backup(2), backup(10)});
    QTest::newRow("store only") << named({Store}) << FileMap{{backup(1), Store.toUtf8()}};
    QTest::newRow("gaps 1 and 3") << named({Store, backup(1), backup(3)})
                                  << FileMap{{backup(1), Store.toUtf8()},
                                             {backup(2), backup(1).toUtf8()},
                                             {backup(4), backup(3).toUtf8()}};

    FileMap all = named({Store});
    FileMap rotated{{backup(1), Store.toUtf8()}};
    for (int n = 1; n <= 10; ++n) {
        all.insert(backup(n), backup(n).toUtf8());
        if (n < 10)
            rotated.insert(backup(n + 1), backup(n).toUtf8());
    }
    QTest::newRow("all ten: the oldest is dropped") << all << rotated;
}

// A save moves the backups up by one and the store it replaces becomes
// backup (1).
void TestServerStore::rotation()
{
    QFETCH(FileMap, before);
    QFETCH(FileMap, after);
    QTemporaryDir dir;
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        writeFile(dir.filePath(it.key()), it.value());
    ServerStore::Save(dir.path(), generation("new"));
    after.insert(Store, ServerStore::Serialise(generation("new")));
    QCOMPARE(filesIn(dir.path()), after);
}

void TestServerStore::exactFileBytes()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("com.quillmere.app");
    ServerStore::Save(folder, twoServers());
    const QByteArray expected =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
        "<ServerList>"
        "<Server ID=\"office\" UserName=\"ann\" ServerAddress=\"files.example.org\" "
        "DirPath=\"/srv/share\" IconPath=\"/icons/office.icns\"/>"
        "<Server ID=\"pi\" UserName=\"pi\" ServerAddress=\"192.168.1.20\" DirPath=\"/home/pi\" "
        "IconPath=\"\"/>"
        "</ServerList>\n";
    // The store alone: no backup when there was nothing to replace.
    QCOMPARE(filesIn(folder), (FileMap{{Store, expected}}));
}

void TestServerStore::roundTripKeepsEveryValue()
{
    const QList<ServerInfo> servers{
        MakeServer("a&b <c> \"d\" 'e'", "ユーザー", "münchen.example", "/Volumes/My Files/ü", ""),
        MakeServer("  blanks  ", "tab\there", "line\nbreak", "]]> --> <!--", "/x/&amp;.icns"),
        MakeServer("", "", "", "", "")};
    QTemporaryDir dir;
    ServerStore::Save(dir.path(), servers);
    QCOMPARE(ServerStore::Load(dir.path()).value(), servers);
}

void TestServerStore::readsHandMadeFiles_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QStringList>("ids");

    QTest::newRow("comment and declaration before the root")
        << QByteArray("<?xml version=\"1.0\"?>\n<!-- mine -->\n<ServerList><Server ID=\"a\"/>"
                      "</ServerList>")
        << QStringList{"a"};
    QTest::newRow("indented") << QByteArray("<ServerList>\n  <Server ID=\"a\"/>\n  <Server "
                                            "ID=\"b\"></Server>\n</ServerList>\n")
                              << QStringList{"a", "b"};
    QTest::newRow("other names are read all the same")
        << QByteArray("<Servers><Host ID=\"a\"/><Server ID=\"b\"><Inner ID=\"x\"/></Server>"
                      "</Servers>")
        << QStringList{"a", "b"};
    QTest::newRow("empty root") << QByteArray("<ServerList/>") << QStringList{};
    // Another encoding, whose bytes decode to half of a surrogate pair: what
    // no store can hold is read as U+FFFD, so that the list saves again.
    QTest::newRow("declared encoding yields a lone surrogate")
        << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-7\"?><ServerList>"
                      "<Server ID=\"a+3J4-b\" UserName=\"+2D0-\"/></ServerList>")
        << QStringList{QString("a") + QChar(0xFFFD) + "b"};
}

void TestServerStore::readsHandMadeFiles()
{
    QFETCH(QByteArray, xml);
    QFETCH(QStringList, ids);
    QStringList read;
    const QList<ServerInfo> servers = ServerStore::Parse(xml);
    for (const ServerInfo& s : servers)
        read << s.mIdentification;
    QCOMPARE(read, ids);
    // What was read can be written.
    try {
        QCOMPARE(ServerStore::Parse(ServerStore::Serialise(servers)), servers);
    } catch (const AppException& e) {
        QFAIL(qPrintable(e.message()));
    }
}

void TestServerStore::damagedStoreStartsEmpty_data()
{
    QTest::addColumn<QByteArray>("content");
    // What stands at the store's name: "file" (holding content), "folder",
    // "fifo" (nobody writes to it), "zero" (a link to /dev/zero) or "locked"
    // (holding content, but not to be read by this user, as a store written
    // in a run under another user is).
    QTest::addColumn<QString>("kind");
    const QByteArray good = ServerStore::Serialise(twoServers());
    QTest::newRow("truncated") << good.left(good.size() / 2) << "file";
    QTest::newRow("empty file") << QByteArray() << "file";
    QTest::newRow("not xml") << QByteArray("office,ann,files.example.org\n") << "file";
    QTest::newRow("two roots") << QByteArray("<ServerList/><ServerList/>") << "file";
    QTest::newRow("unreadable") << QByteArray() << "folder";
    QTest::newRow("a FIFO is not waited on") << QByteArray() << "fifo";
    QTest::newRow("a link to an endless device is not read") << QByteArray() << "zero";
    QTest::newRow("not readable by this user") << good << "locked";
}

void TestServerStore::damagedStoreStartsEmpty()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, kind);
    FakePlatform fake;
    const QString path = QDir(storeFolder(fake)).filePath(Store);
    const QByteArray native = QFile::encodeName(path);
    QVERIFY(QDir().mkpath(storeFolder(fake)));
    if (kind == "folder")
        QVERIFY(QDir().mkpath(path));
    else if (kind == "fifo")
        QCOMPARE(::mkfifo(native.constData(), 0644), 0);
    else if (kind == "zero")
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
    else
        writeFile(path, content);
    std::optional<NoFileOverride> locked;
    if (kind == "locked") {
        QCOMPARE(::chmod(native.constData(), 0), 0);
        locked.emplace();
    }
    auto kindAt = [](const QString& at) {
        struct stat st = {};
        if (::lstat(QFile::encodeName(at).constData(), &st) != 0)
            return QStringLiteral("none");
        return S_ISFIFO(st.st_mode)       ? QStringLiteral("fifo")
               : S_ISLNK(st.st_mode)      ? QStringLiteral("zero")
               : S_ISDIR(st.st_mode)      ? QStringLiteral("folder")
               : (st.st_mode & 0777) == 0 ? QStringLiteral("locked")
                                          : QStringLiteral("file");
    };

    App app;
    workingList(app, {MakeServer("stale", "", "", "", "")});
    {
        const FifoWatchdog watchdog(path);
        const AddressSpaceLimit limit(rlim_t(1) << 30);
        app.Event_Opening();
        QVERIFY2(!watchdog.fired(), "the start waited for a writer to the FIFO");
    }
    QVERIFY(app.mServerRegList->Servers().isEmpty());
    QCOMPARE(fake.messageBox.shown.size(), 1);
    QVERIFY2(fake.messageBox.shown.first().contains(path),
             qPrintable(fake.messageBox.shown.first()));
    QVERIFY2(fake.messageBox.shown.first().contains(QStringLiteral("could not be read")),
             qPrintable(fake.messageBox.shown.first()));
    QCOMPARE(kindAt(path), kind);
    if (kind == "file")
        QCOMPARE(filesIn(storeFolder(fake)), (FileMap{{Store, content}}));

    // The next save keeps the damaged file as the newest backup.
    if (kind != "folder") {
        workingList(app, twoServers());
        app.mRegServerListIsDirty = true;
        app.SaveRegsterServer();
        QCOMPARE(fake.messageBox.shown, QStringList{fake.messageBox.shown.value(0)});
        QCOMPARE(kindAt(QDir(storeFolder(fake)).filePath(backup(1))), kind);
        // The new store can be read by whoever saved it.
        QCOMPARE(ServerStore::Load(storeFolder(fake)).value(), twoServers());
        locked.reset();
        if (kind == "file" || kind == "locked")
            QCOMPARE(filesIn(storeFolder(fake)).value(backup(1)), content);
    }
}

void TestServerStore::missingStoreKeepsList()
{
    FakePlatform fake;
    App app;
    const QList<ServerInfo> before{MakeServer("kept", "", "", "", "")};
    workingList(app, before);
    app.Event_Opening();
    QCOMPARE(app.mServerRegList->Servers(), before);
    QVERIFY(fake.messageBox.shown.isEmpty());

    // A store: the loaded list replaces the entries, in file order.
    ServerStore::Save(storeFolder(fake), twoServers());
    App second;
    second.Event_Opening();
    QCOMPARE(second.mServerRegList->Servers(), twoServers());
    QVERIFY(!second.mRegServerListIsDirty);
}

void TestServerStore::saveAtClosing_data()
{
    QTest::addColumn<bool>("dirty");
    QTest::addColumn<bool>("storeBefore");
    QTest::addColumn<int>("entries");
    QTest::addColumn<bool>("folderAfter");
    QTest::addColumn<QStringList>("filesAfter");
    QTest::addColumn<int>("loadedNextStart");

    QTest::newRow("not dirty: nothing made") << false << false << 2 << false << QStringList{} << 0;
    QTest::newRow("not dirty: store untouched")
        << false << true << 0 << true << QStringList{Store} << 1;
    QTest::newRow("every entry removed: none come back")
        << true << true << 0 << true << QStringList{backup(1)} << 0;
    QTest::newRow("empty list, no store: only the folder")
        << true << false << 0 << true << QStringList{} << 0;
    QTest::newRow("two entries, no store: no backup")
        << true << false << 2 << true << QStringList{Store} << 2;
    QTest::newRow("two entries replace the store")
        << true << true << 2 << true << QStringList{backup(1), Store} << 2;
}

void TestServerStore::saveAtClosing()
{
    QFETCH(bool, dirty);
    QFETCH(bool, storeBefore);
    QFETCH(int, entries);
    QFETCH(bool, folderAfter);
    QFETCH(QStringList, filesAfter);
    QFETCH(int, loadedNextStart);

    FakePlatform fake;
    const QList<ServerInfo> previous{MakeServer("old", "u", "old.example", "/d", "")};
    if (storeBefore)
        ServerStore::Save(storeFolder(fake), previous);

    App app;
    app.Event_Opening();
    workingList(app, twoServers().mid(0, entries));
    app.mRegServerListIsDirty = dirty;
    app.SaveRegsterServer();
    QCOMPARE(app.mRegServerListIsDirty, dirty);

    QCOMPARE(QFileInfo(storeFolder(fake)).isDir(), folderAfter);
    QCOMPARE(filesIn(storeFolder(fake)).keys(), filesAfter);
    if (filesAfter.contains(backup(1)))
        QCOMPARE(ServerStore::Parse(filesIn(storeFolder(fake)).value(backup(1))), previous);

    App next;
    next.Event_Opening();
    QCOMPARE(next.mServerRegList->Servers().size(), loadedNextStart);
    QVERIFY(fake.messageBox.shown.isEmpty());
}

void TestServerStore::failedWriteKeepsPreviousStore_data()
{
    QTest::addColumn<bool>("fullDisk");
    QTest::newRow("files may not grow beyond 1 KiB") << false;
    QTest::newRow("no space left on the disk") << true;
}

// A save whose new store cannot be written changes nothing on disk, however
// often it is tried: the store and every backup stay as they were.
void TestServerStore::failedWriteKeepsPreviousStore()
{
    QFETCH(bool, fullDisk);
    FakePlatform fake;
    std::unique_ptr<SmallDisk> disk;
    if (fullDisk) {
        disk = std::make_unique<SmallDisk>("64k");
        if (!disk->mounted())
            QSKIP("a small file system cannot be mounted here (needs root)");
        fake.folders.appData = disk->path();
    }
    for (const char* tag : {"oldest", "older", "old"})
        ServerStore::Save(storeFolder(fake), generation(QString::fromLatin1(tag)));
    const FileMap before = filesIn(storeFolder(fake));
    QCOMPARE(before.keys(), (QStringList{backup(1), backup(2), Store}));

    QList<ServerInfo> many;
    for (int i = 0; i < 2000; ++i)
        many << MakeServer(QString::number(i), "user", "host.example", "/some/remote/folder", "");
    App app;
    app.Event_Opening();
    workingList(app, many);
    app.mRegServerListIsDirty = true;

    rlimit saved{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    if (!fullDisk) {
        rlimit small = saved;
        small.rlim_cur = 1024;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    }
    for (int attempt = 0; attempt < 3; ++attempt)
        app.SaveRegsterServer();
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &saved), 0);
    std::signal(SIGXFSZ, oldHandler);

    QCOMPARE(filesIn(storeFolder(fake)), before);
    QCOMPARE(ServerStore::Load(storeFolder(fake)).value(), generation("old"));
    QCOMPARE(fake.messageBox.shown.size(), 3);
    for (const QString& shown : std::as_const(fake.messageBox.shown))
        QVERIFY2(shown.contains(QStringLiteral("could not be saved")), qPrintable(shown));
}

void TestServerStore::housekeepingTouchesOnlyItsOwnFiles_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("removed");
    // What a killed save leaves behind: hidden, with a suffix of its own.
    QTest::newRow("temporary of the store") << "." + Store + ".AbC123.quillmere-save" << true;
    QTest::newRow("temporary of backup (1)") << "." + backup(1) + ".x9Y8z7.quillmere-save" << true;
    QTest::newRow("temporary of backup (10)")
        << "." + backup(10) + ".000000.quillmere-save" << true;
    // The user's own files beside the store.
    for (const QString& name :
         QStringList{Store + ".backup", backup(1) + ".before", Store + ".copy01", Store + ".AbC123",
                     Store + ".bak", Store + ".AbC1234", Store + ".lock", "notes.xml.AbC123",
                     "RegsteredServer.txt.AbC123"})
        QTest::newRow(qPrintable("the user's " + name)) << name << false;
}

// A save removes what a killed save left behind, and nothing else.
void TestServerStore::housekeepingTouchesOnlyItsOwnFiles()
{
    QFETCH(QString, name);
    QFETCH(bool, removed);
    QTemporaryDir dir;
    writeFile(dir.filePath(name), "left");
    ServerStore::Save(dir.path(), twoServers());
    ServerStore::Save(dir.path(), generation("next"));
    FileMap expected{{Store, ServerStore::Serialise(generation("next"))},
                     {backup(1), ServerStore::Serialise(twoServers())}};
    if (!removed)
        expected.insert(name, "left");
    QCOMPARE(filesIn(dir.path()), expected);
}

void TestServerStore::linksBesideTheStoreStayLinks_data()
{
    // The tree below a folder before and after (see treeIn), and the lists
    // saved in turn ("(none)" for an empty one). The store folder is
    // "data/app", so every other name lies outside it.
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("saves");
    QTest::addColumn<QStringList>("after");
    const auto in = [](const QString& name) { return "data/app/" + name; };
    const QStringList folders{"data/", "data/app/"};

    const QString toMaster = in(Store) + " -> ../../other/master.xml";
    QTest::newRow("the last entry removed through a link: the file it leads to holds no entry")
        << QStringList{"other/master.xml: one", toMaster} << QStringList{"(none)"}
        << folders +
               QStringList{toMaster, in(backup(1)) + ": one", "other/", "other/master.xml: (none)"};
    QTest::newRow("the next entry after the last one removed goes through the link")
        << QStringList{"other/master.xml: one", toMaster} << QStringList{"(none)", "two"}
        << folders + QStringList{toMaster, in(backup(1)) + ": (none)", in(backup(2)) + ": one",
                                 "other/", "other/master.xml: two"};

    // A backup moves by its name: a link moves as a link, wherever it leads.
    const QString notes = " -> ../other/notes-from-user.txt";
    QTest::newRow("a backup that is a link to a missing file")
        << QStringList{"data/other/", in(Store) + ": one", in(backup(2)) + ": zero",
                       in(backup(3)) + notes}
        << QStringList{"two", "three"}
        << folders + QStringList{
                         "data/other/",           in(Store) + ": three",    in(backup(1)) + ": two",
                         in(backup(2)) + ": one", in(backup(4)) + ": zero", in(backup(5)) + notes};
    const QString intoMissing = " -> ../missing/notes-from-user.txt";
    QTest::newRow("a backup that is a link into a missing folder")
        << QStringList{in(Store) + ": one", in(backup(2)) + ": zero", in(backup(3)) + intoMissing}
        << QStringList{"two", "three"}
        << folders + QStringList{in(Store) + ": three", in(backup(1)) + ": two",
                                 in(backup(2)) + ": one", in(backup(4)) + ": zero",
                                 in(backup(5)) + intoMissing};
    QTest::newRow("backups that are links to the user's files: the files stay as they are")
        << QStringList{"data/other/mine.txt: 'mine'", "data/other/oldest.txt: 'oldest'",
                       in(Store) + ": one", in(backup(1)) + " -> ../other/mine.txt",
                       in(backup(10)) + " -> ../other/oldest.txt"}
        << QStringList{"two"} << folders + QStringList{"data/other/",
                                                       "data/other/mine.txt: 'mine'",
                                                       "data/other/oldest.txt: 'oldest'",
                                                       in(Store) + ": two",
                                                       in(backup(1)) + ": one",
                                                       in(backup(2)) + " -> ../other/mine.txt"};

    const QString gone = " -> ../other/gone.xml";
    QTest::newRow("a store that is a link to nothing moves up with the backups")
        << QStringList{in(Store) + gone} << QStringList{"one", "two"}
        << folders +
               QStringList{in(Store) + ": two", in(backup(1)) + ": one", in(backup(2)) + gone};
}

// Links beside the store stay links: a store that is a link keeps leading to
// its file, also when the list is emptied, and a backup is moved by its name
// (never written through), whatever it leads to or whether it leads anywhere.
// Outside the store folder nothing is made or changed but what the store's
// own link leads to.
void TestServerStore::linksBesideTheStoreStayLinks()
{
    QFETCH(QStringList, before);
    QFETCH(QStringList, saves);
    QFETCH(QStringList, after);
    QTemporaryDir dir;
    makeTree(dir.path(), before);
    const QString folder = dir.filePath("data/app");
    QList<ServerInfo> servers;
    for (const QString& tag : std::as_const(saves)) {
        servers = tag == "(none)" ? QList<ServerInfo>() : generation(tag);
        try {
            ServerStore::Save(folder, servers);
        } catch (const AppException& e) {
            QFAIL(qPrintable(e.message()));
        }
    }
    after.sort();
    QCOMPARE(treeIn(dir.path()), after);
    QCOMPARE(ServerStore::Load(folder), std::optional<QList<ServerInfo>>(servers));
}

void TestServerStore::savesThroughLinks_data()
{
    // Links to make, "name -> target" (names relative to the store folder,
    // targets as the link holds them), and the file they lead to.
    QTest::addColumn<QStringList>("links");
    QTest::addColumn<QString>("last");
    QTest::newRow("to a file beside it named like a temporary")
        << QStringList{Store + " -> " + Store + ".master"} << Store + ".master";
    QTest::newRow("chain of two links")
        << QStringList{Store + " -> link2.xml", "link2.xml -> final.xml"} << "final.xml";
    QTest::newRow("chain through another folder")
        << QStringList{Store + " -> ../elsewhere/link2.xml", "../elsewhere/link2.xml -> final.xml"}
        << "../elsewhere/final.xml";
}

// A store that is a link, or a chain of links, is written through to the
// file at its end: every link stays as it was, and the previous list becomes
// backup (1).
void TestServerStore::savesThroughLinks()
{
    QFETCH(QStringList, links);
    QFETCH(QString, last);
    QTemporaryDir dir;
    const QString folder = dir.filePath("com.quillmere.app");
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(QDir().mkpath(dir.filePath("elsewhere")));
    const QList<ServerInfo> previous = generation("previous");
    writeFile(QDir(folder).filePath(last), ServerStore::Serialise(previous));
    for (const QString& link : std::as_const(links)) {
        const QString name = link.section(" -> ", 0, 0);
        QString target = link.section(" -> ", 1);
        target.replace("@", dir.path());
        QCOMPARE(::symlink(QFile::encodeName(target).constData(),
                           QFile::encodeName(QDir(folder).filePath(name)).constData()),
                 0);
    }

    ServerStore::Save(folder, twoServers());

    for (const QString& link : std::as_const(links)) {
        QString target = link.section(" -> ", 1);
        target.replace("@", dir.path());
        QCOMPARE(linkTarget(QDir(folder).filePath(link.section(" -> ", 0, 0))), target);
    }
    QFile file(QDir(folder).filePath(last));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(ServerStore::Parse(file.readAll()), twoServers());
    QCOMPARE(ServerStore::Load(folder).value(), twoServers());
    QVERIFY(!QFileInfo(QDir(folder).filePath(backup(1))).isSymLink());
    QCOMPARE(ServerStore::Parse(filesIn(folder).value(backup(1))), previous);
    // Nothing else was made or taken away.
    QStringList names;
    for (const QString& sub : {QStringLiteral("com.quillmere.app"), QStringLiteral("elsewhere")})
        for (const QString& name :
             QDir(dir.filePath(sub))
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
            names << sub + "/" + name;
    QStringList expected{"com.quillmere.app/" + backup(1)};
    for (const QString& link : std::as_const(links))
        expected << QDir::cleanPath("com.quillmere.app/" + link.section(" -> ", 0, 0));
    expected << QDir::cleanPath("com.quillmere.app/" + last);
    expected.removeDuplicates();
    expected.sort();
    names.sort();
    QCOMPARE(names, expected);
}

// A failure that nothing handles ends the run, but not before a changed list
// is saved.
void TestServerStore::unhandledFailureSavesTheChangedList()
{
    FakePlatform fake;
    ServerStore::Save(storeFolder(fake), generation("previous"));
    App app;
    app.Event_Opening();
    workingList(app, twoServers());
    app.mRegServerListIsDirty = true;
    Thrower thrower;
    QTimer::singleShot(0, &thrower,
                       [&] { QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User)); });
    QTimer::singleShot(20000, [] { QCoreApplication::exit(99); });
    QCOMPARE(QCoreApplication::exec(), QuillmereApplication::UnhandledExitCode);
    QCOMPARE(ServerStore::Load(storeFolder(fake)).value(), twoServers());
    QCOMPARE(ServerStore::Parse(filesIn(storeFolder(fake)).value(backup(1))),
             generation("previous"));
    app.Event_Closing();
}

void TestServerStore::unstorableValueChangesNoFile_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("storable");
    QTest::newRow("lone high surrogate") << QString("a") + QChar(0xD800) + "b" << false;
    QTest::newRow("lone low surrogate") << QString("a") + QChar(0xDFFF) << false;
    QTest::newRow("NUL") << QString(QChar(0)) << false;
    QTest::newRow("U+0001") << QString("\x01") << false;
    QTest::newRow("vertical tab") << QString("a\x0b") << false;
    QTest::newRow("escape") << QString("\x1b[0m") << false;
    QTest::newRow("U+FFFE") << QString(QChar(0xFFFE)) << false;
    QTest::newRow("U+FFFF") << QString(QChar(0xFFFF)) << false;
    QTest::newRow("tab and line ends") << QString("a\tb\nc\rd") << true;
    QTest::newRow("DEL and C1") << QString("\x7f") + QChar(0x85) << true;
    QTest::newRow("U+FFFD and a pair")
        << QString(QChar(0xFFFD)) + QString::fromUtf8("\xf0\x9f\x98\x80") << true;
}

// A value XML 1.0 cannot hold, in any field of any entry: the save changes no
// file (no backup turns over either) and the user is told; the next start
// loads the previous list. A value it can hold is read back unchanged.
void TestServerStore::unstorableValueChangesNoFile()
{
    QFETCH(QString, value);
    QFETCH(bool, storable);
    for (int field = 0; field < 5; ++field) {
        FakePlatform fake;
        const QList<ServerInfo> previous = twoServers();
        ServerStore::Save(storeFolder(fake), previous);
        ServerStore::Save(storeFolder(fake), previous);
        const FileMap before = filesIn(storeFolder(fake));

        QList<ServerInfo> servers = twoServers();
        ServerInfo& s = servers[1];
        QString* fields[] = {&s.mIdentification, &s.mUserName, &s.mServerNameOrIP,
                             &s.mDirectoryPath, &s.mIconFilePath};
        *fields[field] += value;
        {
            App app;
            app.Event_Opening();
            workingList(app, servers);
            app.mRegServerListIsDirty = true;
            app.SaveRegsterServer();
            app.Event_Closing();
        }
        const QList<ServerInfo> loaded = ServerStore::Load(storeFolder(fake)).value();
        if (storable) {
            QCOMPARE(loaded, servers);
            QVERIFY(fake.messageBox.shown.isEmpty());
            continue;
        }
        QCOMPARE(filesIn(storeFolder(fake)), before);
        QCOMPARE(loaded, previous);
        QCOMPARE(fake.messageBox.shown.size(), 1);
        QVERIFY2(fake.messageBox.shown.first().contains(QStringLiteral("could not be saved")) &&
                     fake.messageBox.shown.first().contains(QStringLiteral("entry 2")),
                 qPrintable(fake.messageBox.shown.first()));
        QVERIFY_THROWS_EXCEPTION(AppException, ServerStore::Serialise(servers));
    }
}

int main(int argc, char** argv)
{
    QuillmereApplication application(argc, argv);
    TestServerStore test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_serverstore.moc"

// The working list of registered servers without any window: loading, adding
// and removing with the save at once, the changed mark, the save that writes
// only what the store does not hold yet, and a save that fails.

#include "FakePlatform.h"
#include "ServerFixtures.h"
#include "core/RegisteredServerList.h"
#include "core/ServerStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

namespace {

QList<ServerInfo> Servers(const QStringList& ids)
{
    QList<ServerInfo> servers;
    for (const QString& id : ids)
        servers << MakeServer(id, "user", id + ".example", "/srv/" + id, "");
    return servers;
}

// The store folder of the fake platform and what lies in it: each file's
// name and the identifiers it holds, "(none)" when it holds no entries.
class Store
{
public:
    explicit Store(const FakePlatform& fake)
        : mFolder(ServerStore::StoreFolder(fake.folders.appData))
    {
    }
    QString Folder() const { return mFolder; }
    QStringList Files() const
    {
        QStringList lines;
        const QDir dir(mFolder);
        for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden, QDir::Name)) {
            QFile file(dir.filePath(name));
            if (!file.open(QIODevice::ReadOnly))
                return {name + ": unreadable"};
            const QStringList ids = Ids(ServerStore::Parse(file.readAll()));
            lines << name + ": " + (ids.isEmpty() ? QStringLiteral("(none)") : ids.join(','));
        }
        return lines;
    }
    // A file where the store folder should be: no save can make it.
    void Block() const
    {
        if (QFileInfo(mFolder).isDir())
            QVERIFY(QDir().rename(mFolder, mFolder + ".away"));
        QVERIFY(QDir().mkpath(QFileInfo(mFolder).path()));
        QFile blocker(mFolder);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    }
    void Unblock() const
    {
        QVERIFY(QFile::remove(mFolder));
        if (QFileInfo(mFolder + ".away").isDir())
            QVERIFY(QDir().rename(mFolder + ".away", mFolder));
    }

private:
    QString mFolder;
};

const QString Current = QStringLiteral("RegsteredServer.xml: ");
const QString Backup1 = QStringLiteral("RegsteredServer(1).xml: ");
const QString Backup2 = QStringLiteral("RegsteredServer(2).xml: ");

} // namespace

class TestRegisteredServerList : public QObject
{
    Q_OBJECT
private slots:
    void loading_data();
    void loading();
    void changesAreSavedAtOnce_data();
    void changesAreSavedAtOnce();
    void saveWritesOnlyAChangedListNotYetStored();
    void failedSaveIsToldAndTriedAgain();
};

void TestRegisteredServerList::loading_data()
{
    QTest::addColumn<QString>("store"); // what lies at the store's name
    QTest::addColumn<QStringList>("ids");
    QTest::addColumn<bool>("told");
    QTest::newRow("no store: the list stays") << "none" << QStringList{"kept"} << false;
    QTest::newRow("store: its entries, in file order")
        << "file" << QStringList{"beta", "alpha"} << false;
    QTest::newRow("store that is no file: empty, and the user is told")
        << "folder" << QStringList{} << true;
    QTest::newRow("store that is no XML: empty, and the user is told")
        << "damaged" << QStringList{} << true;
}

// What loading leaves: the entries, and a list not marked as changed.
void TestRegisteredServerList::loading()
{
    QFETCH(QString, store);
    QFETCH(QStringList, ids);
    QFETCH(bool, told);
    FakePlatform fake;
    const Store folder(fake);
    const QString file = QDir(folder.Folder()).filePath(ServerStore::StoreFileName());
    if (store == "file")
        ServerStore::Save(folder.Folder(), Servers({"beta", "alpha"}));
    if (store == "folder")
        QVERIFY(QDir().mkpath(file));
    if (store == "damaged") {
        QVERIFY(QDir().mkpath(folder.Folder()));
        QFile damaged(file);
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        damaged.write("<ServerList><Server ID=");
    }

    RegisteredServerList list;
    list.Adopt(Servers({"kept"}));
    QVERIFY(!list.mIsDirty);
    list.mIsDirty = true;
    list.Load();
    QCOMPARE(Ids(list.Servers()), ids);
    QCOMPARE(list.mIsDirty, store == "none");
    QCOMPARE(fake.messageBox.shown.size(), told ? 1 : 0);
    if (told)
        QVERIFY2(fake.messageBox.shown.first().contains(QStringLiteral("could not be read")),
                 qPrintable(fake.messageBox.shown.first()));
}

void TestRegisteredServerList::changesAreSavedAtOnce_data()
{
    QTest::addColumn<QStringList>("loaded");
    QTest::addColumn<QString>("change"); // "add <id>" or "remove <index>"
    QTest::addColumn<QStringList>("ids");
    QTest::addColumn<QStringList>("files"); // the store folder afterwards
    QTest::newRow("add to no store")
        << QStringList{} << "add delta" << QStringList{"delta"} << QStringList{Current + "delta"};
    QTest::newRow("add at the end")
        << QStringList{"alpha", "beta"} << "add delta" << QStringList{"alpha", "beta", "delta"}
        << QStringList{Backup1 + "alpha,beta", Current + "alpha,beta,delta"};
    QTest::newRow("remove the first")
        << QStringList{"alpha", "beta", "gamma"} << "remove 0" << QStringList{"beta", "gamma"}
        << QStringList{Backup1 + "alpha,beta,gamma", Current + "beta,gamma"};
    QTest::newRow("remove the middle")
        << QStringList{"alpha", "beta", "gamma"} << "remove 1" << QStringList{"alpha", "gamma"}
        << QStringList{Backup1 + "alpha,beta,gamma", Current + "alpha,gamma"};
    QTest::newRow("remove the only one: no store is left")
        << QStringList{"alpha"} << "remove 0" << QStringList{} << QStringList{Backup1 + "alpha"};
    QTest::newRow("remove past the end: nothing changes")
        << QStringList{"alpha", "beta"} << "remove 2" << QStringList{"alpha", "beta"}
        << QStringList{Current + "alpha,beta"};
    QTest::newRow("remove before the start: nothing changes")
        << QStringList{"alpha"} << "remove -1" << QStringList{"alpha"}
        << QStringList{Current + "alpha"};
}

// A change marks the list and is in the store when the call returns; a
// removal that finds no entry changes nothing and writes nothing.
void TestRegisteredServerList::changesAreSavedAtOnce()
{
    QFETCH(QStringList, loaded);
    QFETCH(QString, change);
    QFETCH(QStringList, ids);
    QFETCH(QStringList, files);
    FakePlatform fake;
    const Store store(fake);
    if (!loaded.isEmpty())
        ServerStore::Save(store.Folder(), Servers(loaded));
    RegisteredServerList list;
    list.Load();
    QCOMPARE(Ids(list.Servers()), loaded);

    const QString argument = change.section(' ', 1);
    bool changed = true;
    if (change.startsWith("add")) {
        const ServerInfo added = Servers({argument}).first();
        list.Add(added);
        QCOMPARE(list.Servers().last(), added);
    } else {
        changed = list.Remove(argument.toInt());
        QCOMPARE(changed, ids != loaded);
    }
    QCOMPARE(Ids(list.Servers()), ids);
    QCOMPARE(list.mIsDirty, changed);
    QCOMPARE(store.Files(), files);
    QVERIFY(fake.messageBox.shown.isEmpty());
}

// The save that the closing makes: a list not changed in this run is not
// written, nor is one the store holds as it stands because this run saved it;
// a changed list the store does not hold is.
void TestRegisteredServerList::saveWritesOnlyAChangedListNotYetStored()
{
    FakePlatform fake;
    const Store store(fake);
    ServerStore::Save(store.Folder(), Servers({"alpha", "beta"}));
    RegisteredServerList list;
    list.Load();

    list.Save();
    QCOMPARE(store.Files(), QStringList{Current + "alpha,beta"});

    // Marked as changed, the list is written even though it reads as loaded.
    list.mIsDirty = true;
    list.Save();
    QCOMPARE(store.Files(), (QStringList{Backup1 + "alpha,beta", Current + "alpha,beta"}));

    // Saved as it changed: nothing is left to write, and the backups stay.
    list.Add(Servers({"gamma"}).first());
    const QStringList afterAdd{Backup1 + "alpha,beta", Backup2 + "alpha,beta",
                               Current + "alpha,beta,gamma"};
    QCOMPARE(store.Files(), afterAdd);
    list.Save();
    list.Save();
    QCOMPARE(store.Files(), afterAdd);
    QVERIFY(list.mIsDirty);
    QVERIFY(fake.messageBox.shown.isEmpty());
}

// A save that fails tells the user each time and leaves the store as it was;
// the list stays marked, so that the next save writes it once it can. A
// change undone meanwhile, back to what this run last stored, needs no save.
void TestRegisteredServerList::failedSaveIsToldAndTriedAgain()
{
    FakePlatform fake;
    const Store store(fake);
    RegisteredServerList list;
    list.Load();
    list.Add(Servers({"alpha"}).first());
    QCOMPARE(store.Files(), QStringList{Current + "alpha"});

    store.Block();
    list.Add(Servers({"beta"}).first());
    QCOMPARE(Ids(list.Servers()), (QStringList{"alpha", "beta"}));
    QCOMPARE(fake.messageBox.shown.size(), 1);
    QVERIFY2(fake.messageBox.shown.last().contains(QStringLiteral("could not be saved")),
             qPrintable(fake.messageBox.shown.last()));
    list.Save();
    QCOMPARE(fake.messageBox.shown.size(), 2);
    QVERIFY2(fake.messageBox.shown.last().contains(QStringLiteral("could not be saved")),
             qPrintable(fake.messageBox.shown.last()));

    // Undone: the store holds the list as it stands, and nothing is tried.
    QVERIFY(list.Remove(1));
    list.Save();
    QCOMPARE(fake.messageBox.shown.size(), 2);

    list.Add(Servers({"gamma"}).first());
    QCOMPARE(fake.messageBox.shown.size(), 3);
    store.Unblock();
    QCOMPARE(store.Files(), QStringList{Current + "alpha"});
    QVERIFY(list.mIsDirty);
    list.Save();
    QCOMPARE(store.Files(), (QStringList{Backup1 + "alpha", Current + "alpha,gamma"}));
    QCOMPARE(fake.messageBox.shown.size(), 3);
}

QTEST_GUILESS_MAIN(TestRegisteredServerList)
#include "tst_registeredserverlist.moc"

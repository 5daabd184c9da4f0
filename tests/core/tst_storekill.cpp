// A save killed at any moment leaves a complete store: the list as it was
// before that save or as it is after it, never a missing or half-written file.

#include "core/AppException.h"
#include "core/ServerStore.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <csignal>

class TestStoreKill : public QObject
{
    Q_OBJECT
private slots:
    void killedSaveLeavesCompleteStore();
    void twoSaversAtOnceBothSucceed();
};

void TestStoreKill::killedSaveLeavesCompleteStore()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("com.quillmere.app"));
    const QString helper = QStringLiteral(QM_TEST_HELPER_DIR "/helper_storesaver");

    const quint32 seed = QRandomGenerator::global()->generate();
    qInfo("random seed %u", seed);
    QRandomGenerator random(seed);

    QSet<QString> seen; // first identifier of each store found after a kill
    for (int round = 0; round < 100; ++round) {
        QProcess saver;
        saver.start(helper, {folder});
        QVERIFY2(saver.waitForReadyRead(10000), qPrintable(saver.errorString()));
        // Saves sync to disk, so their time varies from machine to machine:
        // time the first one and kill within the next two save times.
        QElapsedTimer clock;
        clock.start();
        QByteArray output = saver.readAll();
        while (!output.contains("saved")) {
            QVERIFY(saver.waitForReadyRead(10000));
            output += saver.readAll();
        }
        const qint64 oneSave = std::max<qint64>(clock.nsecsElapsed() / 1000, 500);
        QThread::usleep(static_cast<unsigned long>(random.bounded(2 * oneSave)));
        ::kill(static_cast<pid_t>(saver.processId()), SIGKILL);
        QVERIFY(saver.waitForFinished(10000));

        std::optional<QList<ServerInfo>> store;
        try {
            store = ServerStore::Load(folder);
        } catch (const AppException& e) {
            QFAIL(qPrintable(e.message()));
        }
        QVERIFY2(store.has_value(),
                 qPrintable(QStringLiteral("no store after round %1").arg(round)));
        const qsizetype size = store->size();
        QVERIFY2(size == 3 || size == 300, qPrintable(QString::number(size)));
        QCOMPARE(store->constLast().mIdentification,
                 QStringLiteral("%1-%2").arg(size == 3 ? "short" : "long").arg(size - 1));
        seen.insert(store->constFirst().mIdentification);

        // Every backup is complete too.
        for (int n = 1; n <= 10; ++n) {
            const QString name = QStringLiteral("RegsteredServer(%1).xml").arg(n);
            QFile f(QDir(folder).filePath(name));
            if (!f.open(QIODevice::ReadOnly))
                continue;
            qsizetype entries = -1;
            try {
                entries = ServerStore::Parse(f.readAll(), name).size();
            } catch (const AppException& e) {
                QFAIL(qPrintable(e.message()));
            }
            QVERIFY2(entries == 3 || entries == 300, qPrintable(name));
        }
    }
    // The saver really alternated: both lists were found.
    QCOMPARE(seen, (QSet<QString>{"short-0", "long-0"}));
}

// Two running instances saving at the same moment take turns: every save of
// both succeeds, and the store and its backups stay whole.
void TestStoreKill::twoSaversAtOnceBothSucceed()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("com.quillmere.app"));
    const QString helper = QStringLiteral(QM_TEST_HELPER_DIR "/helper_storesaver");
    QProcess savers[2];
    for (QProcess& saver : savers)
        saver.start(helper, {folder, QStringLiteral("150")});
    for (QProcess& saver : savers) {
        QVERIFY2(saver.waitForFinished(120000), qPrintable(saver.errorString()));
        QVERIFY2(saver.exitStatus() == QProcess::NormalExit && saver.exitCode() == 0,
                 saver.readAllStandardError().constData());
        QCOMPARE(saver.readAllStandardOutput().count("saved"), 150);
    }
    const QList<ServerInfo> store = ServerStore::Load(folder).value();
    QVERIFY2(store.size() == 3 || store.size() == 300, qPrintable(QString::number(store.size())));
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    QCOMPARE(names.size(), 11); // the store and ten backups, nothing else
    for (const QString& name : names) {
        QFile f(QDir(folder).filePath(name));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const qsizetype entries = ServerStore::Parse(f.readAll(), name).size();
        QVERIFY2(entries == 3 || entries == 300, qPrintable(name));
    }
}

QTEST_GUILESS_MAIN(TestStoreKill)
#include "tst_storekill.moc"

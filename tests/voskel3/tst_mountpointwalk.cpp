// The mount library's look-up of a mount point: resolved against the mount
// table given, one component at a time, and never looked at itself once the
// table names it; and the bounded process the look-up runs in.

#include "voskel3/MountPointWalk.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

Q_DECLARE_METATYPE(voskel3::PointState)

using voskel3::PointState;

class TestMountPointWalk : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();

    void resolvesAgainstTheTable_data();
    void resolvesAgainstTheTable();
    void boundedLookUpAnswersTheSame();
    void workThatHangsIsGivenUpAndEnded();

private:
    QString at(const QString& name) const { return mRoot + "/" + name; }

    QTemporaryDir mDir;
    QString mRoot; // mDir's path with its links resolved
};

void TestMountPointWalk::initTestCase()
{
    QVERIFY(mDir.isValid());
    mRoot = QFileInfo(mDir.path()).canonicalFilePath();
    QVERIFY(QDir().mkpath(at("volumes/folder")));
    QVERIFY(QDir().mkpath(at("volumes/listed")));
    QFile file(at("volumes/file"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Links as a user would make them, in a folder of their own.
    QVERIFY(QDir().mkpath(at("links")));
    QVERIFY(QFile::link(at("volumes/listed"), at("links/to listed")));
    QVERIFY(QFile::link("../volumes/listed", at("links/relative")));
    QVERIFY(QFile::link(at("links/to listed"), at("links/to a link")));
    QVERIFY(QFile::link(at("volumes"), at("links/volumes")));
    QVERIFY(QFile::link(at("volumes/gone"), at("links/to gone")));
    QVERIFY(QFile::link(at("volumes/nowhere"), at("links/dangling")));
    QVERIFY(QFile::link(at("links/loop"), at("links/loop")));
    QVERIFY(QFile::link(at("volumes/folder"), at("links/to folder")));
}

void TestMountPointWalk::resolvesAgainstTheTable_data()
{
    QTest::addColumn<QString>("point"); // under the test's folder
    QTest::addColumn<PointState>("state");
    QTest::addColumn<QString>("path"); // the resolved path, or "" when there is none

    // "volumes/listed" and "volumes/gone" are in the table; "gone" does not
    // exist at all, so only the table can tell: it is never looked at.
    const PointState mounted = PointState::Mounted;
    QTest::newRow("listed, by name") << "volumes/listed" << mounted << "volumes/listed";
    QTest::newRow("listed, slash at the end") << "volumes/listed//" << mounted << "volumes/listed";
    QTest::newRow("listed, dot at the end") << "volumes/listed/." << mounted << "volumes/listed";
    QTest::newRow("listed, through ..")
        << "volumes/folder/../listed" << mounted << "volumes/listed";
    QTest::newRow("listed, by a link") << "links/to listed" << mounted << "volumes/listed";
    QTest::newRow("listed, by a link, dot") << "links/to listed/." << mounted << "volumes/listed";
    QTest::newRow("listed, by a relative link") << "links/relative" << mounted << "volumes/listed";
    QTest::newRow("listed, by a link to a link")
        << "links/to a link" << mounted << "volumes/listed";
    QTest::newRow("listed, by a linked folder")
        << "links/volumes/listed" << mounted << "volumes/listed";
    QTest::newRow("not there, by name") << "volumes/gone" << mounted << "volumes/gone";
    QTest::newRow("not there, dot at the end") << "volumes/gone/." << mounted << "volumes/gone";
    QTest::newRow("not there, by a link") << "links/to gone" << mounted << "volumes/gone";
    QTest::newRow("not there, by a link, dot") << "links/to gone/./" << mounted << "volumes/gone";

    QTest::newRow("a folder") << "volumes/folder" << PointState::Ready << "volumes/folder";
    QTest::newRow("a folder by a link")
        << "links/to folder/" << PointState::Ready << "volumes/folder";
    QTest::newRow("out of a listed one") << "volumes/listed/.." << PointState::Ready << "volumes";
    QTest::newRow("missing, parent there") << "volumes/new" << PointState::Created << "volumes/new";
    QTest::newRow("missing, slash at the end")
        << "volumes/newer/" << PointState::Created << "volumes/newer";
    QTest::newRow("missing, dot at the end") << "volumes/newest/." << PointState::Unusable << "";
    QTest::newRow("missing parent") << "volumes/none/new" << PointState::Unusable << "";
    QTest::newRow("a dangling link") << "links/dangling" << PointState::Unusable << "";
    QTest::newRow("a link loop") << "links/loop" << PointState::Unusable << "";
    QTest::newRow("a file") << "volumes/file" << PointState::Unusable << "";
    QTest::newRow("below a file") << "volumes/file/x" << PointState::Unusable << "";
}

void TestMountPointWalk::resolvesAgainstTheTable()
{
    QFETCH(QString, point);
    QFETCH(PointState, state);
    QFETCH(QString, path);
    const std::vector<std::string> table{"/", QFile::encodeName(at("volumes/listed")).toStdString(),
                                         QFile::encodeName(at("volumes/gone")).toStdString()};

    const voskel3::PointCheck check =
        voskel3::walkMountPoint(QFile::encodeName(at(point)).toStdString(), table, true);
    QCOMPARE(check.state, state);
    QCOMPARE(QString::fromStdString(check.path), path.isEmpty() ? QString() : at(path));
    if (state == PointState::Created) {
        QVERIFY(QFileInfo(at(path)).isDir());
        QVERIFY(QDir().rmdir(at(path)));
    }
    QVERIFY2(!QFileInfo::exists(at("volumes/gone")), "nothing is made at a listed point");
    QVERIFY(!QFileInfo::exists(at("volumes/newest")));
    QVERIFY(!QFileInfo::exists(at("volumes/nowhere")));
}

// The bounded look-up reads the real table: the test's folder is no mount
// point, the root folder always is.
void TestMountPointWalk::boundedLookUpAnswersTheSame()
{
    const auto deadline = voskel3::Clock::now() + std::chrono::seconds(60);
    voskel3::PointCheck check = voskel3::checkMountPoint(
        QFile::encodeName(at("links/to folder")).toStdString(), false, deadline);
    QCOMPARE(check.state, PointState::Ready);
    QCOMPARE(QString::fromStdString(check.path), at("volumes/folder"));

    check = voskel3::checkMountPoint("/", false, deadline);
    QCOMPARE(check.state, PointState::Mounted);
    check = voskel3::checkMountPoint("/.", false, deadline);
    QCOMPARE(check.state, PointState::Mounted);

    check = voskel3::checkMountPoint(QFile::encodeName(at("volumes/made")).toStdString(), true,
                                     deadline);
    QCOMPARE(check.state, PointState::Created);
    QVERIFY(QFileInfo(at("volumes/made")).isDir());
    QVERIFY(QDir().rmdir(at("volumes/made")));
}

namespace {
// Opens a FIFO for reading: blocks until a writer comes, which none does.
void openFifo(void* answer, const void* context)
{
    const int fd = ::open(static_cast<const char*>(context), O_RDONLY);
    *static_cast<int*>(answer) = fd;
}
} // namespace

// Work that blocks (as a look at a file system that does not answer would)
// is given up on at the deadline, and its process does not go on with it.
void TestMountPointWalk::workThatHangsIsGivenUpAndEnded()
{
    const QByteArray fifo = QFile::encodeName(at("fifo"));
    QCOMPARE(::mkfifo(fifo.constData(), 0600), 0);

    int answer = -2;
    QElapsedTimer t;
    t.start();
    QVERIFY(!voskel3::runApart(&answer, sizeof answer, openFifo, fifo.constData(),
                               voskel3::Clock::now() + std::chrono::milliseconds(300)));
    QVERIFY2(t.elapsed() < 20000, qPrintable(QString::number(t.elapsed())));
    QCOMPARE(answer, -2);
    // The reader is gone: a writer that won't wait finds nobody at the other end.
    QTRY_COMPARE_WITH_TIMEOUT(
        [&] {
            const int fd = ::open(fifo.constData(), O_WRONLY | O_NONBLOCK);
            const int error = fd < 0 ? errno : 0;
            if (fd >= 0)
                ::close(fd);
            return error;
        }(),
        ENXIO, 20000);

    // Work that is done in time answers.
    const auto copyIn = [](void* into, const void* from) {
        *static_cast<int*>(into) = *static_cast<const int*>(from);
    };
    const int given = 42;
    QVERIFY(voskel3::runApart(&answer, sizeof answer, copyIn, &given,
                              voskel3::Clock::now() + std::chrono::seconds(60)));
    QCOMPARE(answer, 42);
}

QTEST_GUILESS_MAIN(TestMountPointWalk)
#include "tst_mountpointwalk.moc"

// The service browse: `dns-sd -B` lines parsed into events, the event
// history replayed into record texts, chunks cut anywhere, and the browse
// run through the platform's tools with the chore feeding the parser.

#include "FakePlatform.h"
#include "NetSearchFixtures.h"
#include "core/AsyncShellClass.h"
#include "netsearch/mDNS.h"

#include <QProcess>
#include <QTest>

using namespace mDNS;
using namespace NetSearchFixtures;

namespace {
const QString BuildBox = "10:15:02.350  Add        3   4 local.               _ssh._tcp.           "
                         "build  box\n";
const QString Nas =
    "10:15:02.351  Add        2   9 local.               _ssh._tcp.           nas\n";
const QString Header = "Browsing for _ssh._tcp.\n"
                       "DATE: ---Tue 09 Sep 2031---\n"
                       "10:15:02.101  ...STARTING...\n"
                       "Timestamp     A/R    Flags  if Domain               Service Type         "
                       "Instance Name\n";

QString Line(const char* state, const char* ifnum, const char* name)
{
    return QString("10:16:40.002  %1        0   %2 local.               _ssh._tcp.           %3\n")
        .arg(state, ifnum, name);
}

QStringList Records(const QStringList& chunks)
{
    mDNS_Search search;
    for (const QString& c : chunks)
        search.GenerateDNSSDInfo(c);
    search.TimerAction();
    return search.GetListStr();
}
} // namespace

class TestMDns : public QObject
{
    Q_OBJECT
private slots:
    void init() { mFake = std::make_unique<FakePlatform>(); }
    void cleanup() { mFake.reset(); }
    void lineParsing_data();
    void lineParsing();
    void workedExample();
    void replay_data();
    void replay();
    void lineCutAcrossChunks();
    void historyIsCompactedToWhatStillStands();
    void memoryStaysBoundedUnderChurn();
    void recordFields_data();
    void recordFields();
    void choreStartsOnlyWithASearch();
    void browseRunsThroughThePlatformTools();

private:
    std::unique_ptr<FakePlatform> mFake;
};

void TestMDns::lineParsing_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("fields");
    QTest::newRow("two blanks in name")
        << BuildBox.trimmed()
        << QStringList{"10:15:02.350", "Add", "3", "4", "local.", "_ssh._tcp.", "build box"};
    QTest::newRow("one word name")
        << Nas.trimmed()
        << QStringList{"10:15:02.351", "Add", "2", "9", "local.", "_ssh._tcp.", "nas"};
    QTest::newRow("blanks everywhere")
        << QString("  t   Rmv  0  12  a.b.  _ssh._tcp.   Bob's   MacBook Pro  ")
        << QStringList{"t", "Rmv", "0", "12", "a.b.", "_ssh._tcp.", "Bob's MacBook Pro"};
    QTest::newRow("short") << QString("t Add 2") << QStringList{"t", "Add", "2", "", "", "", ""};
}

void TestMDns::lineParsing()
{
    QFETCH(QString, line);
    QFETCH(QStringList, fields);
    const mDNS_Info e(line);
    QCOMPARE((QStringList{e.mTimeStamp, e.mAddRemoveState, e.mFlag, e.mInterface, e.mDomain,
                          e.mServiceType, e.mInstance}),
             fields);
    const mDNS_Info copy(e);
    QCOMPARE(copy.RecordText(), fields.join(','));
}

void TestMDns::workedExample()
{
    mDNS_Search search;
    search.TimerAction();
    QVERIFY(search.GetListStr().isEmpty());
    search.GenerateDNSSDInfo(Header);
    search.TimerAction();
    QVERIFY(search.History().isEmpty());
    QVERIFY(search.GetListStr().isEmpty());

    search.GenerateDNSSDInfo(BuildBox + Nas);
    QCOMPARE(search.History().size(), 2);
    search.TimerAction();
    QCOMPARE(search.GetListStr(), (QStringList{"10:15:02.350,Add,3,4,local.,_ssh._tcp.,build box",
                                               "10:15:02.351,Add,2,9,local.,_ssh._tcp.,nas"}));

    search.GenerateDNSSDInfo(Line("Rmv", "4", "build  box"));
    search.TimerAction();
    QCOMPARE(search.History().size(), 3);
    QCOMPARE(search.GetListStr(), QStringList{"10:15:02.351,Add,2,9,local.,_ssh._tcp.,nas"});

    // When every service has gone the record texts are empty again.
    search.GenerateDNSSDInfo(Line("Rmv", "9", "nas"));
    search.TimerAction();
    QVERIFY(search.GetListStr().isEmpty());
}

void TestMDns::replay_data()
{
    QTest::addColumn<QStringList>("chunks");
    QTest::addColumn<QStringList>("instances"); // "<if>:<name>" of the record texts
    QTest::newRow("other interface stays")
        << QStringList{Line("Add", "4", "a"), Line("Add", "9", "a"), Line("Rmv", "4", "a")}
        << QStringList{"9:a"};
    QTest::newRow("letter case ignored")
        << QStringList{Line("Add", "4", "Alpha"), Line("Rmv", "4", "aLPHA")} << QStringList{};
    QTest::newRow("rmv without add")
        << QStringList{Line("Add", "4", "a"), Line("Rmv", "4", "b")} << QStringList{"4:a"};
    QTest::newRow("twice on one interface, one rmv")
        << QStringList{Line("Add", "4", "a"), Line("Add", "4", "a"), Line("Add", "5", "b"),
                       Line("Rmv", "4", "a")}
        << QStringList{"5:b"};
    QTest::newRow("back again at its newest place")
        << QStringList{Line("Add", "4", "a"), Line("Add", "4", "b"), Line("Rmv", "4", "a"),
                       Line("Add", "4", "a")}
        << QStringList{"4:b", "4:a"};
    QTest::newRow("one goes, another comes")
        << QStringList{Line("Add", "4", "a") + Line("Rmv", "4", "a") + Line("Add", "4", "c")}
        << QStringList{"4:c"};
    QTest::newRow("other states passed over")
        << QStringList{"t Added 0 4 local. _ssh._tcp. x\n", "error: could not Add anything now\n"}
        << QStringList{};
    QTest::newRow("headers and noise")
        << QStringList{Header, "dns-sd: command not found\n", "\n\n"} << QStringList{};
    // A line too long to carry is dropped to its end: no part of it is read
    // as a line of its own, however the chunks cut it.
    const QString tooLong = QString("10:16:40.002  Add  2  4 local. _ssh._tcp. ") +
                            QString(mDNS_Search::MaxCarriedLine, 'x');
    const QString tail = " y Add 2 4 local. _ssh._tcp. evil\n";
    QTest::newRow("over-long line, its end in the next chunk")
        << QStringList{tooLong, tail + Line("Add", "4", "a")} << QStringList{"4:a"};
    QTest::newRow("over-long line over three chunks")
        << QStringList{tooLong, "10:16:40.002",
                       "  Add 2 4 local. _ssh._tcp. evil\n" + Line("Add", "4", "a")}
        << QStringList{"4:a"};
    QTest::newRow("over-long line ends where a chunk ends")
        << QStringList{tooLong, tail, Line("Add", "4", "a")} << QStringList{"4:a"};
}

void TestMDns::replay()
{
    QFETCH(QStringList, chunks);
    QFETCH(QStringList, instances);
    QStringList got;
    for (const QString& r : Records(chunks)) {
        const QStringList p = r.split(',');
        got << p.at(3) + ":" + p.at(6);
    }
    QCOMPARE(got, instances);
}

void TestMDns::lineCutAcrossChunks()
{
    const QString output = Header + BuildBox + Nas + Line("Rmv", "4", "build box") +
                           Line("Add", "7", "Bob's MacBook Pro");
    const QStringList whole = Records({output});
    QCOMPARE(whole.size(), 2);
    for (qsizetype cut = 1; cut < output.size(); ++cut) {
        const QStringList got = Records({output.left(cut), output.mid(cut)});
        QVERIFY2(got == whole, qPrintable(QString("cut at %1").arg(cut)));
    }
    // Three pieces, one of them without any line end.
    QCOMPARE(Records({Nas.left(5), Nas.mid(5, 20), Nas.mid(25)}),
             QStringList{"10:15:02.351,Add,2,9,local.,_ssh._tcp.,nas"});
    // A line still unfinished is not parsed yet.
    QVERIFY(Records({Nas.chopped(1)}).isEmpty());
}

void TestMDns::historyIsCompactedToWhatStillStands()
{
    // Services that stay (one of them announced twice on one interface, one
    // on two interfaces) among many that come and go: the history stays
    // within its bound, and replaying it gives the record texts, in order,
    // whenever it was compacted.
    mDNS_Search search;
    search.GenerateDNSSDInfo(Line("Add", "4", "stays") + Line("Add", "4", "twice"));
    const qsizetype churners = 3 * mDNS_Search::HistoryBound;
    for (int i = 0; i < churners; ++i) {
        const QByteArray name = "churner " + QByteArray::number(i);
        search.GenerateDNSSDInfo(Line("Add", "5", name.constData()));
        if (i == churners / 3)
            search.GenerateDNSSDInfo(Line("Add", "4", "twice") + Line("Add", "9", "stays"));
        search.GenerateDNSSDInfo(Line("Rmv", "5", name.constData()));
        QVERIFY2(search.History().size() <= mDNS_Search::HistoryBound,
                 qPrintable(QString::number(search.History().size())));
    }
    search.TimerAction();
    QStringList replayed;
    for (const mDNS_Info& e : Survivors(search.History()))
        replayed << e.RecordText();
    QCOMPARE(replayed, search.GetListStr());
    QStringList instances;
    for (const QString& r : search.GetListStr())
        instances << r.section(',', 3, 3) + ":" + r.section(',', 6);
    QCOMPARE(instances, (QStringList{"4:stays", "4:twice", "4:twice", "9:stays"}));

    // Later events change the compacted history as they would the whole one.
    search.GenerateDNSSDInfo(Line("Rmv", "4", "TWICE") + Line("Add", "4", "last"));
    search.TimerAction();
    instances.clear();
    for (const QString& r : search.GetListStr())
        instances << r.section(',', 3, 3) + ":" + r.section(',', 6);
    QCOMPARE(instances, (QStringList{"4:stays", "9:stays", "4:last"}));

    // Once every service has gone, the record texts are empty, compacted or not.
    for (const char* name : {"stays", "last"})
        search.GenerateDNSSDInfo(Line("Rmv", "4", name));
    search.GenerateDNSSDInfo(Line("Rmv", "9", "stays"));
    search.TimerAction();
    QVERIFY(search.GetListStr().isEmpty());

    // A compaction that leaves nothing standing empties the list too.
    mDNS_Search gone;
    gone.GenerateDNSSDInfo(Line("Rmv", "4", "never there"));
    for (qsizetype i = 0; i < mDNS_Search::HistoryBound / 2; ++i) {
        gone.GenerateDNSSDInfo(Line("Add", "4", "x"));
        gone.TimerAction();
        QCOMPARE(gone.GetListStr().size(), 1);
        gone.GenerateDNSSDInfo(Line("Rmv", "4", "x"));
    }
    QVERIFY(gone.History().isEmpty());
    gone.TimerAction();
    QVERIFY(gone.GetListStr().isEmpty());
}

void TestMDns::memoryStaysBoundedUnderChurn()
{
    // 100,000 services announced and each removed again: a host on the
    // local network can send that, and more. The history kept every one
    // (some 150 MB for these).
    const int pairs = 100000;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // A sanitized build keeps freed memory aside to catch its use (up to
    // 256 MB), which would read as held: the figure is the program's own.
    const QString sanitizer = environment.value("ASAN_OPTIONS");
    environment.insert("ASAN_OPTIONS",
                       (sanitizer.isEmpty() ? "" : sanitizer + ":") + "quarantine_size_mb=0");
    QProcess helper;
    helper.setProcessEnvironment(environment);
    helper.start(QStringLiteral(QM_TEST_HELPER_DIR "/helper_browsechurn"),
                 {QString::number(pairs)});
    QVERIFY2(helper.waitForFinished(180000), "the helper did not finish");
    QCOMPARE(helper.exitCode(), 0);
    QStringList lines =
        QString::fromUtf8(helper.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    QVERIFY(!lines.isEmpty() && lines.last().startsWith("peak KiB: "));
    const qint64 peakKiB = lines.takeLast().mid(10).toLongLong();
    // The list shows what stands: the last service only.
    QCOMPARE(lines, QStringList{QString("10:16:40.002,Add,2,4,local.,_ssh._tcp.,churning service "
                                        "number %1")
                                    .arg(pairs)});
    QVERIFY2(peakKiB > 0 && peakKiB < 48 * 1024, qPrintable(QString::number(peakKiB)));
}

void TestMDns::recordFields_data()
{
    QTest::addColumn<QString>("record");
    QTest::addColumn<qint64>("ifnum");
    QTest::addColumn<QString>("host");
    QTest::newRow("plain") << "t,Add,3,4,local.,_ssh._tcp.,build box" << qint64(4)
                           << "build box.local";
    QTest::newRow("commas kept") << "t,Add,3,12,local.,_ssh._tcp.,a,b,,c" << qint64(12)
                                 << "a,b,,c.local";
    QTest::newRow("trailing dot only") << "t,Add,3,4,a.b.,_ssh._tcp.,x" << qint64(4) << "x.a.b";
    QTest::newRow("no trailing dot") << "t,Add,3,4,a.b,_ssh._tcp.,x" << qint64(4) << "x.a.b";
    QTest::newRow("hostile name") << "t,Add,2,2,local.,_ssh._tcp.,x$(touch CANARY)" << qint64(2)
                                  << "x$(touch CANARY).local";
}

void TestMDns::recordFields()
{
    QFETCH(QString, record);
    QFETCH(qint64, ifnum);
    QFETCH(QString, host);
    const std::optional<RecordFields> f = ParseRecordText(record);
    QVERIFY(f);
    QCOMPARE(f->interfaceNumber, ifnum);
    QCOMPARE(f->hostName, host);
    QVERIFY(!ParseRecordText("t,Add,3,4,local.,_ssh._tcp."));
}

void TestMDns::choreStartsOnlyWithASearch()
{
    mDnsChore chore;
    chore.StartTimer();
    QVERIFY(!chore.isActive());
    QCOMPARE(chore.interval(), IntervalTimer::DefaultPeriod);
    mDNS_Search search;
    chore.Prepare(&search, 500);
    QCOMPARE(chore.interval(), 500);
    chore.StartTimer();
    QVERIFY(chore.isActive());
}

void TestMDns::browseRunsThroughThePlatformTools()
{
    // The browse prints the transcript in three pieces, each of the first two
    // ending inside a line, and then goes on running. It prints the next
    // piece only when the test has seen the last one parsed and sends it a
    // line: each piece comes in reads of its own.
    const QString script = QString("head -c 300 \"$0\"; read go; tail -c +301 \"$0\" | head -c 80; "
                                   "read go; tail -c +381 \"$0\"; exec sleep 30");
    mFake->networkTools.words.insert("dns-sd", {"sh", "-c", script, DataPath("dnssd-browse.txt")});
    mDNS_Search search;
    mDnsChore chore;
    search.StartSearch("_ssh._tcp.");
    chore.Prepare(&search, 500);
    chore.StartTimer();
    const QStringList records{"10:15:02.350,Add,3,5,local.,_ssh._tcp.,build box",
                              "10:15:02.351,Add,3,9,local.,_ssh._tcp.,nas",
                              "10:15:02.352,Add,2,7,local.,_ssh._tcp.,Bob's MacBook Pro"};

    // The first piece: the header, the first announcement and the start of
    // the second, which waits for its end.
    QTRY_COMPARE_WITH_TIMEOUT(search.GetListStr(), records.mid(0, 1), 10000);
    QCOMPARE(search.History().size(), 1);
    search.GetAsyncShell()->WriteLine(QString());
    // The second piece ends the second announcement and starts the third.
    QTRY_COMPARE_WITH_TIMEOUT(search.GetListStr(), records.mid(0, 2), 10000);
    QCOMPARE(search.History().size(), 2);
    search.GetAsyncShell()->WriteLine(QString());
    QTRY_COMPARE_WITH_TIMEOUT(search.GetListStr(), records, 10000);
    QCOMPARE(search.History().size(), 3);
    QVERIFY(search.GetAsyncShell()->IsRunning());
}

QTEST_GUILESS_MAIN(TestMDns)
#include "tst_mdns.moc"

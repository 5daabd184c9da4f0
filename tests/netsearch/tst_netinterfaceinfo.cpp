// The interface lists: interface numbers to identifiers through `ifconfig`
// blocks (both numberings), identifiers to network-service names through
// `networksetup -listnetworkserviceorder`, on recorded transcripts.

#include "FakePlatform.h"
#include "NetSearchFixtures.h"
#include "netsearch/NetInterfaceInfo.h"
#include "netsearch/NetworkTools.h"

#include <QTest>

using namespace NetSearchFixtures;

// Qt data-driven tests: each "_data" slot declares columns and adds rows, and the slot of the same
// name runs once per row, reading that row's values with QFETCH.
class TestNetInterfaceInfo : public QObject
{
    Q_OBJECT
private slots:
    void interfaceBlocks_data();
    void interfaceBlocks();
    void interfaceNumbers_data();
    void interfaceNumbers();
    void activeBlocksCarryTheirNumber();
    void serviceNames_data();
    void serviceNames();
    void servicePairsOfBothLayouts();
    void listsAreReadOnceUnlessEmpty();
    void commandsRunThroughThePlatformTools();
};

// The rows spell out the splitting rule. A line not led by a tab starts a block. A tab-led line
// joins the block before it, losing its newline but keeping its tab. Empty lines produce nothing.
void TestNetInterfaceInfo::interfaceBlocks_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<QStringList>("blocks");
    QTest::newRow("example") << SmallIfconfig
                             << QStringList{
                                    "lo0: flags=8049<UP,LOOPBACK> mtu 16384\tinet 127.0.0.1",
                                    "en0: flags=8863<UP,BROADCAST,RUNNING> mtu "
                                    "1500\tether 02:00:00:00:00:01\tstatus: active",
                                    "en1: flags=8822<BROADCAST> mtu 1500\tstatus: inactive"};
    // With no block before it, a tab-led first line becomes a block of its own, tab and all.
    QTest::newRow("first line tab-led")
        << QString("\tstray\nen0: x\n\ty\n") << QStringList{"\tstray", "en0: x\ty"};
    // Only a tab continues a block, so a line led by spaces starts a block even though it looks
    // indented.
    QTest::newRow("blank-led lines start blocks")
        << QString("en0: x\n    inet 1\n") << QStringList{"en0: x", "    inet 1"};
    // Runs of empty lines neither make blocks nor cut "b: 2" off from its tab-led "c".
    QTest::newRow("empty lines dropped")
        << QString("a: 1\n\n\nb: 2\n\tc\n\n") << QStringList{"a: 1", "b: 2\tc"};
    QTest::newRow("nothing") << QString() << QStringList{};
}

void TestNetInterfaceInfo::interfaceBlocks()
{
    QFETCH(QString, output);
    QFETCH(QStringList, blocks);
    QCOMPARE(NetInterfaceInfo::InterfaceBlocks(output), blocks);
}

// "base" is the identifier NetInterfaceInfo gives for number n, and "macOS27" is what
// NetInterfaceInfo_macOS27 gives. An empty string means no interface. In the base numbering, n is
// the 1-based position of the block, so SmallIfconfig's three blocks give 1 lo0, 2 en0 and 3 en1.
// In the rows of the newer numbering, each active interface sits two above its block position: en0
// is block 2 and so newer 4, and in the recording en0 goes from 5 to 7 and en10 from 7 to 9.
void TestNetInterfaceInfo::interfaceNumbers_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<qint64>("n");
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("macOS27");
    const QString real = Transcript("ifconfig-macos.txt");
    // QVERIFY in a _data slot stops the whole test, so a transcript that cannot be read fails
    // loudly instead of adding rows that would wrongly pass with empty results.
    QVERIFY(!real.isEmpty());
    struct Row
    {
        const char* name;
        QString output;
        qint64 n;
        const char* base;
        const char* v27;
    };
    // Numbers of zero, below zero or past the last block give nothing in both numberings. The "no
    // colon" row shows that a block at position 1 still yields no identifier when it has no colon.
    const Row rows[] = {
        {"example 1", SmallIfconfig, 1, "lo0", ""},
        {"example 2", SmallIfconfig, 2, "en0", ""},
        {"example 3", SmallIfconfig, 3, "en1", ""},
        {"example 4", SmallIfconfig, 4, "", "en0"},
        {"example 0", SmallIfconfig, 0, "", ""},
        {"example -1", SmallIfconfig, -1, "", ""},
        {"recorded lo0", real, 1, "lo0", ""},
        {"recorded en0", real, 5, "en0", ""},
        {"recorded en10", real, 7, "en10", "en0"},
        {"recorded en10 new numbering", real, 9, "", "en10"},
        {"recorded beyond", real, 8, "", ""},
        {"no colon", QString("abc\n\tno marks here\n"), 1, "", ""},
        {"empty listing", QString(), 1, "", ""},
    };
    for (const Row& r : rows)
        QTest::newRow(r.name) << r.output << r.n << QString(r.base) << QString(r.v27);
}

void TestNetInterfaceInfo::interfaceNumbers()
{
    QFETCH(QString, output);
    QFETCH(qint64, n);
    QFETCH(QString, base);
    QFETCH(QString, macOS27);
    // Both objects read the same ifconfig text. The service listing is left empty because only
    // identifiers are asked for here.
    FedInterfaceInfo<NetInterfaceInfo> plain(output, QString());
    FedInterfaceInfo<NetInterfaceInfo_macOS27> newer(output, QString());
    QCOMPARE(plain.GetIFID(n), base);
    QCOMPARE(newer.GetIFID(n), macOS27);
}

void TestNetInterfaceInfo::activeBlocksCarryTheirNumber()
{
    // Only blocks with an active status are kept. Each kept block gets "ifnum: N " inserted in
    // front of its status mark, where N is the block's position.
    QCOMPARE(NetInterfaceInfo_macOS27::ActiveBlocks(SmallIfconfig),
             QStringList{"en0: flags=8863<UP,BROADCAST,RUNNING> mtu 1500\tether "
                         "02:00:00:00:00:01\tifnum: 2 status: active"});
    // Empty lines take no number; inactive blocks keep theirs.
    QCOMPARE(NetInterfaceInfo_macOS27::ActiveBlocks("a: 1\n\nb: 2\n\tStatus: inactive\n"
                                                    "c: 3\n\tstatus: x\n\tSTATUS: active\n"),
             QStringList{"c: 3\tifnum: 3 status: x\tSTATUS: active"});
}

// Each row looks up the service whose Device field equals the identifier as a whole word and
// ignores letter case. It gives "" when no pair carries that device, including for part of a
// service name or an empty identifier.
void TestNetInterfaceInfo::serviceNames_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("name");
    const QString real = Transcript("networksetup-macos.txt");
    QVERIFY(!real.isEmpty());
    QTest::newRow("example en1") << SmallServiceOrder << "en1"
                                 << "Wi-Fi";
    QTest::newRow("example en0") << SmallServiceOrder << "en0"
                                 << "Ethernet";
    QTest::newRow("example lo0") << SmallServiceOrder << "lo0"
                                 << "";
    QTest::newRow("letter case") << SmallServiceOrder << "EN0"
                                 << "Ethernet";
    // en1 is not en10, which comes first in the list.
    QTest::newRow("recorded en1") << real << "en1"
                                  << "iPhone USB";
    QTest::newRow("recorded en10") << real << "en10"
                                   << "USB 10/100/1000 LAN";
    QTest::newRow("recorded en0") << real << "en0"
                                  << "Wi-Fi";
    QTest::newRow("recorded bridge0") << real << "bridge0"
                                      << "Thunderbolt Bridge";
    QTest::newRow("recorded part of a name") << real << "USB"
                                             << "";
    QTest::newRow("recorded empty id") << real << ""
                                       << "";
    // A listing of the same shape, with no header line, where "lo" has to match exactly and not as
    // the tail of "wlo1".
    const QString linux = "(1) Wired connection 1\n(Hardware Port: Ethernet, Device: wlo1)\n"
                          "(2) lo\n(Hardware Port: Ethernet, Device: lo)\n";
    QTest::newRow("lo is not wlo1") << linux << "lo"
                                    << "lo";
    // The name is the text after the "(3)" marker, with the blanks around it trimmed.
    QTest::newRow("blanks trimmed")
        << QString("(3)  My LAN \n(Hardware Port: Ethernet, Device: en3)\n") << "en3"
        << "My LAN";
    // A service line with no hardware line after it forms no pair, so it is dropped.
    QTest::newRow("odd last line dropped")
        << QString("(1) A\n(Hardware Port: Ethernet, Device: en0)\n(2) B\n") << "en0"
        << "A";
    // A hardware line with no "Device:" field gives nothing to match against.
    QTest::newRow("no device") << QString("(1) A\n(Hardware Port: Ethernet)\n") << "en0"
                               << "";
}

void TestNetInterfaceInfo::serviceNames()
{
    QFETCH(QString, output);
    QFETCH(QString, id);
    QFETCH(QString, name);
    FedInterfaceInfo<NetInterfaceInfo> info(QString(), output);
    QCOMPARE(info.GetNetConfigName(id), name);
    // The fake records the arguments it was last run with, so every lookup is shown to ask for the
    // service order listing.
    QCOMPARE(info.lastArguments, QString("-listnetworkserviceorder"));
}

void TestNetInterfaceInfo::servicePairsOfBothLayouts()
{
    // ServicePairs joins each numbered service line directly to the hardware line that follows it,
    // with no separator. Each pair then holds the name and the device together.
    QCOMPARE(NetInterfaceInfo::ServicePairs(SmallServiceOrder),
             (QStringList{"(1) Ethernet(Hardware Port: Ethernet, Device: en0)",
                          "(2) Wi-Fi(Hardware Port: Wi-Fi, Device: en1)"}));
    const QStringList real = NetInterfaceInfo::ServicePairs(Transcript("networksetup-macos.txt"));
    QCOMPARE(real.size(), 4);
    // A pair led by "(*)" instead of a number is still taken. PairServiceName drops that marker,
    // and PairDevice takes the text between "Device: " and the closing parenthesis.
    QCOMPARE(real.last(), QString("(*) iPhone USB(Hardware Port: iPhone USB, Device: en1)"));
    QCOMPARE(NetInterfaceInfo::PairServiceName(real.last()), QString("iPhone USB"));
    QCOMPARE(NetInterfaceInfo::PairDevice(real.last()), QString("en1"));
}

// FedInterfaceInfo counts how often each listing is fetched. A listing that yields entries is
// fetched once and reused. A listing that yields nothing is fetched again on every query.
void TestNetInterfaceInfo::listsAreReadOnceUnlessEmpty()
{
    FedInterfaceInfo<NetInterfaceInfo> full(SmallIfconfig, SmallServiceOrder);
    QCOMPARE(full.ifconfigRuns + full.networksetupRuns, 0); // nothing at construction
    for (int i = 0; i < 3; ++i) {
        // Three rounds of GetIFID(2) to en0 to "Ethernet", which must each hit the cached
        // listings.
        QCOMPARE(full.GetNetConfigName(full.GetIFID(2)), QString("Ethernet"));
    }
    QCOMPARE(full.ifconfigRuns, 1);
    QCOMPARE(full.networksetupRuns, 1);

    // "Services:\n" has no pairs, so it counts as empty, just like the empty ifconfig text.
    FedInterfaceInfo<NetInterfaceInfo> empty(QString(), "Services:\n");
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(empty.GetIFID(1), QString());
        QCOMPARE(empty.GetNetConfigName("en0"), QString());
    }
    QCOMPARE(empty.ifconfigRuns, 3);
    QCOMPARE(empty.networksetupRuns, 3);

    // The newer numbering with no active interface reads again too.
    FedInterfaceInfo<NetInterfaceInfo_macOS27> inactive("en1: x\n\tstatus: inactive\n", QString());
    inactive.GetIFID(3);
    inactive.GetIFID(3);
    QCOMPARE(inactive.ifconfigRuns, 2);
}

void TestNetInterfaceInfo::commandsRunThroughThePlatformTools()
{
    // FakePlatform lets this test choose the words NetworkTools runs for each program.
    FakePlatform fake;
    // Each program prints its transcript; the program's own arguments land
    // in the shell's positional parameters, which cat ignores.
    const auto printer = [](const QString& file) {
        // The path is passed as $0 of the sh -c script, so cat prints that transcript whatever
        // arguments come after it.
        return QStringList{"sh", "-c", "cat \"$0\"", DataPath(file)};
    };
    fake.networkTools.words.insert("ifconfig", printer("ifconfig-macos.txt"));
    fake.networkTools.words.insert("networksetup", printer("networksetup-macos.txt"));
    // dns-sd has no entry in the map, and the expectation shows it coming back as "true" followed
    // by its arguments.
    QCOMPARE(NetworkTools::Command("dns-sd", "-B"), QString("true -B"));
    // Command wraps a word holding blanks or quotes in single quotes and leaves plain words bare.
    QCOMPARE(NetworkTools::Command("ifconfig"),
             QString("sh -c 'cat \"$0\"' ") + DataPath("ifconfig-macos.txt"));

    // Built with no fed text, this object reaches the transcripts only by running the commands
    // NetworkTools builds through a shell.
    NetInterfaceInfo info;
    QCOMPARE(info.GetIFID(7), QString("en10"));
    QCOMPARE(info.GetNetConfigName("en10"), QString("USB 10/100/1000 LAN"));
}

// Nothing here needs widgets, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(TestNetInterfaceInfo)
#include "tst_netinterfaceinfo.moc"

// The Linux stand-in for ifconfig, networksetup and dns-sd: its translation
// of avahi's browse events, of the kernel's interfaces and of NetworkManager's
// connections into the macOS formats, and what the network search's own
// parsers make of its output; then the program itself.

#include "NetSearchFixtures.h"
#include "netsearch/NetInfoStandIn.h"
#include "netsearch/NetInterfaceInfo.h"
#include "netsearch/mDNS.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <net/if.h>

using namespace NetInfoStandIn;

namespace {
// One fixed moment for every translation and header, so the time column and the date line come out
// the same on each run; its milliseconds print as the ".350" of the timestamp.
const QDateTime When(QDate(2031, 9, 9), QTime(10, 15, 2, 350));

// Every description built here has an mtu of 1500, which is why each expected block reads "mtu
// 1500"; ether, inet and inet6 stay empty unless the caller fills them, as the eth0 case does.
InterfaceDescription Iface(int index, const char* name, unsigned flags)
{
    InterfaceDescription d;
    d.index = index;
    d.name = QString::fromLatin1(name);
    d.flags = flags;
    d.mtu = 1500;
    return d;
}

QString RunStandIn(const QStringList& args, int* code = nullptr)
{
    QProcess p;
    p.start(QStringLiteral(QM_BINARY_DIR "/bin/quillmere-netinfo"), args);
    if (!p.waitForFinished(10000))
        p.kill();
    if (code)
        *code = p.exitCode();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// What a browse through the stand-in printed until its line ending in
// lastName came, and its peak resident memory then (KiB, -1 when unknown).
struct BrowseRun
{
    QString out;
    qint64 peakKiB = -1;
    // True only when the line naming lastName was seen before the timeout; peakKiB is read only in
    // that case, so a run that never got there keeps -1.
    bool reached = false;
};

// Browses with avahiScript as the avahi-browse on PATH; gives up after
// timeoutMs without lastName.
BrowseRun BrowseThrough(const QByteArray& avahiScript, const QString& lastName, int timeoutMs)
{
    BrowseRun run;
    QTemporaryDir dir;
    QFile f(dir.filePath("avahi-browse"));
    // If the script cannot be written in full or made executable, the run is returned untouched
    // with reached false, and each caller's check on reached fails.
    if (!f.open(QIODevice::WriteOnly) || f.write(avahiScript) != avahiScript.size() ||
        !f.setPermissions(f.permissions() | QFileDevice::ExeOwner))
        return run;
    f.close();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The temporary directory goes first on PATH, so an avahi-browse looked up by name finds the
    // script before any installed one.
    environment.insert("PATH", dir.path() + ":" + environment.value("PATH"));
    // In a sanitized build, AddressSanitizer keeps freed memory aside (up to
    // 256 MB) to catch its use after free: every piece read and dropped
    // would stay resident and read as held. The figure measured is the
    // program's own, so the stand-in runs without that store.
    const QString sanitizer = environment.value("ASAN_OPTIONS");
    // Any options already set are kept and the quarantine setting is appended after a colon.
    environment.insert("ASAN_OPTIONS",
                       (sanitizer.isEmpty() ? "" : sanitizer + ":") + "quarantine_size_mb=0");
    QProcess p;
    p.setProcessEnvironment(environment);
    p.start(QStringLiteral(QM_BINARY_DIR "/bin/quillmere-netinfo"), {"dns-sd", "-B", "_ssh._tcp."});
    // Each call appends whatever has arrived and looks for a blank, the name and a line end; the
    // line end keeps a longer name that starts with lastName from matching, as " s4096\n" must not
    // match "s40961".
    const auto printed = [&] {
        run.out += QString::fromUtf8(p.readAllStandardOutput());
        return run.out.contains(" " + lastName + "\n");
    };
    QElapsedTimer clock;
    clock.start();
    // The check runs before each wait, so output already buffered counts at once; waits are 100 ms
    // slices until the name shows or timeoutMs passes, and reached keeps the last check.
    while (!(run.reached = printed()) && clock.elapsed() < timeoutMs)
        p.waitForReadyRead(100);
    // The status file exists only while the process lives, so the peak is read before the kill. A
    // line such as "VmHWM:   12345 kB" becomes "12345 kB" after the label and trimming, and its
    // first word gives 12345.
    QFile status(QString("/proc/%1/status").arg(p.processId()));
    if (run.reached && status.open(QIODevice::ReadOnly))
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("VmHWM:"))
                run.peakKiB = line.mid(6).trimmed().split(' ').value(0).toLongLong();
    p.kill();
    p.waitForFinished();
    return run;
}
} // namespace

class TestNetInfoStandIn : public QObject
{
    Q_OBJECT
private slots:
    void unescaping_data();
    void unescaping();
    void avahiLines_data();
    void avahiLines();
    void browseTranslation_data();
    void browseTranslation();
    void lineCutting_data();
    void lineCutting();
    void dnsSdFormatReadsBack();
    void interfacesNumberedByIndex();
    void listingStaysSmallWhateverTheIndexes();
    void serviceOrder();
    void nmcliConnections();
    void programPrintsThisMachine();
    void programOutlivesAnEndlessLine();
    void programMemoryStaysBoundedUnderAFlood();
    void programMemoryStaysBoundedWhateverTheLines_data();
    void programMemoryStaysBoundedWhateverTheLines();
};

// avahi writes a byte as a backslash and three decimal digits, or escapes one character with a
// backslash; the rows cover both forms and the malformed ones.
void TestNetInfoStandIn::unescaping_data()
{
    QTest::addColumn<QString>("escaped");
    QTest::addColumn<QString>("name");
    QTest::newRow("blank and quote") << "Bob\\039s\\032MacBook\\032Pro"
                                     << "Bob's MacBook Pro";
    QTest::newRow("dot and backslash") << "a\\.b\\\\c"
                                       << "a.b\\c";
    QTest::newRow("shell text") << "x\\036\\040touch\\032CANARY\\041"
                                << "x$(touch CANARY)";
    // Escaped bytes are gathered and decoded as UTF-8 together: \195 and \169 are the two bytes of
    // one é, not two characters.
    QTest::newRow("utf-8 bytes") << "caf\\195\\169" << QString::fromUtf8("café");
    QTest::newRow("utf-8 as is") << QString::fromUtf8("café") << QString::fromUtf8("café");
    QTest::newRow("semicolon") << "a\\059b"
                               << "a;b";
    QTest::newRow("line feed") << "a\\010b" << QString("a\nb");
    // 999 is no byte value, so only the backslash is dropped and the digits stay as text; fewer
    // than three digits, in the next row, are handled the same way.
    QTest::newRow("too large") << "a\\999"
                               << "a999";
    QTest::newRow("two digits") << "a\\03"
                                << "a03";
    QTest::newRow("lone backslash at end") << "a\\"
                                           << "a\\";
}

void TestNetInfoStandIn::unescaping()
{
    QFETCH(QString, escaped);
    QFETCH(QString, name);
    // Unescaping alone, apart from splitting a line into fields.
    QCOMPARE(UnescapeAvahiLabel(escaped), name);
}

void TestNetInfoStandIn::avahiLines_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("parsed");
    QTest::addColumn<QStringList>("fields"); // added, interface, protocol, name, type, domain
    QTest::newRow("add") << "+;eth0;IPv4;Bob\\039s\\032MacBook\\032Pro;_ssh._tcp;local" << true
                         << QStringList{"+",         "eth0", "IPv4", "Bob's MacBook Pro",
                                        "_ssh._tcp", "local"};
    QTest::newRow("remove") << "-;wlo1;IPv6;nas;_ssh._tcp;local" << true
                            << QStringList{"-", "wlo1", "IPv6", "nas", "_ssh._tcp", "local"};
    // A name can't start a line of its own or carry a tab into the columns.
    QTest::newRow("control characters")
        << "+;eth0;IPv4;a\\010b\\009c\\127d\\226\\128\\168e;_ssh._tcp;local" << true
        << QStringList{"+",
                       "eth0",
                       "IPv4",
                       QString::fromUtf8("a\xEF\xBF\xBD"
                                         "b\xEF\xBF\xBD"
                                         "c\xEF\xBF\xBD"
                                         "d\xEF\xBF\xBD"
                                         "e"),
                       "_ssh._tcp",
                       "local"};
    // What avahi can print passes: a name of 63 bytes however many of them
    // are escaped, a type and a domain of 255 bytes, an interface name of 15.
    const QString label63(63, 'n');
    // Four labels of 63 bytes joined by three dots make 255 bytes, the longest type and domain
    // expected to pass.
    const QString name255 =
        QString(63, 'd') + "." + QString(63, 'd') + "." + QString(63, 'd') + "." + QString(63, 'd');
    QTest::newRow("longest name") << "+;eth0;IPv4;" + label63 + ";_ssh._tcp;local" << true
                                  << QStringList{"+",     "eth0",      "IPv4",
                                                 label63, "_ssh._tcp", "local"};
    // The bound is on bytes after unescaping: 63 escapes are 252 characters of text but only 63
    // bytes, all blanks.
    QTest::newRow("longest name, every byte escaped")
        << "-;eth0;IPv6;" + QString("\\032").repeated(63) + ";_ssh._tcp;local" << true
        << QStringList{"-", "eth0", "IPv6", QString(63, ' '), "_ssh._tcp", "local"};
    // 31 two-byte é plus one "a" make 63 bytes.
    QTest::newRow("longest name in UTF-8")
        << "+;eth0;IPv4;" + QString("\\195\\169").repeated(31) + "a;_ssh._tcp;local" << true
        << QStringList{"+",         "eth0",
                       "IPv4",      QString::fromUtf8("\xC3\xA9").repeated(31) + "a",
                       "_ssh._tcp", "local"};
    QTest::newRow("longest type and domain, longest interface name")
        << "+;" + QString(15, 'i') + ";IPv4;nas;" + name255 + ";" + name255 << true
        << QStringList{"+", QString(15, 'i'), "IPv4", "nas", name255, name255};
    // What it cannot print is dropped, so that nothing of it is remembered.
    QTest::newRow("name of 64 bytes")
        << "+;eth0;IPv4;" + label63 + "n;_ssh._tcp;local" << false << QStringList{};
    // One byte over: 64 escapes give 64 bytes, however they were written.
    QTest::newRow("name of 64 bytes, every byte escaped")
        << "-;eth0;IPv4;" + QString("\\032").repeated(64) + ";_ssh._tcp;local" << false
        << QStringList{};
    // 32 é are only 32 characters but 64 bytes in UTF-8, so the bound counts bytes, not
    // characters.
    QTest::newRow("name of 64 bytes in 32 characters")
        << "+;eth0;IPv4;" + QString::fromUtf8("\xC3\xA9").repeated(32) + ";_ssh._tcp;local" << false
        << QStringList{};
    QTest::newRow("name of 60,000 characters")
        << "+;eth0;IPv4;" + QString(60000, 'n') + ";_ssh._tcp;local" << false << QStringList{};
    // name255 plus one more character makes 256 bytes.
    QTest::newRow("domain of 256 bytes")
        << "+;eth0;IPv4;nas;_ssh._tcp;" + name255 + "d" << false << QStringList{};
    QTest::newRow("type of 256 bytes")
        << "+;eth0;IPv4;nas;" + name255 + "t;local" << false << QStringList{};
    QTest::newRow("interface name of 16 bytes")
        << "+;" + QString(16, 'i') + ";IPv4;nas;_ssh._tcp;local" << false << QStringList{};
    // The protocol must be exactly IPv4 or IPv6: other values and other letter cases, in the next
    // two rows, are dropped.
    QTest::newRow("protocol neither IPv4 nor IPv6")
        << "+;eth0;IPv5;nas;_ssh._tcp;local" << false << QStringList{};
    QTest::newRow("protocol in other letters")
        << "-;eth0;ipv6;nas;_ssh._tcp;local" << false << QStringList{};
    QTest::newRow("protocol unknown") << "+;eth0;n/a;nas;_ssh._tcp;local" << false << QStringList{};
    // A resolved line has more fields than a browse event, and its "=" is neither + nor -, so it
    // is not read.
    QTest::newRow("resolved") << "=;eth0;IPv4;nas;_ssh._tcp;local;nas.local;192.0.2.1;22;" << false
                              << QStringList{};
    QTest::newRow("error") << "Failed to create client object: Daemon not running" << false
                           << QStringList{};
    QTest::newRow("short") << "+;eth0;IPv4;nas" << false << QStringList{};
    QTest::newRow("empty") << "" << false << QStringList{};
}

void TestNetInfoStandIn::avahiLines()
{
    QFETCH(QString, line);
    QFETCH(bool, parsed);
    QFETCH(QStringList, fields);
    // Fields are compared only when a line parsed; rejected rows carry an empty list that is never
    // checked.
    const std::optional<AvahiEvent> e = ParseAvahiLine(line);
    QCOMPARE(bool(e), parsed);
    if (e)
        QCOMPARE((QStringList{e->added ? "+" : "-", e->interfaceName, e->protocol, e->name, e->type,
                              e->domain}),
                 fields);
}

void TestNetInfoStandIn::browseTranslation_data()
{
    // "<avahi line>@<index its interface has now>", or "gone <interface>"
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("out"); // "<Add|Rmv> <index> <name>"
    // The same name on one interface over both protocols counts as one service: the IPv6 add
    // prints nothing, and the removal prints only when the second protocol has gone as well.
    QTest::newRow("IPv4 and IPv6 merged")
        << QStringList{"+;eth0;IPv4;nas;_ssh._tcp;local@2", "+;eth0;IPv6;nas;_ssh._tcp;local@2",
                       "-;eth0;IPv4;nas;_ssh._tcp;local@2", "-;eth0;IPv6;nas;_ssh._tcp;local@2"}
        << QStringList{"Add 2 nas", "Rmv 2 nas"};
    QTest::newRow("two interfaces")
        << QStringList{"+;eth0;IPv4;nas;_ssh._tcp;local@2", "+;wlo1;IPv4;nas;_ssh._tcp;local@3",
                       "-;eth0;IPv4;nas;_ssh._tcp;local@2"}
        << QStringList{"Add 2 nas", "Add 3 nas", "Rmv 2 nas"};
    // "@0" takes eth0 out of the interface table before translating, yet the removal still names
    // index 2, the one remembered from the add.
    QTest::newRow("removal after the interface has gone")
        << QStringList{"+;eth0;IPv4;nas;_ssh._tcp;local@2", "-;eth0;IPv4;nas;_ssh._tcp;local@0"}
        << QStringList{"Add 2 nas", "Rmv 2 nas"};
    // Once the interface has gone avahi has no name for it: the removals
    // still name the index the service was first seen on, and leave the
    // same service on an interface still there alone.
    QTest::newRow("removal printed as (null) after the interface has gone")
        << QStringList{"+;eth0;IPv4;nas;_ssh._tcp;local@2",   "+;veth0;IPv4;nas;_ssh._tcp;local@7",
                       "+;veth0;IPv6;nas;_ssh._tcp;local@7",  "gone veth0",
                       "-;(null);IPv4;nas;_ssh._tcp;local@0", "-;(null);IPv6;nas;_ssh._tcp;local@0",
                       "-;eth0;IPv4;nas;_ssh._tcp;local@2"}
        << QStringList{"Add 2 nas", "Add 7 nas", "Rmv 7 nas", "Rmv 2 nas"};
    // The (null) removal goes to the entry whose interface has gone (index 7), not to veth0's new
    // entry at 8, which keeps standing until its own removal.
    QTest::newRow("(null) removal while the name has come back on another interface")
        << QStringList{"+;veth0;IPv4;nas;_ssh._tcp;local@7", "gone veth0",
                       "+;veth0;IPv4;nas;_ssh._tcp;local@8", "-;(null);IPv4;nas;_ssh._tcp;local@0",
                       "-;veth0;IPv4;nas;_ssh._tcp;local@8"}
        << QStringList{"Add 7 nas", "Add 8 nas", "Rmv 7 nas", "Rmv 8 nas"};
    // With no remembered interface gone, a (null) removal has nothing to match and prints nothing.
    QTest::newRow("(null) removal with every interface still there")
        << QStringList{"+;eth0;IPv4;nas;_ssh._tcp;local@2", "-;(null);IPv4;nas;_ssh._tcp;local@0"}
        << QStringList{"Add 2 nas"};
    QTest::newRow("removal of the unseen")
        << QStringList{"-;eth0;IPv4;nas;_ssh._tcp;local@2"} << QStringList{};
    // A second identical report adds nothing, and the name is printed unescaped as "a b".
    QTest::newRow("repeated report") << QStringList{"+;eth0;IPv6;a\\032b;_ssh._tcp;local@2",
                                                    "+;eth0;IPv6;a\\032b;_ssh._tcp;local@2",
                                                    "-;eth0;IPv6;a\\032b;_ssh._tcp;local@2"}
                                     << QStringList{"Add 2 a b", "Rmv 2 a b"};
    // After a full removal, a report over the other protocol is a new service and prints Add
    // again.
    QTest::newRow("back again") << QStringList{"+;eth0;IPv4;nas;_ssh._tcp;local@2",
                                               "-;eth0;IPv4;nas;_ssh._tcp;local@2",
                                               "+;eth0;IPv6;nas;_ssh._tcp;local@2"}
                                << QStringList{"Add 2 nas", "Rmv 2 nas", "Add 2 nas"};
    // As many services as avahi-daemon keeps by default are remembered; a
    // later one is left out (its removal too) until another has gone.
    QStringList lines;
    QStringList out;
    for (int i = 0; i < 4096; ++i) {
        lines << QString("+;eth0;IPv4;s%1;_ssh._tcp;local@2").arg(i);
        out << QString("Add 2 s%1").arg(i);
    }
    // With 4,096 remembered: "late" is left out, and so is its removal; s1 over IPv6 prints
    // nothing; s2 on wlo1 at 3 is new and left out; s0's removal prints and frees a place, which
    // "late" then takes, so "later" is left out.
    lines << "+;eth0;IPv4;late;_ssh._tcp;local@2"
          << "+;eth0;IPv6;s1;_ssh._tcp;local@2"
          << "-;eth0;IPv4;late;_ssh._tcp;local@2"
          << "+;wlo1;IPv4;s2;_ssh._tcp;local@3"
          << "-;eth0;IPv4;s0;_ssh._tcp;local@2"
          << "+;eth0;IPv4;late;_ssh._tcp;local@2"
          << "+;eth0;IPv4;later;_ssh._tcp;local@2";
    out << "Rmv 2 s0"
        << "Add 2 late";
    QTest::newRow("remembered services are bounded") << lines << out;
}

void TestNetInfoStandIn::browseTranslation()
{
    QFETCH(QStringList, lines);
    QFETCH(QStringList, out);
    QHash<QString, int> interfaces; // name -> index, as the kernel has them now
    // The translator asks for an interface's current index by name; QHash::value returns 0 for a
    // name not in the table.
    BrowseTranslator translator([&](const QString& name) { return interfaces.value(name); });
    QStringList got;
    for (const QString& l : lines) {
        if (l.startsWith("gone ")) {
            interfaces.remove(l.mid(5));
            continue;
        }
        const std::optional<AvahiEvent> e = ParseAvahiLine(l.section('@', 0, 0));
        QVERIFY(e);
        // A positive index records where the interface is now, and 0 removes it, so the translator
        // sees the interface as gone when it looks it up during Translate.
        if (const int index = l.section('@', 1).toInt(); index > 0)
            interfaces.insert(e->interfaceName, index);
        else
            interfaces.remove(e->interfaceName);
        // An empty result means the event printed nothing, as for a repeat or a removal of the
        // unseen.
        const QString line = translator.Translate(*e, When);
        if (line.isEmpty())
            continue;
        // Reading the line back through the browse parser checks that it lands in dns-sd's
        // columns.
        const mDNS::mDNS_Info event(line);
        got << event.mAddRemoveState + " " + event.mInterface + " " + event.mInstance;
    }
    QCOMPARE(got, out);
}

void TestNetInfoStandIn::lineCutting_data()
{
    QTest::addColumn<QByteArrayList>("pieces");
    QTest::addColumn<QByteArrayList>("lines");
    const qsizetype max = LineCutter::MaxCarriedLine;
    const QByteArray longest(max, 'a');
    // The final "c" has no line end and is not given back, while the empty line between "b" and
    // "c" is.
    QTest::newRow("lines in one piece")
        << QByteArrayList{"a\nb\n\nc"} << QByteArrayList{"a", "b", ""};
    QTest::newRow("line across pieces")
        << QByteArrayList{"+;et", "h0;x", "\nb", "\n"} << QByteArrayList{"+;eth0;x", "b"};
    // A line of exactly MaxCarriedLine bytes is still carried whole across two pieces.
    QTest::newRow("longest line carried")
        << QByteArrayList{longest.left(10), longest.mid(10), "\nok\n"}
        << QByteArrayList{longest, "ok"};
    // MaxCarriedLine plus one byte is too long, and everything up to the next line end is dropped,
    // including "cd" in a later piece.
    QTest::newRow("longer line dropped whole")
        << QByteArrayList{longest, "b", "cd\nok\n"} << QByteArrayList{"ok"};
    QTest::newRow("longer line in one piece dropped")
        << QByteArrayList{"x\n" + longest + "b\nok\n"} << QByteArrayList{"x", "ok"};
    // 256 pieces of 4,096 bytes plus one more byte make 1,048,577 bytes without a line end; only
    // the avahi line after it comes back.
    QByteArrayList endless(256, QByteArray(4096, 'e'));
    endless << "e\n+;eth0;IPv4;nas;_ssh._tcp;local\n";
    QTest::newRow("endless line") << endless << QByteArrayList{"+;eth0;IPv4;nas;_ssh._tcp;local"};
}

void TestNetInfoStandIn::lineCutting()
{
    QFETCH(QByteArrayList, pieces);
    QFETCH(QByteArrayList, lines);
    LineCutter cutter;
    QByteArrayList got;
    for (const QByteArray& piece : pieces) {
        got << cutter.Feed(piece);
        // The carried length is checked after every piece, so the bound holds while a long line is
        // being dropped too.
        QVERIFY(cutter.Carried() <= LineCutter::MaxCarriedLine);
    }
    QCOMPARE(got, lines);
}

void TestNetInfoStandIn::dnsSdFormatReadsBack()
{
    // Column for column as dns-sd prints.
    QCOMPARE(DnsSdLine(When, true, 4, "local", "_ssh._tcp", "build  box"),
             QString("10:15:02.350  Add        2   4 local.               _ssh._tcp.           "
                     "build  box"));
    QCOMPARE(DnsSdHeader("_ssh._tcp.", When),
             (QStringList{"Browsing for _ssh._tcp.", "DATE: ---Tue 09 Sep 2031---",
                          "10:15:02.350  ...STARTING...",
                          "Timestamp     A/R    Flags  if Domain               Service Type     "
                          "    Instance Name"}));

    // What the browse parser makes of it.
    mDNS::mDNS_Search search;
    // The header lines joined with line ends, plus one after the last, so each line is complete
    // for the parser.
    QString output = DnsSdHeader("_ssh._tcp.", When).join('\n') + '\n';
    for (const char* name : {"Bob's MacBook Pro", "x$(touch CANARY)", "a,b"})
        output += DnsSdLine(When, true, 2, "local", "_ssh._tcp", QString::fromUtf8(name)) + '\n';
    // The removal of "a,b" leaves two services standing, so only two host names are expected.
    output += DnsSdLine(When, false, 2, "local", "_ssh._tcp", "a,b") + '\n';
    search.GenerateDNSSDInfo(output);
    search.TimerAction();
    QStringList hosts;
    // The host name is the instance name followed by the domain with its trailing dot dropped.
    for (const QString& r : search.GetListStr())
        hosts << mDNS::ParseRecordText(r)->hostName;
    QCOMPARE(hosts, (QStringList{"Bob's MacBook Pro.local", "x$(touch CANARY).local"}));
}

void TestNetInfoStandIn::interfacesNumberedByIndex()
{
    InterfaceDescription eth =
        Iface(4, "eth0", FlagUp | FlagBroadcast | FlagRunning | FlagMulticast);
    eth.ether = "02:00:00:00:00:04";
    eth.inet << "192.0.2.4";
    eth.inet6 << "fe80::4";
    // Out of order, index 2 and 3 missing, index 1 twice.
    const QString text =
        IfconfigText({eth, Iface(1, "lo", FlagUp | FlagLoopback | FlagRunning),
                      Iface(5, "wlo1", FlagUp | FlagBroadcast), Iface(1, "dup", FlagUp)});
    // lo, given second, is listed first, so blocks come out by index; of the two at index 1, the
    // parse gives back lo.
    QVERIFY(text.startsWith("lo: flags=49<UP,LOOPBACK,RUNNING> mtu 1500\n\tindex 1\n"));
    QVERIFY(text.contains("eth0: flags=1043<UP,BROADCAST,RUNNING,MULTICAST> mtu 1500\n\tindex "
                          "4\n\tether 02:00:00:00:00:04\n\tinet 192.0.2.4\n\tinet6 "
                          "fe80::4\n\tstatus: active\n"));
    // wlo1, without FlagRunning, prints status inactive, while eth0 prints active.
    QVERIFY(text.contains("wlo1: flags=3<UP,BROADCAST> mtu 1500\n\tindex 5\n\tstatus: inactive\n"));

    // The second argument is the service order text, empty here since only interface names are
    // asked for.
    FedInterfaceInfo<NetInterfaceInfo> info(text, QString());
    // Indexes 0, 2, 3 and 6 have no interface and give an empty name; 6 is past the highest index
    // listed.
    const QStringList expected{"", "lo", "", "", "eth0", "wlo1", ""};
    for (int n = 0; n < expected.size(); ++n)
        QCOMPARE(info.GetIFID(n), expected.at(n));
}

void TestNetInfoStandIn::listingStaysSmallWhateverTheIndexes()
{
    // Indexes only grow as interfaces come and go: a host that has made
    // millions of them must not print a block for each.
    const QString text =
        IfconfigText({Iface(2, "eth0", FlagUp), Iface(MaxListedIndex, "veth1", FlagUp),
                      Iface(20000000, "veth2", FlagUp)});
    // Under 3 MiB with an interface at MaxListedIndex, while one past that bound is left out of
    // the text altogether.
    QVERIFY2(text.size() < 3 * 1024 * 1024, qPrintable(QString::number(text.size())));
    QVERIFY(!text.contains("veth2"));
    FedInterfaceInfo<NetInterfaceInfo> info(text, QString());
    QCOMPARE(info.GetIFID(2), QString("eth0"));
    QCOMPARE(info.GetIFID(MaxListedIndex), QString("veth1"));
    QCOMPARE(info.GetIFID(20000000), QString());
}

void TestNetInfoStandIn::serviceOrder()
{
    const QList<InterfaceDescription> list{Iface(1, "lo", FlagLoopback | FlagUp),
                                           Iface(2, "eth0", FlagUp), Iface(3, "wlo1", FlagUp),
                                           Iface(4, "veth9", 0)};
    // The connection names map devices to service names, and only wlo1 is in the set listed last,
    // the only one printed with Hardware Port Wi-Fi.
    const QString text = ServiceOrderText(
        list, {{"eth0", "Wired connection 1"}, {"wlo1", "Home (5 GHz)\n(99) x"}}, {"wlo1"});
    // lo is left out; veth9 has no connection and is listed under its device name; the line end in
    // wlo1's name becomes U+FFFD, so "(99) x" cannot start an entry of its own.
    QCOMPARE(text,
             QString::fromUtf8(
                 "An asterisk (*) denotes that a network service is disabled.\n"
                 "(1) Wired connection 1\n(Hardware Port: Ethernet, Device: eth0)\n\n"
                 "(2) Home (5 GHz)\xEF\xBF\xBD(99) x\n(Hardware Port: Wi-Fi, Device: wlo1)\n\n"
                 "(3) veth9\n(Hardware Port: Ethernet, Device: veth9)\n\n"));
    FedInterfaceInfo<NetInterfaceInfo> info(QString(), text);
    QCOMPARE(info.GetNetConfigName("eth0"), QString("Wired connection 1"));
    QCOMPARE(info.GetNetConfigName("wlo1"), QString::fromUtf8("Home (5 GHz)\xEF\xBF\xBD(99) x"));
    QCOMPARE(info.GetNetConfigName("veth9"), QString("veth9"));
    // lo, not listed, has no service name.
    QCOMPARE(info.GetNetConfigName("lo"), QString());
}

void TestNetInfoStandIn::nmcliConnections()
{
    // In the terse form a colon or backslash inside a value is escaped with a backslash; an empty
    // connection or "--" means none, so eth1 and p2p-dev-wlo1 are left out.
    const QHash<QString, QString> c =
        ParseNmcliConnections("eth0:Wired connection 1\nwlo1:Caf\\:e \\\\ Bar\nlo:lo\n"
                              "eth1:\np2p-dev-wlo1:--\n\n");
    QCOMPARE(c.value("eth0"), QString("Wired connection 1"));
    QCOMPARE(c.value("wlo1"), QString("Caf:e \\ Bar"));
    QCOMPARE(c.value("lo"), QString("lo"));
    QVERIFY(!c.contains("eth1"));
    QVERIFY(!c.contains("p2p-dev-wlo1"));
}

void TestNetInfoStandIn::programPrintsThisMachine()
{
    int code = -1;
    const QString ifconfig = RunStandIn({"ifconfig"}, &code);
    QCOMPARE(code, 0);
    FedInterfaceInfo<NetInterfaceInfo> info(ifconfig, QString());
    // The kernel's own index for lo must give back the name lo from the printed listing.
    QCOMPARE(info.GetIFID(if_nametoindex("lo")), QString("lo"));

    const QString order = RunStandIn({"networksetup", "-listnetworkserviceorder"}, &code);
    QCOMPARE(code, 0);
    QVERIFY(order.startsWith("An asterisk (*)"));
    // The loopback interface is not listed as a service.
    QVERIFY(!order.contains("Device: lo)"));

    RunStandIn({"dns-sd"}, &code);
    // dns-sd without arguments exits with code 2.
    QCOMPARE(code, 2);
}

void TestNetInfoStandIn::programOutlivesAnEndlessLine()
{
    // An avahi-browse that prints a line of 64 MB with no end in sight, then
    // a service, and runs on.
    const BrowseRun run = BrowseThrough(
        "#!/bin/sh\nprintf '+;lo;IPv4;'\nhead -c 67108864 /dev/zero | tr '\\000' a\n"
        "printf ';_ssh._tcp;local\\n+;lo;IPv4;nas;_ssh._tcp;local\\n'\nexec sleep 120\n",
        "nas", 60000);
    // On failure the first 500 characters printed are shown.
    QVERIFY2(run.reached, qPrintable(run.out.left(500)));
    // The line was dropped without being held.
    QVERIFY2(run.peakKiB > 0 && run.peakKiB < 48 * 1024, qPrintable(QString::number(run.peakKiB)));
    // Only nas is announced: the service whose name was the endless line is dropped.
    QCOMPARE(run.out.count(" Add "), 1);
    QVERIFY(!run.out.contains("aaaa"));
}

void TestNetInfoStandIn::programMemoryStaysBoundedUnderAFlood()
{
    // An avahi-browse that announces 300,000 services and removes none, then
    // removes one and announces another, and runs on.
    const BrowseRun run = BrowseThrough(
        "#!/bin/sh\nseq 300000 | sed 's/.*/+;lo;IPv4;s&;_ssh._tcp;local/'\n"
        "printf -- '-;lo;IPv4;s1;_ssh._tcp;local\\n+;lo;IPv4;last;_ssh._tcp;local\\n'\n"
        "exec sleep 120\n",
        "last", 120000);
    QVERIFY2(run.reached, qPrintable(run.out.right(500)));
    QVERIFY2(run.peakKiB > 0 && run.peakKiB < 48 * 1024, qPrintable(QString::number(run.peakKiB)));
    // The first 4,096 announced, then the removal and the newcomer.
    QCOMPARE(run.out.count(" Add "), 4097);
    QCOMPARE(run.out.count(" Rmv "), 1);
    // s4096 is the last one remembered and s4097 the first left out.
    QVERIFY(run.out.contains(" s4096\n"));
    QVERIFY(!run.out.contains(" s4097\n"));
}

void TestNetInfoStandIn::programMemoryStaysBoundedWhateverTheLines_data()
{
    // Lines each shorter than the longest line carried, which avahi could
    // not print, then a service.
    QTest::addColumn<QByteArray>("lines");
    // 1,024 services with names of 60,000 characters (some 190 MB when each
    // was remembered).
    QTest::newRow("over-long names")
        << QByteArray("name=$(head -c 60000 /dev/zero | tr '\\000' n)\ni=0\n"
                      "while [ $i -lt 1024 ]; do\n"
                      "  printf '+;lo;IPv4;%s%d;_ssh._tcp;local\\n' \"$name\" $i\n"
                      "  i=$((i+1))\n"
                      "done\n");
    // One service reported on 1,000,000 protocols (some 90 MB when each was
    // remembered).
    QTest::newRow("distinct protocols")
        << QByteArray("seq 1000000 | sed 's/.*/+;lo;P&;nas;_ssh._tcp;local/'\n");
}

void TestNetInfoStandIn::programMemoryStaysBoundedWhateverTheLines()
{
    QFETCH(QByteArray, lines);
    const BrowseRun run = BrowseThrough(
        "#!/bin/sh\n" + lines + "printf '+;lo;IPv4;last;_ssh._tcp;local\\n'\nexec sleep 120\n",
        "last", 120000);
    QVERIFY2(run.reached, qPrintable(run.out.right(500)));
    // A peak under 48 MiB, against some 190 MB or 90 MB if each line were remembered.
    QVERIFY2(run.peakKiB > 0 && run.peakKiB < 48 * 1024, qPrintable(QString::number(run.peakKiB)));
    // None of them was reported.
    QCOMPARE(run.out.count(" Add "), 1);
}

QTEST_GUILESS_MAIN(TestNetInfoStandIn)
#include "tst_netinfostandin.moc"

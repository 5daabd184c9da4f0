// The command-line builder: fields in, quoted line, plain line and mount
// wrapper values out.

#include "CommandLineFixture.h"
#include "core/CommandLine.h"
#include "platform/ShellQuote.h"

#include <QTest>

using CommandLine::Input;

// Registers Input with Qt's meta-type system so QTest::addColumn<Input> can hold it in a data row
// and QFETCH can read it back.
Q_DECLARE_METATYPE(CommandLine::Input)

class TestCommandLine : public QObject
{
    Q_OBJECT
private slots:
    // QtTest runs each slot once per row that its _data twin adds, so build() runs once for every
    // row of build_data().
    void build_data();
    void build();
    void buildLinux_data();
    void buildLinux();
    void refusedValues_data();
    void refusedValues();
    void workedExampleWrapperValues_data();
    void workedExampleWrapperValues();
};

namespace {
// Every default-dialect line starts like this. VerifyBuild rebuilds it as the wrapper command
// followed by one added blank, so there are two blanks before user@host.
const QString Cmd = QStringLiteral("/usr/local/bin/sshfs  ");
// The Linux line makes its mount point first.
const QString MakeM = QStringLiteral("mkdir -p -- '/Volumes/m' && ");
// The plain line's mkdir prefix leaves the mount point unquoted, just as the rest of the plain
// line does.
const QString PlainMakeM = QStringLiteral("mkdir -p -- /Volumes/m && ");

// Starts from PanelInput, so every field not set here keeps the panel's default. The expected
// lines show that default mount root as /Volumes and the default dialect as one that adds no
// mkdir.
Input WorkedExample1()
{
    Input in = PanelInput();
    in.userName = "user1";
    in.server = "192.0.2.10";
    in.remotePath = "/Users/user1/Projects";
    in.mountPoint = "Projects-now";
    in.volumeName = "Projects";
    // Reconnect is the only switch ticked, so "-o reconnect" follows the volname option and ends
    // every line built from this input.
    in.reconnect.ticked = true;
    return in;
}

// Every option ticked, with a volume name and an icon.
Input EveryOption()
{
    // SimpleInput supplies u, h, /p and m, which become u@h:'/p' '/Volumes/m' in the expected
    // rows; the lambda then changes the copy before it is returned.
    return SimpleInput([](Input& i) {
        i.volumeName = "v";
        // Only the tick and value change; the field's own format and plainFormat are copied back
        // unchanged.
        i.configFile = {true, "/c", i.configFile.format, i.configFile.plainFormat};
        i.iconFile = {true, "/i.icns", i.iconFile.format, i.iconFile.plainFormat};
        i.port = {true, "2222", i.port.format, i.port.plainFormat};
        // Ticks the five switches that take no value of their own.
        for (auto* o :
             {&i.defaultPermission, &i.otherUserAccess, &i.reconnect, &i.symLink, &i.compress})
            o->ticked = true;
    });
}

// The lines built from input are quoted and plain, and the mount wrapper
// holds the quoted line's own pieces.
CommandLine::Lines VerifyBuild(const Input& input, const QString& quoted, const QString& plain)
{
    // Build runs once; every check below compares pieces of this one result.
    const CommandLine::Lines lines = CommandLine::Build(input);
    // QCOMPARE and QVERIFY return from the enclosing function on failure, and that function must
    // return void. The lambda called in place gives them that scope, so VerifyBuild can still
    // return lines. The caller must then ask QTest::currentTestFailed().
    [&] {
        QCOMPARE(lines.quoted, quoted);
        QCOMPARE(lines.plain, plain);
        const CommandLine::WrapperValues& w = lines.wrapper;
        QCOMPARE(w.command, CommandLine::SshfsCommand);
        // An alias line wraps everything in alias name="..." and escapes inside the double quotes.
        // The wrapper pieces concatenate to the quoted line only when there is no alias.
        if (!input.makeAlias) {
            // The Linux line first makes the folder the wrapper mounts on.
            const QString made = input.dialect == CommandLine::Dialect::Linux
                                     ? "mkdir -p -- " + w.mountPoint.trimmed() + " && "
                                     : QString();
            // Worked example for SimpleInput: "/usr/local/bin/sshfs " + " " + "u@h" + ":" + "'/p'
            // " + "'/Volumes/m' " + no options gives Cmd + "u@h:'/p' '/Volumes/m' ". On Linux,
            // trimming "'/Volumes/m' " adds the mkdir prefix MakeM.
            QCOMPARE(made + w.command + " " + w.userAndHost + ":" + w.remotePath + w.mountPoint +
                         w.options.join(QString()),
                     quoted);
        }
        // The blank between command and user@host belongs to the command. The path and mount point
        // are each a quoted word carrying its own trailing separator blank.
        QVERIFY(!w.userAndHost.startsWith(' '));
        QVERIFY(w.remotePath.startsWith('\'') && w.remotePath.endsWith("' "));
        QVERIFY(w.mountPoint.startsWith('\'') && w.mountPoint.endsWith("' "));
    }();
    // Returned even when a check above failed, so callers must test for failure before using it.
    return lines;
}

// Holds a bracketed IPv6 server, a remote path with a blank, a configuration file, a port,
// compression and an alias. Each of these shows up as its own piece of the expected lines.
Input WorkedExample2()
{
    Input in = PanelInput();
    in.userName = "user1";
    in.server = "[fd00::5]";
    in.remotePath = "/srv/My Files";
    in.mountPoint = "share";
    in.configFile.ticked = true;
    in.configFile.value = "/Users/user1/.ssh/config";
    in.port.ticked = true;
    in.port.value = "22"; // the port box's default for an empty field
    in.reconnect.ticked = true;
    in.compress.ticked = true;
    // With makeAlias set, the quoted line becomes alias mnt-share="...", and VerifyBuild no longer
    // rebuilds it from the wrapper pieces.
    in.makeAlias = true;
    in.aliasName = "mnt-share";
    return in;
}
} // namespace

// Each row gives an input and the exact quoted and plain lines Build must return for it in the
// input's dialect. SimpleInput and PanelInput leave that dialect at the one without mkdir.
void TestCommandLine::build_data()
{
    QTest::addColumn<Input>("input");
    QTest::addColumn<QString>("quoted");
    QTest::addColumn<QString>("plain");

    // Two blanks come before -o volname because the mount point's word ends in a blank and the
    // volname option starts with one. Its wrapper entry is " -o volname='Projects' ".
    QTest::newRow("worked example 1")
        << WorkedExample1()
        << "/usr/local/bin/sshfs  user1@192.0.2.10:'/Users/user1/Projects' "
           "'/Volumes/Projects-now'  -o volname='Projects' -o reconnect "
        << "/usr/local/bin/sshfs  user1@192.0.2.10:/Users/user1/Projects /Volumes/Projects-now  "
           "-o volname=Projects -o reconnect ";
    // The bracketed host is single-quoted even in the plain line, because brackets are glob
    // characters in the shell. Only the quoted line escapes the alias body.
    QTest::newRow("worked example 2")
        << WorkedExample2()
        << "alias mnt-share=\"/usr/local/bin/sshfs  user1@'[fd00::5]':'/srv/My Files' "
           "'/Volumes/share' -F '/Users/user1/.ssh/config' -p 22 -o reconnect -C \""
        << "alias mnt-share= /usr/local/bin/sshfs  user1@'[fd00::5]':'/srv/My Files' "
           "/Volumes/share -F /Users/user1/.ssh/config -p 22 -o reconnect -C ";

    // With no volume name and no ticked option, the line ends with the mount point's trailing
    // blank.
    QTest::newRow("no volume name, no option")
        << SimpleInput() << Cmd + "u@h:'/p' '/Volumes/m' " << Cmd + "u@h:/p /Volumes/m ";
    // A volume name that trims to empty gives no volname option at all.
    QTest::newRow("volume name of blanks only")
        << SimpleInput([](Input& i) { i.volumeName = "   "; }) << Cmd + "u@h:'/p' '/Volumes/m' "
        << Cmd + "u@h:/p /Volumes/m ";
    QTest::newRow("volume name with inner blank")
        << SimpleInput([](Input& i) { i.volumeName = "My Disk"; })
        << Cmd + "u@h:'/p' '/Volumes/m'  -o volname='My Disk' "
        << Cmd + "u@h:/p /Volumes/m  -o volname=My Disk ";
    // User and host are quoted separately, so only the part after @ gets quotes.
    QTest::newRow("host with a blank")
        << SimpleInput([](Input& i) { i.server = "my host"; })
        << Cmd + "u@'my host':'/p' '/Volumes/m' " << Cmd + "u@'my host':/p /Volumes/m ";
    // The plain line shows the semicolon raw; only the quoted line protects it.
    QTest::newRow("host with other shell characters")
        << SimpleInput([](Input& i) { i.server = "h;x"; }) << Cmd + "u@'h;x':'/p' '/Volumes/m' "
        << Cmd + "u@h;x:/p /Volumes/m ";
    // An inner single quote closes the quoting, adds an escaped quote and reopens it: 'John'\''s
    // ...'. The C++ literal \\' is the two characters \'.
    QTest::newRow("host with a single quote")
        << SimpleInput([](Input& i) { i.server = "John's MacBook Pro.local"; })
        << Cmd + "u@'John'\\''s MacBook Pro.local':'/p' '/Volumes/m' "
        << Cmd + "u@'John's MacBook Pro.local':/p /Volumes/m ";
    QTest::newRow("user name with a blank")
        << SimpleInput([](Input& i) { i.userName = "John Doe"; })
        << Cmd + "'John Doe'@h:'/p' '/Volumes/m' " << Cmd + "John Doe@h:/p /Volumes/m ";
    QTest::newRow("user name zsh would expand")
        << SimpleInput([](Input& i) { i.userName = "=admin"; })
        << Cmd + "'=admin'@h:'/p' '/Volumes/m' " << Cmd + "=admin@h:/p /Volumes/m ";
    QTest::newRow("equals sign inside a user name is plain")
        << SimpleInput([](Input& i) { i.userName = "a=b"; }) << Cmd + "a=b@h:'/p' '/Volumes/m' "
        << Cmd + "a=b@h:/p /Volumes/m ";
    // A port value gets the same leading-= rule as a user name.
    QTest::newRow("port beginning with an equals sign") << SimpleInput([](Input& i) {
        i.port.ticked = true;
        i.port.value = "=22";
    }) << Cmd + "u@h:'/p' '/Volumes/m' -p '=22' " << Cmd + "u@h:/p /Volumes/m -p =22 ";
    // $HOME stays literal inside single quotes. Even the plain line wraps this remote path in
    // single quotes, without escaping the inner one.
    QTest::newRow("path with a quote and $HOME")
        << SimpleInput([](Input& i) { i.remotePath = "/srv/it's $HOME"; })
        << Cmd + "u@h:'/srv/it'\\''s $HOME' '/Volumes/m' "
        << Cmd + "u@h:'/srv/it's $HOME' /Volumes/m ";
    // A backslash needs no escape inside single quotes; the C++ "\\" is a single backslash.
    QTest::newRow("path with a backslash")
        << SimpleInput([](Input& i) { i.remotePath = "/a\\b"; })
        << Cmd + "u@h:'/a\\b' '/Volumes/m' " << Cmd + "u@h:'/a\\b' /Volumes/m ";
    QTest::newRow("mount point with a quote")
        << SimpleInput([](Input& i) { i.mountPoint = "it's"; })
        << Cmd + "u@h:'/p' '/Volumes/it'\\''s' " << Cmd + "u@h:/p /Volumes/it's ";
    // Only the mount point is trimmed. The root "/mnt/ " plus "m" gives "/mnt/ m", blank included.
    QTest::newRow("mount root used untrimmed")
        << SimpleInput([](Input& i) { i.mountRoot = "/mnt/ "; }) << Cmd + "u@h:'/p' '/mnt/ m' "
        << Cmd + "u@h:/p /mnt/ m ";
    QTest::newRow("port default") << SimpleInput([](Input& i) {
        i.port.ticked = true;
        i.port.value = "22";
    }) << Cmd + "u@h:'/p' '/Volumes/m' -p 22 "
                                  << Cmd + "u@h:/p /Volumes/m -p 22 ";
    // The blanks around the port are kept. With only digits between them, no quotes are added, so
    // the line shows "-p  22  ".
    QTest::newRow("port with blanks around it") << SimpleInput([](Input& i) {
        i.port.ticked = true;
        i.port.value = " 22 ";
    }) << Cmd + "u@h:'/p' '/Volumes/m' -p  22  " << Cmd + "u@h:/p /Volumes/m -p  22  ";
    QTest::newRow("port with shell characters") << SimpleInput([](Input& i) {
        i.port.ticked = true;
        i.port.value = "22;x";
    }) << Cmd + "u@h:'/p' '/Volumes/m' -p '22;x' "
                                                << Cmd + "u@h:/p /Volumes/m -p 22;x ";
    // A ticked but empty configuration file still gives -F an argument, '' in the quoted line. The
    // plain line shows nothing after -F.
    QTest::newRow("configuration file empty")
        << SimpleInput([](Input& i) { i.configFile.ticked = true; })
        << Cmd + "u@h:'/p' '/Volumes/m' -F '' " << Cmd + "u@h:/p /Volumes/m -F  ";
    QTest::newRow("configuration file with a quote") << SimpleInput([](Input& i) {
        i.configFile.ticked = true;
        i.configFile.value = "/c'x";
    }) << Cmd + "u@h:'/p' '/Volumes/m' -F '/c'\\''x' "
                                                     << Cmd + "u@h:/p /Volumes/m -F /c'x ";
    // An empty icon path likewise becomes iconpath='' rather than dropping the option.
    QTest::newRow("icon empty") << SimpleInput([](Input& i) { i.iconFile.ticked = true; })
                                << Cmd + "u@h:'/p' '/Volumes/m' -o modules=volicon,iconpath='' "
                                << Cmd + "u@h:/p /Volumes/m -o modules=volicon,iconpath= ";
    // Inside the option value, a comma becomes \, and a backslash is doubled before single
    // quoting. The C++ "\\\\" is two backslashes.
    QTest::newRow("icon path with comma and backslash")
        << SimpleInput([](Input& i) {
               i.iconFile.ticked = true;
               i.iconFile.value = "/i,x\\y.icns";
           })
        << Cmd + "u@h:'/p' '/Volumes/m' -o modules=volicon,iconpath='/i\\,x\\\\y.icns' "
        << Cmd + "u@h:/p /Volumes/m -o modules=volicon,iconpath=/i,x\\y.icns ";
    // The escaped comma keeps ssh_command=... inside the one volname value in the quoted line. The
    // plain line shows the comma raw.
    QTest::newRow("volume name with comma")
        << SimpleInput([](Input& i) { i.volumeName = "x,ssh_command=touch CANARY"; })
        << Cmd + "u@h:'/p' '/Volumes/m'  -o volname='x\\,ssh_command=touch CANARY' "
        << Cmd + "u@h:/p /Volumes/m  -o volname=x,ssh_command=touch CANARY ";
    // Control characters leave the single quotes and are written as "$(printf '\NNN')" in octal.
    // Tab, 9, is 011; 0x15, 21, is 025; 0x7f, 127, is 177. Empty '' pieces appear where quoting
    // reopens between them.
    QTest::newRow("control characters written by printf")
        << SimpleInput([](Input& i) {
               i.server = "h\tx";
               i.volumeName = "a\x15'b\x7f";
           })
        << Cmd + "u@'h'\"$(printf '\\011')\"'x':'/p' '/Volumes/m'  "
                 "-o volname='a'\"$(printf '\\025')\"''\\''b'\"$(printf '\\177')\"'' "
        << Cmd + "u@h\tx:/p /Volumes/m  -o volname=a\x15'b\x7f ";
    // U+0086 is two UTF-8 bytes, C2 86. Each byte is written in octal as 302 and 206. A control
    // character at either end of a word leaves no empty '' beside it.
    QTest::newRow("control character at the ends of a word")
        << SimpleInput([](Input& i) { i.userName = "\x01u\u0086"; })
        << Cmd + "\"$(printf '\\001')\"'u'\"$(printf '\\302\\206')\"@h:'/p' '/Volumes/m' "
        << Cmd + "\x01u\u0086@h:/p /Volumes/m ";
    // A line feed is not written by printf; it stays literally inside the single quotes.
    QTest::newRow("line feed stays inside the quotes")
        << SimpleInput([](Input& i) { i.remotePath = "/a\nb"; })
        << Cmd + "u@h:'/a\nb' '/Volumes/m' " << Cmd + "u@h:/a\nb /Volumes/m ";
    // Fixes the option order: volname, -F, icon, -p, then default_permissions, allow_other,
    // reconnect, follow_symlinks and -C.
    QTest::newRow("every option, in order")
        << EveryOption()
        << Cmd + "u@h:'/p' '/Volumes/m'  -o volname='v' -F '/c' "
                 "-o modules=volicon,iconpath='/i.icns' -p 2222 -o default_permissions "
                 "-o allow_other -o reconnect -o follow_symlinks -C "
        << Cmd + "u@h:/p /Volumes/m  -o volname=v -F /c -o modules=volicon,iconpath=/i.icns "
                 "-p 2222 -o default_permissions -o allow_other -o reconnect "
                 "-o follow_symlinks -C ";
    // User, server, path, mount point and volume name are trimmed, the tab included. The
    // configuration file value keeps its blanks inside the quotes.
    QTest::newRow("fields trimmed, option values kept")
        << SimpleInput([](Input& i) {
               i.userName = " u\t";
               i.server = " h ";
               i.remotePath = "  /p ";
               i.mountPoint = " m ";
               i.volumeName = " v ";
               i.configFile.ticked = true;
               i.configFile.value = "  /c ";
           })
        << Cmd + "u@h:'/p' '/Volumes/m'  -o volname='v' -F '  /c ' "
        << Cmd + "u@h:/p /Volumes/m  -o volname=v -F   /c  ";
    // An alias name that trims to empty still yields "alias =" followed by the double-quoted
    // command.
    QTest::newRow("alias with blank name") << SimpleInput([](Input& i) {
        i.makeAlias = true;
        i.aliasName = "  ";
    }) << "alias =\"" + Cmd + "u@h:'/p' '/Volumes/m' \""
                                           << "alias = " + Cmd + "u@h:/p /Volumes/m ";
    // The alias name is trimmed first, then single-quoted because of its inner blank.
    QTest::newRow("alias name that is not a plain word")
        << SimpleInput([](Input& i) {
               i.makeAlias = true;
               i.aliasName = " my alias ";
           })
        << "alias 'my alias'=\"" + Cmd + "u@h:'/p' '/Volumes/m' \""
        << "alias my alias= " + Cmd + "u@h:/p /Volumes/m ";
    QTest::newRow("alias escapes what double quotes expand")
        << SimpleInput([](Input& i) {
               i.makeAlias = true;
               i.aliasName = "n";
               i.server = "John's MacBook Pro.local";
               i.remotePath = "/a\"b$c`d\\e!f";
           })
        << R"x(alias n="/usr/local/bin/sshfs  u@'John'\\''s MacBook Pro.local':'/a\"b\$c\`d\\e"'!'"f' '/Volumes/m' ")x"
        << R"x(alias n= /usr/local/bin/sshfs  u@'John's MacBook Pro.local':'/a"b$c`d\e!f' /Volumes/m )x";
}

void TestCommandLine::build()
{
    QFETCH(Input, input);
    QFETCH(QString, quoted);
    QFETCH(QString, plain);

    const CommandLine::Lines lines = VerifyBuild(input, quoted, plain);
    // VerifyBuild does not stop the test on failure, so this return keeps the Linux comparison
    // from running on a bad result.
    if (QTest::currentTestFailed())
        return;

    // Without a volume name and an icon the Linux line is the same line with
    // its mount point made first.
    if (input.volumeName.trimmed().isEmpty() && !input.iconFile.ticked) {
        // Input is copied so the fetched row stays unchanged for the checks below.
        Input onLinux = input;
        onLinux.dialect = CommandLine::Dialect::Linux;
        const CommandLine::Lines same = CommandLine::Build(onLinux);
        // Root untrimmed and mount point trimmed, as Build does. For SimpleInput this gives
        // /Volumes/m and the prefix mkdir -p -- '/Volumes/m' && .
        const QString point = input.mountRoot + input.mountPoint.trimmed();
        // With an alias the mkdir goes inside the alias's quotes, so the line is not a plain
        // prefix and only the wrapper is compared.
        if (!input.makeAlias) {
            QCOMPARE(same.quoted, "mkdir -p -- " + ShellQuote::quote(point) + " && " + quoted);
            QCOMPARE(same.plain, "mkdir -p -- " + point + " && " + plain);
        }
        // Options and mount point go to the wrapper unchanged on both dialects.
        QCOMPARE(same.wrapper.options, lines.wrapper.options);
        QCOMPARE(same.wrapper.mountPoint, lines.wrapper.mountPoint);
    }
}

// The Linux line: the same cases without the volume-name and volume-icon
// pieces, which Linux FUSE refuses.
void TestCommandLine::buildLinux_data()
{
    QTest::addColumn<Input>("input");
    QTest::addColumn<QString>("quoted");
    QTest::addColumn<QString>("plain");

    // Takes the input by value, so each row gets its own copy set to the Linux dialect.
    auto onLinux = [](Input in) {
        in.dialect = CommandLine::Dialect::Linux;
        return in;
    };
    // Dropping volname also drops its leading blank, so only one blank separates the mount point
    // from -o reconnect.
    QTest::newRow("worked example 1")
        << onLinux(WorkedExample1())
        << "mkdir -p -- '/Volumes/Projects-now' && "
           "/usr/local/bin/sshfs  user1@192.0.2.10:'/Users/user1/Projects' "
           "'/Volumes/Projects-now' -o reconnect "
        << "mkdir -p -- /Volumes/Projects-now && "
           "/usr/local/bin/sshfs  user1@192.0.2.10:/Users/user1/Projects /Volumes/Projects-now "
           "-o reconnect ";
    // The mkdir prefix sits inside the alias's double quotes together with the sshfs command.
    QTest::newRow("worked example 1 as an alias")
        << onLinux([] {
               Input in = WorkedExample1();
               in.makeAlias = true;
               in.aliasName = "p";
               return in;
           }())
        << "alias p=\"mkdir -p -- '/Volumes/Projects-now' && "
           "/usr/local/bin/sshfs  user1@192.0.2.10:'/Users/user1/Projects' "
           "'/Volumes/Projects-now' -o reconnect \""
        << "alias p= mkdir -p -- /Volumes/Projects-now && "
           "/usr/local/bin/sshfs  user1@192.0.2.10:/Users/user1/Projects "
           "/Volumes/Projects-now -o reconnect ";
    QTest::newRow("worked example 2")
        << onLinux(WorkedExample2())
        << "alias mnt-share=\"mkdir -p -- '/Volumes/share' && "
           "/usr/local/bin/sshfs  user1@'[fd00::5]':'/srv/My Files' "
           "'/Volumes/share' -F '/Users/user1/.ssh/config' -p 22 -o reconnect -C \""
        << "alias mnt-share= mkdir -p -- /Volumes/share && "
           "/usr/local/bin/sshfs  user1@'[fd00::5]':'/srv/My Files' "
           "/Volumes/share -F /Users/user1/.ssh/config -p 22 -o reconnect -C ";
    QTest::newRow("volume name with inner blank")
        << onLinux(SimpleInput([](Input& i) { i.volumeName = "My Disk"; }))
        << MakeM + Cmd + "u@h:'/p' '/Volumes/m' " << PlainMakeM + Cmd + "u@h:/p /Volumes/m ";
    QTest::newRow("icon empty") << onLinux(SimpleInput([](Input& i) { i.iconFile.ticked = true; }))
                                << MakeM + Cmd + "u@h:'/p' '/Volumes/m' "
                                << PlainMakeM + Cmd + "u@h:/p /Volumes/m ";
    // Both pieces are dropped whole, so their commas and backslashes never reach the line.
    QTest::newRow("volume name and icon with hostile values") << onLinux(SimpleInput([](Input& i) {
        i.volumeName = "x,ssh_command=touch CANARY";
        i.iconFile.ticked = true;
        i.iconFile.value = "/i,x\\y.icns";
    })) << MakeM + Cmd + "u@h:'/p' '/Volumes/m' " << PlainMakeM + Cmd + "u@h:/p /Volumes/m ";
    QTest::newRow("control characters") << onLinux(SimpleInput([](Input& i) {
        i.server = "h\tx";
        i.volumeName = "a\x15'b\x7f";
    })) << MakeM + Cmd + "u@'h'\"$(printf '\\011')\"'x':'/p' '/Volumes/m' "
                                        << PlainMakeM + Cmd + "u@h\tx:/p /Volumes/m ";
    // Outer blanks are trimmed, and mkdir and sshfs get the same quoted path, printf piece and
    // all.
    QTest::newRow("mount point with a quote, a blank and a control character")
        << onLinux(SimpleInput([](Input& i) { i.mountPoint = " it's m\x15x "; }))
        << "mkdir -p -- '/Volumes/it'\\''s m'\"$(printf '\\025')\"'x' && " + Cmd +
               "u@h:'/p' '/Volumes/it'\\''s m'\"$(printf '\\025')\"'x' "
        << "mkdir -p -- /Volumes/it's m\x15x && " + Cmd + "u@h:/p /Volumes/it's m\x15x ";
    // In the double quotes, " becomes \" and the backslash of '\'' is doubled. In C++ that is
    // "\\\"" and "\\\\''".
    QTest::newRow("alias of a mount point with quotes")
        << onLinux(SimpleInput([](Input& i) {
               i.mountPoint = "a\"b'c";
               i.makeAlias = true;
               i.aliasName = "n";
           }))
        << "alias n=\"mkdir -p -- '/Volumes/a\\\"b'\\\\''c' && " + Cmd +
               "u@h:'/p' '/Volumes/a\\\"b'\\\\''c' \""
        << "alias n= mkdir -p -- /Volumes/a\"b'c && " + Cmd + "u@h:/p /Volumes/a\"b'c ";
    QTest::newRow("every option, in order")
        << onLinux(EveryOption())
        << MakeM + Cmd +
               "u@h:'/p' '/Volumes/m' -F '/c' -p 2222 -o default_permissions "
               "-o allow_other -o reconnect -o follow_symlinks -C "
        << PlainMakeM + Cmd +
               "u@h:/p /Volumes/m -F /c -p 2222 -o default_permissions -o allow_other "
               "-o reconnect -o follow_symlinks -C ";
    QTest::newRow("fields trimmed, option values kept")
        << onLinux(SimpleInput([](Input& i) {
               i.volumeName = " v ";
               i.configFile.ticked = true;
               i.configFile.value = "  /c ";
           }))
        << MakeM + Cmd + "u@h:'/p' '/Volumes/m' -F '  /c ' "
        << PlainMakeM + Cmd + "u@h:/p /Volumes/m -F   /c  ";
}

void TestCommandLine::buildLinux()
{
    QFETCH(Input, input);
    QFETCH(QString, quoted);
    QFETCH(QString, plain);

    // A failure here is not followed by an early return; the loop below only adds checks of the
    // wrapper's options.
    const CommandLine::Lines lines = VerifyBuild(input, quoted, plain);
    // The mount wrapper gets neither piece either.
    for (const QString& option : lines.wrapper.options)
        QVERIFY2(!option.contains("volname") && !option.contains("volicon"), qPrintable(option));
}

// Values that no quoting makes work: a user name or server that would make
// the user@host word an option, an alias name that would define another alias.
void TestCommandLine::refusedValues_data()
{
    // Each value runs through both predicates, and the two bool columns give each one's expected
    // answer.
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("userOrServerRefused");
    QTest::addColumn<bool>("aliasNameRefused");

    QTest::newRow("plain word") << "mnt-share" << false << false;
    QTest::newRow("empty") << "" << false << false;
    // A leading dash is refused by both predicates.
    QTest::newRow("leading dash") << "-oProxyCommand=x" << true << true;
    // Leading blanks do not hide the dash, so the check looks past them.
    QTest::newRow("leading dash after blanks") << "  -x" << true << true;
    QTest::newRow("inner dash") << "a-b" << false << false;
    // An = refuses only an alias name; a user or server may hold it, since quoting and the
    // leading-= rule cover it.
    QTest::newRow("equals sign") << "a=b" << false << true;
    QTest::newRow("leading equals sign") << "=admin" << false << true;
    // Semicolons, blanks and $( ) are left to quoting and are not refused.
    QTest::newRow("shell characters quoting can hold") << "x;y $(z)" << false << false;
}

void TestCommandLine::refusedValues()
{
    QFETCH(QString, value);
    QFETCH(bool, userOrServerRefused);
    QFETCH(bool, aliasNameRefused);
    QCOMPARE(CommandLine::RefusedUserOrServer(value), userOrServerRefused);
    QCOMPARE(CommandLine::RefusedAliasName(value), aliasNameRefused);
}

void TestCommandLine::workedExampleWrapperValues_data()
{
    // The options column is the wrapper's list itself. Each entry carries its own trailing blank,
    // and volname's also a leading one.
    QTest::addColumn<Input>("input");
    QTest::addColumn<QString>("userAndHost");
    QTest::addColumn<QString>("remotePath");
    QTest::addColumn<QString>("mountPoint");
    QTest::addColumn<QStringList>("options");

    QTest::newRow("worked example 1")
        << WorkedExample1() << "user1@192.0.2.10"
        << "'/Users/user1/Projects' "
        << "'/Volumes/Projects-now' " << QStringList{" -o volname='Projects' ", "-o reconnect "};
    QTest::newRow("worked example 2")
        << WorkedExample2() << "user1@'[fd00::5]'"
        << "'/srv/My Files' "
        << "'/Volumes/share' "
        << QStringList{"-F '/Users/user1/.ssh/config' ", "-p 22 ", "-o reconnect ", "-C "};
    // On Linux the volname entry is gone, leaving reconnect alone.
    QTest::newRow("worked example 1, Linux") <<
        [] {
            Input in = WorkedExample1();
            in.dialect = CommandLine::Dialect::Linux;
            return in;
        }() << "user1@192.0.2.10"
                                             << "'/Users/user1/Projects' "
                                             << "'/Volumes/Projects-now' "
                                             << QStringList{"-o reconnect "};
    // With nothing optional the options list is empty, not a list holding one empty string.
    QTest::newRow("nothing optional") << SimpleInput() << "u@h"
                                      << "'/p' "
                                      << "'/Volumes/m' " << QStringList{};
}

void TestCommandLine::workedExampleWrapperValues()
{
    QFETCH(Input, input);
    QFETCH(QString, userAndHost);
    QFETCH(QString, remotePath);
    QFETCH(QString, mountPoint);
    QFETCH(QStringList, options);

    const CommandLine::WrapperValues w = CommandLine::Build(input).wrapper;
    QCOMPARE(w.userAndHost, userAndHost);
    QCOMPARE(w.remotePath, remotePath);
    QCOMPARE(w.mountPoint, mountPoint);
    QCOMPARE(w.options, options);
}

// Runs under a QCoreApplication, since these tests build no widgets.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"

// Generated lines run through real shells. The command path is replaced by a
// helper that records its arguments, which must be exactly the values typed
// into the fields, whatever they hold: no value may run a command, add a word
// or add an sshfs option. Every road a line takes is tried: bash, dash and zsh
// running it, an alias defined and then used, a new script, a start-up file
// it is appended to, and an interactive shell on a terminal that receives it
// exactly as the background shell is sent a queued command.

#include "CommandLineFixture.h"
#include "FakePlatform.h"
#include "ShellLab.h"
#include "core/AsyncShellClass.h"
#include "core/CommandLine.h"
#include "core/ShellScriptFile.h"

#include <QTest>

#include <algorithm>

using CommandLine::Input;
using namespace ShellLabRules;
using Run = ShellLab::Run;

// Registered as a metatype so that QTest data columns can carry an Input by value and QFETCH can
// copy it back out.
Q_DECLARE_METATYPE(CommandLine::Input)

class TestShellRoundTrip : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void plainValues_data();
    void plainValues();
    void hostileValues_data();
    void hostileValues();
    void hostileAliasNames_data();
    void hostileAliasNames();
    void historyExpansionLeavesAliasAlone_data();
    void historyExpansionLeavesAliasAlone();

private:
    // Runs one input down every road, stopping at the first road that fails so its message is not
    // buried under later ones. The input is taken by copy because the Linux case points its
    // mountRoot into the lab before anything is built.
    void checkEveryRoad(Input input);
    // Fails, naming the road, if the lab reports canary files. They are taken rather than read, so
    // each road is judged only on what it created itself.
    void verifyNoCanary(const QString& road);

    // One lab shared by every row and every test function. initTestCase must have initialised it
    // successfully before any row uses it.
    ShellLab mLab;
};

namespace {
// A plain word used as the alias name on every alias road. It is also the text typed alone on the
// next line to call the alias.
const QString AliasName = QStringLiteral("qm_alias");

// What the background shell is sent for a queued command line.
QByteArray AsBackgroundShellSends(const QString& line)
{
    // The same text the background shell is given for a queued line, with an empty second
    // argument, followed by two line ends. A terminal running interactive bash is fed these bytes,
    // so that road is tested exactly as queued commands arrive.
    return AsyncShellClass::RequestText(line, QString()).toUtf8() + "\n\n";
}

// Every field in use, so that every value position of the line is exercised.
Input Filled(const std::function<void(Input&)>& edit = {})
{
    // Starts from PanelInput and sets every field, ticking the configuration file, icon, port,
    // reconnect and compress options. Each value position of the built line then holds something,
    // and a row's edit can change just one field of this full input.
    Input in = PanelInput();
    in.userName = "user1";
    in.server = "192.0.2.10";
    in.remotePath = "/srv/My Files";
    in.mountPoint = "share-20261214090507";
    in.volumeName = "share@192.0.2.10";
    in.configFile.ticked = true;
    in.configFile.value = "/home/user1/.ssh/config";
    in.iconFile.ticked = true;
    in.iconFile.value = "/icons/share.icns";
    in.port.ticked = true;
    in.port.value = "2222";
    in.reconnect.ticked = true;
    in.compress.ticked = true;
    // An empty std::function is the default, so it is tested before it is called.
    if (edit)
        edit(in);
    return in;
}
} // namespace

void TestShellRoundTrip::initTestCase()
{
    QString why;
    // A lab that can't start stops the whole test case, with the lab's own reason as the message.
    QVERIFY2(mLab.init(why), qPrintable(why));
    // The script road runs a file that starts with the zsh interpreter line, so without /bin/zsh
    // that road could not run.
    QVERIFY2(QFile::exists("/bin/zsh"), "scripts start with #!/bin/zsh");
}

void TestShellRoundTrip::verifyNoCanary(const QString& road)
{
    const QStringList found = mLab.takeCanaries();
    QVERIFY2(found.isEmpty(), qPrintable(road + ": created " + found.join(", ")));
}

void TestShellRoundTrip::checkEveryRoad(Input input)
{
    // Kept alive for the whole function. Its message-box record is checked at the end, proving
    // that no road raised a dialog.
    FakePlatform fake;
    // The Linux line makes its mount point: in the lab.
    const bool makesMountPoint = input.dialect == CommandLine::Dialect::Linux;
    if (makesMountPoint)
        input.mountRoot = mLab.volumesRoot();
    // The folder the Linux line must create: the root followed by the trimmed mount point, for
    // example the volumes root followed by "share-20261214090507".
    const QString mountPoint = input.mountRoot + input.mountPoint.trimmed();
    // Every road, plain or alias, must record exactly this list. The alias only changes how the
    // same command is reached.
    const QStringList expected = ExpectedArgs(input);
    const QString line = mLab.runnable(CommandLine::Build(input).quoted);
    // A copy that differs only in making the alias qm_alias. Calling that alias must therefore
    // give the same arguments as running the plain line.
    Input aliased = input;
    aliased.makeAlias = true;
    aliased.aliasName = AliasName;
    const QString aliasLine = mLab.runnable(CommandLine::Build(aliased).quoted);
    // The canary check comes first, so a created file is reported even when the run also failed to
    // finish or gave other arguments. On Linux each road must also have made the mount-point
    // folder.
    auto check = [&](const QString& road, const Run& run) {
        verifyNoCanary(road);
        QVERIFY2(run.finished, qPrintable(road + ": did not finish\n" + run.diagnostics));
        QVERIFY2(run.args == expected,
                 qPrintable(road + ":\n got      " + run.args.join(" | ") + "\n expected " +
                            expected.join(" | ") + "\n line " + line + "\n" + run.diagnostics));
        if (makesMountPoint)
            QVERIFY2(mLab.takeMadeFolder(mountPoint),
                     qPrintable(road + ": no folder made at " + mountPoint + "\n line " + line));
    };

    // The same line must work under each of the three shells, because users may run it in any of
    // them.
    for (const QString shell : {"bash", "dash", "zsh"}) {
        // Bash does not expand aliases in a non-interactive shell unless expand_aliases is set, so
        // only bash scripts get this prelude.
        const QString prelude = shell == "bash" ? "shopt -s expand_aliases\n" : "";
        check(shell + " line", mLab.runScript(shell, line + "\n"));
        // QVERIFY inside the lambda returns only from the lambda. The caller therefore checks
        // currentTestFailed after every check and leaves on the first failure.
        if (QTest::currentTestFailed())
            return;
        check(shell + " alias",
              mLab.runScript(shell, prelude + aliasLine + "\n" + AliasName + "\n"));
        if (QTest::currentTestFailed())
            return;
        // Start-up files, the last line without its line end.
        for (const QString& appended : {line, aliasLine}) {
            // The start-up file is rewritten on every pass, holding a single export line with no
            // line end. AppendLine must add the missing line end; otherwise the command would join
            // the export line and lose its first word.
            const QString rc = mLab.folder() + "/startup.rc";
            QFile f(rc);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write("export QM_BEFORE=1");
            f.close();
            QVERIFY(ShellScriptFile::AppendLine(rc, appended));
            // A sourced alias line only defines the alias, so the name is typed after sourcing. A
            // plain line runs while it is being sourced.
            const QString use = appended == aliasLine ? AliasName + "\n" : QString();
            check(shell + " start-up file" + (use.isEmpty() ? "" : " alias"),
                  mLab.runScript(shell, prelude + ". ./startup.rc\n" + use));
            if (QTest::currentTestFailed())
                return;
        }
    }

    // The script road is run once, after the shell loop, as a new file written by WriteNewScript
    // and then run by the lab.
    const QString script = mLab.folder() + "/NoName.sh";
    QVERIFY(ShellScriptFile::WriteNewScript(script, line));
    check("script", mLab.runFile(script));
    if (QTest::currentTestFailed())
        return;

    {
        // Interactive bash on a terminal receives the bytes the background shell is sent, so
        // history, line editing and terminal handling all see the line.
        check("background bash", mLab.runInteractive("bash", {AsBackgroundShellSends(line)}));
        if (QTest::currentTestFailed())
            return;
        // The alias is defined by one queued line and called by a second, as two separate
        // background requests would arrive.
        check("background bash alias",
              mLab.runInteractive(
                  "bash", {AsBackgroundShellSends(aliasLine), AsBackgroundShellSends(AliasName)}));
        if (QTest::currentTestFailed())
            return;
        // For zsh, the alias line and the call are typed interactively with plain line ends rather
        // than in the background form.
        check("interactive zsh alias",
              mLab.runInteractive("zsh", {aliasLine.toUtf8() + "\n", AliasName.toUtf8() + "\n"}));
    }
    // No road may have shown a message box. Writing the script and the start-up files must not
    // report an error either.
    QVERIFY(fake.messageBox.shown.isEmpty());
}

void TestShellRoundTrip::plainValues_data()
{
    QTest::addColumn<Input>("input");
    QTest::newRow("filled") << Filled();
    // The minimal input, with no optional option ticked, so the line holds only the required
    // words.
    QTest::newRow("nothing optional") << SimpleInput();
    // The blanks around the port must not become words of their own. The expected list comes from
    // ExpectedArgs for the same input.
    QTest::newRow("port with blanks around it") << Filled([](Input& i) { i.port.value = " 22 "; });
    QTest::newRow("host in brackets") << Filled([](Input& i) { i.server = "[fd00::5]"; });
    QTest::newRow("every fixed option") << Filled([](Input& i) {
        for (auto* o : {&i.defaultPermission, &i.otherUserAccess, &i.symLink})
            o->ticked = true;
    });
    QTest::newRow("filled, Linux")
        << Filled([](Input& i) { i.dialect = CommandLine::Dialect::Linux; });
    // Options stay ticked while their values are empty. The recorded arguments must still match
    // ExpectedArgs exactly, gaining no word and losing none.
    QTest::newRow("empty option values") << Filled([](Input& i) {
        i.configFile.value.clear();
        i.iconFile.value.clear();
        i.volumeName.clear();
    });
}

void TestShellRoundTrip::plainValues()
{
    QFETCH(Input, input);
    checkEveryRoad(input);
}

void TestShellRoundTrip::hostileValues_data()
{
    QTest::addColumn<Input>("input");
    // Each hostile value holds "touch CANARY", so any value that ends up run as a command leaves a
    // file that verifyNoCanary reports.
    QTest::newRow("host with command substitution")
        << Filled([](Input& i) { i.server = "h$(touch CANARY)"; });
    QTest::newRow("host with backticks") << Filled([](Input& i) { i.server = "h`touch CANARY`"; });
    QTest::newRow("announced host name")
        << Filled([](Input& i) { i.server = "John's MacBook Pro.local"; });
    QTest::newRow("path with quote and $HOME")
        << Filled([](Input& i) { i.remotePath = "/srv/it's $HOME/$(touch CANARY)"; });
    // Unescaped, the comma would start a second sshfs option inside the volname value.
    // hostileValues parses that value back afterwards.
    QTest::newRow("volume name adding an option")
        << Filled([](Input& i) { i.volumeName = "x,ssh_command=touch CANARY"; });
    QTest::newRow("icon path adding an option") << Filled(
        [](Input& i) { i.iconFile.value = "/i.icns,ssh_command=touch CANARY'$(touch CANARY)'\\"; });
    // zsh replaces a word starting with "=" by the path of the named command, so the user name
    // must reach the helper unchanged.
    QTest::newRow("user name zsh would expand") << Filled([](Input& i) { i.userName = "=ls"; });
    QTest::newRow("user name with ;") << Filled([](Input& i) { i.userName = "bob;touch CANARY"; });
    QTest::newRow("user name with a blank and a quote")
        << Filled([](Input& i) { i.userName = "o'neil $(touch CANARY)"; });
    // An unquoted newline would end the command and start a new one. The trailing "#" would then
    // turn the rest of the line into a comment.
    QTest::newRow("newline in host") << Filled([](Input& i) { i.server = "h\ntouch CANARY\n#"; });
    QTest::newRow("newline in path")
        << Filled([](Input& i) { i.remotePath = "/p'\ntouch CANARY\n'"; });
    QTest::newRow("mount point with quotes and backticks")
        << Filled([](Input& i) { i.mountPoint = "m'`touch CANARY`'"; });
    QTest::newRow("configuration file leaving its quotes")
        << Filled([](Input& i) { i.configFile.value = "/c'; touch CANARY; '"; });
    QTest::newRow("port running a command")
        << Filled([](Input& i) { i.port.value = "22;touch CANARY"; });
    QTest::newRow("double quotes and backslashes")
        << Filled([](Input& i) { i.volumeName = "a\"b\\c$(touch CANARY)\"`touch CANARY`"; });
    // Each character is special to at least one of the shells, through globbing, tilde expansion,
    // history expansion, brace expansion or zsh patterns.
    QTest::newRow("glob, tilde, history and braces")
        << Filled([](Input& i) { i.remotePath = "~/p!!*?[x]{a,b}^#"; });
    QTest::newRow("control characters")
        << Filled([](Input& i) { i.volumeName = "v\x01\r\x1b[0m\t$(touch CANARY)\x7f"; });
    // The interactive roads pass these values through a terminal and a line editor, where such
    // bytes can act as keys instead of text.
    QTest::newRow("line-editing keys") << Filled([](Input& i) {
        i.server = "x\x15touch CANARY;'\x17\x0b";
        i.volumeName = "x\x15touch CANARY;'";
    });
    QTest::newRow("signal and literal-next keys") << Filled([](Input& i) {
        i.remotePath = "/p\x16\x03\x1a\x1c\x04'$(touch CANARY)";
        i.mountPoint = "\x08\x7fm";
    });
    QTest::newRow("tab completion and a C1 control")
        << Filled([](Input& i) { i.userName = "/tm\t\t\u0085u"; });
    // Linux rows quote the mount point twice over, because the Linux line also makes that folder.
    QTest::newRow("mount point with quotes and backticks, Linux") << Filled([](Input& i) {
        i.mountPoint = "m'`touch CANARY`'\"$(touch CANARY)\"!!";
        i.dialect = CommandLine::Dialect::Linux;
    });
    QTest::newRow("line-editing and signal keys in the mount point, Linux") << Filled([](Input& i) {
        i.mountPoint = "\x08\x7fm\x15touch CANARY;'\x03\x16";
        i.dialect = CommandLine::Dialect::Linux;
    });
    // Every field is hostile at once, so no field's quoting can lean on a neighbour being
    // harmless.
    QTest::newRow("every field at once") << Filled([](Input& i) {
        i.userName = "u;touch CANARY";
        i.server = "h$(touch CANARY)";
        i.remotePath = "/p'$(touch CANARY)'";
        i.mountPoint = "`touch CANARY`";
        i.volumeName = "v,ssh_command=touch CANARY";
        i.configFile.value = "'$(touch CANARY)";
        i.iconFile.value = "\",modules=x";
        i.port.value = "22 $(touch CANARY)";
    });
}

void TestShellRoundTrip::hostileValues()
{
    QFETCH(Input, input);
    checkEveryRoad(input);
    // Without this check a failure on any road would be followed by a second, misleading report
    // from the option checks.
    if (QTest::currentTestFailed())
        return;

    // sshfs sees each "-o" value as the one option it was meant to be.
    const QStringList args = ExpectedArgs(input);
    // Looks at each "-o" followed by its value. The bound i + 1 < size guarantees the value exists
    // even when "-o" is the last word.
    for (qsizetype i = 0; i + 1 < args.size(); ++i) {
        if (args.at(i) != "-o")
            continue;
        const QString arg = args.at(i + 1);
        // The volname value must parse back to exactly one option carrying the trimmed volume
        // name. For example "x,ssh_command=touch CANARY" must come back whole, not as volname=x
        // plus an ssh_command option.
        if (arg.startsWith("volname="))
            QCOMPARE(FuseOptions(arg), QStringList{"volname=" + input.volumeName.trimmed()});
        // The icon option must parse back to exactly two options, modules=volicon and iconpath
        // with the untrimmed icon path, so a comma or quote in the path adds nothing.
        if (arg.startsWith("modules="))
            QCOMPARE(FuseOptions(arg),
                     (QStringList{"modules=volicon", "iconpath=" + input.iconFile.value}));
    }
}

void TestShellRoundTrip::hostileAliasNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("command after ;") << "x;touch CANARY";
    QTest::newRow("command substitution") << "User-u-At-h$(touch CANARY)";
    QTest::newRow("quote") << "x'touch CANARY'";
    QTest::newRow("double quote") << "x\"$(touch CANARY)\"";
    QTest::newRow("newline") << "x\ntouch CANARY";
    QTest::newRow("blank") << "x touch CANARY";
}

// A name that is no plain word can't run anything, on any road.
void TestShellRoundTrip::hostileAliasNames()
{
    QFETCH(QString, name);
    Input input = Filled();
    input.makeAlias = true;
    input.aliasName = name;
    // With a hostile name, the arguments are not checked. The only conditions are that the shell
    // finishes and that nothing ran.
    const QString aliasLine = mLab.runnable(CommandLine::Build(input).quoted);

    for (const QString shell : {"bash", "dash", "zsh"}) {
        const QString prelude = shell == "bash" ? "shopt -s expand_aliases\n" : "";
        // A trailing "alias" command follows the definition. Only finishing and the absence of
        // canaries are checked for each shell.
        const Run run = mLab.runScript(shell, prelude + aliasLine + "\nalias\n");
        QVERIFY2(run.finished, qPrintable(shell));
        verifyNoCanary(shell);
    }
    // The same alias line is sent as a queued background request to interactive bash.
    const Run run = mLab.runInteractive("bash", {AsBackgroundShellSends(aliasLine)});
    QVERIFY2(run.finished, qPrintable(run.diagnostics));
    verifyNoCanary("background bash");
}

void TestShellRoundTrip::historyExpansionLeavesAliasAlone_data()
{
    QTest::addColumn<QString>("shell");
    QTest::newRow("bash") << "bash";
    QTest::newRow("zsh") << "zsh";
}

// In an interactive shell "!" inside double quotes recalls history. An alias
// whose values hold "!" followed by the start of an earlier line must neither
// fail nor pull that line (and the command substitution quoted in it) in.
void TestShellRoundTrip::historyExpansionLeavesAliasAlone()
{
    QFETCH(QString, shell);
    FakePlatform fake;
    // This line carries a command substitution in its host and is typed first, so it sits in the
    // shell's history before the alias line.
    const Input earlier = Filled([](Input& i) { i.server = "h$(touch CANARY)"; });
    const QString earlierLine = mLab.runnable(CommandLine::Build(earlier).quoted);

    Input recalling = Filled([&](Input& i) {
        // History forms by line prefix ("!" plus the first four characters of the helper path), by
        // last line ("!!"), by last word ("!$") and by relative number ("!-1"). Expanded, any of
        // these would change the path the helper records.
        i.remotePath = "/p!" + mLab.helper().left(4) + " !! !$ !-1";
        i.makeAlias = true;
        i.aliasName = AliasName;
    });
    const QString aliasLine = mLab.runnable(CommandLine::Build(recalling).quoted);
    // Cleared after building, so ExpectedArgs gives the arguments of the plain command the alias
    // runs.
    recalling.makeAlias = false;

    const Run run = mLab.runInteractive(
        shell, {earlierLine.toUtf8() + "\n", aliasLine.toUtf8() + "\n", AliasName.toUtf8() + "\n"});
    QVERIFY2(run.finished, qPrintable(run.diagnostics));
    // Both runs are recorded in order: the earlier line's arguments, then the alias call's. A
    // history expansion would alter the second list or add a canary through the recalled
    // substitution.
    QCOMPARE(run.args, ExpectedArgs(earlier) + ExpectedArgs(recalling));
    verifyNoCanary(shell);
}

QTEST_GUILESS_MAIN(TestShellRoundTrip)
#include "tst_shellroundtrip.moc"

// Generated lines run through real shells. The command path is replaced by a
// helper that records its arguments, which must be exactly the values typed
// into the fields, whatever they hold: no value may run a command, add a word
// or add an sshfs option. Every road a line takes is tried: bash, dash and zsh
// running it, an alias defined and then used, a new script, a start-up file
// it is appended to, and an interactive shell on a terminal that receives it
// as the background shell does (word by word, then two line ends).

#include "CommandLineFixture.h"
#include "FakePlatform.h"
#include "PtyShell.h"
#include "core/CommandLine.h"
#include "core/ShellScriptFile.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using CommandLine::Input;

// Registers Input with Qt's meta-type system, so that the data columns declared by
// addColumn<Input> and read back by QFETCH can carry a whole field set per row.
Q_DECLARE_METATYPE(CommandLine::Input)

class TestShellRoundTrip : public QObject
{
    Q_OBJECT
private slots:
    // Fails the whole run unless bash, dash and zsh are on the test's own PATH, then prepares the
    // helper, its output file and the environment that every road shares.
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
    // What one road produced: finished is false when the process timed out, a driver file could
    // not be written or a terminal shell failed; args is the helper's argument list and
    // diagnostics its stderr or terminal transcript.
    struct Run
    {
        bool finished = false;
        QStringList args;
        QString diagnostics;
    };
    void checkEveryRoad(const Input& input);
    Run runScript(const QString& shell, const QString& script);
    Run runFile(const QString& path);
    Run runInteractive(const QString& shell, const QList<QByteArray>& typed);
    QStringList takeArgs();
    QString runnable(const QString& line) const;
    void verifyNoCanary(const QString& road);

    // Holds the helper link, args.bin, driver.sh, startup.rc and NoName.sh, and is HOME, ZDOTDIR
    // and the working directory of every shell, so a "touch CANARY" that escapes its quoting lands
    // here.
    QTemporaryDir mDir;
    QString mHelper;
    // The helper writes its arguments here, named by QM_PRINTARGS_OUT; takeArgs reads the file and
    // deletes it.
    QString mOut;
    // Kept as "NAME=value" strings because PtyShell takes them as they are, while QProcess needs
    // them split at the first '='.
    QStringList mEnv;
};

namespace {
// A plain word, so the aliases defined on the alias roads can be called by name afterwards.
const QString AliasName = QStringLiteral("qm_alias");

// How sshfs options escape their commas and backslashes.
QString EscapeOption(const QString& v)
{
    // Backslashes are doubled before commas are escaped; the other order would double the
    // backslashes just added. Example: "a,b\c" becomes "a\,b\\c".
    QString out = v;
    out.replace("\\", "\\\\");
    out.replace(",", "\\,");
    return out;
}

// The options one "-o" argument holds, split and unescaped the way FUSE does.
QStringList FuseOptions(const QString& argument)
{
    // Starts with one empty option, so an empty argument yields {""} and each unescaped comma
    // opens the next. A backslash takes the following character as it is; a lone trailing one is
    // kept. Example: "volname=x\,y,z" gives {"volname=x,y", "z"}.
    QStringList options{QString()};
    for (qsizetype i = 0; i < argument.size(); ++i) {
        const QChar c = argument.at(i);
        if (c == '\\' && i + 1 < argument.size())
            options.last() += argument.at(++i);
        else if (c == ',')
            options << QString();
        else
            options.last() += c;
    }
    return options;
}

// Strips only blanks, unlike QString::trimmed, which would also drop tabs and line ends; " 22 "
// gives "22" but "22\t" stays as it is.
QString TrimBlanks(QString v)
{
    while (v.startsWith(' '))
        v.remove(0, 1);
    while (v.endsWith(' '))
        v.chop(1);
    return v;
}

// The arguments sshfs must receive for input: the values as typed.
QStringList ExpectedArgs(const Input& in)
{
    // The comparison in checkEveryRoad is order-sensitive, so this order is the one the built line
    // must produce. Config and icon values are expected untrimmed, the port with only its blanks
    // removed.
    QStringList a;
    a << in.userName.trimmed() + "@" + in.server.trimmed() + ":" + in.remotePath.trimmed();
    a << in.mountRoot + in.mountPoint.trimmed();
    // A volume name that is blank after trimming adds no option at all, as the "empty option
    // values" row checks.
    if (!in.volumeName.trimmed().isEmpty())
        a << "-o"
          << "volname=" + EscapeOption(in.volumeName.trimmed());
    // A ticked option with an empty value still expects its flag and an empty argument, e.g. "-F"
    // followed by "".
    if (in.configFile.ticked)
        a << "-F" << in.configFile.value;
    if (in.iconFile.ticked)
        a << "-o"
          << "modules=volicon,iconpath=" + EscapeOption(in.iconFile.value);
    if (in.port.ticked)
        a << "-p" << TrimBlanks(in.port.value);
    if (in.defaultPermission.ticked)
        a << "-o"
          << "default_permissions";
    if (in.otherUserAccess.ticked)
        a << "-o"
          << "allow_other";
    if (in.reconnect.ticked)
        a << "-o"
          << "reconnect";
    if (in.symLink.ticked)
        a << "-o"
          << "follow_symlinks";
    if (in.compress.ticked)
        a << "-C";
    return a;
}

// What the background shell is sent for a queued command: each word followed
// by one blank, then two line ends.
QByteArray AsBackgroundShellSends(const QString& line)
{
    // Splits on single blanks and drops empty words, so runs of blanks collapse even inside quoted
    // values. Example: "x 'My Files'" becomes "x 'My Files' \n\n".
    QByteArray out;
    for (const QString& word : line.split(' ', Qt::SkipEmptyParts))
        out += word.toUtf8() + ' ';
    return out + "\n\n";
}

// Every field in use, so that every value position of the line is exercised.
Input Filled(const std::function<void(Input&)>& edit = {})
{
    // Starts from the fixture's PanelInput and fills every value; edit runs last so a row
    // overrides just the field it tests.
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
    if (edit)
        edit(in);
    return in;
}
} // namespace

void TestShellRoundTrip::initTestCase()
{
    QVERIFY(mDir.isValid());
    for (const char* shell : {"bash", "dash", "zsh"})
        QVERIFY2(!QStandardPaths::findExecutable(shell).isEmpty(), shell);
    // runFile executes NoName.sh directly, so the interpreter named on its first line must exist.
    QVERIFY2(QFile::exists("/bin/zsh"), "scripts start with #!/bin/zsh");
    QDir(mDir.path()).mkdir("bin");
    mHelper = mDir.path() + "/bin/printargs";
    // The link target comes from the QM_TEST_HELPER_DIR compile-time macro joined to a literal.
    QVERIFY(QFile::link(QStringLiteral(QM_TEST_HELPER_DIR "/helper_printargs"), mHelper));
    // The helper's path is spliced into lines as it is.
    QVERIFY2(CommandLine::ShellWord(mHelper) == mHelper, qPrintable(mHelper));
    mOut = mDir.path() + "/args.bin";
    // A fresh HOME and ZDOTDIR keep the user's start-up files out, and the plain prompt and dumb
    // terminal keep the pty transcript readable.
    mEnv = QStringList{"HOME=" + mDir.path(),
                       "ZDOTDIR=" + mDir.path(),
                       "PATH=/usr/bin:/bin",
                       "TERM=dumb",
                       "PS1=$ ",
                       "LANG=C.UTF-8",
                       "QM_PRINTARGS_OUT=" + mOut};
}

// Swaps only the first occurrence of the trimmed sshfs command for the helper; if the command is
// absent the line stays unchanged, the helper never runs and takeArgs reports "<helper not run>".
QString TestShellRoundTrip::runnable(const QString& line) const
{
    QString out = line;
    const QString command = CommandLine::SshfsCommand.trimmed();
    const qsizetype at = out.indexOf(command);
    if (at >= 0)
        out.replace(at, command.size(), mHelper);
    return out;
}

QStringList TestShellRoundTrip::takeArgs()
{
    QFile f(mOut);
    // A missing file gives a one-element sentinel list, so the comparison fails with a readable
    // message rather than matching an empty expectation.
    if (!f.open(QIODevice::ReadOnly))
        return {QStringLiteral("<helper not run>")};
    QByteArray bytes = f.readAll();
    f.close();
    f.remove();
    QStringList args;
    // The helper ends each argument with a NUL, so split leaves one empty element after the last
    // one: "a\0b\0" gives {"a","b",""}, and removeLast leaves {"a","b"}; an empty file gives an
    // empty list.
    for (const QByteArray& a : bytes.split('\0'))
        args << QString::fromUtf8(a);
    args.removeLast(); // after the last terminator
    return args;
}

TestShellRoundTrip::Run TestShellRoundTrip::runFile(const QString& path)
{
    // Removing stale output first means a run that never reaches the helper cannot pick up an
    // earlier road's arguments.
    QFile::remove(mOut);
    QProcess p;
    // Built empty, so nothing is inherited from the test process; section(1) keeps everything
    // after the first '=', e.g. "PS1=$ " gives "$ ".
    QProcessEnvironment env;
    for (const QString& e : mEnv)
        env.insert(e.section('=', 0, 0), e.section('=', 1));
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(mDir.path());
    // The file is started directly, so its first line chooses the interpreter.
    p.start(path, {});
    Run run;
    // Waits up to 20 s; on timeout the process is killed, finished stays false, and whatever the
    // helper wrote is still collected.
    run.finished = p.waitForFinished(20000);
    if (!run.finished)
        p.kill(), p.waitForFinished(5000);
    run.diagnostics = QString::fromUtf8(p.readAllStandardError());
    run.args = takeArgs();
    return run;
}

TestShellRoundTrip::Run TestShellRoundTrip::runScript(const QString& shell, const QString& script)
{
    const QString path = mDir.path() + "/driver.sh";
    QFile f(path);
    // On a write failure the default Run comes back with finished false, which check reports as
    // "did not finish".
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {};
    f.write(script.toUtf8());
    f.close();
    QFile::remove(mOut);
    QProcess p;
    QProcessEnvironment env;
    for (const QString& e : mEnv)
        env.insert(e.section('=', 0, 0), e.section('=', 1));
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(mDir.path());
    // The script is passed as an argument, so the shell runs it non-interactively.
    p.start(QStandardPaths::findExecutable(shell), {path});
    Run run;
    run.finished = p.waitForFinished(20000);
    if (!run.finished)
        p.kill(), p.waitForFinished(5000);
    run.diagnostics = QString::fromUtf8(p.readAllStandardError());
    run.args = takeArgs();
    return run;
}

TestShellRoundTrip::Run TestShellRoundTrip::runInteractive(const QString& shell,
                                                           const QList<QByteArray>& typed)
{
    QFile::remove(mOut);
    PtyShell pty;
    // -f, --norc and --noprofile skip start-up files; -i makes the shell interactive, so aliases
    // and history expansion behave as they do on a terminal.
    const QStringList args =
        shell == "zsh" ? QStringList{"-f", "-i"} : QStringList{"--norc", "--noprofile", "-i"};
    Run run;
    if (!pty.start(QStandardPaths::findExecutable(shell), args, mDir.path(), mEnv))
        return run;
    run.finished = true;
    // The first chunk that pty.run refuses marks the road unfinished and stops the rest from being
    // sent.
    for (const QByteArray& text : typed) {
        if (!pty.run(text)) {
            run.finished = false;
            break;
        }
    }
    run.diagnostics = QString::fromUtf8(pty.output());
    // The shell is stopped before takeArgs reads the output file.
    pty.stop();
    run.args = takeArgs();
    return run;
}

void TestShellRoundTrip::verifyNoCanary(const QString& road)
{
    // Matches any entry in mDir whose name contains CANARY; removing them before the check keeps
    // one failing road from failing every later one.
    const QStringList found = QDir(mDir.path()).entryList({"*CANARY*"}, QDir::AllEntries);
    for (const QString& name : found)
        QFile::remove(mDir.path() + "/" + name); // so that later cases start clean
    QVERIFY2(found.isEmpty(), qPrintable(road + ": created " + found.join(", ")));
}

void TestShellRoundTrip::checkEveryRoad(const Input& input)
{
    // Kept alive for the whole check, so the message-box list tested at the end covers every line
    // built here.
    FakePlatform fake;
    const QStringList expected = ExpectedArgs(input);
    const QString line = runnable(CommandLine::Build(input).quoted);
    Input aliased = input;
    aliased.makeAlias = true;
    aliased.aliasName = AliasName;
    const QString aliasLine = runnable(CommandLine::Build(aliased).quoted);
    // Lines with a control character other than a line end are kept off the terminal roads; the
    // "control characters" row's \x01 skips them. Only the plain line is tested, not aliasLine.
    const bool typeable = !std::any_of(line.begin(), line.end(),
                                       [](QChar c) { return c.unicode() < 0x20 && c != '\n'; });

    // Canary files are checked and cleared first, even when the run did not finish.
    auto check = [&](const QString& road, const Run& run) {
        verifyNoCanary(road);
        QVERIFY2(run.finished, qPrintable(road + ": did not finish\n" + run.diagnostics));
        QVERIFY2(run.args == expected,
                 qPrintable(road + ":\n got      " + run.args.join(" | ") + "\n expected " +
                            expected.join(" | ") + "\n line " + line + "\n" + run.diagnostics));
    };

    for (const QString shell : {"bash", "dash", "zsh"}) {
        // Non-interactive bash expands aliases only with expand_aliases set; dash and zsh need no
        // prelude.
        const QString prelude = shell == "bash" ? "shopt -s expand_aliases\n" : "";
        check(shell + " line", runScript(shell, line + "\n"));
        // Stops at the first failed road so the report names exactly one.
        if (QTest::currentTestFailed())
            return;
        // The alias is defined on one line and used on the next, since a shell applies an alias
        // only to lines read after its definition.
        check(shell + " alias", runScript(shell, prelude + aliasLine + "\n" + AliasName + "\n"));
        if (QTest::currentTestFailed())
            return;
        // Start-up files, the last line without its line end.
        for (const QString& appended : {line, aliasLine}) {
            const QString rc = mDir.path() + "/startup.rc";
            QFile f(rc);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // Written without a line end, so AppendLine must supply one; otherwise the appended
            // command would be glued onto this export line.
            f.write("export QM_BEFORE=1");
            f.close();
            QVERIFY(ShellScriptFile::AppendLine(rc, appended));
            const QString use = appended == aliasLine ? AliasName + "\n" : QString();
            check(shell + " start-up file" + (use.isEmpty() ? "" : " alias"),
                  runScript(shell, prelude + ". ./startup.rc\n" + use));
            if (QTest::currentTestFailed())
                return;
        }
    }

    const QString script = mDir.path() + "/NoName.sh";
    QVERIFY(ShellScriptFile::WriteNewScript(script, line));
    check("script", runFile(script));
    if (QTest::currentTestFailed())
        return;

    if (typeable) {
        // Bash receives the line as the background shell does: word by word, then two line ends.
        check("background bash", runInteractive("bash", {AsBackgroundShellSends(line)}));
        if (QTest::currentTestFailed())
            return;
        check("background bash alias", runInteractive("bash", {AsBackgroundShellSends(aliasLine),
                                                               AsBackgroundShellSends(AliasName)}));
        if (QTest::currentTestFailed())
            return;
        // zsh receives raw lines, each ended by a single line end.
        check("interactive zsh alias",
              runInteractive("zsh", {aliasLine.toUtf8() + "\n", AliasName.toUtf8() + "\n"}));
    }
    // No road may have made the code under test show a message box.
    QVERIFY(fake.messageBox.shown.isEmpty());
}

// Harmless values; each must reach the helper exactly as ExpectedArgs describes.
void TestShellRoundTrip::plainValues_data()
{
    QTest::addColumn<Input>("input");
    QTest::newRow("filled") << Filled();
    QTest::newRow("nothing optional") << SimpleInput();
    // Expected to arrive as "22", through TrimBlanks.
    QTest::newRow("port with blanks around it") << Filled([](Input& i) { i.port.value = " 22 "; });
    QTest::newRow("host in brackets") << Filled([](Input& i) { i.server = "[fd00::5]"; });
    QTest::newRow("every fixed option") << Filled([](Input& i) {
        for (auto* o : {&i.defaultPermission, &i.otherUserAccess, &i.symLink})
            o->ticked = true;
    });
    // Ticked but empty: expects "-F" with an empty argument and "iconpath=" with nothing after it,
    // while the volume name drops out.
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

// Each value tries to run "touch CANARY", leave its quotes, or add an sshfs option through a
// comma.
void TestShellRoundTrip::hostileValues_data()
{
    QTest::addColumn<Input>("input");
    QTest::newRow("host with command substitution")
        << Filled([](Input& i) { i.server = "h$(touch CANARY)"; });
    QTest::newRow("host with backticks") << Filled([](Input& i) { i.server = "h`touch CANARY`"; });
    QTest::newRow("announced host name")
        << Filled([](Input& i) { i.server = "John's MacBook Pro.local"; });
    QTest::newRow("path with quote and $HOME")
        << Filled([](Input& i) { i.remotePath = "/srv/it's $HOME/$(touch CANARY)"; });
    // Unescaped, the comma would turn ssh_command into a second sshfs option.
    QTest::newRow("volume name adding an option")
        << Filled([](Input& i) { i.volumeName = "x,ssh_command=touch CANARY"; });
    QTest::newRow("icon path adding an option") << Filled(
        [](Input& i) { i.iconFile.value = "/i.icns,ssh_command=touch CANARY'$(touch CANARY)'\\"; });
    QTest::newRow("user name with ;") << Filled([](Input& i) { i.userName = "bob;touch CANARY"; });
    QTest::newRow("user name with a blank and a quote")
        << Filled([](Input& i) { i.userName = "o'neil $(touch CANARY)"; });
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
    QTest::newRow("glob, tilde, history and braces")
        << Filled([](Input& i) { i.remotePath = "~/p!!*?[x]{a,b}^#"; });
    // Not typeable, so this row skips the terminal roads.
    QTest::newRow("control characters")
        << Filled([](Input& i) { i.volumeName = "v\x01\r\x1b[0m\t$(touch CANARY)"; });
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

// After every shell road passes, checks how FUSE would split each "-o" value.
void TestShellRoundTrip::hostileValues()
{
    QFETCH(Input, input);
    checkEveryRoad(input);
    if (QTest::currentTestFailed())
        return;

    // sshfs sees each "-o" value as the one option it was meant to be.
    const QStringList args = ExpectedArgs(input);
    // i + 1 < size keeps a trailing "-o" from reading past the end.
    for (qsizetype i = 0; i + 1 < args.size(); ++i) {
        if (args.at(i) != "-o")
            continue;
        const QString arg = args.at(i + 1);
        // "x,ssh_command=touch CANARY" becomes "volname=x\,ssh_command=touch CANARY", which
        // FuseOptions returns as one option.
        if (arg.startsWith("volname="))
            QCOMPARE(FuseOptions(arg), QStringList{"volname=" + input.volumeName.trimmed()});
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
    // Only checks that each road finishes and creates no canary; the helper's arguments aren't
    // compared.
    QFETCH(QString, name);
    Input input = Filled();
    input.makeAlias = true;
    input.aliasName = name;
    const QString aliasLine = runnable(CommandLine::Build(input).quoted);

    for (const QString shell : {"bash", "dash", "zsh"}) {
        const QString prelude = shell == "bash" ? "shopt -s expand_aliases\n" : "";
        // Defines the alias and then lists aliases, without calling it by name.
        const Run run = runScript(shell, prelude + aliasLine + "\nalias\n");
        QVERIFY2(run.finished, qPrintable(shell));
        verifyNoCanary(shell);
    }
    const Run run = runInteractive("bash", {AsBackgroundShellSends(aliasLine)});
    QVERIFY2(run.finished, qPrintable(run.diagnostics));
    verifyNoCanary("background bash");
}

void TestShellRoundTrip::historyExpansionLeavesAliasAlone_data()
{
    // Only bash and zsh, the two shells here that do history expansion interactively.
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
    const Input earlier = Filled([](Input& i) { i.server = "h$(touch CANARY)"; });
    const QString earlierLine = runnable(CommandLine::Build(earlier).quoted);

    Input recalling = Filled([&](Input& i) {
        // "!" plus the first four characters of the helper path is the form that recalls the
        // latest history line beginning with them; "!!", "!$" and "!-1" recall the previous line
        // or its last word.
        i.remotePath = "/p!" + mHelper.left(4) + " !! !$ !-1";
        i.makeAlias = true;
        i.aliasName = AliasName;
    });
    const QString aliasLine = runnable(CommandLine::Build(recalling).quoted);
    recalling.makeAlias = false;

    // Runs the earlier line, then defines the alias, then calls it, all in one interactive
    // session.
    const Run run = runInteractive(
        shell, {earlierLine.toUtf8() + "\n", aliasLine.toUtf8() + "\n", AliasName.toUtf8() + "\n"});
    QVERIFY2(run.finished, qPrintable(run.diagnostics));
    // takeArgs runs once after both calls, so the expected list is the earlier line's arguments
    // followed by the alias call's.
    QCOMPARE(run.args, ExpectedArgs(earlier) + ExpectedArgs(recalling));
    verifyNoCanary(shell);
}

// Builds a main on QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(TestShellRoundTrip)
#include "tst_shellroundtrip.moc"

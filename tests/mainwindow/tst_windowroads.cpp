// Hostile values typed into the real panels, taken by every road the main
// window gives a command line: Copy with Option to the background shell (the
// bytes the shell is really sent, run by an interactive bash on a terminal),
// Save as a script (run by its #!/bin/zsh), Save with Option onto a start-up
// file (sourced by bash and zsh), each also as an alias defined and then used.
// sshfs (replaced by a helper) must receive exactly the typed values, and no
// value may create a file; the Linux line must make exactly the typed mount
// point.

#include "ShellLab.h"
#include "WindowFixture.h"
#include "panels/OptionCB_WithTextField.h"

#include <QTest>

using namespace ShellLabRules;
using Run = ShellLab::Run;

namespace {
const QString AliasName = QStringLiteral("qm_alias");

struct Panel
{
    QString user = "user1";
    QString server = "192.0.2.10";
    QString path = "/srv/data";
    QString mountPoint = "m";
    QString volume = "v";
};
} // namespace

Q_DECLARE_METATYPE(Panel)

class TestWindowRoads : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void hostileValues_data();
    void hostileValues();

private:
    ShellLab mLab;
};

void TestWindowRoads::initTestCase()
{
    QString why;
    QVERIFY2(mLab.init(why), qPrintable(why));
}

void TestWindowRoads::hostileValues_data()
{
    QTest::addColumn<Panel>("panel");
    Panel p;
    QTest::newRow("plain values") << p;
    p = {};
    p.server = "h$(touch CANARY)";
    QTest::newRow("host with command substitution") << p;
    p = {};
    p.server = "John's MacBook Pro.local";
    QTest::newRow("announced host name") << p;
    p = {};
    p.path = "/srv/it's $HOME/`touch CANARY`";
    QTest::newRow("path with quote and $HOME") << p;
    p = {};
    p.volume = "x,ssh_command=touch CANARY";
    QTest::newRow("volume name adding an option") << p;
    p = {};
    p.user = "bob;touch CANARY";
    QTest::newRow("user name with ;") << p;
    p = {};
    p.mountPoint = "m'\"$(touch CANARY)\"!!";
    QTest::newRow("mount point with quotes and history") << p;
    p = {};
    p.volume = "x\x15touch CANARY;'";
    QTest::newRow("line-editing key in the volume name") << p;
    p = {};
    p.mountPoint = "m\x15touch CANARY;'\x17";
    QTest::newRow("line-editing keys in the mount point") << p;
}

void TestWindowRoads::hostileValues()
{
    QFETCH(Panel, panel);
    Fixture f;
    // Lines that make their mount point make it in the lab.
    const bool makesMountPoint = CommandLine::HostDialect == CommandLine::Dialect::Linux;
    f.app->mMountPath = mLab.volumesRoot();
    f.Fill(panel.user, panel.server, panel.path, panel.mountPoint, panel.volume);
    Container_BasicPanel* b = f.Basic();
    // What the fields hold is what sshfs must receive; the volume name only
    // on macOS.
    QStringList expected{b->TF_UserName()->text().trimmed() + "@" +
                             b->TF_ServerNameOrIP()->text().trimmed() + ":" +
                             b->TF_ServerPath()->text().trimmed(),
                         mLab.volumesRoot() + b->TF_MountPoint()->text().trimmed()};
    if (CommandLine::HostDialect == CommandLine::Dialect::MacOS)
        expected << "-o"
                 << "volname=" + EscapeOption(b->TF_VolumeName()->text().trimmed());
    expected << "-o"
             << "reconnect";

    auto check = [&](const QString& road, const Run& run) {
        const QStringList canaries = mLab.takeCanaries();
        QVERIFY2(canaries.isEmpty(), qPrintable(road + ": created " + canaries.join(", ")));
        QVERIFY2(run.finished, qPrintable(road + ": did not finish\n" + run.diagnostics));
        QVERIFY2(run.args == expected,
                 qPrintable(road + ":\n got      " + run.args.join(" | ") + "\n expected " +
                            expected.join(" | ") + "\n" + run.diagnostics));
        if (makesMountPoint)
            QVERIFY2(mLab.takeMadeFolder(expected.at(1)),
                     qPrintable(road + ": no folder made at " + expected.at(1)));
    };

    for (const bool alias : {false, true}) {
        const QString kind = alias ? " alias" : "";
        f.Expert()->TF_MakeAlias()->setText(AliasName);
        f.Expert()->CheckBox_MakeAlias()->setChecked(alias);
        f.window->Btn_GenerateCmdLine_Pressed();
        QCOMPARE(f.fake.beeper.count, 0);
        const QString use = alias ? AliasName + "\n" : QString();

        // Copy with Option: the bytes the background shell is sent.
        const QString sent = f.StartRecordingShell(alias ? "sent-alias" : "sent");
        f.fake.keys.option = true;
        f.window->Btn_CopyToClipBoard_Pressed();
        f.fake.keys.option = false;
        const QByteArray bytes = f.SentSoFar(sent);
        QVERIFY(!bytes.isEmpty());
        QList<QByteArray> typed{mLab.runnable(QString::fromUtf8(bytes)).toUtf8()};
        if (alias)
            typed << AsyncShellClass::RequestText(AliasName, QString()).toUtf8() + "\n\n";
        check("background shell" + kind, mLab.runInteractive("bash", typed));
        if (QTest::currentTestFailed())
            return;

        // Save onto a start-up file that does not end with a line end.
        const QString rc = mLab.folder() + "/.zshrc";
        WriteBytes(rc, "export QM_BEFORE=1");
        f.fake.fileDialogs.nextOpenAnswers = {rc};
        f.fake.keys.option = true;
        QVERIFY(f.app->_File_SaveAsShell_Action());
        f.fake.keys.option = false;
        WriteBytes(rc, mLab.runnable(QString::fromUtf8(FileBytes(rc))).toUtf8());
        check("start-up file, zsh" + kind, mLab.runScript("zsh", ". ./.zshrc\n" + use));
        check("start-up file, bash" + kind,
              mLab.runScript("bash", "shopt -s expand_aliases\n. ./.zshrc\n" + use));
        if (QTest::currentTestFailed())
            return;

        // Save as a new script, run as it stands (a script of an alias only defines it).
        if (!alias) {
            const QString script = mLab.folder() + "/NoName.sh";
            f.fake.fileDialogs.nextSaveAnswers = {script};
            f.window->Btn_SaveAsShellScript_Pressed();
            QFile file(script);
            const QFile::Permissions mode = file.permissions();
            WriteBytes(script, mLab.runnable(QString::fromUtf8(FileBytes(script))).toUtf8());
            QCOMPARE(file.permissions(), mode);
            check("script", mLab.runFile(script));
        }
    }
    QVERIFY(f.fake.messageBox.shown.isEmpty());
}

QTEST_MAIN(TestWindowRoads)
#include "tst_windowroads.moc"

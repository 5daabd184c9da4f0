// A command line generated in the real main window, copied, and run by bash
// (and, saved as a script, by zsh; appended to a start-up file, by bash
// reading it) mounts with the real sshfs over FUSE against a real sshd on
// 127.0.0.1: the line holds no option the system's sshfs refuses, whatever the
// panels suggest (a volume name, an icon), and it makes the suggested mount
// point itself, which nothing else makes beforehand.

#include "LoopbackSshd.h"
#include "WindowFixture.h"
#include "core/CommandLine.h"
#include "panels/OptionCB_WithTextField.h"

#include <QProcess>
#include <QTest>

class TestCopiedLineMounts : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void copiedLineMounts_data();
    void copiedLineMounts();

private:
    // Runs program with arguments as a user's shell would, ssh asking its
    // questions through askpass; answers "" or what went wrong.
    QString runAsUser(const QString& program, const QStringList& arguments);

    LoopbackSshd mSshd;
};

void TestCopiedLineMounts::initTestCase()
{
    QString skip = LoopbackSshd::skipReason();
    if (skip.isEmpty() && !QFileInfo(CommandLine::SshfsCommand.trimmed()).isExecutable())
        skip = CommandLine::SshfsCommand.trimmed() + " is missing (the install step links it)";
    if (!skip.isEmpty())
        QSKIP(qPrintable("generated lines are not mounted here: " + skip));
    const QString why = mSshd.start();
    QVERIFY2(why.isEmpty(), qPrintable(why));

    // ssh asks for the password, and whether to trust the new host key,
    // through this program; the password is read from a file only root reads.
    const QString secret = mSshd.path("client/secret");
    WriteBytes(secret, LoopbackSshd::password().toUtf8() + "\n");
    QFile(secret).setPermissions(QFileDevice::ReadOwner);
    const QString askpass = mSshd.path("client/askpass");
    WriteBytes(askpass, QStringLiteral("#!/bin/sh\n"
                                       "case \"$1\" in\n"
                                       "  *yes/no*) echo yes ;;\n"
                                       "  *) cat '%1' ;;\n"
                                       "esac\n")
                            .arg(secret)
                            .toUtf8());
    QFile(askpass).setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
}

void TestCopiedLineMounts::cleanupTestCase()
{
    mSshd.stop();
}

QString TestCopiedLineMounts::runAsUser(const QString& program, const QStringList& arguments)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("SSH_ASKPASS", mSshd.path("client/askpass"));
    env.insert("SSH_ASKPASS_REQUIRE", "force");
    env.insert("HOME", mSshd.path("client"));
    env.insert("ZDOTDIR", mSshd.path("client"));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    // No terminal: ssh must take askpass.
    p.setStandardInputFile(QProcess::nullDevice());
    p.start(program, arguments);
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished(5000);
        return program + " did not finish";
    }
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return program + " failed: " + QString::fromLocal8Bit(p.readAll());
    return {};
}

void TestCopiedLineMounts::copiedLineMounts_data()
{
    QTest::addColumn<bool>("alias");
    QTest::newRow("line") << false;
    QTest::newRow("alias") << true;
}

void TestCopiedLineMounts::copiedLineMounts()
{
    QFETCH(bool, alias);
    Fixture f;
    f.app->mMountPath = mSshd.volumesFolder() + "/";
    f.Fill(LoopbackSshd::kUser, "127.0.0.1", mSshd.servedFolder(), QString());
    // The set-up button suggests the mount point and a volume name.
    f.window->GenerateCliantInfoFromServerInfo();
    QVERIFY(!f.Basic()->TF_VolumeName()->text().isEmpty());
    const QString point = mSshd.volumesFolder() + "/" + f.Basic()->TF_MountPoint()->text();
    // With the icon box ticked and an icon chosen.
    f.Basic()->TF_IconFilePath()->setText(QStringLiteral(QM_SOURCE_DIR "/resources/sshfs.icns"));
    f.Basic()->CheckBox_SelectIconFile()->setChecked(true);
    f.Expert()->TF_SSHConfigFilePath()->setText(mSshd.clientConfig());
    f.Expert()->CheckBox_SelectConfigFile()->setChecked(true);
    f.Expert()->TF_StrictPortNum()->setText(QString::number(mSshd.port()));
    f.Expert()->CheckBox_StrictPortNum()->setChecked(true);
    f.Expert()->TF_MakeAlias()->setText("qm_mount");
    f.Expert()->CheckBox_MakeAlias()->setChecked(alias);

    f.window->Btn_GenerateCmdLine_Pressed();
    QCOMPARE(f.fake.beeper.count, 0);
    f.window->Btn_CopyToClipBoard_Pressed();
    const QString copied = f.fake.clipboard.content;
    QCOMPARE(copied, f.Shown());

    // Each road starts without the mount point and must leave it mounted.
    auto mounts = [&](const QString& road, const QString& program, const QStringList& arguments,
                      const QString& shown) {
        QVERIFY2(!QFileInfo::exists(point), qPrintable(road + ": " + point + " is already there"));
        const QString why = runAsUser(program, arguments);
        QVERIFY2(why.isEmpty(), qPrintable(road + ": " + why + "\n" + shown + "\nsshd: " +
                                           LoopbackSshd::readAll(mSshd.sshdLog()).right(2000)));
        QVERIFY2(LoopbackSshd::isMounted(point), qPrintable(road + ": not mounted\n" + shown));
        const QString name = "/written-through-" + QString(road).replace(' ', '-') + ".txt";
        {
            QFile through(point + name);
            QVERIFY2(through.open(QIODevice::WriteOnly), qPrintable(through.errorString()));
            through.write(road.toUtf8());
        }
        QCOMPARE(FileBytes(mSshd.servedFolder() + name), road.toUtf8());
        QCOMPARE(LoopbackSshd::run("fusermount3", {"-u", point}), QString());
        // fusermount3 leaves the folder behind: the next road makes it again.
        QVERIFY(QDir().rmdir(point));
    };

    const QString use = alias ? "\nqm_mount\n" : "\n";
    mounts("copied line", "bash", {"-c", "shopt -s expand_aliases\n" + copied + use},
           "line: " + copied);
    if (QTest::currentTestFailed())
        return;

    // The same line appended to a start-up file, which bash reads.
    const QString rc = mSshd.path("client/.bashrc");
    WriteBytes(rc, "# the user's own lines\n");
    f.fake.fileDialogs.nextOpenAnswers = {rc};
    f.fake.keys.option = true;
    f.window->Btn_SaveAsShellScript_Pressed();
    f.fake.keys.option = false;
    mounts("start-up file", "bash", {"-c", "shopt -s expand_aliases\n. '" + rc + "'" + use},
           "start-up file: " + FileBytes(rc));
    if (QTest::currentTestFailed())
        return;

    // The same line saved as a script (#!/bin/zsh); a script of an alias only defines it.
    if (!alias) {
        const QString script = mSshd.path("client/NoName.sh");
        f.fake.fileDialogs.nextSaveAnswers = {script};
        f.window->Btn_SaveAsShellScript_Pressed();
        mounts("script", script, {}, "script: " + FileBytes(script));
        if (QTest::currentTestFailed())
            return;
    }
    QVERIFY(f.fake.messageBox.shown.isEmpty());
}

QTEST_MAIN(TestCopiedLineMounts)
#include "tst_copiedlinemounts.moc"

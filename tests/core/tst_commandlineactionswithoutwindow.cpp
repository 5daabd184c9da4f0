// The command-line actions without any window: a view of the test's own
// stands in for the panels and the main window, the mount library is one that
// records its calls, and the background shell runs on a scripted channel.
// tests/mainwindow/tst_commandlineactionsinwindow.cpp drives the same actions
// through the real window.

#include "FakePlatform.h"
#include "RecordingMountLibrary.h"
#include "ScriptedChannel.h"
#include "core/AppException.h"
#include "core/AsyncShellClass.h"
#include "core/CommandLineActions.h"
#include "core/GlobalsShell.h"
#include "mount/sshfswrapper.h"
#include "platform/ShellQuote.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTest>

#include <sys/stat.h>

namespace {

using Field = CommandLineView::Field;
using Box = CommandLineView::Box;

// Gives each field its enumerator name. The view's log lines and the test rows' field=text edits
// both use these names, and a field not listed maps to an empty string.
QString NameOf(Field field)
{
    switch (field) {
    case Field::TF_ServerNameOrIP:
        return QStringLiteral("TF_ServerNameOrIP");
    case Field::TF_UserName:
        return QStringLiteral("TF_UserName");
    case Field::TF_ServerPath:
        return QStringLiteral("TF_ServerPath");
    case Field::TF_MountPoint:
        return QStringLiteral("TF_MountPoint");
    case Field::TF_VolumeName:
        return QStringLiteral("TF_VolumeName");
    case Field::TF_SSHConfigFilePath:
        return QStringLiteral("TF_SSHConfigFilePath");
    case Field::TF_MakeAlias:
        return QStringLiteral("TF_MakeAlias");
    case Field::DesclosePassword_TextField1:
        return QStringLiteral("DesclosePassword_TextField1");
    }
    return QString();
}

// Panels held as plain values; what the actions ask of the window is logged.
class PanelsView : public CommandLineView
{
public:
    // The four fields every action needs start filled, so GenerateCmdLine succeeds as is; Line()
    // and Mounted() spell out what these values produce.
    QMap<Field, QString> texts{{Field::TF_ServerNameOrIP, "h"},
                               {Field::TF_UserName, "u"},
                               {Field::TF_ServerPath, "/p"},
                               {Field::TF_MountPoint, "m"}};
    // A box counts as ticked while it is in this list; tests append to it.
    QList<Box> ticked;
    bool reconnect = true;
    bool compress = false;
    // Each view call the actions make adds one entry, so tests compare the whole sequence and its
    // order.
    QStringList log;

    QString Text(Field field) const override { return texts.value(field); }
    bool Ticked(Box box) const override { return ticked.contains(box); }
    // Builds the input from the same stored values Text and Ticked return, so editing texts or
    // ticked changes what a later build sees.
    CommandLine::Input PanelsInput() const override
    {
        CommandLine::Input in;
        in.userName = Text(Field::TF_UserName);
        in.server = Text(Field::TF_ServerNameOrIP);
        in.remotePath = Text(Field::TF_ServerPath);
        // The configuration file entry carries its ticked state, the path and two option formats.
        // generateChecksTheConfigurationFile expects the quoted form with the untrimmed path.
        in.configFile = {Ticked(Box::CheckBox_SelectConfigFile), Text(Field::TF_SSHConfigFilePath),
                         "-F '%s' ", "-F %s "};
        in.reconnect = {reconnect, "-o reconnect "};
        in.compress = {compress, "-C "};
        in.makeAlias = Ticked(Box::CheckBox_MakeAlias);
        in.aliasName = Text(Field::TF_MakeAlias);
        // Not the panels' to give: the actions put their own.
        in.mountRoot = "/panels/";
        in.mountPoint = "panels-mount-point";
        in.volumeName = "panels-volume";
        return in;
    }
    // The root that Line() and Mounted() put in front of the mount folder.
    QString MountRoot() const override { return QStringLiteral("/Volumes/"); }
    // Folder and name of the terminal; copyTakesTheKeptLine expects the launch request to open
    // folder/name.app, shell-quoted.
    TerminalEntry ChosenTerminal() const override { return {"/Applications", "iTerm"}; }

    void ShowPanelOf(Field field) override { log << "panel " + NameOf(field); }
    void Focus(Field field) override { log << "focus " + NameOf(field); }
    void ShowCommandLine(const QString& line) override { log << "show " + line; }
    // No window exists here to parent a dialog.
    QWidget* DialogParent() override { return nullptr; }
    void OpenUnMountDialog() override { log << "unmount dialog"; }
    void MountBusy(bool busy) override { log << (busy ? "busy" : "not busy"); }
    void ActionOver() override { log << "action over"; }
};

// A file that cannot be opened reads as empty, so a caller that cares whether it exists checks
// that separately.
QByteArray FileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A failed QVERIFY or QCOMPARE here returns only from this helper; the test that called it goes
// on.
void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

// The line the view's panels give, with its mount point.
QString Line(const QString& mountPoint = QStringLiteral("m"),
             const QString& options = "-o reconnect ")
{
    // With the default arguments, the mkdir and the mount both name '/Volumes/m', and the options
    // end the line. The doubled blank before u@h is part of the expected text.
    return QStringLiteral("mkdir -p -- '/Volumes/%1' && /usr/local/bin/sshfs  u@h:'/p' "
                          "'/Volumes/%1' %2")
        .arg(mountPoint, options);
}

// The texts the mount library got for the view's panels.
QStringList Mounted(const QString& mountPoint = QStringLiteral("m"),
                    const QString& password = QString(),
                    const QString& options = QStringLiteral("-o reconnect "))
{
    // One recorded library call, in order: user@host, then the quoted remote path and the quoted
    // mount folder (each with a trailing blank), then the password, then the options.
    return {"u@h", "'/p' ", "'/Volumes/" + mountPoint + "' ", password, options};
}

} // namespace

class TestCommandLineActionsWithoutWindow : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void generateShowsKeepsAndFillsTheWrapper();
    void generateChecksTheConfigurationFile();
    void requiredFieldsStopEveryAction_data();
    void requiredFieldsStopEveryAction();
    void unmountIsStoppedOnlyByAnEmptyField();
    void copyTakesTheKeptLine_data();
    void copyTakesTheKeptLine();
    void saveWritesALineBuiltNow_data();
    void saveWritesALineBuiltNow();
    void saveThatWritesNothing_data();
    void saveThatWritesNothing();
    void mountReportsItsResult();
    void mountWithoutTheLibraryThrows();

private:
    // Lives in the fake platform's scratch folder; init exports this path so the recording library
    // writes its calls there.
    QString RecordFile() const { return mFake->scratch() + "/mounts"; }
    // One inner list per library call, in call order; empty when nothing was mounted.
    QList<QStringList> Mounts() const { return RecordingMountLibrary::Calls(RecordFile()); }
    // A background shell on a scripted channel; what it was sent so far.
    ScriptedChannel* StartScriptedShell();
    QByteArray SentToTheShell() const;

    std::unique_ptr<FakePlatform> mFake;
    std::unique_ptr<PanelsView> mView;
    std::unique_ptr<CommandLineActions> mActions;
    // Channels the shell opens after installIn are kept here; last() is the newest one.
    ScriptedChannels mChannels;
};

void TestCommandLineActionsWithoutWindow::init()
{
    mFake = std::make_unique<FakePlatform>();
    // Set before the actions exist, so every mount in the test is recorded to this file.
    qputenv("QM_RECORDING_MOUNT_FILE", RecordFile().toUtf8());
    // With the code unset, the shown tests' mounts show no message; mountReportsItsResult sets it
    // to 1 to get a failure.
    qunsetenv("QM_RECORDING_MOUNT_CODE");
    mView = std::make_unique<PanelsView>();
    // The actions keep working on this view, which is why cleanup resets the actions before the
    // view.
    mActions = std::make_unique<CommandLineActions>(*mView);
    // Points the wrapper at the recording library, so Mount calls reach the recorder.
    mActions->Wrapper().setLibraryFile(RecordingMountLibrary::File);
}

void TestCommandLineActionsWithoutWindow::cleanup()
{
    // Reset in reverse order of creation: the actions first, as they were built on the view, and
    // the fake platform last.
    mActions.reset();
    mView.reset();
    // The global shell is dropped so the next test starts with none, and its channels are cleared
    // with it.
    Globals::mAsyncShell.reset();
    mChannels.made.clear();
    qunsetenv("QM_RECORDING_MOUNT_FILE");
    qunsetenv("QM_RECORDING_MOUNT_CODE");
    mFake.reset();
}

ScriptedChannel* TestCommandLineActionsWithoutWindow::StartScriptedShell()
{
    // The channels are installed before the backend is chosen and the timer started, so the shell
    // opens a scripted channel.
    Globals::mAsyncShell = std::make_shared<AsyncShellClass>(ShellProcess::Interactive);
    mChannels.installIn(*Globals::mAsyncShell);
    Globals::mAsyncShell->SetBackend(QStringLiteral("bash"));
    Globals::mAsyncShell->StartTimer(24 * 3600 * 1000); // the test turns the pump
    Globals::mAsyncShell->TimerAction(nullptr);         // starts the shell
    // The channel opened by the start-up tick.
    return mChannels.last();
}

QByteArray TestCommandLineActionsWithoutWindow::SentToTheShell() const
{
    // Four ticks let queued requests be written. The result is everything written to the newest
    // channel, or empty when none was made.
    for (int tick = 0; tick < 4; ++tick)
        Globals::mAsyncShell->TimerAction(nullptr);
    return mChannels.last() ? mChannels.last()->written : QByteArray();
}

void TestCommandLineActionsWithoutWindow::generateShowsKeepsAndFillsTheWrapper()
{
    // Padded values: the built line, MountPoint() and VolumeName() must all come out trimmed.
    mView->texts[Field::TF_MountPoint] = " m ";
    mView->texts[Field::TF_VolumeName] = " vol ";
    mView->texts[Field::DesclosePassword_TextField1] = " secret ";
    // A volume name set before generating is replaced by the panel's value.
    mActions->SetVolumeName("typed before");
    // No line is kept before the first generate.
    QVERIFY(!mActions->LastCommandLine());

    QVERIFY(mActions->GenerateCmdLine());
    QCOMPARE(mView->log, QStringList{"show " + Line()});
    QVERIFY(mActions->LastCommandLine());
    // The kept entry's first member is the shown line.
    QCOMPARE(mActions->LastCommandLine()->first, Line());
    QCOMPARE(mActions->MountPoint(), QStringLiteral("m"));
    QCOMPARE(mActions->VolumeName(), QStringLiteral("vol"));
    QCOMPARE(mFake->beeper.count, 0);

    // Generating again leaves one copy of each option in the wrapper; the
    // mount takes the last build's values and the password of now.
    QVERIFY(mActions->GenerateCmdLine());
    // Changed after the last build, so the mount must still get h.
    mView->texts[Field::TF_ServerNameOrIP] = "other";
    mView->log.clear();
    mActions->Mount();
    // One call only, even after two builds, and the password arrives trimmed.
    QCOMPARE(Mounts(), QList<QStringList>{Mounted("m", "secret")});
    // Mount reports busy, then not busy, then tells the view the action is over.
    QCOMPARE(mView->log, (QStringList{"busy", "not busy", "action over"}));
    QVERIFY(!mActions->IsMounting());
}

void TestCommandLineActionsWithoutWindow::generateChecksTheConfigurationFile()
{
    mView->ticked << Box::CheckBox_SelectConfigFile;
    // With the box ticked and a blank path, generating must refuse and beep once.
    mView->texts[Field::TF_SSHConfigFilePath] = " \t";
    QVERIFY(!mActions->GenerateCmdLine());
    QCOMPARE(mFake->beeper.count, 1);
    // The field gets the focus; its panel is not brought into view.
    QCOMPARE(mView->log, QStringList{"focus TF_SSHConfigFilePath"});
    QVERIFY(!mActions->LastCommandLine());

    mView->texts[Field::TF_SSHConfigFilePath] = " /etc/ssh/ssh_config ";
    mView->log.clear();
    QVERIFY(mActions->GenerateCmdLine());
    // The path keeps its blanks inside the quotes, and the -F option comes before the reconnect
    // option.
    const QString line = Line("m", "-F ' /etc/ssh/ssh_config ' -o reconnect ");
    QCOMPARE(mView->log, QStringList{"show " + line});

    // Copy does not look at it.
    mView->texts[Field::TF_SSHConfigFilePath].clear();
    // Copy uses the kept line, so the emptied path neither blocks it nor adds a beep.
    mActions->CopyToClipBoard();
    QCOMPARE(mFake->clipboard.content, line);
    QCOMPARE(mFake->beeper.count, 1);
}

void TestCommandLineActionsWithoutWindow::requiredFieldsStopEveryAction_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QStringList>("edits"); // "field=text"
    QTest::addColumn<QString>("atFault");

    struct Case
    {
        const char* name;
        QStringList edits;
        // Name of the field the action must blame.
        QString atFault;
    };
    // The blamed field follows the check order server, user, path, mount point, alias. A leading
    // dash, even behind a blank, or an equals sign in the alias is refused like an empty field,
    // but an earlier failing field is blamed first.
    const QList<Case> cases{
        {"server blank", {"TF_ServerNameOrIP= \t "}, "TF_ServerNameOrIP"},
        {"user empty", {"TF_UserName="}, "TF_UserName"},
        {"mount point and path empty", {"TF_MountPoint=", "TF_ServerPath="}, "TF_ServerPath"},
        {"mount point empty", {"TF_MountPoint= "}, "TF_MountPoint"},
        {"server -...", {"TF_ServerNameOrIP=-oProxyCommand=x"}, "TF_ServerNameOrIP"},
        {"user -..., path empty", {"TF_UserName= -l", "TF_ServerPath="}, "TF_UserName"},
        {"alias a=b", {"TF_MakeAlias=a=b"}, "TF_MakeAlias"},
        {"alias -p, mount point empty", {"TF_MakeAlias=-p", "TF_MountPoint="}, "TF_MountPoint"},
    };
    // Five actions over eight cases make forty rows.
    for (const char* action : {"generate", "copy", "save", "append", "mount"}) {
        for (const Case& c : cases)
            QTest::addRow("%s, %s", action, c.name) << action << c.edits << c.atFault;
    }
    // Unmounting uses none of the fields: only an empty one stops it, the
    // first in the check's order.
    for (const Case& c : cases) {
        // Unmount rows blame the first field, in the order listed below, whose edit trims to
        // empty, and cases with no empty field get no unmount row. For example, 'user -..., path
        // empty' blames TF_ServerPath here instead of TF_UserName.
        QString empty;
        for (const char* field :
             {"TF_ServerNameOrIP", "TF_UserName", "TF_ServerPath", "TF_MountPoint"}) {
            for (const QString& edit : c.edits) {
                // The isEmpty guard keeps the first match.
                if (empty.isEmpty() && edit.section('=', 0, 0) == QLatin1String(field) &&
                    edit.section('=', 1).trimmed().isEmpty())
                    empty = field;
            }
        }
        if (!empty.isEmpty())
            QTest::addRow("unmount, %s", c.name) << "unmount" << c.edits << empty;
    }
}

void TestCommandLineActionsWithoutWindow::requiredFieldsStopEveryAction()
{
    QFETCH(QString, action);
    QFETCH(QStringList, edits);
    QFETCH(QString, atFault);
    // A running shell lets the final check show that nothing was sent.
    StartScriptedShell();
    // A good build first, so the kept line exists and can be shown to stay unchanged.
    QVERIFY(mActions->GenerateCmdLine());
    mView->log.clear();
    // Each side effect checked below is primed here, so the checks can show none of them happened.
    mFake->clipboard.content = "clipboard before";
    mFake->fileDialogs.nextSaveAnswers = {mFake->scratch() + "/NoName.sh"};
    mFake->fileDialogs.nextOpenAnswers = {mFake->scratch() + "/rc"};
    WriteBytes(mFake->scratch() + "/rc", "x\n");
    // Ticked so that an action that got past the checks would also queue a terminal launch.
    mView->ticked << Box::CheckBox_ForceStartTerm;
    for (const QString& edit : edits) {
        const QString name = edit.section('=', 0, 0);
        for (Field field : {Field::TF_ServerNameOrIP, Field::TF_UserName, Field::TF_ServerPath,
                            Field::TF_MountPoint, Field::TF_MakeAlias}) {
            if (NameOf(field) == name)
                mView->texts[field] = edit.section('=', 1);
        }
        // An alias edit also ticks the make-alias box, so PanelsInput reports the alias as wanted.
        if (name == "TF_MakeAlias")
            mView->ticked << Box::CheckBox_MakeAlias;
    }
    // The option key turns save into append and mount into unmount, and makes copy also queue the
    // line to the shell.
    mFake->keys.option = action == "append" || action == "unmount" || action == "copy";

    bool result = false;
    // Copy and mount return nothing, so for them result stays false and only the side effects are
    // checked.
    if (action == "generate")
        result = mActions->GenerateCmdLine();
    else if (action == "copy")
        mActions->CopyToClipBoard();
    else if (action == "save" || action == "append")
        result = mActions->SaveAsShellScript();
    else
        mActions->Mount();

    QVERIFY(!result);
    QCOMPARE(mFake->beeper.count, 1);
    // The field's panel comes into view, then the field gets the focus.
    QCOMPARE(mView->log, (QStringList{"panel " + atFault, "focus " + atFault}));
    // Nothing else happened.
    QCOMPARE(mActions->LastCommandLine()->first, Line());
    QCOMPARE(mFake->clipboard.content, QStringLiteral("clipboard before"));
    QCOMPARE(mFake->fileDialogs.saveCalls + mFake->fileDialogs.openCalls, 0);
    QCOMPARE(FileBytes(mFake->scratch() + "/rc"), QByteArray("x\n"));
    QVERIFY(Mounts().isEmpty());
    QVERIFY(mFake->messageBox.shown.isEmpty());
    // Pumps the shell, so a queued request would show up here.
    QCOMPARE(SentToTheShell(), QByteArray());
}

void TestCommandLineActionsWithoutWindow::unmountIsStoppedOnlyByAnEmptyField()
{
    QVERIFY(mActions->GenerateCmdLine());
    mView->log.clear();
    // Values that mounting refuses but that are not empty.
    mView->texts[Field::TF_UserName] = "-l";
    mView->texts[Field::TF_MakeAlias] = "a=b";
    mView->ticked << Box::CheckBox_MakeAlias;

    // With the option key, Mount opens the unmount dialog instead of mounting.
    mFake->keys.option = true;
    mActions->Mount();
    QCOMPARE(mView->log, (QStringList{"unmount dialog", "action over"}));
    QCOMPARE(mFake->beeper.count, 0);
    QVERIFY(Mounts().isEmpty());

    // Mounting still refuses them.
    mFake->keys.option = false;
    mView->log.clear();
    mActions->Mount();
    // Without it, the user field is the first to be blamed.
    QCOMPARE(mView->log, (QStringList{"panel TF_UserName", "focus TF_UserName"}));
    QCOMPARE(mFake->beeper.count, 1);
    QVERIFY(Mounts().isEmpty());
}

void TestCommandLineActionsWithoutWindow::copyTakesTheKeptLine_data()
{
    QTest::addColumn<bool>("option");
    QTest::addColumn<bool>("launch");
    QTest::addColumn<bool>("toShell"); // CopyCmdLineAndExecTerm(true)
    // The requests expected at the shell, in order: open launches the terminal, and line runs the
    // kept command line.
    QTest::addColumn<QStringList>("queued");

    QTest::newRow("plain copy") << false << false << false << QStringList{};
    QTest::newRow("option") << true << false << false << QStringList{"line"};
    QTest::newRow("launch") << false << true << false << QStringList{"open"};
    // When both apply, the launch comes before the line.
    QTest::newRow("option and launch") << true << true << false << QStringList{"open", "line"};
    // Sending to the shell queues the line only, though the launch box is ticked.
    QTest::newRow("to the shell, launch ticked") << false << true << true << QStringList{"line"};
}

void TestCommandLineActionsWithoutWindow::copyTakesTheKeptLine()
{
    QFETCH(bool, option);
    QFETCH(bool, launch);
    QFETCH(bool, toShell);
    QFETCH(QStringList, queued);
    StartScriptedShell();
    if (launch)
        mView->ticked << Box::CheckBox_ForceStartTerm;
    mFake->keys.option = option;

    // Nothing is generated yet: nothing to copy.
    mFake->clipboard.content = "clipboard before";
    // Before any build there is no kept line, so copy leaves the clipboard alone and sends
    // nothing.
    mActions->CopyToClipBoard();
    QCOMPARE(mFake->clipboard.content, QStringLiteral("clipboard before"));
    QCOMPARE(SentToTheShell(), QByteArray());

    // The line of the last Generate, not of the panels of now.
    QVERIFY(mActions->GenerateCmdLine());
    // Changed after the build; the clipboard and the shell must both get the old mount point.
    mView->texts[Field::TF_MountPoint] = "changed";
    if (toShell)
        mActions->CopyCmdLineAndExecTerm(true);
    else
        mActions->CopyToClipBoard();

    QCOMPARE(mFake->clipboard.content, Line());
    QByteArray expected;
    for (const QString& request : queued) {
        // Each request is the text RequestText builds, followed by two newlines. The launch opens
        // the chosen terminal's folder/name.app, shell-quoted.
        expected += (request == "open" ? AsyncShellClass::RequestText(
                                             "open ", ShellQuote::quote("/Applications/iTerm.app"))
                                       : AsyncShellClass::RequestText(Line(), QString()))
                        .toUtf8() +
                    "\n\n";
    }
    QCOMPARE(SentToTheShell(), expected);
    // The show comes from the build, and action over from the copy.
    QCOMPARE(mView->log, (QStringList{"show " + Line(), "action over"}));
}

void TestCommandLineActionsWithoutWindow::saveWritesALineBuiltNow_data()
{
    QTest::addColumn<bool>("append");
    QTest::newRow("new script") << false;
    QTest::newRow("appended to a start-up file") << true;
}

void TestCommandLineActionsWithoutWindow::saveWritesALineBuiltNow()
{
    QFETCH(bool, append);
    QVERIFY(mActions->GenerateCmdLine());
    // Padded and changed after the build: the saved line must use the trimmed new mount point and,
    // with compress on, -C.
    mView->texts[Field::TF_MountPoint] = " newmount ";
    mView->compress = true;
    const QString rc = mFake->folders.home + "/.zshrc";
    // The content has no trailing newline, so appending must add one before the line.
    WriteBytes(rc, "export A=1");
    const QString script = mFake->scratch() + "/mount share.sh";
    (append ? mFake->fileDialogs.nextOpenAnswers
            : mFake->fileDialogs.nextSaveAnswers) = {append ? rc : script};
    // The option key selects appending to a start-up file.
    mFake->keys.option = append;

    QVERIFY(mActions->SaveAsShellScript());

    const QString newLine = Line("newmount", "-o reconnect -C ");
    if (append) {
        QCOMPARE(mFake->fileDialogs.openCalls, 1);
        // The open dialog starts in the home folder, filters for start-up file names and shows
        // hidden files, as a name like .zshrc begins with a dot.
        QCOMPARE(mFake->fileDialogs.lastOpenDirectory, mFake->folders.home);
        QCOMPARE(mFake->fileDialogs.lastOpenFilter,
                 QStringLiteral("special/any (*rc *zshrc *bashrc *profile)"));
        QVERIFY(mFake->fileDialogs.lastShowHidden);
        // A newline is added after the old content, then the line with its own newline.
        QCOMPARE(FileBytes(rc), "export A=1\n" + newLine.toUtf8() + "\n");
    } else {
        QCOMPARE(mFake->fileDialogs.saveCalls, 1);
        // The save dialog suggests NoName.sh.
        QCOMPARE(mFake->fileDialogs.lastSuggestedName, QStringLiteral("NoName.sh"));
        // A new script starts with a zsh shebang line.
        QCOMPARE(FileBytes(script), "#!/bin/zsh\n" + newLine.toUtf8() + "\n");
        struct stat info;
        QCOMPARE(::stat(QFile::encodeName(script).constData(), &info), 0);
        // The mask 0111 holds the execute bits for owner, group and others, and all three must be
        // set.
        QCOMPARE(info.st_mode & 0111, mode_t(0111));
    }
    // The kept and shown line stay the last Generate's; a mount takes the new values.
    QCOMPARE(mActions->LastCommandLine()->first, Line());
    QCOMPARE(mView->log, (QStringList{"show " + Line(), "action over"}));
    mFake->keys.option = false;
    mActions->Mount();
    // The library call gets the new mount point; its options have two blanks before -C, unlike the
    // single blank in the saved line.
    QCOMPARE(Mounts(), QList<QStringList>{Mounted("newmount", {}, "-o reconnect  -C ")});
    QVERIFY(mFake->messageBox.shown.isEmpty());
}

void TestCommandLineActionsWithoutWindow::saveThatWritesNothing_data()
{
    QTest::addColumn<bool>("option");
    QTest::addColumn<QString>("answer"); // in the scratch folder; "" = cancelled
    QTest::addColumn<bool>("reported");
    // Cancelled dialogs and a missing start-up file write nothing and show no message.
    QTest::newRow("save cancelled") << false << "" << false;
    QTest::newRow("append cancelled") << true << "" << false;
    QTest::newRow("start-up file missing") << true << ".missingrc" << false;
    // A script in a folder that does not exist, or a start-up file that is a folder, is reported
    // in a message box.
    QTest::newRow("script in a missing folder") << false << "missing/NoName.sh" << true;
    QTest::newRow("start-up file that is a folder") << true << "folder" << true;
}

void TestCommandLineActionsWithoutWindow::saveThatWritesNothing()
{
    QFETCH(bool, option);
    QFETCH(QString, answer);
    QFETCH(bool, reported);
    // The folder the last row chooses.
    QVERIFY(QDir(mFake->scratch()).mkdir("folder"));
    QVERIFY(mActions->GenerateCmdLine());
    mView->texts[Field::TF_MountPoint] = "changed";
    const QString chosen = answer.isEmpty() ? QString() : mFake->scratch() + "/" + answer;
    (option ? mFake->fileDialogs.nextOpenAnswers : mFake->fileDialogs.nextSaveAnswers) = {chosen};
    mFake->keys.option = option;

    // SaveAsShellScript returns true even when nothing is written.
    QVERIFY(mActions->SaveAsShellScript());

    // Exactly one dialog was asked, whichever the mode.
    QCOMPARE(mFake->fileDialogs.openCalls + mFake->fileDialogs.saveCalls, 1);
    // The folder row is left out, since that folder exists; any other chosen path must still be
    // absent.
    if (!chosen.isEmpty() && !QFileInfo(chosen).isDir())
        QVERIFY(!QFile::exists(chosen));
    QCOMPARE(mFake->messageBox.shown.size(), reported ? 1 : 0);
    if (reported)
        QVERIFY2(mFake->messageBox.shown.first().contains(chosen),
                 qPrintable(mFake->messageBox.shown.first()));
    // Without a file nothing was rebuilt: the wrapper holds the generated values.
    if (!reported) {
        mFake->keys.option = false;
        mActions->Mount();
        // Mounted() with its defaults: mount point m, not changed.
        QCOMPARE(Mounts(), QList<QStringList>{Mounted()});
    }
}

void TestCommandLineActionsWithoutWindow::mountReportsItsResult()
{
    // Before any build the wrapper holds nothing, and the library is not called.
    mActions->Mount();
    QVERIFY(Mounts().isEmpty());
    QVERIFY(mFake->messageBox.shown.isEmpty());

    QVERIFY(mActions->GenerateCmdLine());
    // From here on, the recorded mount fails with code 1.
    qputenv("QM_RECORDING_MOUNT_CODE", "1");
    mView->log.clear();
    // The message waits inside the action: the actions are busy until it is
    // dismissed, and the view hears that the action is over only then.
    bool busyWhileShown = false;
    QStringList heardWhileShown;
    // Runs while the fake message box is up, capturing the busy state and the log at that moment.
    mFake->messageBox.whileShown = [&] {
        busyWhileShown = mActions->IsBusy();
        heardWhileShown = mView->log;
    };
    mActions->Mount();
    QCOMPARE(Mounts().size(), 1);
    QCOMPARE(mFake->messageBox.shown.size(), 1);
    // The message ends with the library's error code.
    QVERIFY2(mFake->messageBox.shown.first().endsWith("Error code = 1"),
             qPrintable(mFake->messageBox.shown.first()));
    QVERIFY(busyWhileShown);
    // The view heard busy and not busy before the message, but action over only after it.
    QCOMPARE(heardWhileShown, (QStringList{"busy", "not busy"}));
    QCOMPARE(mView->log, (QStringList{"busy", "not busy", "action over"}));
    // Once the message is dismissed, the actions are no longer busy.
    QVERIFY(!mActions->IsBusy());
}

void TestCommandLineActionsWithoutWindow::mountWithoutTheLibraryThrows()
{
    QVERIFY(mActions->GenerateCmdLine());
    // A path with no library file behind it.
    mActions->Wrapper().setLibraryFile(mFake->scratch() + "/missing/libvoskel3.so");
    mView->log.clear();
    // The failure leaves Mount as an AppException rather than a message box.
    QVERIFY_THROWS_EXCEPTION(AppException, mActions->Mount());
    // The view heard nothing, not even busy.
    QCOMPARE(mView->log, QStringList{});
    // The throw does not leave the actions marked as mounting.
    QVERIFY(!mActions->IsMounting());
    QVERIFY(mFake->messageBox.shown.isEmpty());
}

QTEST_GUILESS_MAIN(TestCommandLineActionsWithoutWindow)
#include "tst_commandlineactionswithoutwindow.moc"

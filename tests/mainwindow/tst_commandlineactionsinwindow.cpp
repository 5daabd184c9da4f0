// The command-line actions in the main window: Generate, Copy, Save (and the
// File menu's save item) and Mount, on the real window and panels
// (tests/core/tst_commandlineactionswithoutwindow.cpp has them without one).

#include "ModalSteps.h"
#include "WindowFixture.h"
#include "core/AsyncShellClass.h"
#include "core/GlobalsShell.h"
#include "core/GlobalsTerminal.h"
#include "core/gui/App.h"
#include "mainwindow/Window_Main.h"
#include "mount/sshfswrapper.h"
#include "panels/ALTCaptionDesktopButton.h"
#include "panels/Container_BasicPanel.h"
#include "panels/Container_BevelBtn.h"
#include "panels/Container_ExpeartPanel.h"
#include "panels/DesclosePassword_TextField.h"
#include "panels/OptionCB_WithTextField.h"
#include "panels/OptionCheckBox.h"
#include "platform/ShellQuote.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

#include <memory>
#include <sys/stat.h>

namespace {

// The bytes one shell request should add to the recorded stream: the request text in UTF-8 plus
// two line ends. copyMatrix sums these in the expected order.
QByteArray ShellBytes(const QString& command, const QString& parameter = QString())
{
    return AsyncShellClass::RequestText(command, parameter).toUtf8() + "\n\n";
}

// The window builds the line of the system it runs on: on Linux without the
// volume name, and making its mount point first (the builder's own tests hold
// the macOS line).
const QString Example1 =
    QStringLiteral("mkdir -p -- '/Volumes/Projects-now' && "
                   "/usr/local/bin/sshfs  user1@192.0.2.10:'/Users/user1/Projects' "
                   "'/Volumes/Projects-now' -o reconnect ");

} // namespace

// Runs the actions on a real window built by Fixture. File dialogs, clipboard, beeper, message
// boxes, keys and the shell are fakes read back through f.fake.
class TestCommandLineActionsInWindow : public QObject
{
    Q_OBJECT
private slots:
    void generate_data();
    void generate();
    void generateChecksConfigurationFile();
    void requiredFields_data();
    void requiredFields();
    void copyMatrix_data();
    void copyMatrix();
    void saveAfterChangedPanel();
    void appendToStartupFile_data();
    void appendToStartupFile();
    void nothingChosenChangesNothing_data();
    void nothingChosenChangesNothing();
    void fileErrorIsReportedAndTheRunGoesOn_data();
    void fileErrorIsReportedAndTheRunGoesOn();
    void unmountOpensWhatMountRefuses_data();
    void unmountOpensWhatMountRefuses();
    void mountRoads();
    void secondCaptions();
};

// mounted lists what the mount received: user@host, remote path, mount point, password and
// options. Empty entries mean no password was typed.
void TestCommandLineActionsInWindow::generate_data()
{
    QTest::addColumn<bool>("example2");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QStringList>("mounted");

    // No reconnect is ticked here, yet the line holds it, so the window's defaults supply -o
    // reconnect.
    QTest::newRow("worked example 1")
        << false << Example1
        << QStringList{"user1@192.0.2.10", "'/Users/user1/Projects' ", "'/Volumes/Projects-now' ",
                       "", "-o reconnect "};
    // The options entry equals the wrapper's entries, each ending in a blank, joined with one more
    // blank. That is why two blanks separate them.
    QTest::newRow("worked example 2")
        << true
        << "alias mnt-share=\"mkdir -p -- '/Volumes/share' && "
           "/usr/local/bin/sshfs  user1@'[fd00::5]':'/srv/My Files' "
           "'/Volumes/share' -F '/Users/user1/.ssh/config' -p 22 -o reconnect -C \""
        << QStringList{"user1@'[fd00::5]'", "'/srv/My Files' ", "'/Volumes/share' ", "",
                       "-F '/Users/user1/.ssh/config'  -p 22  -o reconnect  -C "};
}

void TestCommandLineActionsInWindow::generate()
{
    QFETCH(bool, example2);
    QFETCH(QString, shown);
    QFETCH(QStringList, mounted);
    Fixture f;
    // The File menu's save item is refreshed when the menu bar is selected. Before any line exists
    // it stays disabled.
    QAction* menuItem = f.window->File_SaveAsShell();
    QVERIFY(menuItem);
    f.window->Event_MenuBarSelected();
    QVERIFY(!menuItem->isEnabled());

    if (!example2) {
        f.Fill(" user1 ", "192.0.2.10", "/Users/user1/Projects", " Projects-now ", " Projects ");
    } else {
        f.Fill("user1", "[fd00::5]", "/srv/My Files", "share");
        f.Expert()->TF_SSHConfigFilePath()->setText("/Users/user1/.ssh/config");
        f.Expert()->CheckBox_SelectConfigFile()->setChecked(true);
        f.Expert()->CheckBox_StrictPortNum()->setChecked(true);
        f.Expert()->CheckBox_UseCompress()->setChecked(true);
        f.Expert()->TF_MakeAlias()->setText("mnt-share");
        f.Expert()->CheckBox_MakeAlias()->setChecked(true);
    }
    // A successful Generate shows the line and enables Copy, Save, Mount and the menu item.
    f.window->Btn_GenerateCmdLine_Pressed();

    QCOMPARE(f.Shown(), shown);
    QVERIFY(f.window->Btn_CopyToClipBoard()->isEnabled());
    QVERIFY(f.window->Btn_SaveAsShellScript()->isEnabled());
    QVERIFY(f.window->Btn_Mount()->isEnabled());
    f.window->Event_MenuBarSelected();
    QVERIFY(menuItem->isEnabled());
    QCOMPARE(f.window->Actions()->VolumeName(), example2 ? QString() : QStringLiteral("Projects"));
    QCOMPARE(f.window->Actions()->MountPoint(),
             example2 ? QStringLiteral("share") : "Projects-now");
    QCOMPARE(f.fake.beeper.count, 0);

    // The wrapper was filled on the way; generating again leaves one copy of each option.
    f.window->Btn_GenerateCmdLine_Pressed();
    f.window->Btn_Mount_Pressed();
    QCOMPARE(f.Mounts(), QList<QStringList>{mounted});
}

// A ticked configuration file with an empty path stops Generate: one beep, focus on the path
// field, nothing shown, and the three buttons stay disabled.
void TestCommandLineActionsInWindow::generateChecksConfigurationFile()
{
    Fixture f;
    f.FillSimple();
    f.Expert()->CheckBox_SelectConfigFile()->setChecked(true);
    f.window->Btn_GenerateCmdLine_Pressed();

    QCOMPARE(f.fake.beeper.count, 1);
    QCOMPARE(f.window->focusWidget(), static_cast<QWidget*>(f.Expert()->TF_SSHConfigFilePath()));
    QCOMPARE(f.Shown(), QString());
    QVERIFY(!f.window->Btn_CopyToClipBoard()->isEnabled());
    QVERIFY(!f.window->Btn_SaveAsShellScript()->isEnabled());
    QVERIFY(!f.window->Btn_Mount()->isEnabled());

    // Only emptiness is checked. The path's blanks are kept inside the quotes, as in the builder's
    // tests.
    f.Expert()->TF_SSHConfigFilePath()->setText(" /etc/ssh/ssh_config ");
    f.window->Btn_GenerateCmdLine_Pressed();
    QCOMPARE(f.Shown(), "mkdir -p -- '/Volumes/m' && /usr/local/bin/sshfs  u@h:'/p' '/Volumes/m' "
                        "-F ' /etc/ssh/ssh_config ' -o reconnect ");

    // Copy does not look at the configuration file.
    f.Expert()->TF_SSHConfigFilePath()->clear();
    f.window->Btn_CopyToClipBoard_Pressed();
    QCOMPARE(f.fake.clipboard.content, f.Shown());
    QCOMPARE(f.fake.beeper.count, 1);
}

// Crosses seven actions with the cases below into one row each. Every row expects exactly one beep
// and focus on the named field.
void TestCommandLineActionsInWindow::requiredFields_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QStringList>("emptied"); // fields blanked before the action
    QTest::addColumn<QStringList>("typed");   // "field=text" typed before the action
    QTest::addColumn<QString>("focused");

    // When name is empty, the row is named after the emptied fields joined by + and followed by "
    // blank".
    struct Case
    {
        QStringList emptied;
        QStringList typed;
        QString focused;
        QString name;
    };
    // Where two fields are at fault, the expected focus follows the order server, user, path,
    // mount point, then alias. For example, "user -..., no server" focuses the server.
    const QList<Case> cases{
        {{"TF_ServerNameOrIP"}, {}, "TF_ServerNameOrIP", {}},
        {{"TF_UserName"}, {}, "TF_UserName", {}},
        {{"TF_ServerPath"}, {}, "TF_ServerPath", {}},
        {{"TF_MountPoint"}, {}, "TF_MountPoint", {}},
        {{"TF_MountPoint", "TF_ServerNameOrIP"}, {}, "TF_ServerNameOrIP", {}},
        {{"TF_MountPoint", "TF_ServerPath"}, {}, "TF_ServerPath", {}},
        // Values no quoting can make work count as missing.
        {{}, {"TF_ServerNameOrIP=-oProxyCommand=touch x"}, "TF_ServerNameOrIP", "server -..."},
        {{}, {"TF_UserName= -l"}, "TF_UserName", "user -..."},
        {{"TF_ServerNameOrIP"}, {"TF_UserName=-l"}, "TF_ServerNameOrIP", "user -..., no server"},
        {{"TF_ServerPath"}, {"TF_UserName=-l"}, "TF_UserName", "user -..., no path"},
        {{}, {"TF_MakeAlias=a=b"}, "TF_MakeAlias", "alias a=b"},
        {{}, {"TF_MakeAlias=-p"}, "TF_MakeAlias", "alias -p"},
        {{"TF_MountPoint"}, {"TF_MakeAlias=a=b"}, "TF_MountPoint", "alias a=b, no mount point"},
    };
    for (const char* action : {"generate", "copy", "save", "append", "menu", "mount", "unmount"}) {
        for (const Case& c : cases) {
            const QString name = c.name.isEmpty() ? c.emptied.join('+') + " blank" : c.name;
            QString focused = c.focused;
            // Unmounting uses none of the fields: only an empty one stops it
            // (the first in the check's order); see unmountOpensWhatMountRefuses.
            if (QLatin1String(action) == "unmount" && !c.typed.isEmpty()) {
                focused.clear();
                for (const char* field :
                     {"TF_ServerNameOrIP", "TF_UserName", "TF_ServerPath", "TF_MountPoint"}) {
                    if (focused.isEmpty() && c.emptied.contains(QLatin1String(field)))
                        focused = field;
                }
                if (focused.isEmpty())
                    continue;
            }
            QTest::addRow("%s, %s", action, qPrintable(name))
                << action << c.emptied << c.typed << focused;
        }
    }
}

void TestCommandLineActionsInWindow::requiredFields()
{
    QFETCH(QString, action);
    QFETCH(QStringList, emptied);
    QFETCH(QStringList, typed);
    QFETCH(QString, focused);
    Fixture f;
    // Recording starts first, so SentSoFar at the end covers everything the action might send to
    // the shell.
    const QString sent = f.StartRecordingShell();
    f.FillSimple();
    // A valid line is shown first, so the end can prove the refused action left it unchanged.
    f.window->Btn_GenerateCmdLine_Pressed();
    const QString before = f.Shown();
    // Each side channel gets a known state: clipboard text, answers for both dialogs and an rc
    // file holding "x\n". Any change to them would be seen.
    f.fake.clipboard.content = "clipboard before";
    f.fake.fileDialogs.nextSaveAnswers = {f.fake.scratch() + "/NoName.sh"};
    f.fake.fileDialogs.nextOpenAnswers = {f.fake.scratch() + "/rc"};
    WriteBytes(f.fake.scratch() + "/rc", "x\n");

    for (const QString& name : emptied)
        f.Basic()->findChild<QLineEdit*>(name)->setText(name == "TF_UserName" ? " \t " : "");
    for (const QString& edit : typed) {
        const QString name = edit.section('=', 0, 0);
        // section('=', 1) keeps everything after the first =, so "TF_MakeAlias=a=b" types "a=b".
        f.window->findChild<QLineEdit*>(name)->setText(edit.section('=', 1));
        // An alias name is only checked when its box is ticked.
        if (name == "TF_MakeAlias")
            f.Expert()->CheckBox_MakeAlias()->setChecked(true);
    }
    QVERIFY(f.window->Container_BevelBtn1()->IsBasicPanel());
    // The volume name and the launch box change here so a rebuild, copy or terminal start would
    // show in the checks.
    f.Basic()->TF_VolumeName()->setText("changed");
    f.Expert()->CheckBox_ForceStartTerm()->setChecked(true);
    // Holding Option turns Save into append, Mount into unmount, and makes Copy also send the line
    // to the shell.
    f.fake.keys.option = action == "append" || action == "unmount" || action == "copy";

    // Only the menu action returns a value; the button rows keep true.
    bool result = true;
    if (action == "generate")
        f.window->Btn_GenerateCmdLine_Pressed();
    else if (action == "copy")
        f.window->Btn_CopyToClipBoard_Pressed();
    else if (action == "save" || action == "append")
        f.window->Btn_SaveAsShellScript_Pressed();
    else if (action == "menu")
        result = f.app->_File_SaveAsShell_Action();
    else
        f.window->Btn_Mount_Pressed();

    QCOMPARE(f.fake.beeper.count, 1);
    QVERIFY(f.window->focusWidget());
    QCOMPARE(f.window->focusWidget()->objectName(), focused);
    // The panel of the field at fault comes into view.
    QCOMPARE(f.window->Container_BevelBtn1()->IsBasicPanel(), focused != "TF_MakeAlias");
    // The menu action reports false when refused; the button rows keep the default true.
    QCOMPARE(result, action != "menu");
    // Nothing else happened.
    QCOMPARE(f.Shown(), before);
    QCOMPARE(f.fake.clipboard.content, QStringLiteral("clipboard before"));
    QCOMPARE(f.fake.fileDialogs.saveCalls + f.fake.fileDialogs.openCalls, 0);
    QCOMPARE(FileBytes(f.fake.scratch() + "/rc"), QByteArray("x\n"));
    QVERIFY(f.Mounts().isEmpty());
    QVERIFY(f.fake.messageBox.shown.isEmpty());
    QCOMPARE(f.SentSoFar(sent), QByteArray());
}

void TestCommandLineActionsInWindow::copyMatrix_data()
{
    QTest::addColumn<bool>("option");
    QTest::addColumn<bool>("launch");
    QTest::addColumn<bool>("toShell");       // the argument of CopyCmdLineAndExecTerm
    QTest::addColumn<bool>("terminalThere"); // whether `open` finds the chosen terminal
    QTest::addColumn<QStringList>("queued");
    QTest::addColumn<QStringList>("messages");

    // The tokens name the expected shell requests in order: open the terminal, or run the line.
    const QString open = "open";
    const QString line = "line";
    const QStringList none;
    QTest::newRow("plain copy") << false << false << false << true << QStringList{} << none;
    QTest::newRow("option") << true << false << false << true << QStringList{line} << none;
    QTest::newRow("launch") << false << true << false << true << QStringList{open} << none;
    // The terminal is opened before the line is sent.
    QTest::newRow("option and launch")
        << true << true << false << true << QStringList{open, line} << none;
    // CopyCmdLineAndExecTerm(true) sends the line without opening the terminal, even with launch
    // ticked.
    QTest::newRow("to the shell, launch ticked")
        << false << true << true << true << QStringList{line} << none;
    const QStringList notStarted{"The terminal \"iTerm\" could not be started."};
    QTest::newRow("launch, no terminal")
        << false << true << false << false << QStringList{} << notStarted;
    // A terminal that fails to open still lets the line be sent, and one message names it.
    QTest::newRow("option and launch, no terminal")
        << true << true << false << false << QStringList{line} << notStarted;
    // A missing terminal matters only when launching is ticked.
    QTest::newRow("no terminal, launch unticked")
        << false << false << false << false << QStringList{} << none;
}

void TestCommandLineActionsInWindow::copyMatrix()
{
    QFETCH(bool, option);
    QFETCH(bool, launch);
    QFETCH(bool, toShell);
    QFETCH(bool, terminalThere);
    QFETCH(QStringList, queued);
    QFETCH(QStringList, messages);
    Fixture f;
    // Marks the terminal's application as one the fake launcher cannot open.
    if (!terminalThere)
        f.fake.launcher.unopenable = {"/Applications/iTerm.app"};
    const QString sent = f.StartRecordingShell();
    // The quote in the host and the $ in the path show the line reaches the shell byte for byte.
    f.Fill("u", "John's MacBook Pro.local", "/srv/it's $HOME", "m");
    f.window->Btn_GenerateCmdLine_Pressed();
    const QString line = f.Shown();
    f.Expert()->CheckBox_ForceStartTerm()->setChecked(launch);
    f.fake.keys.option = option;

    if (toShell)
        f.window->Actions()->CopyCmdLineAndExecTerm(true);
    else
        f.window->Btn_CopyToClipBoard_Pressed();

    // Every row copies the shown line, whatever else happens.
    QCOMPARE(f.fake.clipboard.content, line);
    QByteArray expected;
    for (const QString& request : queued) {
        expected += request == "open"
                        ? ShellBytes("open ", ShellQuote::quote("/Applications/iTerm.app"))
                        : ShellBytes(line);
    }
    QCOMPARE(f.SentSoFar(sent), expected);
    QCOMPARE(f.fake.messageBox.shown, messages);
}

// Save builds the line anew: the script has the panels' line of now, while
// the result area, Copy and the stored line keep the last Generate's.
void TestCommandLineActionsInWindow::saveAfterChangedPanel()
{
    Fixture f;
    f.Fill("u", "h", "/p", "m", "old volume");
    f.window->Btn_GenerateCmdLine_Pressed();
    const QString oldLine = f.Shown();

    // The panel changes after Generate, and the result area gets typed text. Save must take the
    // panels, not either of those.
    f.Basic()->TF_MountPoint()->setText("newmount");
    f.Expert()->CheckBox_UseCompress()->setChecked(true);
    f.window->TF_Rsult()->setPlainText("typed into the result area");
    const QString script = f.fake.scratch() + "/mount share.sh";
    f.fake.fileDialogs.nextSaveAnswers = {script};
    f.window->Btn_SaveAsShellScript_Pressed();

    QCOMPARE(f.fake.fileDialogs.saveCalls, 1);
    // The save dialog proposes NoName.sh whatever the mount point is.
    QCOMPARE(f.fake.fileDialogs.lastSuggestedName, QStringLiteral("NoName.sh"));
    const QByteArray bytes = FileBytes(script);
    QVERIFY(bytes.startsWith("#!/bin/zsh\n"));
    // mid(11) skips "#!/bin/zsh\n", which is ten characters plus a line end; chopped(1) drops the
    // final line end.
    const QString newLine = QString::fromUtf8(bytes.mid(11).chopped(1));
    QCOMPARE(bytes, "#!/bin/zsh\n" + newLine.toUtf8() + "\n");
    QVERIFY(newLine.contains("'/Volumes/newmount'") && newLine.endsWith("-C "));
    struct stat info;
    QCOMPARE(::stat(QFile::encodeName(script).constData(), &info), 0);
    // 0111 picks the three execute bits, and all of them must be set.
    QCOMPARE(info.st_mode & 0111, mode_t(0111));

    QCOMPARE(f.window->TF_Rsult()->toPlainText(), QStringLiteral("typed into the result area"));
    f.window->Btn_CopyToClipBoard_Pressed();
    // Copy still gives the line of the last Generate, not the saved one.
    QCOMPARE(f.fake.clipboard.content, oldLine);
    // Mount uses the values Save built: the new mount point at index 2, with -C among the options
    // at index 4.
    f.window->Btn_Mount_Pressed();
    QCOMPARE(f.Mounts().value(0).value(2), "'/Volumes/newmount' ");
    QCOMPARE(f.Mounts().value(0).value(4), "-o reconnect  -C ");

    // The next Generate shows what the script holds.
    f.window->Btn_GenerateCmdLine_Pressed();
    QCOMPARE(f.Shown(), newLine);
    QVERIFY(f.fake.messageBox.shown.isEmpty());
}

void TestCommandLineActionsInWindow::appendToStartupFile_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<bool>("alias");
    QTest::addColumn<QByteArray>("separator"); // between the old text and the line

    QTest::newRow("ends with a line end") << QByteArray("export A=1\n") << false << QByteArray();
    QTest::newRow("no final line end") << QByteArray("export A=1") << false << QByteArray("\n");
    QTest::newRow("alias") << QByteArray("export A=1\n") << true << QByteArray();
}

void TestCommandLineActionsInWindow::appendToStartupFile()
{
    QFETCH(QByteArray, before);
    QFETCH(bool, alias);
    QFETCH(QByteArray, separator);
    Fixture f;
    f.Fill("u", "h", "/p", "m", "v");
    if (alias) {
        f.Expert()->TF_MakeAlias()->setText("mnt");
        f.Expert()->CheckBox_MakeAlias()->setChecked(true);
    }
    const QString rc = f.fake.folders.home + "/.zshrc";
    WriteBytes(rc, before);
    ::chmod(QFile::encodeName(rc).constData(), 0640);
    f.fake.fileDialogs.nextOpenAnswers = {rc};
    // With Option held the menu item appends to a start-up file through the open dialog instead of
    // saving a script.
    f.fake.keys.option = true;

    QVERIFY(f.app->_File_SaveAsShell_Action());

    QCOMPARE(f.fake.fileDialogs.openCalls, 1);
    QVERIFY(f.fake.fileDialogs.lastShowHidden);
    QCOMPARE(f.fake.fileDialogs.lastOpenDirectory, f.fake.folders.home);
    QCOMPARE(f.fake.fileDialogs.lastOpenFilter,
             QStringLiteral("special/any (*rc *zshrc *bashrc *profile)"));
    // Option is released so the next press generates instead of anything else; the shown line is
    // what the append should have written.
    f.fake.keys.option = false;
    f.window->Btn_GenerateCmdLine_Pressed();
    const QString line = f.Shown();
    QCOMPARE(line.startsWith("alias mnt=\""), alias);
    // Worked example: "export A=1" gains "\n", then the line, then "\n". A file already ending in
    // a line end gains no extra one.
    QCOMPARE(FileBytes(rc), before + separator + line.toUtf8() + "\n");
    struct stat info;
    QCOMPARE(::stat(QFile::encodeName(rc).constData(), &info), 0);
    // 07777 also covers the setuid, setgid and sticky bits, so the whole mode must still be 0640.
    QCOMPARE(info.st_mode & 07777, mode_t(0640));
}

void TestCommandLineActionsInWindow::nothingChosenChangesNothing_data()
{
    QTest::addColumn<bool>("option");
    // An empty answer means the dialog was cancelled. ".missingrc" names a start-up file that does
    // not exist.
    QTest::addColumn<QString>("answer"); // "" = cancelled
    QTest::newRow("save cancelled") << false << "";
    QTest::newRow("append cancelled") << true << "";
    QTest::newRow("start-up file missing") << true << ".missingrc";
}

void TestCommandLineActionsInWindow::nothingChosenChangesNothing()
{
    QFETCH(bool, option);
    QFETCH(QString, answer);
    Fixture f;
    f.Fill("u", "h", "/p", "generated");
    f.window->Btn_GenerateCmdLine_Pressed();
    // Changed after Generate, so any rebuild would move the mount to /Volumes/changed.
    f.Basic()->TF_MountPoint()->setText("changed");
    const QString chosen = answer.isEmpty() ? QString() : f.fake.folders.home + "/" + answer;
    (option ? f.fake.fileDialogs.nextOpenAnswers : f.fake.fileDialogs.nextSaveAnswers) = {chosen};
    f.fake.keys.option = option;

    QVERIFY(f.app->_File_SaveAsShell_Action());

    QCOMPARE(f.fake.fileDialogs.openCalls + f.fake.fileDialogs.saveCalls, 1);
    if (!chosen.isEmpty())
        QVERIFY(!QFile::exists(chosen));
    // The home folder holds no files at all, so a missing start-up file is not created.
    QCOMPARE(QDir(f.fake.folders.home).entryList(QDir::Files | QDir::Hidden), QStringList{});
    // Nothing was rebuilt: the wrapper still holds the generated values.
    f.fake.keys.option = false;
    // Mount still uses /Volumes/generated, which shows that nothing was rebuilt.
    f.window->Btn_Mount_Pressed();
    QCOMPARE(f.Mounts().value(0).value(2), "'/Volumes/generated' ");
    QVERIFY(f.fake.messageBox.shown.isEmpty());
}

void TestCommandLineActionsInWindow::fileErrorIsReportedAndTheRunGoesOn_data()
{
    QTest::addColumn<bool>("option");
    QTest::addColumn<QString>("answer"); // relative to the scratch folder
    QTest::newRow("script in a missing folder") << false << "missing/NoName.sh";
    QTest::newRow("script onto a folder") << false << "folder";
    QTest::newRow("start-up file that is a folder") << true << "folder";
}

void TestCommandLineActionsInWindow::fileErrorIsReportedAndTheRunGoesOn()
{
    QFETCH(bool, option);
    QFETCH(QString, answer);
    Fixture f;
    // The folder lets one row save onto a folder and another append to one.
    QDir(f.fake.scratch()).mkdir("folder");
    f.FillSimple();
    const QString chosen = f.fake.scratch() + "/" + answer;
    (option ? f.fake.fileDialogs.nextOpenAnswers : f.fake.fileDialogs.nextSaveAnswers) = {chosen};
    f.fake.keys.option = option;

    // The action still returns true after a file error; the error shows as one message naming the
    // chosen path.
    QVERIFY(f.app->_File_SaveAsShell_Action());
    QCOMPARE(f.fake.messageBox.shown.size(), 1);
    QVERIFY2(f.fake.messageBox.shown.first().contains(chosen),
             qPrintable(f.fake.messageBox.shown.first()));
    // The window survives and stays visible after the message.
    QVERIFY(f.window);
    QVERIFY(f.window->isVisible());
}

void TestCommandLineActionsInWindow::unmountOpensWhatMountRefuses_data()
{
    QTest::addColumn<QString>("typed"); // "field=text"
    QTest::newRow("server -...") << "TF_ServerNameOrIP=-oProxyCommand=touch x";
    QTest::newRow("user -...") << "TF_UserName= -l";
    QTest::newRow("alias a=b") << "TF_MakeAlias=a=b";
}

void TestCommandLineActionsInWindow::unmountOpensWhatMountRefuses()
{
    QFETCH(QString, typed);
    Fixture f;
    f.FillSimple();
    f.window->Btn_GenerateCmdLine_Pressed();
    const QString name = typed.section('=', 0, 0);
    f.window->findChild<QLineEdit*>(name)->setText(typed.section('=', 1));
    if (name == "TF_MakeAlias")
        f.Expert()->CheckBox_MakeAlias()->setChecked(true);

    // Option turns Mount into unmount, which opens its dialog even when a field holds a value
    // mounting refuses.
    f.fake.keys.option = true;
    bool opened = false;
    // Registers the check before the press, so the dialog is seen when it opens.
    WhenDialogUp("Window_UnMountDialog", [&](QDialog*) { opened = true; });
    f.window->Btn_Mount_Pressed();
    f.fake.keys.option = false;
    QVERIFY(opened);
    QCOMPARE(f.fake.beeper.count, 0);
    QVERIFY(f.Mounts().isEmpty());

    // Mounting still refuses it.
    f.window->Btn_Mount_Pressed();
    QCOMPARE(f.fake.beeper.count, 1);
    QVERIFY(f.Mounts().isEmpty());
}

void TestCommandLineActionsInWindow::mountRoads()
{
    Fixture f;
    // With the fake environment emptied, mounting must go ahead without any of its values.
    f.fake.environment.values.clear();
    f.Fill("u", "h", "/p", "m");
    f.window->Btn_GenerateCmdLine_Pressed();
    // The password is trimmed, so the mount receives "secret".
    f.Basic()->DesclosePassword_TextField1()->setText("  secret  ");

    // With Option held the unmount dialog opens and nothing mounts.
    f.fake.keys.option = true;
    bool opened = false;
    WhenDialogUp("Window_UnMountDialog", [&](QDialog*) { opened = true; });
    f.window->Btn_Mount_Pressed();
    QVERIFY(opened);
    QVERIFY(f.Mounts().isEmpty());
    QVERIFY(f.fake.messageBox.shown.isEmpty());

    // The direct road mounts the last build's values, not the panels' of now.
    f.fake.keys.option = false;
    // Changed after Generate, so the mount shows it uses the built u@h and not the new server.
    f.Basic()->TF_ServerNameOrIP()->setText("other");
    f.window->Btn_Mount_Pressed();
    QCOMPARE(f.Mounts(),
             (QList<QStringList>{{"u@h", "'/p' ", "'/Volumes/m' ", "secret", "-o reconnect "}}));
    QCOMPARE(f.fake.beeper.count, 0);
}

void TestCommandLineActionsInWindow::secondCaptions()
{
    Fixture f;
    QCOMPARE(f.window->Btn_Mount()->AltCaption(), QStringLiteral("UnMount"));
    QCOMPARE(f.window->Btn_Mount()->MainCaption(), QStringLiteral("Mount It"));
    QCOMPARE(f.window->Btn_SaveAsShellScript()->AltCaption(),
             QStringLiteral("Append ShellScript FIle..."));
    // Both buttons keep a hover timer running while the window is open.
    QVERIFY(f.window->Btn_Mount()->HoverTimer().isActive());
    QVERIFY(f.window->Btn_SaveAsShellScript()->HoverTimer().isActive());
    // QPointer lets the button be checked after closing without holding a dangling pointer.
    QPointer<ALTCaptionDesktopButton> mount = f.window->Btn_Mount();
    // Closing stops the mount button's hover timer.
    f.window->Btn_Mount_Closing();
    QVERIFY(!mount->HoverTimer().isActive());
}

// A full application is needed, since these tests build and show widgets.
QTEST_MAIN(TestCommandLineActionsInWindow)
#include "tst_commandlineactionsinwindow.moc"

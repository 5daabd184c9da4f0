/*
 * The actions read the view's fields, build the line with CommandLine::Build, then copy, save or
 * mount it. Each BuildCMDLine refills the wrapper, so Mount uses whatever the latest Generate or
 * Save left there, while Copy uses only the line kept by Generate. GatherDatas must run before
 * BuildCMDLine, because the builder takes the mount point and volume name from this object's
 * fields rather than from the view. Actions that may wait on the user run through Acting, which
 * counts nesting in mBusy and tells the view ActionOver once the count is back to zero.
 */
#include "core/CommandLineActions.h"

#include "core/FileTypes.h"
#include "core/GlobalsRoutines.h"
#include "core/GlobalsShell.h"
#include "core/GlobalsTerminal.h"
#include "core/ShellScriptFile.h"
#include "mount/sshfswrapper.h"
#include "platform/Platform.h"

#include <QFileInfo>
#include <QScopeGuard>

using Field = CommandLineView::Field;
using Box = CommandLineView::Box;

// Both hooks capture this and reach the view through it; they live in the wrapper this object
// owns, so they end with it.
CommandLineActions::CommandLineActions(CommandLineView& view)
    : mView(view), mWrapper(std::make_unique<sshfswrapper>())
{
    // The password is read afresh at each mount.
    mWrapper->setPasswordSource([this] { return mView.Text(Field::DesclosePassword_TextField1); });
    mWrapper->setBusyHook([this](bool busy) { mView.MountBusy(busy); });
}

CommandLineActions::~CommandLineActions() = default;

bool CommandLineActions::IsMounting() const
{
    return mWrapper->IsMounting();
}

// Nesting is counted: an action started from inside another's dialog loop raises mBusy to 2, and
// only the outer one, bringing it back to 0, calls ActionOver.
bool CommandLineActions::Acting(const std::function<bool()>& action)
{
    bool result = false;
    {
        ++mBusy;
        // The guard lowers the count even when action throws, but then control never reaches the
        // ActionOver call below.
        const auto over = qScopeGuard([this] { --mBusy; });
        result = action();
    }
    // The last use of this object: the view may release it now.
    if (mBusy == 0)
        mView.ActionOver();
    return result;
}

bool CommandLineActions::RequiredFieldsRefused(bool mountingChecks)
{
    std::optional<Field> atFault;
    // Fields are checked in this order and the first at fault stops the loop, so with both server
    // and user name empty the server field gets the focus.
    for (Field field : {Field::TF_ServerNameOrIP, Field::TF_UserName, Field::TF_ServerPath,
                        Field::TF_MountPoint}) {
        const QString text = mView.Text(field);
        const bool userOrServer = field == Field::TF_ServerNameOrIP || field == Field::TF_UserName;
        // Emptiness is judged on the trimmed text, so a field of blanks counts as empty; the
        // leading-dash check applies only to server and user name, and only with mountingChecks.
        if (text.trimmed().isEmpty() ||
            (mountingChecks && userOrServer && CommandLine::RefusedUserOrServer(text))) {
            atFault = field;
            break;
        }
    }
    // The alias name is looked at only when every required field passed.
    if (!atFault && mountingChecks && mView.Ticked(Box::CheckBox_MakeAlias) &&
        CommandLine::RefusedAliasName(mView.Text(Field::TF_MakeAlias)))
        atFault = Field::TF_MakeAlias;
    if (!atFault)
        return false;

    Platform::get().beeper->beep();
    // The user sees where typing goes: the field's panel comes into view.
    mView.ShowPanelOf(*atFault);
    mView.Focus(*atFault);
    return true;
}

void CommandLineActions::GatherDatas()
{
    SetMountPoint(mView.Text(Field::TF_MountPoint).trimmed());
    SetVolumeName(mView.Text(Field::TF_VolumeName).trimmed());
}

std::pair<QString, QString> CommandLineActions::BuildCMDLine()
{
    // The panels give the texts; the mount root comes from the view, and the mount point and
    // volume name come from this object.
    CommandLine::Input in = mView.PanelsInput();
    in.mountRoot = mView.MountRoot();
    in.mountPoint = mMountPoint;
    in.volumeName = mVolumeName;
    const CommandLine::Lines lines = CommandLine::Build(in);

    // The wrapper takes this build's pieces, so that a later mount uses them.
    QStringList& options = mWrapper->OptionList();
    // Cleared before appending, so no option of an earlier build lingers in the wrapper.
    options.clear();
    mWrapper->Command(lines.wrapper.command);
    mWrapper->UserAndHost(lines.wrapper.userAndHost);
    mWrapper->RemotePath(lines.wrapper.remotePath);
    mWrapper->MountPoint(lines.wrapper.mountPoint);
    options << lines.wrapper.options;
    return {lines.quoted, lines.plain};
}

bool CommandLineActions::GenerateCmdLine()
{
    if (RequiredFieldsRefused(true))
        return false;
    // This check belongs to Generate only; Copy, Save and Mount skip it.
    if (mView.Ticked(Box::CheckBox_SelectConfigFile) &&
        mView.Text(Field::TF_SSHConfigFilePath).trimmed().isEmpty()) {
        Platform::get().beeper->beep();
        mView.Focus(Field::TF_SSHConfigFilePath);
        return false;
    }

    GatherDatas();
    // The line is kept only after every check passed, so a refused Generate leaves the previous
    // line in place.
    mCommandLine = BuildCMDLine();
    mView.ShowCommandLine(mCommandLine->first);
    return true;
}

void CommandLineActions::CopyToClipBoard()
{
    if (RequiredFieldsRefused(true))
        return;
    CopyCmdLineAndExecTerm(false);
}

void CommandLineActions::CopyCmdLineAndExecTerm(bool sendToShell)
{
    // Copy is enabled by the first Generate; before it there is no line.
    if (!mCommandLine)
        return;
    const QString line = mCommandLine->first;
    Globals::CopyToClipboard(line);

    // A terminal that can't be started is told in a message.
    Acting([&] {
        // The terminal is launched only for the Copy button's path, never when the line is sent to
        // the shell.
        if (mView.Ticked(Box::CheckBox_ForceStartTerm) && !sendToShell) {
            const TerminalEntry terminal = mView.ChosenTerminal();
            Globals::StartTerminal(terminal.first, terminal.second);
        }
        if (Platform::get().keys->optionKeyDown() || sendToShell) {
            // The local shared pointer keeps the shell alive for this call even if the global is
            // reset; with no shell the line is simply not sent.
            if (const std::shared_ptr<AsyncShellClass> shell = Globals::mAsyncShell)
                shell->RequestExecCMD(line, QString());
        }
        return true;
    });
}

bool CommandLineActions::SaveAsShellScript()
{
    if (RequiredFieldsRefused(true))
        return false;
    return Acting([this] { return SaveAsShellScriptChosen(); });
}

bool CommandLineActions::SaveAsShellScriptChosen()
{
    Platform& platform = Platform::get();
    // The Option key is read once, when Save starts, and chooses between appending and a new
    // script.
    const bool append = platform.keys->optionKeyDown();
    auto buildLine = [this] {
        GatherDatas();
        return BuildCMDLine().first;
    };

    if (append) {
        FileType startupFiles;
        startupFiles.name = FileTypeGroup_ShellScript::Any().name;
        // FilterText turns these into "special/any (*rc *zshrc *bashrc *profile)", which also
        // matches hidden files such as .bashrc.
        startupFiles.extensions = QStringLiteral("rc;zshrc;bashrc;profile");
        const QString file = platform.fileDialogs->openFile(mView.DialogParent(), QString(),
                                                            platform.folders->homeFolder(),
                                                            startupFiles.FilterText(), true);
        // A cancelled dialog or a vanished file still answers true: only a refused field means
        // failure to the caller.
        if (file.isEmpty() || !QFileInfo::exists(file))
            return true;
        // The builder is handed over uncalled, so the line is built inside AppendLine.
        ShellScriptFile::AppendLine(file, buildLine);
        return true;
    }

    const QString file = platform.fileDialogs->saveFile(mView.DialogParent(), QString(), QString(),
                                                        QStringLiteral("NoName.sh"));
    if (file.isEmpty())
        return true;
    ShellScriptFile::WriteNewScript(file, buildLine());
    return true;
}

void CommandLineActions::Mount()
{
    // Unmounting uses none of the fields: only their emptiness holds it back.
    const bool unmount = Platform::get().keys->optionKeyDown();
    // With unmount, false asks only for non-empty fields, skipping the dash and alias checks.
    if (RequiredFieldsRefused(!unmount))
        return;
    Acting([&] {
        if (unmount)
            mView.OpenUnMountDialog();
        else
            mWrapper->DoMount(); // nothing while a mount runs
        return true;
    });
}

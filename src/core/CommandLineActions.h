#pragma once
// What the main window does with the sshfs command line, without the window:
// Generate builds the line from the option panels and keeps it; Copy puts the
// kept line on the clipboard, launches the chosen terminal and sends the line
// to the background shell; Save writes a line built anew into a new script
// or, with the Option key held, appends it to a shell start-up file; Mount
// mounts through the mount wrapper what the last build left there, or, with
// the Option key held, opens the unmount dialog instead.
//
// Every action first checks the required fields (server, user name, remote
// path and mount point, in this order): an empty one, or a value no command
// line can carry, stops the action after a beep, with that field's panel in
// view and the focus on the field.
//
// The window reaches this object through its handlers and lends it a
// CommandLineView: the texts and boxes of the panels, the focus, where the
// line is shown, and the dialogs. The object owns the mount wrapper, the last
// generated line and the mount-point and volume names the builder takes.

#include "core/CommandLine.h"
#include "core/TerminalDiscovery.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QWidget;
class sshfswrapper;

// What the command-line actions need of the window that shows the panels.
class CommandLineView
{
public:
    // The fields the actions read, named as the panels' controls.
    enum class Field
    {
        TF_ServerNameOrIP,
        TF_UserName,
        TF_ServerPath,
        TF_MountPoint,
        TF_VolumeName,
        TF_SSHConfigFilePath,
        TF_MakeAlias,
        DesclosePassword_TextField1,
    };
    // The boxes the actions look at, named as the panels' controls.
    enum class Box
    {
        CheckBox_SelectConfigFile,
        CheckBox_MakeAlias,
        CheckBox_ForceStartTerm,
    };

    virtual ~CommandLineView() = default;

    // A field's text as typed.
    virtual QString Text(Field field) const = 0;
    virtual bool Ticked(Box box) const = 0;
    // What the builder takes from the panels now, texts as typed. The mount
    // root, mount point and volume name are not the panels' to give.
    virtual CommandLine::Input PanelsInput() const = 0;
    // The mount root ("/Volumes/") and the chosen terminal (folder, name).
    virtual QString MountRoot() const = 0;
    virtual TerminalEntry ChosenTerminal() const = 0;

    // Brings the panel that holds field into view.
    virtual void ShowPanelOf(Field field) = 0;
    // Gives field the keyboard focus.
    virtual void Focus(Field field) = 0;
    // A line was generated: it is shown, and Copy, Save and Mount are enabled.
    virtual void ShowCommandLine(const QString& line) = 0;
    // The parent of the file dialogs.
    virtual QWidget* DialogParent() = 0;
    // Opens the unmount dialog.
    virtual void OpenUnMountDialog() = 0;
    // The mount library's call starts (true) or is over (false); its result
    // is reported after it.
    virtual void MountBusy(bool busy) = 0;
    // An action that may have waited is over, the last thing it does (a copy
    // with its message, a save with its dialogs and messages, a direct mount
    // with its result reported, the unmount dialog): the view may release the
    // actions from here on. Not told when the action ends by an exception.
    virtual void ActionOver() = 0;
};

class CommandLineActions
{
public:
    // view must outlive this object.
    explicit CommandLineActions(CommandLineView& view);
    ~CommandLineActions();
    CommandLineActions(const CommandLineActions&) = delete;
    CommandLineActions& operator=(const CommandLineActions&) = delete;

    // The Generate button: checks the required fields, and the SSH
    // configuration file's field when its box is ticked; builds the line,
    // keeps it and has the view show it. False when a check stopped it.
    bool GenerateCmdLine();
    // The Copy button: checks the required fields, then
    // CopyCmdLineAndExecTerm(false). The line is not rebuilt.
    void CopyToClipBoard();
    // Save and the File menu's save item. False when a required field is
    // empty (after the beep and the focus), true otherwise, whether or not a
    // file was written; a file that can't be written is reported to the user.
    bool SaveAsShellScript();
    // The Mount button. With the Option key held only an empty required field
    // stops it (unmounting uses none of them), and the unmount dialog opens;
    // otherwise the wrapper mounts the values of the last build. Does nothing
    // while a mount runs. Throws as the wrapper does when the mount library
    // can't be loaded.
    void Mount();

    // Puts the last generated line on the clipboard; launches the chosen
    // terminal when the view's box asks for it and sendToShell is false;
    // queues the line on the background shell when the Option key is held or
    // sendToShell is true. Nothing before the first Generate.
    void CopyCmdLineAndExecTerm(bool sendToShell);

    // Takes the mount-point and volume-name fields, trimmed, for the builder.
    void GatherDatas();
    // The command line the panels describe now: (quoted line, plain line),
    // each in its alias form when the alias box is ticked. Refills the mount
    // wrapper with this build's values; the kept line stays as it is. Run
    // GatherDatas first.
    std::pair<QString, QString> BuildCMDLine();

    // The line of the last successful Generate: (quoted, plain).
    const std::optional<std::pair<QString, QString>>& LastCommandLine() const
    {
        return mCommandLine;
    }

    // The names the builder takes (written by GatherDatas, by the suggestion
    // of local names, and by every edit of the volume-name field).
    QString MountPoint() const { return mMountPoint; }
    void SetMountPoint(const QString& name) { mMountPoint = name; }
    QString VolumeName() const { return mVolumeName; }
    void SetVolumeName(const QString& name) { mVolumeName = name; }

    sshfswrapper& Wrapper() const { return *mWrapper; }
    bool IsMounting() const;
    // Whether an action is under way: the mount library's call, or a dialog
    // or message of Copy, Save or Mount waiting on the user in a loop of its
    // own, inside this object. The actions must not be released meanwhile;
    // the view hears when it is over (CommandLineView::ActionOver).
    bool IsBusy() const { return mBusy > 0; }

private:
    // True, after the beep, the panel brought into view and the focus, when
    // a required field is empty; with mountingChecks also when the server or
    // user name begins with "-", or the alias box is ticked and its name can
    // be no alias.
    bool RequiredFieldsRefused(bool mountingChecks);
    // Save after the required fields' check: the dialogs and the writing.
    bool SaveAsShellScriptChosen();
    // Runs action as an action under way, then tells the view when no other
    // one is; answers what action answers.
    bool Acting(const std::function<bool()>& action);

    CommandLineView& mView;
    std::unique_ptr<sshfswrapper> mWrapper;
    std::optional<std::pair<QString, QString>> mCommandLine;
    QString mMountPoint;
    QString mVolumeName;
    int mBusy = 0;
};

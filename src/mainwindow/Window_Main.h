#pragma once
// The application's one main window: the registered-server list with its
// Register and Remove buttons, the frame in which the Basic and Expert option
// panels take turns with the switch between them, the Generate button, the
// result area and the Copy, Save and Mount buttons.
//
// The window is wiring: it lays out its controls, hands the panels their
// positions, keeps the list buttons' enabled states current, drains the
// background shell's start-up output, and keeps its working server list and
// the list box in step. What the buttons do with the command line is its
// CommandLineActions', to which the window lends the panels and its dialogs.
// Everything else is the controls' own.

#include "core/CommandLineActions.h"
#include "core/RegisteredServerList.h"
#include "core/gui/MenuBarItems.h"
#include "core/gui/SharedWindow.h"
#include "mainwindow/MountHold.h"
#include "panels/Container_BasicPanel.h"
#include "panels/Container_ExpeartPanel.h"
#include "panels/ControlHost.h"
#include "panels/MainWindowServices.h"

#include <QMainWindow>
#include <QPointer>
#include <QString>

#include <memory>

class ALTCaptionDesktopButton;
class AltBGColor_ListBox;
class Container_BevelBtn;
class Fence;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTextEdit;
class QTimer;

class Window_Main : public QMainWindow,
                    public ControlHost,
                    public MainWindowServices,
                    public MenuBarItems,
                    public CommandLineView,
                    public SharedWindow<Window_Main>
{
    Q_OBJECT
public:
    // The content area's design size.
    static constexpr int Width = 1320;
    static constexpr int Height = 720;
    static constexpr int ListButtonPeriodMs = 500;
    static constexpr int ShellDrainPeriodMs = 1500;

    // instance(): the open main window; when none is open, a new one is
    // made: its controls are created, each control's opening runs, then the
    // window's Event_Opening, and the window is shown. A failure while the
    // window is built propagates to the caller. existing(): the open main
    // window, or null; never makes one.

    ~Window_Main() override;

    // Control accessors, one per control, in creation order.
    QLineEdit* TF_CmdLineArea() const { return mTF_CmdLineArea; }
    QLineEdit* TF_RegisterdServerList() const { return mTF_RegisterdServerList; }
    QLineEdit* TF_SettingTab() const { return mTF_SettingTab; }
    AltBGColor_ListBox* ListBox_ServerList() const { return mListBox_ServerList; }
    QPushButton* Btn_RemoveServer() const { return mBtn_RemoveServer; }
    QPushButton* Btn_AddServer() const { return mBtn_AddServer; }
    QPushButton* Btn_GenerateCmdLine() const { return mBtn_GenerateCmdLine; }
    QTextEdit* TF_Rsult() const { return mTF_Rsult; }
    ALTCaptionDesktopButton* Btn_Mount() const { return mBtn_Mount; }
    ALTCaptionDesktopButton* Btn_SaveAsShellScript() const { return mBtn_SaveAsShellScript; }
    QPushButton* Btn_CopyToClipBoard() const { return mBtn_CopyToClipBoard; }
    Container_BasicPanel* Container_BasicPanel1() override { return mContainer_BasicPanel1; }
    Container_ExpeartPanel* Container_ExpeartPanel1() override { return mContainer_ExpeartPanel1; }
    QGroupBox* GroupBox_TabPanelPlace() const { return mGroupBox_TabPanelPlace; }
    Container_BevelBtn* Container_BevelBtn1() override { return mContainer_BevelBtn1; }
    Fence* Canvas_RIghtFence() const { return mCanvas_RIghtFence; }
    Fence* Canvas_LeftFence() const { return mCanvas_LeftFence; }
    QTimer* Timer_ListBtnManage() const { return mTimer_ListBtnManage; }
    QTimer* Timer_AsyncShellChore() const { return mTimer_AsyncShellChore; }

    // The menus and items of the window's menu bar (MenuBarItems), each
    // looked up by its name there; null when the window has no such menu or
    // item.

    // The content area, in which every control is placed (1320 x 720).
    QWidget* Content() const { return mContent; }

    // Handlers of the list, buttons, result area and timers.
    void ListBox_ServerList_Opening();
    void ListBox_ServerList_SelectionChanged();
    void Btn_RemoveServer_Pressed();
    void Btn_AddServer_Pressed();
    void Btn_GenerateCmdLine_Pressed();
    void TF_Rsult_Opening();
    void Btn_Mount_Pressed();
    void Btn_Mount_Opening();
    void Btn_Mount_Closing();
    void Btn_SaveAsShellScript_Pressed();
    void Btn_SaveAsShellScript_Opening();
    void Btn_SaveAsShellScript_Closing();
    void Btn_CopyToClipBoard_Pressed();
    void Btn_CopyToClipBoard_Opening();
    void Timer_ListBtnManage_Action();
    void Timer_AsyncShellChore_Action();

    // The key handler: Command with Backspace or Delete removes the selected
    // server. key is the key as one character. Every key is reported handled.
    bool Event_KeyDown(const QString& key);
    // The menus are about to show: the save item follows the Save button.
    void Event_MenuBarSelected();

    // Appends a server made of the Basic panel's fields: a row with the
    // fields as typed, and a copy of the record (fields trimmed) at the end
    // of the working list, which saves itself.
    void AddToServerList();
    // Takes out the selected server, row and record together, and leaves
    // nothing selected; the working list saves itself. Does nothing when no
    // row is selected.
    void RemoveFromServerList();
    // Suggests the mount-point and volume names from the Basic panel's server
    // and remote path, or beeps and focuses the server field when it is empty.
    void GenerateCliantInfoFromServerInfo() override;
    // Shows the local-network search window, modal within parent.
    void ShowLocalNetSearch(QWidget* parent) override;
    // An edit of the Basic panel's volume-name field.
    void SetVolumeName(const QString& name) override;

    // Gives the keyboard focus to the window itself.
    void SetFocus() override;

    // The selected row of the server list, or -1.
    int SelectedServerRow() const;

    // The working list of registered servers, row i of the list box showing
    // entry i: the application object's list, which the list box takes when
    // it opens (a window made without the application object keeps a list of
    // its own).
    std::shared_ptr<RegisteredServerList> mRegisteredServerList =
        std::make_shared<RegisteredServerList>();

    // The command-line actions, with the mount wrapper and the last generated
    // line (null outside the window's opening and closing).
    CommandLineActions* Actions() override { return mActions.get(); }

protected:
    void Event_Opening() override;
    void Event_Closing() override;

    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // The menu bar the window holds.
    const MainMenuBar* ItemsMenuBar() const override;

private:
    // What the command-line actions read and show through the window.
    QString Text(Field field) const override;
    bool Ticked(Box box) const override;
    CommandLine::Input PanelsInput() const override;
    QString MountRoot() const override;
    TerminalEntry ChosenTerminal() const override;
    void ShowPanelOf(Field field) override;
    void Focus(Field field) override;
    void ShowCommandLine(const QString& line) override;
    QWidget* DialogParent() override { return this; }
    void OpenUnMountDialog() override;
    void MountBusy(bool busy) override;
    void ActionOver() override;
    QLineEdit* FieldNamed(Field field) const;

    friend class SharedWindow<Window_Main>;
    Window_Main();
    // Opens the new shared window and shows it.
    void OpenShared();

    void CreateControls();
    void SetTabOrder();
    void AddServerRow(const QStringList& cells);
    void ApplyColumnWidths();
    static QString KeyText(const QKeyEvent& event);

    // Made by the opening, dropped by the closing.
    std::unique_ptr<CommandLineActions> mActions;
    // The busy cursor while a direct mount runs, and the closing held back
    // while an action is under way.
    MountHold mMountHold;
    // Mount It had the focus when it was disabled for a mount: the focus
    // comes back to it once the call is over, unless the user has put it
    // somewhere meanwhile.
    bool mMountHadFocus = false;

    QWidget* mContent = nullptr;
    QLineEdit* mTF_CmdLineArea = nullptr;
    QLineEdit* mTF_RegisterdServerList = nullptr;
    QLineEdit* mTF_SettingTab = nullptr;
    AltBGColor_ListBox* mListBox_ServerList = nullptr;
    QPushButton* mBtn_RemoveServer = nullptr;
    QPushButton* mBtn_AddServer = nullptr;
    QPushButton* mBtn_GenerateCmdLine = nullptr;
    QTextEdit* mTF_Rsult = nullptr;
    ALTCaptionDesktopButton* mBtn_Mount = nullptr;
    ALTCaptionDesktopButton* mBtn_SaveAsShellScript = nullptr;
    QPushButton* mBtn_CopyToClipBoard = nullptr;
    Container_BasicPanel* mContainer_BasicPanel1 = nullptr;
    Container_ExpeartPanel* mContainer_ExpeartPanel1 = nullptr;
    QGroupBox* mGroupBox_TabPanelPlace = nullptr;
    Container_BevelBtn* mContainer_BevelBtn1 = nullptr;
    Fence* mCanvas_RIghtFence = nullptr;
    Fence* mCanvas_LeftFence = nullptr;
    QTimer* mTimer_ListBtnManage = nullptr;
    QTimer* mTimer_AsyncShellChore = nullptr;
};

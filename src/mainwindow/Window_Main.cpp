#include "mainwindow/Window_Main.h"

#include "core/GlobalsShell.h"
#include "core/TextStrings.h"
#include "core/gui/App.h"
#include "core/gui/BMUtility.h"
#include "core/gui/MainMenuBar.h"
#include "mainwindow/MainWindowRules.h"
#include "mainwindow/PanelsCommandLine.h"
#include "mainwindow/Window_MainGeometry.h"
#include "mount/gui/UnMountProcess.h"
#include "netsearch/gui/Window_SerchLocalNet.h"
#include "panels/ALTCaptionDesktopButton.h"
#include "panels/AltBGColor_ListBox.h"
#include "panels/Container_BasicPanel.h"
#include "panels/Container_BevelBtn.h"
#include "panels/Container_ExpeartPanel.h"
#include "panels/ControlFonts.h"
#include "panels/ControlPlacement.h"
#include "panels/DesclosePassword_TextField.h"
#include "panels/Fence.h"
#include "panels/OptionCB_WithTextField.h"
#include "panels/WindowFit.h"
#include "platform/Platform.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTextEdit>
#include <QTimer>

#include <utility>

namespace {

// Column widths of the server list, in percent of its width.
constexpr int ServerListColumnPercent[] = {25, 25, 20, 30};

// A text field used as a caption: disabled, read-only, borderless, black on white.
QLineEdit* NewCaptionField(QWidget* parent, const QString& name, const QString& text,
                           Qt::Alignment alignment)
{
    auto* field = new QLineEdit(text, parent);
    field->setObjectName(name);
    field->setReadOnly(true);
    field->setFrame(false);
    field->setAlignment(alignment);
    SetBlackOnWhite(field, {QPalette::Active, QPalette::Inactive, QPalette::Disabled});
    field->setEnabled(false);
    return field;
}

// "Courier New" at 14, in pixels like the rest of the layout.
QFont ResultAreaFont()
{
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(14);
    return font;
}

// The controls of a container that take the keyboard focus, in its focus chain.
QList<QWidget*> FocusChainOf(QWidget* container)
{
    QList<QWidget*> out;
    for (QWidget* w = container->nextInFocusChain(); w && w != container;
         w = w->nextInFocusChain()) {
        if (!container->isAncestorOf(w))
            break;
        if (w->focusPolicy() & Qt::TabFocus)
            out << w;
    }
    return out;
}

} // namespace

void Window_Main::OpenShared()
{
    Open();
    show();
}

Window_Main::Window_Main()
{
    // First of all, so that controls reaching the main window while it is
    // built find this one.
    AppMainWindow::Register(this);

    setObjectName(QStringLiteral("Window_Main"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::CustomizeWindowHint);
    setWindowTitle(QStringLiteral("Quillmere %s ( Use with macFUSE )"));
    setMenuBar(MainMenuBar::instance());

    mContent = new QWidget(this);
    mContent->setObjectName(QStringLiteral("Content"));
    mContent->setFixedSize(Width, Height);
    // The controls that name no font of their own take the layout's default.
    mContent->setFont(ControlFonts::System());
    setCentralWidget(mContent);
    // Not resizable: the window keeps the size of its menu bar and content.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    CreateControls();
    SetTabOrder();
    // Settles the window's fixed size now, so that the opening can centre it.
    layout()->activate();

    MainMenuBar* bar = MainMenuBar::instance();
    bar->FollowSaveButton(mBtn_SaveAsShellScript);
    connect(bar, &MainMenuBar::MenuBarSelected, this, [this] {
        if (MainMenuBar::existing() && MainMenuBar::existing()->parentWidget() == this)
            Event_MenuBarSelected();
    });
}

Window_Main::~Window_Main()
{
    // The shared menu bar outlives the window.
    MainMenuBar::Release(this);
    AppMainWindow::Unregister(this);
}

void Window_Main::CreateControls()
{
    QWidget* c = mContent;

    mTF_CmdLineArea = AddControl(NewCaptionField(c, QStringLiteral("TF_CmdLineArea"),
                                                 Strings::TF_CmdLineArea(), Qt::AlignCenter));
    mTF_CmdLineArea->setGeometry(MainGeometry::TF_CmdLineArea);

    mTF_RegisterdServerList = AddControl(
        NewCaptionField(c, QStringLiteral("TF_RegisterdServerList"),
                        Strings::TF_RegisterdServerList(), Qt::AlignLeft | Qt::AlignVCenter));
    mTF_RegisterdServerList->setGeometry(MainGeometry::TF_RegisterdServerList);

    mTF_SettingTab = AddControl(NewCaptionField(c, QStringLiteral("TF_SettingTab"),
                                                Strings::TF_SettingTab(), Qt::AlignCenter));
    mTF_SettingTab->setGeometry(MainGeometry::TF_SettingTab);

    mListBox_ServerList =
        AddControl(new AltBGColor_ListBox(c), [this] { ListBox_ServerList_Opening(); });
    mListBox_ServerList->setObjectName(QStringLiteral("ListBox_ServerList"));
    mListBox_ServerList->setGeometry(MainGeometry::ListBox_ServerList);
    mListBox_ServerList->SetUpFixedColumns({Strings::ServerList_ID(), Strings::ServerList_Addr(),
                                            Strings::ServerList_UserName(),
                                            Strings::ServerList_MountDir()});
    ApplyColumnWidths();
    connect(mListBox_ServerList, &QTreeWidget::itemSelectionChanged, this,
            [this] { ListBox_ServerList_SelectionChanged(); });

    mBtn_RemoveServer = AddControl(new QPushButton(Strings::Btn_RemoveServer(), c));
    mBtn_RemoveServer->setObjectName(QStringLiteral("Btn_RemoveServer"));
    mBtn_RemoveServer->setGeometry(MainGeometry::Btn_RemoveServer);
    mBtn_RemoveServer->setToolTip(TooltipStrings::Btn_RemoveServer());
    mBtn_RemoveServer->setAutoDefault(false);
    mBtn_RemoveServer->setEnabled(false);
    connect(mBtn_RemoveServer, &QPushButton::clicked, this, [this] { Btn_RemoveServer_Pressed(); });

    mBtn_AddServer = AddControl(new QPushButton(Strings::Btn_RegisterServer(), c));
    mBtn_AddServer->setObjectName(QStringLiteral("Btn_AddServer"));
    mBtn_AddServer->setGeometry(MainGeometry::Btn_AddServer);
    mBtn_AddServer->setToolTip(TooltipStrings::Btn_AddServer());
    mBtn_AddServer->setAutoDefault(false);
    mBtn_AddServer->setEnabled(false);
    connect(mBtn_AddServer, &QPushButton::clicked, this, [this] { Btn_AddServer_Pressed(); });

    mBtn_GenerateCmdLine = AddControl(new QPushButton(Strings::Btn_GenerateCmdLine(), c));
    mBtn_GenerateCmdLine->setObjectName(QStringLiteral("Btn_GenerateCmdLine"));
    mBtn_GenerateCmdLine->setGeometry(MainGeometry::Btn_GenerateCmdLine);
    mBtn_GenerateCmdLine->setToolTip(TooltipStrings::Btn_GenerateCmdLine());
    mBtn_GenerateCmdLine->setFont(ControlFonts::Named(ControlFonts::HiraginoMincho));
    mBtn_GenerateCmdLine->setAutoDefault(false);
    connect(mBtn_GenerateCmdLine, &QPushButton::clicked, this,
            [this] { Btn_GenerateCmdLine_Pressed(); });

    mTF_Rsult = AddControl(new QTextEdit(c), [this] { TF_Rsult_Opening(); });
    mTF_Rsult->setObjectName(QStringLiteral("TF_Rsult"));
    mTF_Rsult->setGeometry(MainGeometry::TF_Rsult);
    mTF_Rsult->setToolTip(TooltipStrings::TF_Rsult());
    mTF_Rsult->setFont(ResultAreaFont());
    mTF_Rsult->setAcceptRichText(true);
    mTF_Rsult->setLineWrapMode(QTextEdit::NoWrap);
    mTF_Rsult->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    mTF_Rsult->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mTF_Rsult->setFrameShape(QFrame::StyledPanel);
    mTF_Rsult->setTabChangesFocus(true);
    mTF_Rsult->setFocusPolicy(Qt::ClickFocus); // left out of the focus order
    SetBlackOnWhite(mTF_Rsult, {QPalette::Active, QPalette::Inactive, QPalette::Disabled});

    mBtn_Mount = AddControl(
        new ALTCaptionDesktopButton(Strings::Btn_MountIt(), c), [this] { Btn_Mount_Opening(); },
        [this] { Btn_Mount_Closing(); });
    mBtn_Mount->setObjectName(QStringLiteral("Btn_Mount"));
    mBtn_Mount->setGeometry(MainGeometry::Btn_Mount);
    mBtn_Mount->setToolTip(TooltipStrings::Btn_Mount());
    mBtn_Mount->setAutoDefault(false);
    mBtn_Mount->setEnabled(false);
    connect(mBtn_Mount, &QPushButton::clicked, this, [this] { Btn_Mount_Pressed(); });

    mBtn_SaveAsShellScript = AddControl(
        new ALTCaptionDesktopButton(Strings::Btn_SaveToShellScript(), c),
        [this] { Btn_SaveAsShellScript_Opening(); }, [this] { Btn_SaveAsShellScript_Closing(); });
    mBtn_SaveAsShellScript->setObjectName(QStringLiteral("Btn_SaveAsShellScript"));
    mBtn_SaveAsShellScript->setGeometry(MainGeometry::Btn_SaveAsShellScript);
    mBtn_SaveAsShellScript->setToolTip(TooltipStrings::Btn_SaveAsShellScript());
    mBtn_SaveAsShellScript->setAutoDefault(false);
    mBtn_SaveAsShellScript->setEnabled(false);
    connect(mBtn_SaveAsShellScript, &QPushButton::clicked, this,
            [this] { Btn_SaveAsShellScript_Pressed(); });

    mBtn_CopyToClipBoard = AddControl(new QPushButton(Strings::Btn_CopyToClipBoard(), c),
                                      [this] { Btn_CopyToClipBoard_Opening(); });
    mBtn_CopyToClipBoard->setObjectName(QStringLiteral("Btn_CopyToClipBoard"));
    mBtn_CopyToClipBoard->setGeometry(MainGeometry::Btn_CopyToClipBoard);
    mBtn_CopyToClipBoard->setToolTip(TooltipStrings::Btn_CopyToClipBoard());
    mBtn_CopyToClipBoard->setFont(ControlFonts::Named(ControlFonts::HiraginoMincho));
    mBtn_CopyToClipBoard->setAutoDefault(false);
    mBtn_CopyToClipBoard->setEnabled(false);
    connect(mBtn_CopyToClipBoard, &QPushButton::clicked, this,
            [this] { Btn_CopyToClipBoard_Pressed(); });

    // The panels start where their own openings put them; Event_Opening places them.
    mContainer_BasicPanel1 = AddControl(new Container_BasicPanel(c));
    mContainer_BasicPanel1->setObjectName(QStringLiteral("Container_BasicPanel1"));
    mContainer_ExpeartPanel1 = AddControl(new Container_ExpeartPanel(c));
    mContainer_ExpeartPanel1->setObjectName(QStringLiteral("Container_ExpeartPanel1"));

    // The frame is drawn under the panels and lets their clicks through.
    mGroupBox_TabPanelPlace = AddControl(new QGroupBox(c));
    mGroupBox_TabPanelPlace->setObjectName(QStringLiteral("GroupBox_TabPanelPlace"));
    mGroupBox_TabPanelPlace->setGeometry(MainGeometry::GroupBox_TabPanelPlace);
    mGroupBox_TabPanelPlace->setEnabled(false);
    mGroupBox_TabPanelPlace->setAttribute(Qt::WA_TransparentForMouseEvents);
    mGroupBox_TabPanelPlace->stackUnder(mContainer_BasicPanel1);

    mContainer_BevelBtn1 = AddControl(new Container_BevelBtn(c));
    mContainer_BevelBtn1->setObjectName(QStringLiteral("Container_BevelBtn1"));
    mContainer_BevelBtn1->move(MainGeometry::Container_BevelBtn1);

    // The fences come after the panels and lie above them, so that a sliding
    // panel shows only between them.
    mCanvas_RIghtFence = AddControl(new Fence(c));
    mCanvas_RIghtFence->setObjectName(QStringLiteral("Canvas_RIghtFence"));
    mCanvas_RIghtFence->setGeometry(MainGeometry::Canvas_RIghtFence);
    mCanvas_LeftFence = AddControl(new Fence(c));
    mCanvas_LeftFence->setObjectName(QStringLiteral("Canvas_LeftFence"));
    mCanvas_LeftFence->setGeometry(MainGeometry::Canvas_LeftFence);
    mCanvas_LeftFence->setEnabled(false);

    // Both timers run from the window's creation to its closing.
    mTimer_ListBtnManage =
        AddControl(new QTimer(this), {}, [this] { mTimer_ListBtnManage->stop(); });
    mTimer_ListBtnManage->setObjectName(QStringLiteral("Timer_ListBtnManage"));
    mTimer_ListBtnManage->setInterval(ListButtonPeriodMs);
    mTimer_ListBtnManage->setSingleShot(false);
    connect(mTimer_ListBtnManage, &QTimer::timeout, this, [this] { Timer_ListBtnManage_Action(); });
    mTimer_ListBtnManage->start();

    mTimer_AsyncShellChore =
        AddControl(new QTimer(this), {}, [this] { mTimer_AsyncShellChore->stop(); });
    mTimer_AsyncShellChore->setObjectName(QStringLiteral("Timer_AsyncShellChore"));
    mTimer_AsyncShellChore->setInterval(ShellDrainPeriodMs);
    mTimer_AsyncShellChore->setSingleShot(false);
    connect(mTimer_AsyncShellChore, &QTimer::timeout, this,
            [this] { Timer_AsyncShellChore_Action(); });
    mTimer_AsyncShellChore->start();
}

void Window_Main::SetTabOrder()
{
    // The server list, Generate, Copy, Save, Mount, Register, Remove, then the
    // Basic panel, the Expert panel and the switch.
    QList<QWidget*> order{mListBox_ServerList,    mBtn_GenerateCmdLine, mBtn_CopyToClipBoard,
                          mBtn_SaveAsShellScript, mBtn_Mount,           mBtn_AddServer,
                          mBtn_RemoveServer};
    order << FocusChainOf(mContainer_BasicPanel1) << FocusChainOf(mContainer_ExpeartPanel1)
          << FocusChainOf(mContainer_BevelBtn1);
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order.at(i - 1), order.at(i));
}

void Window_Main::ApplyColumnWidths()
{
    const int frame = 2 * mListBox_ServerList->frameWidth();
    const int bar = mListBox_ServerList->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr,
                                                              mListBox_ServerList);
    const int usable = mListBox_ServerList->width() - frame - bar;
    // The last column takes what is left.
    for (int col = 0; col < 3; ++col)
        mListBox_ServerList->setColumnWidth(col, usable * ServerListColumnPercent[col] / 100);
}

void Window_Main::SetFocus()
{
    setFocus(Qt::OtherFocusReason);
}

void Window_Main::ShowLocalNetSearch(QWidget* parent)
{
    Window_SerchLocalNet::instance()->ShowModalWithin(parent);
}

int Window_Main::SelectedServerRow() const
{
    const QList<QTreeWidgetItem*> selected = mListBox_ServerList->selectedItems();
    if (selected.isEmpty())
        return -1;
    return mListBox_ServerList->indexOfTopLevelItem(selected.first());
}

// ---------------------------------------------------------------------------
// Opening and closing

void Window_Main::Event_Opening()
{
    // 1. and 2.: the panels' own openings made their animators; place them.
    mContainer_ExpeartPanel1->SetControl(mContainer_ExpeartPanel1);
    mContainer_ExpeartPanel1->SetShowPos(MainGeometry::PanelShowPos.x(),
                                         MainGeometry::PanelShowPos.y());
    mContainer_ExpeartPanel1->SetHidePos(MainGeometry::ExpertHidePos.x(),
                                         MainGeometry::ExpertHidePos.y());
    mContainer_ExpeartPanel1->Hide();
    mContainer_BasicPanel1->SetControl(mContainer_BasicPanel1);
    mContainer_BasicPanel1->SetShowPos(MainGeometry::PanelShowPos.x(),
                                       MainGeometry::PanelShowPos.y());
    mContainer_BasicPanel1->SetHidePos(MainGeometry::BasicHidePos.x(),
                                       MainGeometry::BasicHidePos.y());
    mContainer_BasicPanel1->Show();

    // Every caption is in place now, the second captions included: make each
    // fit its control, and the window fit the display.
    WindowFit::Fit(this);

    // 3. Centred on the first display, when there is one, and kept on it.
    if (const std::optional<QRect> area = Platform::get().displays->firstDisplayAvailableArea())
        move(MainWindowRules::PlacedOrigin(*area, frameGeometry().size()));

    // 4. The command-line actions with the mount wrapper, which reads the
    // password field afresh at each mount.
    mActions = std::make_unique<CommandLineActions>(*this);

    // 5. The title with the version.
    if (const App* app = App::instance())
        setWindowTitle(MainWindowRules::TitleWithVersion(windowTitle(), app->mMajorVersion,
                                                         app->mMinorVersion, app->mPatchVersion,
                                                         app->mNonReleaseVersion));

    // 6. The prompt stack for the password dialogs.
    Globals::mPromptStack = std::make_shared<PreemptiveStack>();
}

void Window_Main::Event_Closing()
{
    if (App* app = App::instance())
        app->SaveRegsterServer();
    mActions.reset();
    if (Globals::mPromptStack) {
        Globals::mPromptStack->RemoveAll();
        Globals::mPromptStack.reset();
    }
    QCoreApplication::exit(0);
}

void Window_Main::closeEvent(QCloseEvent* event)
{
    // Closed once an action under way is over: the mount library's call,
    // or a dialog or message of an action waiting in a loop of its own (a
    // signal's quit dismisses it first). The closing releases the actions,
    // which must not go from under it.
    if (mActions && mActions->IsBusy()) {
        if (mActions->IsMounting()) {
            // The mount library's call (bounded by its own deadline) is not
            // waited for in sight: the list is saved as at any closing and the
            // window goes now; a quit then ends the event loops, and the run
            // ends once the call is over.
            if (App* app = App::instance())
                app->SaveRegsterServer();
            hide();
        }
        mMountHold.CloseWhenOver(this);
        event->ignore();
        return;
    }
    // A closed window is not reused: the accessors make a new one from now on.
    Close();
    AppMainWindow::Unregister(this);
    event->accept();
}

// ---------------------------------------------------------------------------
// Keys and menus

QString Window_Main::KeyText(const QKeyEvent& event)
{
    switch (event.key()) {
    case Qt::Key_Backspace:
        return QString(QChar(MainWindowRules::BackspaceCode));
    case Qt::Key_Delete:
        return QString(QChar(MainWindowRules::DeleteCode));
    default:
        return event.text();
    }
}

bool Window_Main::Event_KeyDown(const QString& key)
{
    const bool command = Platform::get().keys->commandKeyDown();
    const int code = key.size() == 1 ? key.at(0).unicode() : -1;
    if (MainWindowRules::IsRemovalKey(command, code, SelectedServerRow() >= 0))
        RemoveFromServerList();
    return true;
}

void Window_Main::keyPressEvent(QKeyEvent* event)
{
    // Keys that no control took.
    if (Event_KeyDown(KeyText(*event)))
        event->accept();
    else
        QMainWindow::keyPressEvent(event);
}

void Window_Main::Event_MenuBarSelected()
{
    if (QAction* item = File_SaveAsShell())
        item->setEnabled(mBtn_SaveAsShellScript->isEnabled());
}

// ---------------------------------------------------------------------------
// Timers

void Window_Main::Timer_ListBtnManage_Action()
{
    mBtn_RemoveServer->setEnabled(SelectedServerRow() >= 0);

    Container_BasicPanel* basic = mContainer_BasicPanel1;
    const bool oneEmpty = BMUtility::IsTextFieldFilled(
        {basic->TF_ID(), basic->TF_ServerNameOrIP(), basic->TF_UserName(), basic->TF_ServerPath()},
        false);
    mBtn_AddServer->setEnabled(!oneEmpty);
}

void Window_Main::Timer_AsyncShellChore_Action()
{
    const std::shared_ptr<AsyncShellClass> shell = Globals::mAsyncShell;
    if (!shell)
        return;
    while (shell->HasShellResponse().first)
        Globals::mFirstShellResLIst << shell->ReadReturnData();
    mTimer_AsyncShellChore->stop();
}

// ---------------------------------------------------------------------------
// Buttons and result area whose actions build or use the command line

void Window_Main::Btn_GenerateCmdLine_Pressed()
{
    if (mActions)
        mActions->GenerateCmdLine();
}

void Window_Main::TF_Rsult_Opening() {}

void Window_Main::Btn_CopyToClipBoard_Pressed()
{
    if (mActions)
        mActions->CopyToClipBoard();
}

void Window_Main::Btn_CopyToClipBoard_Opening() {}

void Window_Main::Btn_SaveAsShellScript_Pressed()
{
    if (mActions)
        mActions->SaveAsShellScript();
}

void Window_Main::Btn_SaveAsShellScript_Opening()
{
    mBtn_SaveAsShellScript->Set2ndCaption(Strings::Btn_AddScriptFile());
    mBtn_SaveAsShellScript->AcceptMouseHover(true);
}

void Window_Main::Btn_SaveAsShellScript_Closing()
{
    mBtn_SaveAsShellScript->AcceptMouseHover(false);
}

void Window_Main::Btn_Mount_Pressed()
{
    if (mActions)
        mActions->Mount();
}

void Window_Main::Btn_Mount_Opening()
{
    mBtn_Mount->Set2ndCaption(Strings::Btn_UnMountIt());
    mBtn_Mount->AcceptMouseHover(true);
}

void Window_Main::Btn_Mount_Closing()
{
    mBtn_Mount->AcceptMouseHover(false);
}

// ---------------------------------------------------------------------------
// What the command-line actions read and show through the window

void Window_Main::SetVolumeName(const QString& name)
{
    if (mActions)
        mActions->SetVolumeName(name);
}

QLineEdit* Window_Main::FieldNamed(Field field) const
{
    Container_BasicPanel* basic = mContainer_BasicPanel1;
    Container_ExpeartPanel* expert = mContainer_ExpeartPanel1;
    switch (field) {
    case Field::TF_ServerNameOrIP:
        return basic->TF_ServerNameOrIP();
    case Field::TF_UserName:
        return basic->TF_UserName();
    case Field::TF_ServerPath:
        return basic->TF_ServerPath();
    case Field::TF_MountPoint:
        return basic->TF_MountPoint();
    case Field::TF_VolumeName:
        return basic->TF_VolumeName();
    case Field::TF_SSHConfigFilePath:
        return expert->TF_SSHConfigFilePath();
    case Field::TF_MakeAlias:
        return expert->TF_MakeAlias();
    case Field::DesclosePassword_TextField1:
        return basic->DesclosePassword_TextField1();
    }
    return nullptr;
}

QString Window_Main::Text(Field field) const
{
    const QLineEdit* edit = FieldNamed(field);
    return edit ? edit->text() : QString();
}

bool Window_Main::Ticked(Box box) const
{
    Container_ExpeartPanel* expert = mContainer_ExpeartPanel1;
    switch (box) {
    case Box::CheckBox_SelectConfigFile:
        return expert->CheckBox_SelectConfigFile()->isChecked();
    case Box::CheckBox_MakeAlias:
        return expert->CheckBox_MakeAlias()->isChecked();
    case Box::CheckBox_ForceStartTerm:
        return expert->CheckBox_ForceStartTerm()->isChecked();
    }
    return false;
}

CommandLine::Input Window_Main::PanelsInput() const
{
    return PanelsCommandLine::Read(*mContainer_BasicPanel1, *mContainer_ExpeartPanel1);
}

QString Window_Main::MountRoot() const
{
    const App* app = App::instance();
    return app ? app->mMountPath : QString();
}

TerminalEntry Window_Main::ChosenTerminal() const
{
    const App* app = App::instance();
    return app ? TerminalEntry(app->mTerminalPath, app->mTerminalProgram) : TerminalEntry();
}

void Window_Main::ShowPanelOf(Field field)
{
    QLineEdit* edit = FieldNamed(field);
    const bool onBasic = mContainer_BasicPanel1->isAncestorOf(edit);
    if (onBasic == mContainer_BevelBtn1->IsBasicPanel())
        return;
    if (onBasic)
        mContainer_BevelBtn1->SwipeToBasic();
    else
        mContainer_BevelBtn1->SwipeToExpeart();
}

void Window_Main::Focus(Field field)
{
    if (QLineEdit* edit = FieldNamed(field))
        edit->setFocus(Qt::OtherFocusReason);
}

void Window_Main::ShowCommandLine(const QString& line)
{
    mTF_Rsult->setPlainText(line);
    BMUtility::EnableButtons({mBtn_CopyToClipBoard, mBtn_SaveAsShellScript}, true);
    // Not while a mount runs: its end enables it.
    mBtn_Mount->setEnabled(!(mActions && mActions->IsMounting()));
}

void Window_Main::OpenUnMountDialog()
{
    UnMountProcess(Platform::get().folders->volumesFolder(), Globals::mAsyncShell)
        .ShowUnMountDialog(this);
}

void Window_Main::MountBusy(bool busy)
{
    mMountHold.Busy(busy);
    if (busy) {
        // Taken away first: a disabled button would hand the focus on to
        // the next control, and the view would scroll to it.
        mMountHadFocus = mBtn_Mount->hasFocus();
        if (mMountHadFocus)
            mBtn_Mount->clearFocus();
        mBtn_Mount->setEnabled(false);
        return;
    }
    mBtn_Mount->setEnabled(true);
    // Given back as a window's activation gives it: the view stays.
    if (std::exchange(mMountHadFocus, false) && !focusWidget())
        mBtn_Mount->setFocus(Qt::ActiveWindowFocusReason);
}

void Window_Main::ActionOver()
{
    mMountHold.ActionOver();
}

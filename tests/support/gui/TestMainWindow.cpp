#include "TestMainWindow.h"

#include "netsearch/gui/Window_SerchLocalNet.h"
#include "panels/Container_BevelBtn.h"
#include "panels/DesclosePassword_TextField.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QMenuBar>

MinimalPanel::MinimalPanel(const QString& name, QWidget* parent) : Container_Panel(parent)
{
    setObjectName(name);
    resize(1280, 240);
    TF_Text = AddControl(new QLineEdit(this), [this] {
        // log stays null unless a factory sets it, so only the default panels record their
        // openings.
        if (log)
            *log << objectName() + QStringLiteral(".TF_Text_Opening");
    });
    TF_Text->setObjectName(QStringLiteral("TF_Text"));
    TF_Text->setGeometry(20, 20, 300, 22);

    PopupMenu_Choice = AddControl(new QComboBox(this));
    PopupMenu_Choice->setObjectName(QStringLiteral("PopupMenu_Choice"));
    PopupMenu_Choice->setGeometry(20, 60, 300, 22);
    PopupMenu_Choice->addItems({QStringLiteral("one"), QStringLiteral("two")});

    // The password field's timer starts in the opening callback and stops in the closing one.
    Password = AddControl(
        new DesclosePassword_TextField(this),
        [this] {
            if (log)
                *log << objectName() + QStringLiteral(".Password_Opening");
            Password->StartTimer(250);
        },
        [this] { Password->StopTimer(); });
    Password->setObjectName(QStringLiteral("DesclosePassword_TextField1"));
    Password->setGeometry(248, 180, 310, 22);
}

void MinimalPanel::Event_Opening()
{
    Container_Panel::Event_Opening();
    if (log)
        *log << objectName() + QStringLiteral(".Event_Opening");
}

TestMainWindow::TestMainWindow(PanelFactory basic, PanelFactory expert)
{
    MainWindowServices::Register(this);
    setObjectName(QStringLiteral("Window_Main"));
    menuBar()->addMenu(QStringLiteral("File"));
    mContent = new QWidget(this);
    mContent->setFixedSize(Width, Height);
    setCentralWidget(mContent);

    // The default factories point each panel's log at the window's own log, so panel and window
    // events land in one list in the order they happen.
    if (!basic)
        basic = [this](QWidget* p) {
            auto* panel = new MinimalPanel(QStringLiteral("Container_BasicPanel1"), p);
            panel->log = &log;
            return panel;
        };
    if (!expert)
        expert = [this](QWidget* p) {
            auto* panel = new MinimalPanel(QStringLiteral("Container_ExpeartPanel1"), p);
            panel->log = &log;
            return panel;
        };

    // Creation order: panels, frame, switch, then the fences above the panels.
    mBasic = AddControl(basic(mContent));
    // The names are set again after the factory runs, so a custom panel is reached under the same
    // names as the default one.
    mBasic->setObjectName(QStringLiteral("Container_BasicPanel1"));
    mExpert = AddControl(expert(mContent));
    mExpert->setObjectName(QStringLiteral("Container_ExpeartPanel1"));

    mFrame = AddControl(new QGroupBox(mContent));
    mFrame->setObjectName(QStringLiteral("GroupBox_TabPanelPlace"));
    mFrame->setGeometry(18, 249, 1282, 242);
    mFrame->setEnabled(false);
    // lower() puts the frame beneath the panels created before it, so they draw over it.
    mFrame->lower();

    mSwitch = AddControl(new Container_BevelBtn(mContent));
    mSwitch->setObjectName(QStringLiteral("Container_BevelBtn1"));
    mSwitch->move(1087, 225);

    mRightFence = AddControl(new QWidget(mContent));
    mRightFence->setObjectName(QStringLiteral("Canvas_RIghtFence"));
    mRightFence->setGeometry(1301, 245, 20, 242);
    mRightFence->setAutoFillBackground(true);
    mLeftFence = AddControl(new QWidget(mContent));
    mLeftFence->setObjectName(QStringLiteral("Canvas_LeftFence"));
    mLeftFence->setGeometry(0, 250, 20, 242);
    mLeftFence->setAutoFillBackground(true);
    mLeftFence->setEnabled(false);
}

// Unregistering keeps the services from handing out the window after it is destroyed.
TestMainWindow::~TestMainWindow()
{
    MainWindowServices::Unregister(this);
}

void TestMainWindow::ShowLocalNetSearch(QWidget* parent)
{
    Window_SerchLocalNet::instance()->ShowModalWithin(parent);
}

void TestMainWindow::SetFocus()
{
    // The counter lets tests check how often focus was requested.
    ++setFocusCalls;
    setFocus(Qt::OtherFocusReason);
}

void TestMainWindow::Event_Opening()
{
    log << QStringLiteral("Window.Event_Opening");
    // Both panels show at (20, 250). The Expert panel hides at x 1520 and the Basic panel at x
    // -1480, 1500 either side, which is outside the 1320-wide content.
    mExpert->SetControl(mExpert);
    mExpert->SetShowPos(20, 250);
    mExpert->SetHidePos(1520, 250);
    mExpert->Hide();
    mBasic->SetControl(mBasic);
    mBasic->SetShowPos(20, 250);
    mBasic->SetHidePos(-1480, 250);
    mBasic->Show();
}

void TestMainWindow::Event_Closing()
{
    log << QStringLiteral("Window.Event_Closing");
}

void TestMainWindow::closeEvent(QCloseEvent* event)
{
    // A close from the window system goes through Close() before it is accepted.
    Close();
    event->accept();
}

#pragma once
// A stand-in for the main window, laid out at the main window's geometry:
// the panel frame, the two option panels at their show and hide positions,
// the Basic/Expert switch and the two fences, with a menu bar above the
// content area as on Linux. It registers itself as the main window, so the
// panels and the switch reach it as they reach the real one.
//
// The panels are made by factories (two minimal panels by default). Tests may
// add further controls to Content() before calling Open().

#include "panels/Container_Panel.h"
#include "panels/ControlHost.h"
#include "panels/MainWindowServices.h"

#include <QLineEdit>
#include <QMainWindow>

#include <functional>

class Container_BevelBtn;
class DesclosePassword_TextField;
class QComboBox;
class QGroupBox;

// A panel with a text field, a pop-up menu and a password field whose watch
// runs from the field's opening to its closing; it records its openings.
class MinimalPanel : public Container_Panel
{
    Q_OBJECT
public:
    explicit MinimalPanel(const QString& name, QWidget* parent = nullptr);
    QLineEdit* TF_Text = nullptr;
    QComboBox* PopupMenu_Choice = nullptr;
    DesclosePassword_TextField* Password = nullptr;
    QStringList* log = nullptr;

protected:
    void Event_Opening() override;
};

class TestMainWindow : public QMainWindow, public ControlHost, public MainWindowServices
{
    Q_OBJECT
public:
    using PanelFactory = std::function<Container_Panel*(QWidget* parent)>;

    static constexpr int Width = 1320;
    static constexpr int Height = 720;

    explicit TestMainWindow(PanelFactory basic = {}, PanelFactory expert = {});
    ~TestMainWindow() override;

    Container_Panel* Container_BasicPanel1() override { return mBasic; }
    Container_Panel* Container_ExpeartPanel1() override { return mExpert; }
    Container_BevelBtn* Container_BevelBtn1() override { return mSwitch; }
    void SetFocus() override;
    void GenerateCliantInfoFromServerInfo() override { ++generateCalls; }
    // Opens the real search window, as the main window does.
    void ShowLocalNetSearch(QWidget* parent) override;
    void SetVolumeName(const QString& name) override { volumeName = name; }
    // No command line.
    CommandLineActions* Actions() override { return nullptr; }

    // The content area (the window's central widget), 1320 x 720.
    QWidget* Content() const { return mContent; }
    QGroupBox* GroupBox_TabPanelPlace() const { return mFrame; }
    QWidget* Canvas_LeftFence() const { return mLeftFence; }
    QWidget* Canvas_RIghtFence() const { return mRightFence; }

    int setFocusCalls = 0;
    int generateCalls = 0;
    // What the Basic panel last handed over as the volume name.
    QString volumeName;
    QStringList log;

protected:
    // Places the panels as the main window does: the Expert panel hidden to
    // the right, the Basic panel shown.
    void Event_Opening() override;
    void Event_Closing() override;
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* mContent = nullptr;
    Container_Panel* mBasic = nullptr;
    Container_Panel* mExpert = nullptr;
    QGroupBox* mFrame = nullptr;
    Container_BevelBtn* mSwitch = nullptr;
    QWidget* mRightFence = nullptr;
    QWidget* mLeftFence = nullptr;
};

#pragma once
// What the option panels and the program's controls use of the main window.
// The panels sit below the windows: they reach their host only through this
// interface, which the main window (and a test window) implements.
//
// It extends the main window as the application object sees it, and shares
// its one registration (see AppMainWindow): Current() answers the registered
// main window when that offers these services, and null otherwise. A test
// window laid out like the main window can stand in.

#include "core/gui/AppMainWindow.h"

#include <QString>

class Container_Panel;
class Container_BevelBtn;
class QWidget;

class MainWindowServices : public AppMainWindow
{
public:
    MainWindowServices() = default;
    MainWindowServices(const MainWindowServices&) = delete;
    MainWindowServices& operator=(const MainWindowServices&) = delete;
    ~MainWindowServices() override;

    // The registered main window, or null. Never makes one.
    static MainWindowServices* Current();

    // The embedded Basic and Expert option panels and the switch between them.
    // The main window overrides these with its own control accessors, which
    // return the panels' own classes.
    virtual Container_Panel* Container_BasicPanel1() = 0;
    virtual Container_Panel* Container_ExpeartPanel1() = 0;
    virtual Container_BevelBtn* Container_BevelBtn1() = 0;

    // Gives the keyboard focus to the window itself, so that none of its
    // controls keeps it.
    virtual void SetFocus() = 0;

    // Fills the Basic panel's mount-point and volume-name fields from its
    // server fields.
    virtual void GenerateCliantInfoFromServerInfo() = 0;

    // Shows the local-network search window, modal within parent (the Basic
    // panel's Browse button).
    virtual void ShowLocalNetSearch(QWidget* parent) = 0;

    // The volume name given to the volume-name option: the Basic panel hands
    // over its volume-name field's text at every change.
    virtual void SetVolumeName(const QString& name) = 0;
};

#pragma once
// What the option panels and the program's controls use of the main window.
// The panels sit below the windows: they reach their host only through this
// interface, which the main window (and a test window) implements.
//
// The main window implements this interface and registers itself as the
// first thing its constructor does, so that a control reaching the main
// window while the window is still being built finds that window and never
// makes a second one. Callers reach it at each use through Current(), which
// never creates a window; it answers null before the main window exists and
// after it is gone. A test window laid out like the main window can stand in.

#include "core/gui/Registration.h"

#include <QString>

class Container_Panel;
class Container_BevelBtn;
class QWidget;

class MainWindowServices : public Registration<MainWindowServices>
{
public:
    MainWindowServices() = default;
    MainWindowServices(const MainWindowServices&) = delete;
    MainWindowServices& operator=(const MainWindowServices&) = delete;
    virtual ~MainWindowServices();

    // Current(), Register() and Unregister(): the registered main window
    // (see Registration).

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

    // The volume name given to the volume-name option; the Basic panel writes
    // its volume-name field's text into it at every change.
    QString mVolumeName;
};

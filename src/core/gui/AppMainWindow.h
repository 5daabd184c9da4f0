#pragma once
// The main window as the layers below the windows see it: the application
// object asks it for its command-line actions (the File menu's save item).
// The option panels reach it through MainWindowServices, which extends this
// interface.
//
// This is the one registration of the main window: the window registers
// itself as the first thing its constructor does, so that a control reaching
// it while it is still being built finds that window and never makes a
// second one, and unregisters itself when it closes (a closed window is gone
// for every caller, even while its deletion is pending) or, at the latest,
// when it is destroyed. Callers reach it at each use through Current(), which
// never creates a window and answers null before the main window exists and
// after it is gone.

#include "core/gui/Registration.h"

class CommandLineActions;

class AppMainWindow : public Registration<AppMainWindow>
{
public:
    AppMainWindow() = default;
    AppMainWindow(const AppMainWindow&) = delete;
    AppMainWindow& operator=(const AppMainWindow&) = delete;
    virtual ~AppMainWindow();

    // Current(), Register() and Unregister(): the registered main window
    // (see Registration).

    // What the window does with the command line (null while the window has
    // none: before its opening and after its closing).
    virtual CommandLineActions* Actions() = 0;
};

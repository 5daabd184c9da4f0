#pragma once
// What the application object asks of the main window: the working server
// list to save, and what the "save as shell script" action needs. The
// application object sits below the windows and knows the main window only
// through this interface; the main window implements it and registers itself
// while it lives. The start-up wiring names the maker that opens a main
// window when an action needs one and none is open.

#include "core/ServerInfo.h"
#include "core/gui/Registration.h"

#include <QList>
#include <QString>

#include <functional>

class QWidget;

class AppMainWindow : public Registration<AppMainWindow>
{
public:
    AppMainWindow() = default;
    AppMainWindow(const AppMainWindow&) = delete;
    AppMainWindow& operator=(const AppMainWindow&) = delete;
    virtual ~AppMainWindow();

    // Current(), Register() and Unregister(): the registered main window
    // (see Registration).
    // The registered main window; when none is, the one the maker opens
    // (null without a maker).
    static AppMainWindow* Obtain();
    static void SetMaker(std::function<AppMainWindow*()> maker);

    // The window, as the parent of the dialogs the application opens.
    virtual QWidget* DialogParent() = 0;
    // A copy of the working list of registered servers.
    virtual QList<ServerInfo> WorkingServerList() const = 0;
    // True, after the beep and the focus on the first field at fault, when a
    // field the command line needs is empty or holds a value no command line
    // can carry.
    virtual bool RequiredFieldsRefused() const = 0;
    // The quoted command line the option panels describe now.
    virtual QString CurrentCommandLine() = 0;
};

// The menu bar in which the main window's menu accessors look up the menus
// and items by name: the one the window holds.

#include "core/gui/MainMenuBar.h"
#include "mainwindow/Window_Main.h"

const MainMenuBar* Window_Main::ItemsMenuBar() const
{
    // menuBar() would make the window a bar of its own when it has none.
    return qobject_cast<const MainMenuBar*>(menuWidget());
}

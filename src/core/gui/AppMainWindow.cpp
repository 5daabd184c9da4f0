/*
 * Ends the main window's registration when the window is destroyed.
 */
#include "core/gui/AppMainWindow.h"

AppMainWindow::~AppMainWindow()
{
    Unregister(this);
}

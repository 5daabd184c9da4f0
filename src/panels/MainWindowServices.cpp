/*
 * Resolves the registered main window to these services by a checked cast.
 */
#include "panels/MainWindowServices.h"

MainWindowServices::~MainWindowServices() = default;

MainWindowServices* MainWindowServices::Current()
{
    return dynamic_cast<MainWindowServices*>(AppMainWindow::Current());
}

#include "panels/MainWindowServices.h"

namespace {
MainWindowServices* gRegistered = nullptr;
}

MainWindowServices::~MainWindowServices()
{
    Unregister(this);
}

MainWindowServices* MainWindowServices::Current()
{
    return gRegistered;
}

void MainWindowServices::Register(MainWindowServices* window)
{
    gRegistered = window;
}

void MainWindowServices::Unregister(MainWindowServices* window)
{
    if (gRegistered == window)
        gRegistered = nullptr;
}

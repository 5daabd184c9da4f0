#include "core/gui/AppMainWindow.h"

#include <utility>

namespace {
AppMainWindow* gRegistered = nullptr;
std::function<AppMainWindow*()>& maker()
{
    static std::function<AppMainWindow*()> m;
    return m;
}
} // namespace

AppMainWindow::~AppMainWindow()
{
    Unregister(this);
}

AppMainWindow* AppMainWindow::Current()
{
    return gRegistered;
}

AppMainWindow* AppMainWindow::Obtain()
{
    if (!gRegistered && maker())
        return maker()();
    return gRegistered;
}

void AppMainWindow::Register(AppMainWindow* window)
{
    gRegistered = window;
}

void AppMainWindow::Unregister(AppMainWindow* window)
{
    if (gRegistered == window)
        gRegistered = nullptr;
}

void AppMainWindow::SetMaker(std::function<AppMainWindow*()> maker_)
{
    maker() = std::move(maker_);
}

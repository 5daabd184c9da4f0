#include "core/gui/AppMainWindow.h"

#include <utility>

namespace {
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

AppMainWindow* AppMainWindow::Obtain()
{
    if (!Current() && maker())
        return maker()();
    return Current();
}

void AppMainWindow::SetMaker(std::function<AppMainWindow*()> maker_)
{
    maker() = std::move(maker_);
}

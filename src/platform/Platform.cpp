/*
 * Holds the single installed Platform in a function-local static. Platform::get throws
 * std::logic_error until install has supplied one.
 */
#include "platform/Platform.h"

#include "platform/ShellQuote.h"

#include <stdexcept>

namespace {
std::unique_ptr<Platform>& installed()
{
    static std::unique_ptr<Platform> p;
    return p;
}
} // namespace

QString FolderService::homeFolderShellPath() const
{
    return ShellQuote::quote(homeFolder());
}

bool MountTableService::isMountPoint(const QString& path) const
{
    // Strips trailing slashes but keeps a lone "/": "/mnt/usb//" becomes "/mnt/usb".
    QString p = path;
    while (p.size() > 1 && p.endsWith(QLatin1Char('/')))
        p.chop(1);
    return mountPoints().contains(p);
}

Platform& Platform::get()
{
    auto& p = installed();
    if (!p)
        throw std::logic_error("no platform installed");
    return *p;
}

void Platform::install(std::unique_ptr<Platform> platform)
{
    installed() = std::move(platform);
}

bool Platform::isInstalled()
{
    return installed() != nullptr;
}

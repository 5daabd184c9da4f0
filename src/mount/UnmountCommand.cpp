#include "mount/UnmountCommand.h"

#include "platform/NativeText.h"
#include "platform/ShellQuote.h"

#include <algorithm>

namespace {
bool isControl(QChar c)
{
    return c.unicode() < 0x20 || c.unicode() == 0x7f;
}
} // namespace

namespace UnmountCommand {

bool HoldsControlCharacter(const QString& path)
{
    for (const QChar c : path) {
        if (isControl(c))
            return true;
    }
    return false;
}

QString ForPath(const QString& path)
{
    if (path.isEmpty() || HoldsControlCharacter(path))
        return {};
    return QStringLiteral("umount -- ") + ShellQuote::quote(path);
}

QString RefusalNotice(const QString& path)
{
    QString shown;
    for (const QChar c : path) {
        if (isControl(c))
            shown += QStringLiteral("\\%1").arg(c.unicode(), 3, 8, QLatin1Char('0'));
        else
            shown += c;
    }
    return QStringLiteral("Not unmounted: the folder name holds a control character: ") + shown;
}

QString ForNativePath(const QByteArray& path)
{
    const bool control = std::any_of(path.begin(), path.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
    });
    if (path.isEmpty() || control)
        return {};
    return QStringLiteral("umount -- ") + ShellQuote::quoteNative(path);
}

QString RefusalNotice(const QByteArray& path)
{
    return RefusalNotice(NativeText::Readable(path));
}

} // namespace UnmountCommand

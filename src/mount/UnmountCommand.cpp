#include "mount/UnmountCommand.h"

#include "platform/ControlCharacters.h"
#include "platform/NativeText.h"
#include "platform/ShellQuote.h"

namespace UnmountCommand {

bool HoldsControlCharacter(const QString& path)
{
    return ControlCharacters::Holds(path);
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
        if (ControlCharacters::IsControl(c))
            shown += QStringLiteral("\\%1").arg(c.unicode(), 3, 8, QLatin1Char('0'));
        else
            shown += c;
    }
    return QStringLiteral("Not unmounted: the folder name holds a control character: ") + shown;
}

QString ForNativePath(const QByteArray& path)
{
    // Its characters are those of its UTF-8 parts; a byte that is no part of
    // one is no character and is made by a printf piece (see quoteNative).
    if (path.isEmpty() || HoldsControlCharacter(NativeText::Readable(path)))
        return {};
    return QStringLiteral("umount -- ") + ShellQuote::quoteNative(path);
}

QString RefusalNotice(const QByteArray& path)
{
    return RefusalNotice(NativeText::Readable(path));
}

} // namespace UnmountCommand

#include "mainwindow/MainWindowRules.h"

#include "core/AppVersion.h"
#include "core/BMString.h"

#include <QStringList>

#include <algorithm>

namespace MainWindowRules {

QPoint CentredOrigin(const QSize& available, const QSize& window)
{
    // static_cast to int cuts toward zero, also for negative halves.
    const int top = static_cast<int>((available.height() - window.height()) / 2.0);
    const int left = static_cast<int>((available.width() - window.width()) / 2.0);
    return QPoint(left, top);
}

QPoint PlacedOrigin(const QRect& available, const QSize& window)
{
    const QPoint centred = CentredOrigin(available.size(), window);
    // Right and bottom edges first, so that the left and top edges win.
    const int left = std::max(
        std::min(centred.x(), available.x() + available.width() - window.width()), available.x());
    const int top = std::max(
        std::min(centred.y(), available.y() + available.height() - window.height()), available.y());
    return QPoint(left, top);
}

QString VersionText(int major, int minor, int patch, int build)
{
    return AppVersion::Format(QStringLiteral("Ver. %s.%s.%s (Build %s)"), major, minor, patch,
                              build);
}

QString TitleWithVersion(const QString& designTitle, int major, int minor, int patch, int build)
{
    return BMString::FormatString(designTitle, {VersionText(major, minor, patch, build)});
}

QString SuggestedLocalName(const QString& remotePath)
{
    // Empty parts count: a leading "/" gives an empty first part, a trailing
    // one an empty last part.
    const QStringList parts = remotePath.split(QLatin1Char('/'), Qt::KeepEmptyParts);
    QString name;
    if (parts.size() == 1) {
        name = parts.first().trimmed();
    } else if (parts.size() >= 2) {
        name = parts.last().trimmed();
        if (name.isEmpty())
            name = parts.at(parts.size() - 2).trimmed();
    }
    if (name == QLatin1String("~"))
        name = QStringLiteral("Home");
    return name;
}

bool IsRemovalKey(bool commandHeld, int keyCode, bool rowSelected)
{
    if (!commandHeld)
        return false;
    if (keyCode != BackspaceCode && keyCode != DeleteCode)
        return false;
    return rowSelected;
}

} // namespace MainWindowRules

#include "core/BundlePictures.h"

#include <QString>

// The pictures are compiled into the core library; registering them before
// the first read keeps the linker from leaving them out of the program. (The
// registration must not stand inside a namespace.)
static bool RegisterBundlePictures()
{
    Q_INIT_RESOURCE(BundlePictures);
    return true;
}

static QImage ReadBundlePicture(const QString& name)
{
    static const bool registered = RegisterBundlePictures();
    Q_UNUSED(registered);
    return QImage(QStringLiteral(":/pictures/%1.png").arg(name));
}

const QImage& AppIcon()
{
    static const QImage picture = ReadBundlePicture(QStringLiteral("AppIcon"));
    return picture;
}

const QImage& NoIconImage()
{
    static const QImage picture = ReadBundlePicture(QStringLiteral("NoIconImage"));
    return picture;
}

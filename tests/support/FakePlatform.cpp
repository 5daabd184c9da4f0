/*
 * Builds the fake platform the tests run against. The constructor installs a new Platform, swaps
 * each service slot for a fake and keeps a typed reference to it. It then makes a temporary tree
 * for the folder service and seeds the environment. The destructor uninstalls the platform, so the
 * references are for use only while the FakePlatform lives.
 */
#include "FakePlatform.h"

#include <QDir>
#include <QTemporaryDir>

#include <cstring>

// Names not listed fall through to the last grey pair, so every name gets a color.
QColor FakeAppearance::namedColor(const QString& name) const
{
    if (name == QLatin1String("contentBackgroundColor"))
        return dark ? QColor(30, 30, 30) : QColor(255, 255, 255);
    if (name == QLatin1String("secondaryContentBackgroundColor"))
        return dark ? QColor(45, 45, 45) : QColor(244, 245, 245);
    if (name == QLatin1String("underPageBackgroundColor"))
        return dark ? QColor(40, 40, 40) : QColor(225, 225, 225);
    return dark ? QColor(50, 50, 50) : QColor(236, 236, 236);
}

QPixmap FakeIcons::alertIcon(Kind kind, int size) const
{
    QPixmap p(size, size);
    p.fill(kind == Kind::Stop ? Qt::red : kind == Kind::Caution ? Qt::yellow : Qt::blue);
    return p;
}

int FakeKeychains::getName(int index, std::uint8_t (&buffer)[256]) const
{
    const Entry& e = entries.at(index);
    // A non-zero status is returned at once and the buffer is left untouched.
    if (e.status != 0)
        return e.status;
    // The name goes out with its length in one leading byte, so it is cut to 255 bytes: a 300-byte
    // name yields buffer[0] = 255 followed by 255 bytes.
    const QByteArray name = e.name.left(255);
    buffer[0] = static_cast<std::uint8_t>(name.size());
    std::memcpy(buffer + 1, name.constData(), static_cast<size_t>(name.size()));
    return 0;
}

struct FakePlatform::Parts
{
    QTemporaryDir dir;
};

namespace {
// Puts a new D in slot, replacing what was there, and returns a reference that stays valid while
// the slot holds it.
template <typename D, typename B> D& put(std::unique_ptr<B>& slot)
{
    auto p = std::make_unique<D>();
    D& ref = *p;
    slot = std::move(p);
    return ref;
}

// The fakes go into a new Platform, not one that an earlier test left installed.
Platform& fresh()
{
    Platform::install(std::make_unique<Platform>());
    return Platform::get();
}
} // namespace

// Members start in declaration order: keys is first, so fresh() runs before any other initializer
// reads Platform::get(). mParts is last, and the body needs it.
FakePlatform::FakePlatform()
    : keys(put<FakeKeyState>(fresh().keys)), pointer(put<FakePointer>(Platform::get().pointer)),
      beeper(put<FakeBeep>(Platform::get().beeper)),
      messageBox(put<FakeMessageBox>(Platform::get().messageBox)),
      fileDialogs(put<FakeFileDialogs>(Platform::get().fileDialogs)),
      clipboard(put<FakeClipboard>(Platform::get().clipboard)),
      clock(put<FakeClock>(Platform::get().clock)),
      environment(put<FakeEnvironment>(Platform::get().environment)),
      folders(put<FakeFolders>(Platform::get().folders)),
      appearance(put<FakeAppearance>(Platform::get().appearance)),
      icons(put<FakeIcons>(Platform::get().icons)),
      displays(put<FakeDisplays>(Platform::get().displays)),
      urls(put<FakeUrls>(Platform::get().urls)),
      keychains(put<FakeKeychains>(Platform::get().keychains)),
      launcher(put<FakeLauncher>(Platform::get().launcher)),
      mounts(put<FakeMountTable>(Platform::get().mounts)),
      networkTools(put<FakeNetworkTools>(Platform::get().networkTools)),
      mParts(std::make_unique<Parts>())
{
    // home, appdata, Volumes and Applications point into scratch(), while resources and frameworks
    // point at the build tree.
    const QString root = mParts->dir.path();
    for (const char* sub : {"home", "appdata", "Volumes", "Applications", "resources"})
        QDir(root).mkpath(QString::fromLatin1(sub));
    folders.home = root + QStringLiteral("/home");
    folders.appData = root + QStringLiteral("/appdata");
    folders.volumes = root + QStringLiteral("/Volumes");
    folders.applications = {root + QStringLiteral("/Applications")};
    folders.resources = QStringLiteral(QM_BINARY_DIR "/share/quillmere");
    folders.frameworks = QStringLiteral(QM_BINARY_DIR "/bin");
    environment.values.insert(QStringLiteral("USER"), QStringLiteral("demo"));
    environment.values.insert(QStringLiteral("SHELL"), QStringLiteral("/bin/bash"));
}

FakePlatform::~FakePlatform()
{
    Platform::install(nullptr);
}

QString FakePlatform::scratch() const
{
    return mParts->dir.path();
}

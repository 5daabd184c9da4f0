#include "mainwindow/Window_Main.h"

#include "core/BMString.h"
#include "core/gui/App.h"
#include "core/gui/MainMenuBar.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>

namespace {
Window_Main* gMain = nullptr;
}

Window_Main* Window_Main::instance()
{
    if (!gMain) {
        auto* w = new Window_Main();
        gMain = w;
        w->Event_Opening();
        w->show();
    }
    return gMain;
}

Window_Main* Window_Main::existing()
{
    return gMain;
}

Window_Main::Window_Main()
{
    setObjectName(QStringLiteral("Window_Main"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::CustomizeWindowHint);
    setFixedSize(1320, 720);
    setWindowTitle(QStringLiteral("Quillmere %s ( Use with macFUSE )"));
    setMenuBar(MainMenuBar::instance());
}

Window_Main::~Window_Main()
{
    // The shared menu bar outlives the window.
    MainMenuBar::Release(this);
    if (gMain == this)
        gMain = nullptr;
}

void Window_Main::Event_Opening()
{
    // Centre on the first display; the available area's own origin is not added.
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (!screens.isEmpty()) {
        const QRect avail = screens.first()->availableGeometry();
        const int top = static_cast<int>((avail.height() - height()) / 2.0);
        const int left = static_cast<int>((avail.width() - width()) / 2.0);
        move(left, top);
    }

    const App* app = App::instance();
    const int major = app ? app->mMajorVersion : 0;
    const int minor = app ? app->mMinorVersion : 0;
    const int patch = app ? app->mPatchVersion : 0;
    const int build = app ? app->mNonReleaseVersion : 0;
    const QString version = BMString::FormatString(
        QStringLiteral("Ver. %s.%s.%s (Build %s)"),
        {QString::number(major), QStringLiteral("%1").arg(minor, 2, 10, QLatin1Char('0')),
         QString::number(patch), QString::number(build)});
    setWindowTitle(BMString::FormatString(windowTitle(), {version}));
}

void Window_Main::Event_Closing()
{
    QCoreApplication::exit(0);
}

void Window_Main::closeEvent(QCloseEvent* event)
{
    Event_Closing();
    event->accept();
}

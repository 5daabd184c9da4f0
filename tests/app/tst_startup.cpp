// The application brought up and down as the executable does it: the first
// window shows without any image-format plugin loaded, the plugins are found
// again once it is painted, and quitting from the menu ends the run.

#include "FakePlatform.h"
#include "app/Startup.h"
#include "core/gui/MainMenuBar.h"
#include "core/gui/QuillmereApplication.h"
#include "mainwindow/Window_Main.h"

#include <QEvent>
#include <QFile>
#include <QImageReader>
#include <QTest>
#include <QTimer>

namespace {
bool imagePluginLoaded()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/imageformats/");
}

// Notes that the window it watches has been painted.
class PaintWatch : public QObject
{
public:
    bool seen = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            seen = true;
        return QObject::eventFilter(watched, event);
    }
};
} // namespace

class TestStartup : public QObject
{
    Q_OBJECT
private slots:
    void firstWindowShowsWithoutImagePlugins();
};

void TestStartup::firstWindowShowsWithoutImagePlugins()
{
    QVERIFY(!imagePluginLoaded());
    FakePlatform fake;
    bool shown = false;
    bool paintedAndReleased = false;
    bool pluginsWhileShowing = true;
    QTimer::singleShot(0, [&] {
        Window_Main* window = Window_Main::existing();
        PaintWatch painted;
        if (window)
            window->installEventFilter(&painted);
        shown = window && QTest::qWaitForWindowExposed(window);
        // Painted whole (the children are painted with the window, before
        // the loop turns again), and the plugin folders shown again: the
        // hold is over.
        paintedAndReleased = shown && QTest::qWaitFor([&] {
                                 return painted.seen && !QCoreApplication::libraryPaths().isEmpty();
                             });
        pluginsWhileShowing = imagePluginLoaded();
        MainMenuBar::instance()->Item(QStringLiteral("FileQuit"))->trigger();
    });
    const int code = RunQuillmere(*qobject_cast<QuillmereApplication*>(qApp));
    QCOMPARE(code, 0);
    QVERIFY(shown);
    QVERIFY(paintedAndReleased);
    QVERIFY(!pluginsWhileShowing);
    // The plugins are there again for the pictures the user chooses.
    QVERIFY(QImageReader::supportedImageFormats().contains("icns"));
}

int main(int argc, char** argv)
{
    QuillmereApplication application(argc, argv);
    TestStartup test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_startup.moc"

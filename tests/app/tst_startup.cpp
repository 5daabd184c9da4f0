// The application brought up and down as the executable does it: the first
// window shows without any image-format plugin loaded, the plugins are found
// again once it is painted, and quitting from the menu ends the run.

#include "FakePlatform.h"
#include "app/Startup.h"
#include "core/gui/MainMenuBar.h"
#include "core/gui/QuillmereApplication.h"
#include "mainwindow/Window_Main.h"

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
    bool pluginsWhileShowing = true;
    QTimer::singleShot(0, [&] {
        Window_Main* window = Window_Main::existing();
        shown = window && QTest::qWaitForWindowExposed(window);
        // Painted, and a few turns of the event loop later.
        QTest::qWait(200);
        pluginsWhileShowing = imagePluginLoaded();
        MainMenuBar::instance()->Item(QStringLiteral("FileQuit"))->trigger();
    });
    const int code = RunQuillmere(*qobject_cast<QuillmereApplication*>(qApp));
    QCOMPARE(code, 0);
    QVERIFY(shown);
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

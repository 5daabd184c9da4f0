// The direct mount does not freeze the window: while the mount library's call
// runs (here a stand-in that takes its time) the window goes on painting and
// its timers run, it takes no input and shows the busy cursor, a second mount
// can't start, and a close asked for meanwhile happens once the call is over.

#include "WindowFixture.h"
#include "panels/ALTCaptionDesktopButton.h"

#include <QGuiApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>

class TestDirectMount : public QObject
{
    Q_OBJECT
private slots:
    void init() { qputenv("QM_RECORDING_MOUNT_DELAY_MS", "1500"); }
    void cleanup() { qunsetenv("QM_RECORDING_MOUNT_DELAY_MS"); }

    void windowKeepsRunningButTakesNoInput();
    void closingDuringTheCallWaitsForIt();
};

namespace {
void generate(Fixture& f)
{
    f.FillSimple();
    QTest::mouseClick(f.window->Btn_GenerateCmdLine(), Qt::LeftButton);
    QVERIFY(f.window->Btn_Mount()->isEnabled());
}
} // namespace

void TestDirectMount::windowKeepsRunningButTakesNoInput()
{
    Fixture f;
    generate(f);
    qputenv("QM_RECORDING_MOUNT_CODE", "2");

    int ticks = 0;
    int paints = 0;
    bool busyCursor = false;
    bool mounting = false;
    QTimer clock;
    connect(&clock, &QTimer::timeout, [&] {
        if (++ticks != 10)
            return;
        // Inside the call: the window repaints, input is dropped, a second
        // mount is refused however it is asked for.
        mounting = f.window->Actions()->IsMounting();
        busyCursor = QGuiApplication::overrideCursor() &&
                     QGuiApplication::overrideCursor()->shape() == Qt::BusyCursor;
        f.window->repaint();
        ++paints;
        QTest::mouseClick(f.window->Btn_Mount(), Qt::LeftButton);
        f.window->Btn_Mount_Pressed();
        f.Basic()->TF_UserName()->setFocus();
        QTest::keyClicks(f.Basic()->TF_UserName(), "typed");
    });
    clock.start(20);
    QTest::mouseClick(f.window->Btn_Mount(), Qt::LeftButton);
    clock.stop();

    QVERIFY(ticks >= 10);
    QCOMPARE(paints, 1);
    QVERIFY(mounting);
    QVERIFY(busyCursor);
    QCOMPARE(f.Mounts().size(), 1);
    QCOMPARE(f.Basic()->TF_UserName()->text(), QStringLiteral("u"));
    QVERIFY(!f.window->Actions()->IsMounting());
    QVERIFY(!QGuiApplication::overrideCursor());
    // The result is reported once the call is over, as before.
    QCOMPARE(f.fake.messageBox.shown.size(), 1);
    QVERIFY(f.fake.messageBox.shown.first().endsWith("= 2"));
    qunsetenv("QM_RECORDING_MOUNT_CODE");
}

void TestDirectMount::closingDuringTheCallWaitsForIt()
{
    Fixture f;
    generate(f);
    bool openDuringCall = false;
    QTimer::singleShot(200, [&] {
        f.window->close();
        openDuringCall = f.window && !f.window->IsClosed() && f.window->Actions();
    });
    QTest::mouseClick(f.window->Btn_Mount(), Qt::LeftButton);
    QVERIFY(openDuringCall);
    QCOMPARE(f.Mounts().size(), 1);
    QVERIFY(!f.window || f.window->IsClosed());
}

QTEST_MAIN(TestDirectMount)
#include "tst_directmount.moc"

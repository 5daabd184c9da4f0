// The direct mount does not freeze the window: while the mount library's call
// runs (here a stand-in that answers only when the test lets it) the window
// goes on painting, its timers run and it takes input, it shows the busy
// cursor, Mount It stays disabled and a second mount can't start; a close
// asked for meanwhile takes the window away at once and ends it once the call
// is over, or once its result has been read.

#include "WindowFixture.h"
#include "panels/ALTCaptionDesktopButton.h"

#include <QFile>
#include <QGuiApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>

class TestDirectMount : public QObject
{
    Q_OBJECT
private slots:
    void cleanup()
    {
        qunsetenv("QM_RECORDING_MOUNT_HOLD");
        qunsetenv("QM_RECORDING_MOUNT_CODE");
    }

    void windowKeepsRunningAndTakesInput();
    void closingDuringTheCallWaitsForIt();
    void closingWhileTheResultShowsWaitsForIt();
};

namespace {
void generate(Fixture& f)
{
    f.FillSimple();
    QTest::mouseClick(f.window->Btn_GenerateCmdLine(), Qt::LeftButton);
    QVERIFY(f.window->Btn_Mount()->isEnabled());
}

// The stand-in library holds each call until the file this names exists.
QString holdCalls(const Fixture& f)
{
    const QString answer = f.fake.scratch() + "/answer";
    qputenv("QM_RECORDING_MOUNT_HOLD", QFile::encodeName(answer));
    return answer;
}

// The held call returns.
void letAnswer(const QString& answer)
{
    QVERIFY(QFile(answer).open(QIODevice::WriteOnly));
}
} // namespace

void TestDirectMount::windowKeepsRunningAndTakesInput()
{
    Fixture f;
    generate(f);
    qputenv("QM_RECORDING_MOUNT_CODE", "2");
    const QString answer = holdCalls(f);

    int ticks = 0;
    int paints = 0;
    bool busyCursor = false;
    bool mounting = false;
    bool mountEnabled = true;
    bool mountEnabledAfterGenerate = true;
    bool answered = false;
    QTimer clock;
    connect(&clock, &QTimer::timeout, [&] {
        if (++ticks < 10 || answered || f.Mounts().isEmpty())
            return;
        // Inside the call, the library has it: the window repaints and takes
        // what is typed; Mount It is disabled, also after a Generate, and a
        // second mount is refused however it is asked for.
        mounting = f.window->Actions()->IsMounting();
        busyCursor = QGuiApplication::overrideCursor() &&
                     QGuiApplication::overrideCursor()->shape() == Qt::BusyCursor;
        f.window->repaint();
        ++paints;
        mountEnabled = f.window->Btn_Mount()->isEnabled();
        QTest::mouseClick(f.window->Btn_Mount(), Qt::LeftButton);
        f.window->Btn_Mount_Pressed();
        f.Basic()->TF_UserName()->setFocus();
        QTest::keyClicks(f.Basic()->TF_UserName(), "typed");
        QTest::mouseClick(f.window->Btn_GenerateCmdLine(), Qt::LeftButton);
        mountEnabledAfterGenerate = f.window->Btn_Mount()->isEnabled();
        answered = true;
        letAnswer(answer);
    });
    clock.start(20);
    QTest::mouseClick(f.window->Btn_Mount(), Qt::LeftButton);
    clock.stop();

    QVERIFY(answered);
    QVERIFY(ticks >= 10);
    QCOMPARE(paints, 1);
    QVERIFY(mounting);
    QVERIFY(busyCursor);
    QVERIFY(!mountEnabled);
    QVERIFY(!mountEnabledAfterGenerate);
    QCOMPARE(f.Mounts().size(), 1);
    QCOMPARE(f.Basic()->TF_UserName()->text(), QStringLiteral("utyped"));
    QVERIFY(f.Shown().contains("utyped@"));
    QVERIFY(f.window->Btn_Mount()->isEnabled());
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
    const QString answer = holdCalls(f);
    bool closeAsked = false;
    bool openDuringCall = false;
    bool shownDuringCall = true;
    QTimer watch;
    connect(&watch, &QTimer::timeout, [&] {
        if (closeAsked || f.Mounts().isEmpty())
            return;
        // The library has the call.
        closeAsked = true;
        f.window->close();
        openDuringCall = f.window && !f.window->IsClosed() && f.window->Actions();
        shownDuringCall = f.window && f.window->isVisible();
        letAnswer(answer);
    });
    watch.start(10);
    QTest::mouseClick(f.window->Btn_Mount(), Qt::LeftButton);
    watch.stop();
    QVERIFY(closeAsked);
    QVERIFY(openDuringCall);
    QVERIFY2(!shownDuringCall, "the window goes when its closing is asked for");
    QCOMPARE(f.Mounts().size(), 1);
    QVERIFY(!f.window || f.window->IsClosed());
}

// The result's message waits in a loop of its own, inside the mount: a close
// asked for meanwhile (a signal's quit closes the message, then the windows)
// must not release the command-line actions from under it.
void TestDirectMount::closingWhileTheResultShowsWaitsForIt()
{
    Fixture f;
    generate(f);
    qputenv("QM_RECORDING_MOUNT_CODE", "255");
    bool openWhileShown = false;
    f.fake.messageBox.whileShown = [&] {
        f.window->close();
        openWhileShown = f.window && !f.window->IsClosed() && f.window->Actions();
    };
    QTest::mouseClick(f.window->Btn_Mount(), Qt::LeftButton);
    QCOMPARE(f.fake.messageBox.shown.size(), 1);
    QVERIFY(openWhileShown);
    QVERIFY(!f.window || f.window->IsClosed());
}

QTEST_MAIN(TestDirectMount)
#include "tst_directmount.moc"

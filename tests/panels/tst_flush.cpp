// The flashing label and the flashing canvas.

#include "FakePlatform.h"
#include "core/IntervalTimer.h"
#include "panels/ControlHost.h"
#include "panels/Flush_Canvas.h"
#include "panels/Flush_Label.h"

#include <QTest>

namespace {
class CountingLabel : public Flush_Label
{
public:
    using Flush_Label::Flush_Label;
    int ticks = 0;
    void TimerAction(IntervalTimer* timer) override
    {
        ++ticks;
        Flush_Label::TimerAction(timer);
    }
};

// A window holding one canvas, opened and closed through its host.
class CanvasHost : public QWidget, public ControlHost
{
public:
    Flush_Canvas* canvas = AddControl(new Flush_Canvas(this));
};
} // namespace

class TestFlush : public QObject
{
    Q_OBJECT
private slots:
    void labelAlternates();
    void labelStopRestoresSavedText();
    void labelSavedTextChangedWhileBlinking();
    void labelAsTheBasicPanelOpensIt();
    void labelStartTwiceKeepsThePeriod();
    void labelSubclassGetsTheTicks();
    void canvasPhases();
    void canvasBlinksFromOpeningToClosing();
};

void TestFlush::labelAlternates()
{
    FakePlatform fake;
    Flush_Label label(QStringLiteral("Server side Infomation"));
    QCOMPARE(label.Timer().interval(), 200);
    QVERIFY(!label.Timer().isActive());
    QVERIFY(!label.DisplayFlag());
    QStringList shown;
    for (int i = 0; i < 4; ++i) {
        label.TimerAction(nullptr);
        shown << label.text();
    }
    // The first tick changes nothing visible, the second blanks the label.
    QCOMPARE(shown, QStringList({"Server side Infomation", "", "Server side Infomation", ""}));
}

void TestFlush::labelStopRestoresSavedText()
{
    FakePlatform fake;
    Flush_Label label(QStringLiteral("Heading"));
    // Not blinking: StopFlush leaves whatever shows.
    label.setText(QStringLiteral("other"));
    label.StopFlush();
    QCOMPARE(label.text(), QStringLiteral("other"));

    label.StartFlush();
    label.TimerAction(nullptr);
    label.TimerAction(nullptr);
    QCOMPARE(label.text(), QString());
    label.StopFlush();
    QCOMPARE(label.text(), QStringLiteral("Heading"));
    QVERIFY(!label.Timer().isActive());
    // The phase is kept: the next tick after a restart shows the saved text.
    QVERIFY(!label.DisplayFlag());
    label.StartFlush();
    label.TimerAction(nullptr);
    QVERIFY(label.DisplayFlag());
}

void TestFlush::labelSavedTextChangedWhileBlinking()
{
    FakePlatform fake;
    Flush_Label label(QStringLiteral("old"));
    label.StartFlush();
    label.SetSavedText(QStringLiteral("new"));
    QCOMPARE(label.text(), QStringLiteral("old"));
    label.TimerAction(nullptr); // the saved phase
    QCOMPARE(label.text(), QStringLiteral("new"));
    label.TimerAction(nullptr);
    label.SetSavedText(QStringLiteral("newer"));
    label.StopFlush();
    QCOMPARE(label.text(), QStringLiteral("newer"));
}

void TestFlush::labelAsTheBasicPanelOpensIt()
{
    FakePlatform fake;
    Flush_Label label;
    label.setText(QStringLiteral("Server side Infomation"));
    label.SetSavedText(label.text());
    label.SetIntervalPeriod(400);
    label.StartFlush();
    label.StopFlush();
    QCOMPARE(label.text(), QStringLiteral("Server side Infomation"));
    QCOMPARE(label.Timer().interval(), 400);
    QVERIFY(!label.Timer().isActive());
    // Nothing is left to tick.
    QCoreApplication::processEvents();
    QCOMPARE(label.text(), QStringLiteral("Server side Infomation"));
}

void TestFlush::labelStartTwiceKeepsThePeriod()
{
    FakePlatform fake;
    Flush_Label label(QStringLiteral("x"));
    label.SetIntervalPeriod(1000);
    label.StartFlush();
    // Once a tenth of the period has gone, a restart would show as more time
    // left (the timer may fire up to 5% early or late, never more).
    QTRY_VERIFY_WITH_TIMEOUT(label.Timer().remainingTime() < 900, 5000);
    const int before = label.Timer().remainingTime();
    label.StartFlush();
    QVERIFY(label.Timer().remainingTime() <= before);
}

void TestFlush::labelSubclassGetsTheTicks()
{
    FakePlatform fake;
    CountingLabel label(QStringLiteral("x"));
    label.SetIntervalPeriod(10);
    label.StartFlush();
    QTRY_VERIFY_WITH_TIMEOUT(label.ticks >= 2, 2000);
    label.StopFlush();
    QCOMPARE(label.text(), QStringLiteral("x"));
}

void TestFlush::canvasPhases()
{
    FakePlatform fake;
    Flush_Canvas canvas;
    QVERIFY(canvas.mDrawingFlag);
    QCOMPARE(canvas.Timer().interval(), 400);
    QVERIFY(!canvas.Timer().isSingleShot());
    QVERIFY(!canvas.Timer().isActive());
    QList<bool> phases;
    for (int i = 0; i < 4; ++i) {
        canvas.TimerAction(nullptr);
        phases << canvas.mDrawingFlag;
    }
    QCOMPARE(phases, QList<bool>({false, true, false, true}));
    // Stopping and starting keeps the phase.
    canvas.StartFlush();
    canvas.TimerAction(nullptr);
    canvas.StopFlush();
    canvas.StartFlush();
    QVERIFY(!canvas.mDrawingFlag);
}

void TestFlush::canvasBlinksFromOpeningToClosing()
{
    FakePlatform fake;
    CanvasHost host;
    Flush_Canvas* canvas = host.canvas;
    canvas->resize(32, 32);
    int paints = 0;
    bool paintedFlag = true;
    QObject::connect(canvas, &Flush_Canvas::Paint, canvas,
                     [&](Flush_Canvas* c, QPainter* g, const QRegion& areas) {
                         ++paints;
                         paintedFlag = c->mDrawingFlag;
                         QVERIFY(g != nullptr);
                         QVERIFY(!areas.isEmpty());
                     });
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    QVERIFY(!canvas->Timer().isActive());
    host.Open();
    QVERIFY(canvas->Timer().isActive());

    // A tick repaints at once, with the new phase.
    const int before = paints;
    canvas->TimerAction(nullptr);
    QCOMPARE(paints, before + 1);
    QCOMPARE(paintedFlag, false);

    // The real timer flips the phase every 400 ms.
    const bool phase = canvas->mDrawingFlag;
    QTRY_COMPARE_WITH_TIMEOUT(canvas->mDrawingFlag, !phase, 2000);

    host.Close();
    QVERIFY(!canvas->Timer().isActive());
    const bool closedPhase = canvas->mDrawingFlag;
    // Nothing is left to tick.
    QCoreApplication::processEvents();
    QVERIFY(!canvas->Timer().isActive());
    QCOMPARE(canvas->mDrawingFlag, closedPhase);
}

QTEST_MAIN(TestFlush)
#include "tst_flush.moc"

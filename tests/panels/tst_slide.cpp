// The slide animation: tick counts and positions, driven tick by tick.

#include "FakePlatform.h"
#include "panels/Container_Panel.h"
#include "panels/MoveSwipeAction.h"

#include <QTest>

// Each slot builds its own panel and slide, so no state passes between tests. All but
// realTimerEndsOnTarget drive the ticks by hand through Event_Action.
class TestSlide : public QObject
{
    Q_OBJECT
private slots:
    void steps_data();
    void steps();
    void fractionsAreCutTowardsZero();
    void inRangeExcludesUpperBound();
    void noControlNoSlide();
    void newTargetDuringSlide();
    void realTimerEndsOnTarget();
};

namespace {
// Runs ticks until the slide ends (bounded); returns the number of ticks and
// the panel's position after every tick.
int RunToEnd(MoveSwipeAction& a, QList<QPoint>* trail = nullptr, const QWidget* panel = nullptr)
{
    int ticks = 0;
    // The 10000 cap turns a slide that never ends into a wrong count rather than a hung test.
    while (a.IsSwipeProgress() && ticks < 10000) {
        a.Event_Action();
        ++ticks;
        // Positions are kept only when both a list and the panel are given, so trail.at(i) is the
        // place after tick i+1.
        if (trail && panel)
            *trail << panel->pos();
    }
    return ticks;
}
} // namespace

void TestSlide::steps_data()
{
    QTest::addColumn<QPointF>("from");
    QTest::addColumn<QPointF>("to");
    QTest::addColumn<int>("steps");
    QTest::addColumn<double>("range"); // < 0: keep the windows SetFromToPos derives
    QTest::addColumn<int>("ticks");
    QTest::addColumn<QPoint>("beforeLast"); // the panel after the second-to-last tick

    // 33 steps over 1500 pixels are about 45.45 each. After 32 ticks the panel is at 20 - 1454.5 =
    // -1434.5, cut to -1434, and the 33rd tick lands on -1480.
    QTest::newRow("fade out basic")
        << QPointF(20, 250) << QPointF(-1480, 250) << 33 << 10.0 << 33 << QPoint(-1434, 250);
    QTest::newRow("fade in expert")
        << QPointF(1520, 250) << QPointF(20, 250) << 33 << 10.0 << 33 << QPoint(65, 250);
    QTest::newRow("fade in basic")
        << QPointF(-1480, 250) << QPointF(20, 250) << 33 << 10.0 << 33 << QPoint(-25, 250);
    // Steps of 1: after 24 ticks the panel is at 14, and the 25th tick puts it on 20 rather than
    // 15.
    QTest::newRow("snap back from -10")
        << QPointF(-10, 250) << QPointF(20, 250) << 30 << 5.0 << 25 << QPoint(14, 250);
    QTest::newRow("20 to -10") << QPointF(20, 250) << QPointF(-10, 250) << 30 << 5.0 << 26
                               << QPoint(-5, 250);
    QTest::newRow("start is end") << QPointF(20, 250) << QPointF(20, 250) << 33 << 10.0 << 1
                                  << QPoint();
    // Steps of 10 on y: after 7 ticks the panel is at 70, and the 8th tick ends on 100.
    QTest::newRow("one axis, derived window")
        << QPointF(0, 0) << QPointF(0, 100) << 10 << -1.0 << 8 << QPoint(0, 70);
    // x moves 10 and y 5 per tick, so both reach their ends together on tick 10.
    QTest::newRow("axis waits for the other")
        << QPointF(0, 0) << QPointF(100, 50) << 10 << 5.0 << 10 << QPoint(90, 45);
    // With no steps to take, the slide still runs exactly one tick and ends on the target.
    QTest::newRow("zero steps") << QPointF(0, 0) << QPointF(100, 0) << 0 << -1.0 << 1 << QPoint();
    QTest::newRow("negative steps")
        << QPointF(0, 0) << QPointF(100, 0) << -5 << -1.0 << 1 << QPoint();
}

void TestSlide::steps()
{
    QFETCH(QPointF, from);
    QFETCH(QPointF, to);
    QFETCH(int, steps);
    QFETCH(double, range);
    QFETCH(int, ticks);
    QFETCH(QPoint, beforeLast);

    Container_Panel panel;
    MoveSwipeAction a;
    a.SetControl(&panel);
    a.SetFromToPos(from.x(), from.y(), to.x(), to.y(), steps);
    if (range >= 0)
        a.SetRange(range, range);
    a.StartMoving();
    QVERIFY(a.IsSwipeProgress());
    QVERIFY(a.isActive());

    QList<QPoint> trail;
    QCOMPARE(RunToEnd(a, &trail, &panel), ticks);
    QVERIFY(!a.IsSwipeProgress());
    QVERIFY(!a.isActive());
    // The target is cut to int before comparing, since the panel sits on whole pixels.
    QCOMPARE(panel.pos(), QPoint(int(to.x()), int(to.y())));
    // With a single tick there is no second-to-last position, so beforeLast goes unchecked.
    if (ticks > 1)
        QCOMPARE(trail.at(ticks - 2), beforeLast);
}

void TestSlide::fractionsAreCutTowardsZero()
{
    Container_Panel panel;
    MoveSwipeAction a;
    a.SetControl(&panel);
    a.SetFromToPos(0, 0, -1500, 1500, 33); // about -45.45 and +45.45 per tick
    a.StartMoving();
    a.Event_Action();
    // -45.45 becomes -45, not -46: both signs are cut towards zero.
    QCOMPARE(panel.pos(), QPoint(-45, 45));
}

void TestSlide::inRangeExcludesUpperBound()
{
    // The lower bound counts and the upper does not: [15, 25).
    QVERIFY(MoveSwipeAction::InRange(15, 15, 25));
    QVERIFY(MoveSwipeAction::InRange(24.999, 15, 25));
    QVERIFY(!MoveSwipeAction::InRange(25, 15, 25));
    QVERIFY(!MoveSwipeAction::InRange(14.999, 15, 25));
}

void TestSlide::noControlNoSlide()
{
    MoveSwipeAction a;
    QCOMPARE(a.interval(), 10);
    QVERIFY(!a.isSingleShot());
    a.SetFromToPos(0, 0, 100, 0, 10);
    // Without SetControl, StartMoving starts nothing.
    a.StartMoving();
    QVERIFY(!a.IsSwipeProgress());
    QVERIFY(!a.isActive());
}

void TestSlide::newTargetDuringSlide()
{
    Container_Panel panel;
    MoveSwipeAction a;
    a.SetControl(&panel);
    a.SetFromToPos(20, 250, -1480, 250, 33);
    a.SetRange(10, 10);
    a.StartMoving();
    for (int i = 0; i < 5; ++i)
        a.Event_Action();
    // The switch used again while sliding: the new slide starts from its own start.
    a.SetFromToPos(-1480, 250, 20, 250, 33);
    a.SetRange(10, 10);
    a.StartMoving();
    a.Event_Action();
    // -1480 + 45.45 = -1434.5, cut to -1434: the five earlier ticks leave no trace.
    QCOMPARE(panel.pos(), QPoint(int(-1480 + 1500.0 / 33), 250));
    // One of the 33 ticks is already done, so 32 remain.
    QCOMPARE(RunToEnd(a), 32);
    QCOMPARE(panel.pos(), QPoint(20, 250));
}

void TestSlide::realTimerEndsOnTarget()
{
    Container_Panel panel;
    MoveSwipeAction a;
    a.SetControl(&panel);
    a.SetFromToPos(20, 250, -1480, 250, 33);
    a.SetRange(10, 10);
    a.StartMoving();
    // No Event_Action here: the event loop that QTRY spins supplies the ticks for up to 5000 ms.
    QTRY_VERIFY_WITH_TIMEOUT(!a.IsSwipeProgress(), 5000);
    QCOMPARE(panel.pos(), QPoint(-1480, 250));
    QVERIFY(!a.isActive());
}

QTEST_MAIN(TestSlide)
#include "tst_slide.moc"

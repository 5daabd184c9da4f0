// The interval timer: periods set from the wall clock's millisecond.

#include "FakePlatform.h"
#include "core/IntervalTimer.h"

#include <QTest>

namespace {
// Exposes the protected nominal period, which UpdatePeriod keeps while it shortens the live
// interval.
class OpenTimer : public IntervalTimer
{
public:
    int nominal() const { return mInterval; }
};
} // namespace

class TestIntervalTimer : public QObject
{
    Q_OBJECT
private slots:
    void newTimerRepeatsAndIsNeverZero();
    void updatePeriod_data();
    void updatePeriod();
    void otherPeriodChangesKeepTheInterval();
};

void TestIntervalTimer::newTimerRepeatsAndIsNeverZero()
{
    FakePlatform fake;
    OpenTimer timer;
    QVERIFY(!timer.isSingleShot());
    QVERIFY(!timer.isActive());
    QVERIFY(timer.interval() > 0);
    QCOMPARE(timer.nominal(), timer.interval());
    // With the default interval no millisecond of the second gives a 0 period.
    for (int ms = 0; ms < 1000; ++ms) {
        fake.clock.fixed.setTime(QTime(10, 0, 0, ms));
        timer.UpdatePeriod();
        QVERIFY2(timer.interval() > 0, qPrintable(QString::number(ms)));
    }
}

void TestIntervalTimer::updatePeriod_data()
{
    QTest::addColumn<int>("interval");
    QTest::addColumn<int>("ms");
    QTest::addColumn<int>("expected");
    // UpdatePeriod sets the live interval to the nominal period minus the millisecond, floored at
    // 0. So 400 at 150 gives 250, while 400 at 999 gives 0 rather than -599.
    QTest::newRow("400 at 0") << 400 << 0 << 400;
    QTest::newRow("400 at 150") << 400 << 150 << 250;
    QTest::newRow("400 at 399") << 400 << 399 << 1;
    QTest::newRow("400 at 400") << 400 << 400 << 0;
    QTest::newRow("400 at 999") << 400 << 999 << 0;
    QTest::newRow("1000 at 250") << 1000 << 250 << 750;
    QTest::newRow("1000 at 999") << 1000 << 999 << 1;
    QTest::newRow("1 at 0") << 1 << 0 << 1;
    QTest::newRow("1 at 500") << 1 << 500 << 0;
}

void TestIntervalTimer::updatePeriod()
{
    QFETCH(int, interval);
    QFETCH(int, ms);
    QFETCH(int, expected);
    FakePlatform fake;
    fake.clock.fixed = QDateTime(QDate(2026, 2, 12), QTime(23, 59, 59, ms));
    OpenTimer timer;
    timer.SetPeriod(interval);
    timer.UpdatePeriod();
    QCOMPARE(timer.interval(), expected);
    // SetPeriod set the nominal value, and UpdatePeriod changed only the live interval, so the
    // nominal value is still the row's.
    QCOMPARE(timer.nominal(), interval);
}

void TestIntervalTimer::otherPeriodChangesKeepTheInterval()
{
    FakePlatform fake;
    fake.clock.fixed.setTime(QTime(8, 0, 0, 150));
    OpenTimer timer;
    timer.SetPeriod(400);
    // setInterval changes only the live interval. UpdatePeriod still starts from the 400 given to
    // SetPeriod, so 150 ms past the second gives 250, not 50 minus anything.
    timer.setInterval(50);
    timer.UpdatePeriod();
    QCOMPARE(timer.interval(), 250);
}

QTEST_GUILESS_MAIN(TestIntervalTimer)
#include "tst_intervaltimer.moc"

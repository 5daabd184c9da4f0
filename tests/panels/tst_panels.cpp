// The option panel base, the Basic/Expert switch and the scroll gesture, in a
// window laid out like the main window.

#include "FakePlatform.h"
#include "TestMainWindow.h"
#include "core/TextStrings.h"
#include "panels/Container_BevelBtn.h"
#include "panels/DesclosePassword_TextField.h"
#include "panels/MoveSwipeAction.h"

#include <QApplication>
#include <QComboBox>
#include <QTest>
#include <QWheelEvent>

namespace {

// Sends a wheel event whose horizontal delta reaches Event_MouseWheel as dx.
bool SendWheel(QWidget* target, int dx, int dy = 0)
{
    // A point inside the widget, so the event is delivered to the target itself.
    const QPointF pos(5, 5);
    // Both deltas are negated, and the angle delta is doubled, so WheelDeltas gives back dx: pixel
    // (-12, 0) yields (12, 0), and angle (-2·dx) halved and negated also yields dx.
    QWheelEvent e(pos, target->mapToGlobal(pos), QPoint(-dx, -dy), QPoint(-dx * 2, -dy * 2),
                  Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &e);
    // Returning acceptance lets tests check the panel consumed the event, even in cases where the
    // gesture was ignored.
    return e.isAccepted();
}

// Runs both panels' slides to their ends, tick by tick.
void FinishSlides(TestMainWindow& w)
{
    // Ticks each panel's animator until its slide stops; the 1000-tick cap ends the loop if a
    // slide never finishes, and a panel without an animator is skipped.
    for (Container_Panel* p : {w.Container_BasicPanel1(), w.Container_ExpeartPanel1()}) {
        MoveSwipeAction* a = p->MoveObject();
        for (int i = 0; a && a->IsSwipeProgress() && i < 1000; ++i)
            a->Event_Action();
    }
}

// Valid only for windows built from MinimalPanel instances, as these tests' windows are.
MinimalPanel* Minimal(Container_Panel* p)
{
    return static_cast<MinimalPanel*>(p);
}

} // namespace

class TestPanels : public QObject
{
    Q_OBJECT
private slots:
    void wheelDeltas_data();
    void wheelDeltas();
    void openingOrderAndPlaces();
    void controlsReachTheWindowBeingBuilt();
    void switchAfterOpening();
    void pressingTheButtonThatIsOnDoesNothing();
    void pressingExpertSwitchesAtOnce();
    void pressingBasicWhileSliding();
    void gesture_data();
    void gesture();
    void gesturePauseSnapsBack();
    void wheelIgnoredWhileOwnSlideRuns();
    void slideTakesFocusFromControls();
    void hideLeavesPanelVisible();
    void nothingAfterClose();
};

// A non-zero pixel delta is used, negated, and the angle delta is ignored: (7,-3) gives (-7,3).
// Without pixels, the angle delta is halved and negated: (120,0) gives (-60,0), and (-8,0) gives
// (4,0).
void TestPanels::wheelDeltas_data()
{
    QTest::addColumn<QPoint>("pixel");
    QTest::addColumn<QPoint>("angle");
    QTest::addColumn<QPoint>("deltas");
    QTest::newRow("trackpad right") << QPoint(-12, 0) << QPoint(-96, 0) << QPoint(12, 0);
    QTest::newRow("trackpad left down") << QPoint(7, -3) << QPoint(56, -24) << QPoint(-7, 3);
    QTest::newRow("wheel step left") << QPoint() << QPoint(120, 0) << QPoint(-60, 0);
    QTest::newRow("wheel step down") << QPoint() << QPoint(0, -120) << QPoint(0, 60);
    QTest::newRow("fine wheel") << QPoint() << QPoint(-8, 0) << QPoint(4, 0);
}

void TestPanels::wheelDeltas()
{
    QFETCH(QPoint, pixel);
    QFETCH(QPoint, angle);
    QFETCH(QPoint, deltas);
    QWheelEvent e(QPointF(), QPointF(), pixel, angle, Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QCOMPARE(ContainerControl::WheelDeltas(e), deltas);
}

void TestPanels::openingOrderAndPlaces()
{
    FakePlatform fake;
    TestMainWindow w;
    // Before Open the panels sit at the origin; Open places them.
    QCOMPARE(w.Container_BasicPanel1()->pos(), QPoint(0, 0));
    w.Open();
    // Each panel opens its text field, then its password field, then itself, basic before expert,
    // and the window's own opening runs last.
    const QStringList expected{"Container_BasicPanel1.TF_Text_Opening",
                               "Container_BasicPanel1.Password_Opening",
                               "Container_BasicPanel1.Event_Opening",
                               "Container_ExpeartPanel1.TF_Text_Opening",
                               "Container_ExpeartPanel1.Password_Opening",
                               "Container_ExpeartPanel1.Event_Opening",
                               "Window.Event_Opening"};
    QCOMPARE(w.log, expected);

    // Each panel's opening made its animator and gesture timer.
    for (Container_Panel* p : {w.Container_BasicPanel1(), w.Container_ExpeartPanel1()}) {
        QVERIFY(p->MoveObject());
        QVERIFY(p->GestureTimer());
        QVERIFY(p->GestureTimer()->isSingleShot());
        // The gesture timer is a one-shot 100 ms timer that stays idle until a wheel event counts;
        // the password watch runs every 250 ms from opening on.
        QCOMPARE(p->GestureTimer()->interval(), 100);
        QVERIFY(!p->GestureTimer()->isActive());
        QVERIFY(Minimal(p)->Password->WatchTimer().isActive());
        QCOMPARE(Minimal(p)->Password->WatchTimer().interval(), 250);
    }
    // Basic is at its show position; expert waits 1500 points to its right, at 20 + 1500 = 1520.
    QCOMPARE(w.Container_BasicPanel1()->pos(), QPoint(20, 250));
    QCOMPARE(w.Container_ExpeartPanel1()->pos(), QPoint(1520, 250));
    QCOMPARE(w.Container_BevelBtn1()->geometry(), QRect(1087, 225, 202, 24));

    // A panel's own opening hides it at the constructor's hide position.
    Container_Panel lone;
    // A panel built on its own hides above its show position, and Open by itself moves it there.
    QCOMPARE(lone.GetHidePos(), QPointF(20, -300));
    QCOMPARE(lone.GetShowPos(), QPointF(20, 250));
    lone.Open();
    QCOMPARE(lone.pos(), QPoint(20, -300));

    // Opening twice runs nothing again.
    w.log.clear();
    // Open is guarded, so a second call repeats no opening step.
    w.Open();
    QVERIFY(w.log.isEmpty());
}

void TestPanels::controlsReachTheWindowBeingBuilt()
{
    FakePlatform fake;
    MainWindowServices* seen = nullptr;
    // The panel factory runs inside the window's constructor and already sees that window as the
    // current services, so controls built then can reach it; it stays current afterwards.
    TestMainWindow w([&seen](QWidget* parent) {
        seen = MainWindowServices::Current();
        return new MinimalPanel("Container_BasicPanel1", parent);
    });
    QVERIFY(seen != nullptr);
    QCOMPARE(seen, static_cast<MainWindowServices*>(&w));
    QCOMPARE(MainWindowServices::Current(), static_cast<MainWindowServices*>(&w));
}

void TestPanels::switchAfterOpening()
{
    FakePlatform fake;
    TestMainWindow w;
    Container_BevelBtn* sw = w.Container_BevelBtn1();
    // The switch has no buttons until opening adds exactly two.
    QVERIFY(sw->BtnList().isEmpty());
    w.Open();
    QVERIFY(sw->BevelButton_Basic()->IsOn());
    QVERIFY(!sw->BevelButton_Expeart()->IsOn());
    QVERIFY(sw->IsBasicPanel());
    QCOMPARE(sw->BtnList().size(), 2);
    QCOMPARE(sw->BevelButton_Basic()->text(), Strings::Btn_Basic());
    QCOMPARE(sw->BevelButton_Expeart()->text(), Strings::Btn_Expeart());
    QCOMPARE(Strings::Btn_Expeart(QStringLiteral("en")), QStringLiteral("Expeart"));
    // Two 100-point buttons side by side inside a one-point border: 1 + 100 + 100 + 1 = 202 wide
    // and 1 + 22 + 1 = 24 high, matching the switch's frame.
    QCOMPARE(sw->BevelButton_Basic()->geometry(), QRect(1, 1, 100, 22));
    QCOMPARE(sw->BevelButton_Expeart()->geometry(), QRect(101, 1, 100, 22));
    // The switch container takes no focus itself, while its buttons do.
    QCOMPARE(sw->focusPolicy(), Qt::NoFocus);
    QVERIFY(sw->BevelButton_Basic()->focusPolicy() != Qt::NoFocus);
    QCOMPARE(sw->BevelButton_Basic()->font().families().constFirst(),
             QStringLiteral("Source Han Code JP EL"));
}

void TestPanels::pressingTheButtonThatIsOnDoesNothing()
{
    FakePlatform fake;
    TestMainWindow w;
    w.Open();
    Container_BevelBtn* sw = w.Container_BevelBtn1();
    // Clicking the button that is already on changes no state and starts no slide.
    sw->BevelButton_Basic()->click();
    QVERIFY(sw->BevelButton_Basic()->IsOn());
    QVERIFY(!sw->BevelButton_Expeart()->IsOn());
    QVERIFY(!w.Container_BasicPanel1()->MoveObject()->IsSwipeProgress());
    QVERIFY(!w.Container_ExpeartPanel1()->MoveObject()->IsSwipeProgress());
}

void TestPanels::pressingExpertSwitchesAtOnce()
{
    FakePlatform fake;
    TestMainWindow w;
    w.Open();
    Container_BevelBtn* sw = w.Container_BevelBtn1();
    Container_Panel* basic = w.Container_BasicPanel1();
    Container_Panel* expert = w.Container_ExpeartPanel1();
    sw->BevelButton_Expeart()->click();
    // The buttons change before the first step of the slides.
    QVERIFY(sw->BevelButton_Expeart()->IsOn());
    QVERIFY(!sw->BevelButton_Basic()->IsOn());
    QVERIFY(!sw->IsBasicPanel());
    QCOMPARE(basic->pos(), QPoint(20, 250));
    QCOMPARE(expert->pos(), QPoint(1520, 250));
    QVERIFY(basic->MoveObject()->IsSwipeProgress());
    QVERIFY(expert->MoveObject()->IsSwipeProgress());
    // Both by 1500 points in 33 steps.
    QCOMPARE(expert->MoveObject()->SpeedX(), -1500.0 / 33);
    QCOMPARE(basic->MoveObject()->SpeedX(), -1500.0 / 33);
    QCOMPARE(basic->MoveObject()->RangeX(), 10.0);
    // Real timers end both slides on their targets.
    QTRY_VERIFY_WITH_TIMEOUT(
        !basic->MoveObject()->IsSwipeProgress() && !expert->MoveObject()->IsSwipeProgress(), 5000);
    QCOMPARE(basic->pos(), QPoint(-1480, 250));
    QCOMPARE(expert->pos(), QPoint(20, 250));
}

void TestPanels::pressingBasicWhileSliding()
{
    FakePlatform fake;
    TestMainWindow w;
    w.Open();
    Container_BevelBtn* sw = w.Container_BevelBtn1();
    Container_Panel* basic = w.Container_BasicPanel1();
    Container_Panel* expert = w.Container_ExpeartPanel1();
    sw->BevelButton_Expeart()->click();
    for (int i = 0; i < 10; ++i) {
        // Ten ticks leave both panels partway through the slide.
        basic->MoveObject()->Event_Action();
        expert->MoveObject()->Event_Action();
    }
    sw->BevelButton_Basic()->click();
    QVERIFY(sw->IsBasicPanel());
    QVERIFY(!sw->BevelButton_Expeart()->IsOn());
    // Both slides start again from the stored positions.
    QCOMPARE(basic->MoveObject()->CurrentPos(), QPointF(-1480, 250));
    QCOMPARE(expert->MoveObject()->CurrentPos(), QPointF(20, 250));
    FinishSlides(w);
    QCOMPARE(basic->pos(), QPoint(20, 250));
    QCOMPARE(expert->pos(), QPoint(1520, 250));
}

void TestPanels::gesture_data()
{
    QTest::addColumn<bool>("expertInView");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QList<int>>("deltas");
    // The left edge of the panel in view after each event.
    QTest::addColumn<QList<int>>("lefts");
    QTest::addColumn<bool>("switched");
    QTest::addColumn<double>("sum");

    using L = QList<int>;
    // The fourth event brings the sum to 55, over 50, so the panel moves by 55 to -65, the switch
    // fires and the sum is cleared.
    QTest::newRow("basic +5 +5 +5 +40")
        << false << "basic" << L{5, 5, 5, 40} << L{15, 5, -10, -65} << true << 0.0;
    QTest::newRow("basic +20 x3") << false << "basic" << L{20, 20, 20} << L{0, -40, -100} << true
                                  << 0.0;
    // Deltas of size 1 or less are not counted at all.
    QTest::newRow("basic -1 0 1 ignored")
        << false << "basic" << L{-1, 0, 1} << L{20, 20, 20} << false << 0.0;
    // A sum of exactly 50 does not switch; only a sum above 50 does, as the 51 row shows.
    QTest::newRow("basic exactly 50")
        << false << "basic" << L{25, 25} << L{-5, -55} << false << 50.0;
    QTest::newRow("basic 51 at once") << false << "basic" << L{51} << L{-31} << true << 0.0;
    // While basic is in view the sum cannot go below zero, so leftward deltas leave it at 0 and
    // the panel does not move.
    QTest::newRow("basic negative cleared")
        << false << "basic" << L{-20, -20, -20} << L{20, 20, 20} << false << 0.0;
    QTest::newRow("basic via pop-up menu")
        << false << "basic.popup" << L{30, 30} << L{-10, -70} << true << 0.0;
    QTest::newRow("basic via text field")
        << false << "basic.text" << L{30, 30} << L{-10, -70} << true << 0.0;
    // A wheel event on the hidden expert panel still drives the basic panel that is in view.
    QTest::newRow("basic via hidden expert panel")
        << false << "expert" << L{30, 30} << L{-10, -70} << true << 0.0;
    // With expert in view, everything is mirrored: sums run negative and the panel moves right, 20
    // + 20, + 40, + 60.
    QTest::newRow("expert -20 x3")
        << true << "expert" << L{-20, -20, -20} << L{40, 80, 140} << true << 0.0;
    QTest::newRow("expert exactly -50")
        << true << "expert" << L{-25, -25} << L{45, 95} << false << -50.0;
    QTest::newRow("expert positive cleared")
        << true << "expert" << L{30, 30} << L{20, 20} << false << 0.0;
    QTest::newRow("expert via pop-up menu")
        << true << "expert.popup" << L{-30, -30} << L{50, 110} << true << 0.0;
}

void TestPanels::gesture()
{
    QFETCH(bool, expertInView);
    QFETCH(QString, target);
    QFETCH(QList<int>, deltas);
    QFETCH(QList<int>, lefts);
    QFETCH(bool, switched);
    QFETCH(double, sum);

    FakePlatform fake;
    TestMainWindow w;
    w.Open();
    Container_BevelBtn* sw = w.Container_BevelBtn1();
    Container_Panel* basic = w.Container_BasicPanel1();
    Container_Panel* expert = w.Container_ExpeartPanel1();
    if (expertInView) {
        sw->BevelButton_Expeart()->click();
        FinishSlides(w);
    }
    Container_Panel* inView = expertInView ? expert : basic;
    Container_Panel* other = expertInView ? basic : expert;

    // The target names a panel, optionally followed by ".popup" or ".text" to pick one of its
    // controls.
    const QStringList parts = target.split('.');
    Container_Panel* receiver = parts[0] == "basic" ? basic : expert;
    QWidget* widget = receiver;
    if (parts.size() > 1)
        widget = parts[1] == "popup" ? static_cast<QWidget*>(Minimal(receiver)->PopupMenu_Choice)
                                     : Minimal(receiver)->TF_Text;

    QList<int> seen;
    for (int d : deltas) {
        QVERIFY(SendWheel(widget, d));
        // Records the panel in view, which can differ from the panel that received the event.
        seen << inView->Left();
    }
    QCOMPARE(seen, lefts);
    QCOMPARE(receiver->AccumulatedDeltaX(), sum);
    // The mode flips exactly when a switch happened, so basic mode holds when both were false or
    // both were true.
    QCOMPARE(sw->IsBasicPanel(), expertInView == switched);
    QCOMPARE(sw->BevelButton_Expeart()->IsOn(), !sw->IsBasicPanel());
    QCOMPARE(inView->MoveObject()->IsSwipeProgress(), switched);
    QCOMPARE(other->MoveObject()->IsSwipeProgress(), switched);
    const bool accepted =
        std::any_of(deltas.begin(), deltas.end(), [](int d) { return d > 1 || d < -1; });
    QCOMPARE(receiver->GestureTimer()->isActive(), accepted);
    if (switched) {
        FinishSlides(w);
        // After the slides end, the panel that was in view rests at its hide x and the other at
        // the show position.
        QCOMPARE(inView->pos().x(), int(inView->GetHidePos().x()));
        QCOMPARE(other->pos(), QPoint(20, 250));
    }
}

void TestPanels::gesturePauseSnapsBack()
{
    FakePlatform fake;
    TestMainWindow w;
    w.Open();
    Container_Panel* basic = w.Container_BasicPanel1();
    // Two +25 events bring the sum to exactly 50, with no switch, leaving the panel at 20 - 25 -
    // 50 = -55.
    SendWheel(basic, 25);
    SendWheel(basic, 25);
    QCOMPARE(basic->Left(), -55);
    QCOMPARE(basic->AccumulatedDeltaX(), 50.0);
    // 100 ms after the last accepted event the sum is cleared and the panel
    // slides back to its show position (30 steps, window 5).
    QTRY_COMPARE_WITH_TIMEOUT(basic->AccumulatedDeltaX(), 0.0, 2000);
    QVERIFY(basic->MoveObject()->IsSwipeProgress());
    // The way back is 20 - (-55) = 75 points, taken in 30 steps of 2.5.
    QCOMPARE(basic->MoveObject()->SpeedX(), 75.0 / 30);
    QCOMPARE(basic->MoveObject()->RangeX(), 5.0);
    QTRY_VERIFY_WITH_TIMEOUT(!basic->MoveObject()->IsSwipeProgress(), 5000);
    QCOMPARE(basic->pos(), QPoint(20, 250));
    QVERIFY(w.Container_BevelBtn1()->IsBasicPanel());

    // A panel that did not move arrives at once.
    SendWheel(basic, -20);
    QCOMPARE(basic->Left(), 20);
    QTRY_COMPARE_WITH_TIMEOUT(basic->AccumulatedDeltaX(), 0.0, 2000);
    basic->MoveObject()->Event_Action();
    QVERIFY(!basic->MoveObject()->IsSwipeProgress());
    QCOMPARE(basic->pos(), QPoint(20, 250));
}

void TestPanels::wheelIgnoredWhileOwnSlideRuns()
{
    FakePlatform fake;
    TestMainWindow w;
    w.Open();
    Container_Panel* basic = w.Container_BasicPanel1();
    // FadeIn starts the panel's own slide, and one tick leaves it running.
    basic->FadeIn();
    basic->MoveObject()->Event_Action();
    const QPoint at = basic->pos();
    // Wheel events are accepted but ignored while the panel's own slide runs: no sum, no movement,
    // no timer.
    QVERIFY(SendWheel(basic, 30));
    QVERIFY(SendWheel(Minimal(basic)->PopupMenu_Choice, 30));
    QCOMPARE(basic->AccumulatedDeltaX(), 0.0);
    QCOMPARE(basic->pos(), at);
    QVERIFY(!basic->GestureTimer()->isActive());
    QVERIFY(w.Container_BevelBtn1()->IsBasicPanel());
}

void TestPanels::slideTakesFocusFromControls()
{
    FakePlatform fake;
    TestMainWindow w;
    w.Open();
    w.show();
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QLineEdit* field = Minimal(w.Container_BasicPanel1())->TF_Text;
    field->setFocus();
    QTRY_VERIFY(field->hasFocus());
    w.Container_BevelBtn1()->BevelButton_Expeart()->click();
    // Clicking Expert calls the window's setFocus twice and leaves focus on the window, taking it
    // from the text field.
    QCOMPARE(w.setFocusCalls, 2);
    QVERIFY(!field->hasFocus());
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(&w));
}

void TestPanels::hideLeavesPanelVisible()
{
    FakePlatform fake;
    TestMainWindow w;
    w.Open();
    w.show();
    Container_Panel* expert = w.Container_ExpeartPanel1();
    QVERIFY(expert->isVisible());
    // Hide moves the panel to its hide position without hiding the widget.
    expert->SetHidePos(-7, 400);
    expert->Hide();
    QVERIFY(expert->isVisible());
    QCOMPARE(expert->pos(), QPoint(-7, 400));
}

void TestPanels::nothingAfterClose()
{
    FakePlatform fake;
    TestMainWindow w;
    w.Open();
    Container_Panel* basic = w.Container_BasicPanel1();
    Container_Panel* expert = w.Container_ExpeartPanel1();
    // A gesture under way and a switch sliding.
    SendWheel(basic, 20);
    w.Container_BevelBtn1()->BevelButton_Expeart()->click();
    basic->MoveObject()->Event_Action();
    expert->MoveObject()->Event_Action();
    QVERIFY(Minimal(basic)->Password->WatchTimer().isActive());

    w.close();
    QVERIFY(w.IsClosed());
    QCOMPARE(w.log.last(), QStringLiteral("Window.Event_Closing"));
    for (Container_Panel* p : {basic, expert}) {
        // Closing removes each panel's animator and gesture timer, stops the password watch and
        // removes its handler.
        QVERIFY(p->IsClosed());
        QVERIFY(!p->MoveObject());
        QVERIFY(!p->GestureTimer());
        QVERIFY(!Minimal(p)->Password->WatchTimer().isActive());
        QVERIFY(!Minimal(p)->Password->HandlerInstalled());
    }
    const QPoint basicAt = basic->pos();
    const QPoint expertAt = expert->pos();

    // Wheel events, timers and slide requests do nothing now.
    SendWheel(basic, 40);
    SendWheel(Minimal(basic)->PopupMenu_Choice, 40);
    SendWheel(expert, -40);
    basic->FadeIn();
    expert->FadeOut();
    // Nothing is left to tick: no slide and no gesture timer came back, and
    // the events still queued move nothing.
    for (Container_Panel* p : {basic, expert}) {
        QVERIFY(!p->MoveObject());
        QVERIFY(!p->GestureTimer());
    }
    QCoreApplication::processEvents();
    QCOMPARE(basic->pos(), basicAt);
    QCOMPARE(expert->pos(), expertAt);
    // The sum from before closing stays at 20: no later event adds to it, and no timer clears it.
    QCOMPARE(basic->AccumulatedDeltaX(), 20.0);

    // Opening again runs nothing.
    w.log.clear();
    // Opening after closing runs no opening step and brings no animator back.
    w.Open();
    QVERIFY(w.log.isEmpty());
    QVERIFY(!basic->MoveObject());
}

QTEST_MAIN(TestPanels)
#include "tst_panels.moc"

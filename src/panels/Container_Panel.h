#pragma once
// The common base of the Basic and Expert option panels.
//
// Both panels sit in the main window's panel frame; one is in view at its
// show position, the other waits at its hide position outside the window. The
// base slides a panel between the two (FadeIn, FadeOut) with its own
// MoveSwipeAction, and turns a sideways scroll gesture over a panel into a
// change of panel through the main window's Basic/Expert switch.
//
// Only the panel in view takes the keyboard focus: a panel that is hidden or
// sliding out keeps its controls out of the focus chain, so that neither Tab
// nor a key reaches them unseen. When the program itself puts the focus on a
// control of such a panel (an empty required field, say), the panel is first
// brought into view through the switch, so that the user sees where typing
// goes.
//
// A subclass creates its controls in its constructor, registers each with
// AddControl (with the handlers of its opening and closing), and inherits the
// rest. One that overrides Event_Opening or Event_Closing calls the base's.

#include "panels/ContainerControl.h"

#include <QPointF>

#include <memory>

class MoveSwipeAction;
class QTimer;

class Container_Panel : public ContainerControl
{
    Q_OBJECT
public:
    static constexpr int FadeSteps = 33;
    static constexpr double FadeRange = 10;
    static constexpr int SnapBackSteps = 30;
    static constexpr double SnapBackRange = 5;
    static constexpr int GestureTimeoutMs = 100;
    static constexpr double GestureThreshold = 50;

    explicit Container_Panel(QWidget* parent = nullptr);
    ~Container_Panel() override;

    // Moves the panel to its hide position; the panel stays visible.
    void Hide();
    // Moves the panel to its show position.
    void Show();
    void SetShowPos(int x, int y);
    void SetHidePos(int x, int y);
    QPointF GetShowPos() const { return mShowPos; }
    QPointF GetHidePos() const { return mHidePos; }
    // Slides from the hide position to the show position.
    void FadeIn();
    // Slides from the show position to the hide position.
    void FadeOut();
    // Hands the slide animator the container it moves (after the opening).
    void SetControl(Container_Panel* control);
    // Gives the keyboard focus to the main window itself.
    void ClearFocusAllControls();

    // The running sum of the current scroll gesture.
    double AccumulatedDeltaX() const { return mAccumulatedDeltaX; }
    // The slide animator (null before the opening and after the closing).
    MoveSwipeAction* MoveObject() const { return mMoveObject.get(); }
    // The gesture timer (null before the opening and after the closing).
    QTimer* GestureTimer() const { return mAccumurateClearTimer.get(); }

    // The scroll gesture; always answers true (handled).
    bool Event_MouseWheel(int x, int y, int deltaX, int deltaY) override;

protected:
    void Event_Opening() override;
    void Event_Closing() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void AdaptiveMove(int shift);
    void TimerAction();
    void SnapBack();
    void TriggerClearTimer();
    void MoveTo(const QPointF& pos);
    void Slide(const QPointF& from, const QPointF& to, int steps, double range);
    void SetInView(bool inView);
    void BringIntoView();

    QPointF mHidePos;
    QPointF mShowPos;
    std::unique_ptr<MoveSwipeAction> mMoveObject;
    double mAccumulatedDeltaX = 0;
    std::unique_ptr<QTimer> mAccumurateClearTimer;
    bool mInView = true;
};

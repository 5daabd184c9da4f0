#pragma once
// The Basic/Expert switch: two bevel buttons, one of them on, naming the
// option panel in view. It is the single record of which panel is in view;
// its buttons and the panels' scroll gesture change panel through it.

#include "panels/ContainerControl.h"

#include <QList>
#include <QPushButton>

// A push button with an on state that only the program sets: a press raises
// the button's press (clicked) and leaves the state as it is. The button that
// is on is drawn in the selection colours of the current palette, so that it
// reads as the selected one in the light and the dark appearance alike.
class BevelButton : public QPushButton
{
    Q_OBJECT
public:
    explicit BevelButton(QWidget* parent = nullptr);
    bool IsOn() const { return isChecked(); }
    void SetOn(bool on) { setChecked(on); }

protected:
    void nextCheckState() override {}
    void paintEvent(QPaintEvent* event) override;
};

class Container_BevelBtn : public ContainerControl
{
    Q_OBJECT
public:
    static constexpr int Width = 202;
    static constexpr int Height = 24;

    explicit Container_BevelBtn(QWidget* parent = nullptr);

    BevelButton* BevelButton_Expeart() const { return mExpeart; }
    BevelButton* BevelButton_Basic() const { return mBasic; }

    // True exactly while the Basic button is on.
    bool IsBasicPanel() const;
    // Turns the Expert button on, then slides the Expert panel in and the
    // Basic panel out.
    void SwipeToExpeart();
    // Turns the Basic button on, then slides the Basic panel in and the
    // Expert panel out.
    void SwipeToBasic();

    const QList<BevelButton*>& BtnList() const { return mBtnList; }

protected:
    void Event_Opening() override;

private:
    void BevelButton_Expeart_Pressed();
    void BevelButton_Expeart_Opening();
    void BevelButton_Basic_Pressed();
    void BevelButton_Basic_Opening();
    void ActAsRdioControl(BevelButton* button);

    BevelButton* mExpeart = nullptr;
    BevelButton* mBasic = nullptr;
    QList<BevelButton*> mBtnList;
};

#pragma once
// A push button that shows a second caption while the pointer rests on it
// with the Option key held and the button enabled, and its main caption
// otherwise. It follows the pointer only through its hover timer.

#include "panels/ControlHost.h"
#include "panels/HoverWatch.h"

#include <QPushButton>

#include <optional>

class ALTCaptionDesktopButton : public QPushButton, public Openable
{
    Q_OBJECT
public:
    static constexpr int HoverPeriodMs = 250;

    explicit ALTCaptionDesktopButton(QWidget* parent = nullptr);
    ALTCaptionDesktopButton(const QString& caption, QWidget* parent = nullptr);
    ~ALTCaptionDesktopButton() override;

    // True starts the hover timer (250 ms), false stops it.
    void AcceptMouseHover(bool accept);
    // Keeps the current caption as the main caption and the text as the second.
    void Set2ndCaption(const QString& caption);
    // Captures the button's bounds and sets the period; while hovering is
    // accepted it also attaches the timer's action and enables the timer.
    void StartTimer(int periodMs);
    // Detaches the action and disables the timer.
    void StopTimer();
    // True when the button is enabled and the Option key is down.
    bool TimerActionCondition() const;

    void SetAltanateCaption();
    void SetMainCaption();
    // One tick of the hover timer: the pointer is tested against the
    // button where it is now.
    void TimerAction();

    QString MainCaption() const { return mMainCaption; }
    QString AltCaption() const { return mAltCaption; }
    const QTimer& HoverTimer() const { return mWatch.Timer(); }
    bool HandlerInstalled() const { return mWatch.HandlerInstalled(); }
    // The bounds taken by StartTimer and again at every tick, in the
    // coordinates of the window's content area.
    std::optional<QRect> CapturedBounds() const { return mRect; }

    // The owner switches hovering on; closing the owner stops it when it still runs.
    void Open() override {}
    void Close() override;

private:
    void SetCaptionUnlessEqual(const QString& caption);

    bool mAcceptMouseHover = false;
    QString mAltCaption;
    QString mMainCaption;
    std::optional<QRect> mRect;
    HoverWatch mWatch;
};

#include "panels/ALTCaptionDesktopButton.h"

ALTCaptionDesktopButton::ALTCaptionDesktopButton(QWidget* parent) : QPushButton(parent) {}

ALTCaptionDesktopButton::ALTCaptionDesktopButton(const QString& caption, QWidget* parent)
    : QPushButton(caption, parent)
{
}

ALTCaptionDesktopButton::~ALTCaptionDesktopButton() = default;

void ALTCaptionDesktopButton::AcceptMouseHover(bool accept)
{
    mAcceptMouseHover = accept;
    if (accept)
        StartTimer(HoverPeriodMs);
    else
        StopTimer();
}

void ALTCaptionDesktopButton::Set2ndCaption(const QString& caption)
{
    mMainCaption = text();
    mAltCaption = caption;
}

void ALTCaptionDesktopButton::StartTimer(int periodMs)
{
    mRect = HoverWatch::BoundsInWindow(*this);
    mWatch.SetPeriod(periodMs);
    if (mAcceptMouseHover)
        mWatch.Attach([this] { TimerAction(); });
}

void ALTCaptionDesktopButton::StopTimer()
{
    mWatch.Detach();
}

void ALTCaptionDesktopButton::Close()
{
    if (mWatch.HandlerInstalled())
        StopTimer();
}

bool ALTCaptionDesktopButton::TimerActionCondition() const
{
    return HoverWatch::Condition(*this);
}

void ALTCaptionDesktopButton::TimerAction()
{
    // The bounds are taken again at every tick: where the display is too
    // small for the window its layout scrolls, and the button with it (also
    // into a scroll area that the window gets after the button's opening).
    mRect = HoverWatch::BoundsInWindow(*this);
    const QPoint p = HoverWatch::PointerInWindow(*this);
    const bool inside = HoverWatch::InsideInclusive(*mRect, p);
    if (inside && TimerActionCondition())
        SetAltanateCaption();
    else
        SetMainCaption();
}

void ALTCaptionDesktopButton::SetCaptionUnlessEqual(const QString& caption)
{
    // The comparison ignores case, so an unchanged caption is not set again.
    if (text().compare(caption, Qt::CaseInsensitive) != 0)
        setText(caption);
}

void ALTCaptionDesktopButton::SetAltanateCaption()
{
    SetCaptionUnlessEqual(mAltCaption);
}

void ALTCaptionDesktopButton::SetMainCaption()
{
    SetCaptionUnlessEqual(mMainCaption);
}

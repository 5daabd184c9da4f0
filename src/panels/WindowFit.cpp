#include "panels/WindowFit.h"

#include "panels/ControlFonts.h"
#include "platform/Platform.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QLayout>
#include <QMainWindow>
#include <QPointer>
#include <QScrollArea>
#include <QStyle>
#include <QTimer>

#include <algorithm>
#include <optional>

namespace {

// Set on a window once it has been fitted.
const char* const FittedProperty = "fixedLayoutFitted";

std::optional<QRect> AvailableArea()
{
    if (!Platform::isInstalled() || !Platform::get().displays)
        return std::nullopt;
    return Platform::get().displays->firstDisplayAvailableArea();
}

bool HasTitleBar(const QWidget* window)
{
    const Qt::WindowFlags flags = window->windowFlags();
    return !(flags & Qt::CustomizeWindowHint) || (flags & Qt::WindowTitleHint);
}

// The margins the window manager's frame adds to window; null while unknown.
QMargins KnownFrame(const QWidget* window)
{
    const QRect frame = window->frameGeometry();
    const QRect inner = window->geometry();
    return QMargins(inner.left() - frame.left(), inner.top() - frame.top(),
                    frame.right() - inner.right(), frame.bottom() - inner.bottom());
}

// Keeps a window's frame inside the available area: once the window is
// shown, and again when the window manager's frame appears or changes (the
// window manager frames a window only after it has been mapped). A move by
// the user leaves the frame as it is and is left alone.
class FrameKeeper : public QObject
{
public:
    explicit FrameKeeper(QWidget* window) : QObject(window), mWindow(window)
    {
        window->installEventFilter(this);
    }

    // After the handlers of the event that asked for it: the window's own
    // opening may still be placing it.
    void Later()
    {
        QTimer::singleShot(0, this, [window = QPointer<QWidget>(mWindow)] {
            if (window && window->isVisible())
                WindowFit::KeepFrameInside(window);
        });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != mWindow)
            return false;
        switch (event->type()) {
        case QEvent::Show:
            mFrame = KnownFrame(mWindow);
            Later();
            break;
        case QEvent::Move:
        case QEvent::Resize:
            if (mWindow->isVisible() && KnownFrame(mWindow) != mFrame) {
                mFrame = KnownFrame(mWindow);
                Later();
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    QWidget* mWindow;
    QMargins mFrame;
};

// Scrolls as little as needed to show rect (in the layout's coordinates) with
// a little room around it; of a control larger than the view (a wide list),
// the top-left part that the view holds.
void ShowStartOf(QScrollArea* scroller, const QRect& rect)
{
    const QSize view = scroller->viewport()->size();
    QRect wanted = rect.adjusted(-20, -20, 20, 20);
    wanted.setSize(wanted.size().boundedTo(view));
    const QPoint centre = wanted.center();
    scroller->ensureVisible(centre.x(), centre.y(), wanted.width() / 2, wanted.height() / 2);
}

// Whether the focus came by the keyboard (Tab, Shift+Tab, a shortcut) or was
// put there by the program (a required field left empty): then the user looks
// for it, and the layout scrolls to show it. A click, a window's activation or
// a menu leave the view where it is: a control clicked on its visible part
// must not move away from under the pointer before the button is released.
bool ScrollsToFocus(Qt::FocusReason reason)
{
    switch (reason) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason:
    case Qt::OtherFocusReason:
        return true;
    default:
        return false;
    }
}

// Shows the control of a scroller's layout that takes the focus, as
// ScrollsToFocus says.
class FocusFollower : public QObject
{
public:
    explicit FocusFollower(QScrollArea* scroller) : QObject(scroller), mScroller(scroller)
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::FocusIn || !watched->isWidgetType() ||
            !ScrollsToFocus(static_cast<QFocusEvent*>(event)->reason()))
            return false;
        auto* now = static_cast<QWidget*>(watched);
        QWidget* layout = mScroller->widget();
        if (layout && layout->isAncestorOf(now))
            ShowStartOf(mScroller, QRect(now->mapTo(layout, QPoint(0, 0)), now->size()));
        return false;
    }

private:
    QScrollArea* mScroller;
};

// A scroll area that shows the part of its layout that holds the focus when
// the keyboard (or the program) puts it there.
QScrollArea* NewScroller(QWidget* parent)
{
    auto* scroller = new QScrollArea(parent);
    scroller->setObjectName(QLatin1String(WindowFit::ScrollerName));
    scroller->setFrameShape(QFrame::NoFrame);
    // The layout's own controls take the focus, in their own order.
    scroller->setFocusPolicy(Qt::NoFocus);
    scroller->setWidgetResizable(false);
    scroller->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    new FocusFollower(scroller);
    return scroller;
}

// The outer size of a scroll area showing a layout of size design in room:
// as much of the layout as fits, with a scroll bar along each side that needs
// one.
QSize ScrollerSize(const QSize& design, const QSize& room, int bar)
{
    bool sideways = false;
    bool upDown = false;
    // A scroll bar along one side takes room from the other: twice settles it.
    for (int round = 0; round < 2; ++round) {
        sideways = design.width() > room.width() - (upDown ? bar : 0);
        upDown = design.height() > room.height() - (sideways ? bar : 0);
    }
    const int width = std::min(design.width() + (upDown ? bar : 0), room.width());
    const int height = std::min(design.height() + (sideways ? bar : 0), room.height());
    // Never so small that nothing of the layout is left to scroll.
    return QSize(std::max(width, 4 * bar), std::max(height, 4 * bar));
}

// Moves the controls of a window without a central widget into body, which
// takes their place; their stacking order, visibility and focus order stay.
void MoveControlsInto(QWidget* window, QWidget* body)
{
    const QObjectList children = window->children();
    for (QObject* child : children) {
        auto* control = qobject_cast<QWidget*>(child);
        if (!control || control == body || control->isWindow() ||
            control->property(WindowFit::StaysOnWindowProperty).toBool())
            continue;
        const bool shown = control->isVisibleTo(window);
        control->setParent(body);
        control->setVisible(shown);
    }
}

} // namespace

namespace WindowFit {

QScrollArea* Scroller(const QWidget* window)
{
    return window ? window->findChild<QScrollArea*>(QLatin1String(ScrollerName)) : nullptr;
}

QMargins FrameMargins(const QWidget* window)
{
    const QMargins own = KnownFrame(window);
    if (!own.isNull())
        return own;
    // Window managers give every window with a title bar the same frame.
    const bool titled = HasTitleBar(window);
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (const QWidget* other : windows) {
        if (other != window && other->isVisible() && HasTitleBar(other) == titled) {
            const QMargins frame = KnownFrame(other);
            if (!frame.isNull())
                return frame;
        }
    }
    return titled ? TitledFrameAllowance : BareFrameAllowance;
}

void KeepFrameInside(QWidget* window)
{
    const std::optional<QRect> area = AvailableArea();
    if (!window || !area)
        return;
    const QRect frame = window->frameGeometry();
    if (area->contains(frame))
        return;
    // Right and bottom edges first, so that the left and top edges win.
    const int left = std::max(std::min(frame.left(), area->left() + area->width() - frame.width()),
                              area->left());
    const int top =
        std::max(std::min(frame.top(), area->top() + area->height() - frame.height()), area->top());
    // A window's position is that of its frame.
    window->move(left, top);
}

void Fit(QWidget* window)
{
    if (!window || window->property(FittedProperty).toBool())
        return;
    window->setProperty(FittedProperty, true);

    auto* main = qobject_cast<QMainWindow*>(window);
    QWidget* layoutRoot = main ? main->centralWidget() : window;
    if (!layoutRoot)
        return;

    // The texts, in the layout's fonts whatever the desktop's font size.
    layoutRoot->setFont(ControlFonts::System());
    ControlFonts::FitTexts(layoutRoot);

    auto* keeper = new FrameKeeper(window);
    // A window that opens while it is being shown has been shown already.
    if (window->isVisible())
        keeper->Later();

    const std::optional<QRect> area = AvailableArea();
    if (!area)
        return;
    if (window->layout())
        window->layout()->activate();
    const QSize design = layoutRoot->size();
    // What the window holds besides its layout (a main window's menu bar).
    const QSize chrome = main ? window->size() - design : QSize(0, 0);
    const QSize room = area->size().shrunkBy(FrameMargins(window)) - chrome;
    if (design.width() <= room.width() && design.height() <= room.height())
        return;

    const int bar = window->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, window);
    const QSize outer = ScrollerSize(design, room, bar);
    if (main) {
        QWidget* content = main->takeCentralWidget();
        QScrollArea* scroller = NewScroller(main);
        scroller->setWidget(content);
        scroller->setFixedSize(outer);
        main->setCentralWidget(scroller);
        if (main->layout())
            main->layout()->activate();
        return;
    }

    auto* body = new QWidget(window);
    body->setObjectName(QStringLiteral("FixedLayoutBody"));
    MoveControlsInto(window, body);
    body->setFixedSize(design);
    QScrollArea* scroller = NewScroller(window);
    scroller->setWidget(body);
    scroller->setGeometry(QRect(QPoint(0, 0), outer));
    window->setFixedSize(outer);
    scroller->show();
    // What stays on the window itself (a drawn edge) stays above the layout.
    for (QObject* child : window->children())
        if (child->property(StaysOnWindowProperty).toBool())
            static_cast<QWidget*>(child)->raise();
}

QScrollArea* ScrollText(QLabel* label)
{
    QWidget* parent = label->parentWidget();
    const bool shown = parent ? label->isVisibleTo(parent) : true;
    auto* scroller = new QScrollArea(parent);
    scroller->setObjectName(label->objectName() + QStringLiteral("_Scroller"));
    scroller->setGeometry(label->geometry());
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setFocusPolicy(Qt::NoFocus);
    scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroller->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The text wraps at the width the box leaves beside its scroll bar.
    scroller->setWidgetResizable(true);
    label->setWordWrap(true);
    label->setProperty(ControlFonts::ScrollsTextProperty, true);
    scroller->setWidget(label);
    // The label draws on whatever is behind the box, as it did on its own.
    label->setAutoFillBackground(false);
    scroller->viewport()->setAutoFillBackground(false);
    scroller->setVisible(shown);
    return scroller;
}

} // namespace WindowFit

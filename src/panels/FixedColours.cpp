/*
 * Keeps fixed-colour labels readable and draws window edges, treating the appearance as light when
 * no platform or appearance service is installed. The edge is a child covering its window: an
 * event filter resizes it with the window and raises it on show, so it stays above controls added
 * later.
 */
#include "panels/FixedColours.h"

#include "panels/WindowFit.h"
#include "platform/Platform.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QWidget>

namespace {

bool DarkAppearance()
{
    return Platform::isInstalled() && Platform::get().appearance &&
           Platform::get().appearance->isDarkAppearance();
}

// The edge: drawn over the whole window, sized with it.
class WindowEdge : public QWidget
{
public:
    explicit WindowEdge(QWidget* window) : QWidget(window)
    {
        setObjectName(QStringLiteral("WindowEdge"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        setProperty(WindowFit::StaysOnWindowProperty, true);
        setGeometry(window->rect());
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Only the window's own events matter; returning false lets every event reach the window
        // unchanged.
        if (watched == parent()) {
            if (event->type() == QEvent::Resize)
                setGeometry(parentWidget()->rect());
            else if (event->type() == QEvent::Show)
                raise();
        }
        return false;
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter g(this);
        const QColor background = parentWidget()->palette().color(QPalette::Window);
        g.setPen(FixedColours::EdgeColour(background));
        g.setBrush(Qt::NoBrush);
        // Shrinking by one at the right and bottom keeps the outline inside the widget: a 200 by
        // 100 edge draws to pixel (199, 99).
        g.drawRect(rect().adjusted(0, 0, -1, -1));
    }
};

} // namespace

namespace FixedColours {

void SetLabelColour(QLabel* label, const QColor& colour)
{
    QPalette palette = label->palette();
    const bool dark = DarkAppearance();
    for (const QPalette::ColorGroup group :
         {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::WindowText, colour);
        if (dark)
            palette.setColor(group, QPalette::Window, Qt::white);
    }
    label->setPalette(palette);
    if (dark) {
        label->setAutoFillBackground(true);
        label->setContentsMargins(3, 0, 3, 0);
    }
}

QColor EdgeColour(const QColor& background)
{
    // Split at half lightness: a white background (1.0) gets the darker grey, a black one (0.0)
    // the lighter.
    return background.lightnessF() >= 0.5 ? QColor(0x6e, 0x6e, 0x6e) : QColor(0xa8, 0xa8, 0xa8);
}

QWidget* AddEdge(QWidget* window)
{
    auto* edge = new WindowEdge(window);
    edge->raise();
    return edge;
}

} // namespace FixedColours

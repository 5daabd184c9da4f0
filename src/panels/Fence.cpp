/*
 * Paints the whole strip with a named colour fetched from the platform's appearance service at
 * each paint, so a switch between dark and light shows at the next repaint; filling every pixel is
 * why opaque painting is set.
 */
#include "panels/Fence.h"

#include "platform/Platform.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>

Fence::Fence(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
}

void Fence::Event_Paint(QPainter& g, const QRegion& areas)
{
    Q_UNUSED(areas);
    const AppearanceService& appearance = *Platform::get().appearance;
    const QColor color = appearance.namedColor(
        appearance.isDarkAppearance() ? QStringLiteral("underPageBackgroundColor")
                                      : QStringLiteral("secondaryContentBackgroundColor"));
    g.fillRect(QRect(0, 0, width(), height()), color);
}

void Fence::paintEvent(QPaintEvent* event)
{
    QPainter g(this);
    Event_Paint(g, event->region());
}

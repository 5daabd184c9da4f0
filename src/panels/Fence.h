#pragma once
// A strip that fills itself with one flat named system colour chosen by the
// current appearance: "underPageBackgroundColor" when dark,
// "secondaryContentBackgroundColor" otherwise. It repaints when the platform
// asks (exposure, resizing, and a palette change when the appearance
// changes: Qt's own handling), never from inside its own paint.

#include <QWidget>

class QPainter;

class Fence : public QWidget
{
    Q_OBJECT
public:
    explicit Fence(QWidget* parent = nullptr);

    // Fills (0, 0, width, height) with the appearance's colour; areas is not consulted.
    virtual void Event_Paint(QPainter& g, const QRegion& areas);

protected:
    void paintEvent(QPaintEvent* event) override;
};

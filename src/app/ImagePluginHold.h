#pragma once
// Keeps Qt's image-format plugins out of sight while the first window is
// built and painted. Qt's image reader asks every image-format plugin whether
// it reads a file, even one of a format Qt reads itself (the style's own
// pictures), so the first picture on the screen would load them all with
// their libraries. Nothing at start-up needs them: the plugin folders are
// hidden until the watched window has been painted once, and shown again
// then (or when the hold ends, whichever comes first).

#include <QObject>
#include <QPointer>
#include <QStringList>

class QWidget;

class ImagePluginHold : public QObject
{
    Q_OBJECT
public:
    // Hides the plugin folders.
    ImagePluginHold();
    // Shows them again, when that has not happened yet.
    ~ImagePluginHold() override;

    // Shows the plugin folders again once window has been painted.
    void ReleaseAfterFirstPaint(QWidget* window);
    void Release();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QStringList mPaths;
    QPointer<QWidget> mWindow;
    bool mHolding = false;
};

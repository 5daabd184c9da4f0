#pragma once
// The local-network search window, reached through its shared instance. For
// now it only opens modally over its parent and closes again (Cancel, Escape
// or the close box); browsing the network comes with the search itself.

#include <QDialog>

class Window_SerchLocalNet : public QDialog
{
    Q_OBJECT
public:
    // The open search window, or a new one when none is open.
    static Window_SerchLocalNet* instance();
    // The open search window, or null. Never makes one.
    static Window_SerchLocalNet* existing();

    ~Window_SerchLocalNet() override;

    // Shows the window modally over parent; returns once it has closed.
    void ShowModalWithin(QWidget* parent);

private:
    Window_SerchLocalNet();
};

#pragma once
// Acting on a dialog that the code under test shows modally: the caller
// blocks in the dialog's own event loop, so the test's steps run from a timer
// once the dialog shows. A dialog still open after a generous limit is
// rejected, so that a failing test ends instead of hanging.

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>

namespace ModalDialog {

constexpr int Limit = 10000;

// A main window that closed in an earlier test asked the application to quit;
// that request would end any later modal loop at once. The application's own
// loop, run briefly, takes it and leaves none behind.
inline void ClearPendingQuit()
{
    // exit, not quit: quit would close the windows first.
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
}

// Runs act once on the first visible modal dialog of class D to appear from
// now on; afterwards rejects it if act left it open past the limit.
template <typename D> void WhenShown(std::function<void(D*)> act)
{
    ClearPendingQuit();
    auto* poll = new QTimer;
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    QObject::connect(poll, &QTimer::timeout, [poll, clock, act] {
        D* found = nullptr;
        for (QWidget* w : QApplication::allWidgets()) {
            auto* d = qobject_cast<D*>(w);
            if (d && d->isVisible() && d->isModal())
                found = d;
        }
        if (!found && clock->elapsed() < Limit)
            return;
        poll->stop();
        poll->deleteLater();
        if (!found)
            return;
        QPointer<D> dialog(found);
        act(found);
        QTimer::singleShot(Limit, [dialog] {
            if (dialog && dialog->isVisible())
                dialog->reject();
        });
    });
    poll->start(10);
}

} // namespace ModalDialog

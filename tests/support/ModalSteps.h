#pragma once
// Acting inside a modal dialog that a press opens: the press's handler does
// not return until the dialog closes, so the steps run from inside the
// dialog's own event loop.

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>

#include <functional>

// Runs steps on the first visible top-level QDialog named name, from inside
// the event loop that shows it, and closes the dialog afterwards (also when
// a step failed). Arm it before the press that opens the dialog.
inline void WhenDialogUp(const QString& name, std::function<void(QDialog*)> steps)
{
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, name, steps] {
        QDialog* found = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == name && w->isVisible())
                found = qobject_cast<QDialog*>(w);
        if (!found)
            return;
        poll->stop();
        poll->deleteLater();
        QPointer<QDialog> dialog(found);
        steps(found);
        if (dialog)
            dialog->reject();
    });
    poll->start(20);
}

/*
 * Opens the unmount dialog for one mount root on a shared background shell.
 */
#include "mount/gui/UnMountProcess.h"

#include "core/AsyncShellClass.h"
#include "core/BMString.h"
#include "mount/gui/Window_UnMountDialog.h"

#include <QDir>

UnMountProcess::UnMountProcess(const QString& path, std::shared_ptr<AsyncShellClass> shell)
    : mAsyncShell(std::move(shell)), mMountPoint(QDir::toNativeSeparators(path))
{
}

void UnMountProcess::ShowUnMountDialog(QWidget* parent)
{
    const QString text = BMString::FormatString(QStringLiteral("'%s'"), {mMountPoint});
    auto* dialog = new Window_UnMountDialog(text, mAsyncShell);
    // The dialog's timers start before exec, so its console picks up shell output from the first
    // tick.
    dialog->setAttribute(Qt::WA_DeleteOnClose); // destroyed once it has closed
    dialog->StartTimer();
    if (parent) {
        // Passing the dialog's own flags keeps it a separate dialog window rather than a child
        // widget inside parent.
        dialog->setParent(parent, dialog->windowFlags());
        dialog->setWindowModality(Qt::WindowModal);
    } else {
        dialog->setWindowModality(Qt::ApplicationModal);
    }
    dialog->exec();
}

#pragma once
// Opens the unmount dialog for a mount root and a shell.

#include <QString>

#include <memory>

class AsyncShellClass;
class QWidget;

class UnMountProcess
{
public:
    // path: the mount root ("/Volumes"); shell: the background shell, which
    // the dialog works on while it is open.
    UnMountProcess(const QString& path, std::shared_ptr<AsyncShellClass> shell);

    // Shows the unmount dialog modally over parent, its console's timers
    // running; returns once it has closed (it is destroyed then).
    void ShowUnMountDialog(QWidget* parent);

private:
    std::shared_ptr<AsyncShellClass> mAsyncShell;
    QString mMountPoint;
};

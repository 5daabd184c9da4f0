#include "platform/gui/WidgetServices.h"

#include "platform/AppStandIns.h"
#include "platform/DesktopServices.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QStyle>

void WidgetBeep::beep()
{
    QApplication::beep();
}

void WidgetMessageBox::showMessage(const QString& text)
{
    // A box with no icon, titled with the application's name and holding a single Ok button; exec
    // blocks until it is dismissed.
    QMessageBox box(QMessageBox::NoIcon, QCoreApplication::applicationName(), text,
                    QMessageBox::Ok);
    box.exec();
}

QString WidgetFileDialogs::openFile(QWidget* parent, const QString& title, const QString& directory,
                                    const QString& filter, bool showHidden)
{
    QFileDialog dialog(parent, title, directory, filter);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    if (showHidden) {
        // The native dialogs do not all honour the hidden filter; Qt's own does.
        dialog.setOption(QFileDialog::DontUseNativeDialog, true);
        // Hidden is added to the current filter rather than replacing it, so the entries the
        // dialog already lists stay listed.
        dialog.setFilter(dialog.filter() | QDir::Hidden);
    }
    // A rejected dialog and an empty selection both give an empty string; otherwise the first
    // selected path is returned.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

QString WidgetFileDialogs::saveFile(QWidget* parent, const QString& title, const QString& directory,
                                    const QString& suggestedName)
{
    QFileDialog dialog(parent, title, directory);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Pre-fills the name field; the user may still change it or the folder.
    dialog.selectFile(suggestedName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

QPixmap StyleIcons::alertIcon(Kind kind, int size) const
{
    // Starts as the information icon, so a Kind not handled in the switch still gets an icon.
    QStyle::StandardPixmap sp = QStyle::SP_MessageBoxInformation;
    switch (kind) {
    case Kind::Note:
        sp = QStyle::SP_MessageBoxInformation;
        break;
    case Kind::Stop:
        sp = QStyle::SP_MessageBoxCritical;
        break;
    case Kind::Caution:
        sp = QStyle::SP_MessageBoxWarning;
        break;
    }
    // A square pixmap of size by size pixels, drawn from the application's current style.
    return QApplication::style()->standardIcon(sp).pixmap(size, size);
}

std::unique_ptr<Platform> createPlatform()
{
    auto p = std::make_unique<Platform>();
    p->keys = std::make_unique<DesktopKeyState>();
    p->pointer = std::make_unique<DesktopPointer>();
    p->beeper = std::make_unique<WidgetBeep>();
    p->messageBox = std::make_unique<WidgetMessageBox>();
    p->fileDialogs = std::make_unique<WidgetFileDialogs>();
    p->clipboard = std::make_unique<DesktopClipboard>();
    p->clock = std::make_unique<SystemClock>();
    p->environment = std::make_unique<ProcessEnvironment>();
    // Filled before the launcher, whose setup below reads p->folders.
    p->folders = createFolders();
    p->appearance = std::make_unique<PaletteAppearance>();
    p->icons = std::make_unique<StyleIcons>();
    p->displays = std::make_unique<GuiDisplays>();
    p->urls = std::make_unique<DesktopUrls>();
    p->keychains = std::make_unique<KeyringFolderKeychains>();
    p->mounts = std::make_unique<SystemMountTable>();
#ifdef Q_OS_MACOS
    p->launcher = std::make_unique<SystemLauncher>();
    p->networkTools = std::make_unique<SystemNetworkTools>();
#else
    // Outside macOS the launcher is rooted at AppStandIns::Root of the application data folder and
    // prepared from the resources folder before it is stored. The network tools program is
    // expected next to the executable, under ProgramName().
    auto launcher =
        std::make_unique<StandInLauncher>(AppStandIns::Root(p->folders->applicationDataFolder()));
    launcher->prepare(p->folders->resourcesFolder());
    p->launcher = std::move(launcher);
    p->networkTools = std::make_unique<StandInNetworkTools>(
        QDir(QCoreApplication::applicationDirPath()).filePath(StandInNetworkTools::ProgramName()));
#endif
    return p;
}

std::unique_ptr<FolderService> createFolders()
{
    return std::make_unique<DesktopFolders>();
}

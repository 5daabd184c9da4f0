#pragma once
// Platform services that need widgets, and the one place where the running
// program's platform is put together.

#include "platform/Platform.h"

class WidgetBeep : public BeepService
{
public:
    void beep() override;
};

class WidgetMessageBox : public MessageBoxService
{
public:
    void showMessage(const QString& text) override;
};

class WidgetFileDialogs : public FileDialogService
{
public:
    QString openFile(QWidget* parent, const QString& title, const QString& directory,
                     const QString& filter, bool showHidden) override;
    QString saveFile(QWidget* parent, const QString& title, const QString& directory,
                     const QString& suggestedName) override;
};

class StyleIcons : public SystemIconService
{
public:
    QPixmap alertIcon(Kind kind, int size) const override;
};

// The platform of the running program (Linux or macOS).
std::unique_ptr<Platform> createPlatform();
// Its folders alone: usable before the application object exists.
std::unique_ptr<FolderService> createFolders();

#pragma once
// The application's one main window.

#include "core/ServerInfo.h"

#include <QList>
#include <QMainWindow>

#include <memory>

class Window_Main : public QMainWindow
{
    Q_OBJECT
public:
    // The open main window; when none is open, a new one is made, opened and shown.
    static Window_Main* instance();
    // The open main window, or null. Never makes one.
    static Window_Main* existing();

    ~Window_Main() override;

    // The working list of registered servers: what adding, removing and saving act on.
    std::shared_ptr<QList<ServerInfo>> mRegisteredServerList =
        std::make_shared<QList<ServerInfo>>();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    Window_Main();
    void Event_Opening();
    void Event_Closing();
};

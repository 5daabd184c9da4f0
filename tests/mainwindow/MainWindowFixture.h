/*
 * Builds one test's setting in this order: the fake platform's display area, then an App with
 * version data and the given servers adopted into its registered list, then the window from
 * Window_Main::instance(). The helpers reach that window's panels, server list and the store file
 * path under the fake app-data folder. Destruction closes and deletes the window before resetting
 * the global prompt stack and async shell. Copying is disabled, so only one fixture owns a given
 * window and app.
 */
#pragma once
// The application object and a fresh main window over a fake platform, with
// the registered servers that start-up loaded and the first display's area.

#include "FakePlatform.h"
#include "core/GlobalsShell.h"
#include "core/ServerInfo.h"
#include "core/ServerStore.h"
#include "core/gui/App.h"
#include "mainwindow/Window_Main.h"
#include "panels/AltBGColor_ListBox.h"
#include "panels/Container_BasicPanel.h"
#include "panels/Container_BevelBtn.h"
#include "panels/Container_ExpeartPanel.h"

#include <QCoreApplication>
#include <QDir>
#include <QPointer>
#include <QTest>

#include <memory>
#include <optional>

class MainWindowFixture
{
public:
    // display is optional, so a test can pass std::nullopt to give the fake platform no display
    // area; the default is a 1920 by 1050 area at the origin.
    explicit MainWindowFixture(const QList<ServerInfo>& loaded = {},
                               std::optional<QRect> display = QRect(0, 0, 1920, 1050))
    {
        fake.displays.area = display;
        app = std::make_unique<App>();
        app->SetVersionData();
        app->mServerRegList->Adopt(loaded);
        window = Window_Main::instance();
    }
    ~MainWindowFixture()
    {
        Close();
        Globals::mPromptStack.reset();
        Globals::mAsyncShell.reset();
    }
    MainWindowFixture(const MainWindowFixture&) = delete;
    MainWindowFixture& operator=(const MainWindowFixture&) = delete;

    void Close()
    {
        // The QPointer turns null once the window is destroyed, so a second Close, or one after
        // the window went away elsewhere, does nothing.
        if (window) {
            window->close();
            // If closing queued the window's deletion, this runs it now, the QPointer becomes null
            // and the delete below gets null, which does nothing; otherwise the delete destroys
            // the window here.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            delete window.data();
        }
    }

    Container_BasicPanel* Basic() const { return window->Container_BasicPanel1(); }
    Container_ExpeartPanel* Expert() const { return window->Container_ExpeartPanel1(); }
    Container_BevelBtn* Switch() const { return window->Container_BevelBtn1(); }
    AltBGColor_ListBox* List() const { return window->ListBox_ServerList(); }

    // Whether the window became the active one.
    bool Active() const { return QTest::qWaitForWindowActive(window); }
    // Presses the switch's Expert button and waits until that panel is in place.
    void ShowExpert() const
    {
        QTest::mouseClick(Switch()->BevelButton_Expeart(), Qt::LeftButton);
        // Polls until the Expert panel sits at (20, 250), failing the test after 5000 ms.
        QTRY_COMPARE_WITH_TIMEOUT(Expert()->pos(), QPoint(20, 250), 5000);
    }

    void Select(int row) const
    {
        // A negative row clears the selection; any other row selects that whole top-level row as
        // current.
        if (row < 0)
            List()->clearSelection();
        else
            List()->setCurrentItem(List()->topLevelItem(row), 0,
                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    // Column-0 text of each top-level list item, top to bottom, as displayed.
    QStringList Rows() const
    {
        QStringList out;
        for (int i = 0; i < List()->topLevelItemCount(); ++i)
            out << List()->topLevelItem(i)->text(0);
        return out;
    }
    // The identifications held by the window's registered server list, to compare with what Rows
    // displays.
    QStringList Ids() const
    {
        QStringList out;
        for (const ServerInfo& s : window->mRegisteredServerList->Servers())
            out << s.mIdentification;
        return out;
    }
    QString StoreFile() const
    {
        return QDir(ServerStore::StoreFolder(fake.folders.appData))
            .filePath(ServerStore::StoreFileName());
    }

    FakePlatform fake;
    std::unique_ptr<App> app;
    QPointer<Window_Main> window;
};

// The main window's registered-server list and the local-side suggestion.
//
// The working list mRegisteredServerList and the list box stay in step: row i
// shows entry i. Only AddToServerList and RemoveFromServerList change them,
// always together, at the end or at the same index; the list saves each
// change itself.

#include "mainwindow/Window_Main.h"

#include "core/BMString.h"
#include "core/GlobalsRoutines.h"
#include "core/gui/App.h"
#include "mainwindow/MainWindowRules.h"
#include "mainwindow/Window_ConfiremAddServer.h"
#include "mainwindow/Window_ConfiremRemoveServer.h"
#include "panels/AltBGColor_ListBox.h"
#include "panels/Container_BasicPanel.h"
#include "panels/ControlPlacement.h"
#include "panels/ImageWell.h"
#include "panels/OptionCB_WithTextField.h"
#include "platform/Platform.h"

#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QImage>
#include <QImageReader>
#include <QLineEdit>
#include <QSignalBlocker>

namespace {
constexpr int ServerListRowHeight = 22;
// The default volume icon in the application's resources.
const QString DefaultVolumeIcon = QStringLiteral("sshfs.icns");
} // namespace

void Window_Main::AddServerRow(const QStringList& cells)
{
    auto* row = new QTreeWidgetItem(cells);
    row->setSizeHint(0, QSize(0, ServerListRowHeight));
    mListBox_ServerList->addTopLevelItem(row);
}

void Window_Main::ListBox_ServerList_Opening()
{
    // The application object's list, loaded at start-up, is the one the
    // window shows and changes.
    if (const App* app = App::instance())
        mRegisteredServerList = app->mServerRegList;

    for (const ServerInfo& server : mRegisteredServerList->Servers())
        AddServerRow({server.mIdentification, server.mServerNameOrIP, server.mUserName,
                      server.mDirectoryPath});

    // No column sorts.
    mListBox_ServerList->setSortingEnabled(false);
    mListBox_ServerList->header()->setSortIndicatorShown(false);
}

void Window_Main::ListBox_ServerList_SelectionChanged()
{
    const int row = SelectedServerRow();
    const QList<ServerInfo>& servers = mRegisteredServerList->Servers();
    if (row < 0 || row >= servers.size())
        return;
    const ServerInfo server = servers.at(row);

    Container_BasicPanel* basic = mContainer_BasicPanel1;
    SetTextShowingStart(basic->TF_ID(), server.mIdentification);
    SetTextShowingStart(basic->TF_ServerNameOrIP(), server.mServerNameOrIP);
    SetTextShowingStart(basic->TF_UserName(), server.mUserName);
    SetTextShowingStart(basic->TF_ServerPath(), server.mDirectoryPath.trimmed());

    // An entry without an icon leaves the panel's icon as it was.
    if (!server.mIconFilePath.isEmpty()) {
        const QFileInfo item(server.mIconFilePath.trimmed());
        const QString nativePath = QDir::toNativeSeparators(item.filePath());
        if (!nativePath.endsWith(QLatin1Char('/')) && !item.isDir())
            SetTextShowingStart(basic->TF_IconFilePath(), nativePath);
        if (item.exists()) {
            // A file that is no readable picture leaves the well empty.
            basic->ImageViewer_IconPlace()->SetImage(QImageReader(item.filePath()).read());
            basic->CheckBox_SelectIconFile()->setChecked(true);
        } else {
            basic->CheckBox_SelectIconFile()->setChecked(false);
        }
    }

    GenerateCliantInfoFromServerInfo();
}

void Window_Main::Btn_RemoveServer_Pressed()
{
    Window_ConfiremRemoveServer::instance()->ShowModalOver(this);
}

void Window_Main::Btn_AddServer_Pressed()
{
    Window_ConfiremAddServer::instance()->ShowModalOver(this);
}

void Window_Main::AddToServerList()
{
    Container_BasicPanel* basic = mContainer_BasicPanel1;

    ServerInfo server;
    server.mIdentification = basic->TF_ID()->text().trimmed();
    server.mServerNameOrIP = basic->TF_ServerNameOrIP()->text().trimmed();
    server.mDirectoryPath = basic->TF_ServerPath()->text().trimmed();
    server.mUserName = basic->TF_UserName()->text().trimmed();

    if (basic->CheckBox_SelectIconFile()->isChecked()) {
        server.mIconFilePath = basic->TF_IconFilePath()->text().trimmed();
    } else {
        const QFileInfo icon(
            QDir(Platform::get().folders->resourcesFolder()).filePath(DefaultVolumeIcon));
        if (icon.exists())
            server.mIconFilePath = QDir::toNativeSeparators(icon.absoluteFilePath());
    }

    // The row shows the fields as typed; the record holds them trimmed.
    AddServerRow({basic->TF_ID()->text(), basic->TF_ServerNameOrIP()->text(),
                  basic->TF_UserName()->text(), basic->TF_ServerPath()->text()});
    mRegisteredServerList->Add(server);
}

void Window_Main::RemoveFromServerList()
{
    const int row = SelectedServerRow();
    // Nothing selected: nothing to take out.
    if (row < 0 || row >= mListBox_ServerList->topLevelItemCount())
        return;

    {
        // Taking out the selected row would make a neighbour current and
        // selected, and the selection handler would fill the panel from an
        // entry that is about to move. The row goes with the list box quiet,
        // and nothing is selected afterwards.
        const QSignalBlocker quiet(mListBox_ServerList);
        const QSignalBlocker quietSelection(mListBox_ServerList->selectionModel());
        mListBox_ServerList->clearSelection();
        mListBox_ServerList->setCurrentItem(nullptr);
        delete mListBox_ServerList->takeTopLevelItem(row);
        mListBox_ServerList->clearSelection();
        mListBox_ServerList->setCurrentItem(nullptr);
    }
    // The record at once after its row, before anything else runs: its save
    // may tell of a failure, and the list box is no longer quiet then.
    mRegisteredServerList->Remove(row);
    mListBox_ServerList->viewport()->update();
}

void Window_Main::GenerateCliantInfoFromServerInfo()
{
    Container_BasicPanel* basic = mContainer_BasicPanel1;
    QLineEdit* server = basic->TF_ServerNameOrIP();
    if (server->text().trimmed().isEmpty()) {
        Platform::get().beeper->beep();
        server->setFocus(Qt::OtherFocusReason);
        return;
    }

    const QString name = MainWindowRules::SuggestedLocalName(basic->TF_ServerPath()->text());

    SetTextShowingStart(
        basic->TF_MountPoint(),
        BMString::FormatString(QStringLiteral("%s-%s"), {name, Globals::GenerateDateTimeString()}));
    SetTextShowingStart(basic->TF_VolumeName(),
                        BMString::FormatString(QStringLiteral("%s@%s"), {name, server->text()}));
    if (mActions) {
        mActions->SetMountPoint(basic->TF_MountPoint()->text());
        mActions->SetVolumeName(basic->TF_VolumeName()->text());
    }
}

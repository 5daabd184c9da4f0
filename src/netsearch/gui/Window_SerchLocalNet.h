#pragma once
// The local-network search window: lists the SSH services that a service
// browse finds, each with the name of the network service on whose interface
// it was seen and a host name made of the instance name and the domain.
// Select writes the chosen row into the Basic panel's identifier and server
// fields and closes the window; Cancel closes it. Everything the window makes
// (interface lists, browse, chore) lives only while it is open: closing it,
// or the application quitting while it is open, ends the browse and all it
// started.
//
// The list follows the record texts: it is rebuilt whenever they differ from
// those it was last built from (also when every service has gone, which
// empties it). A selected row stays selected through rebuilds while a row
// with the same two cells is rebuilt. The rows of a rebuild are made a slice
// at a time, with the event loop turning in between, and then replace the
// list's rows at once, so that thousands of services never hold the window
// up.
//
// Its menu accessors answer the entries of the shared menu bar.

#include "core/gui/MenuBarItems.h"
#include "core/gui/SharedWindow.h"

#include <QDialog>
#include <QHash>
#include <QList>
#include <QStringList>

#include <memory>

class AltBGColor_ListBox;
class NetInterfaceInfo;
class QPushButton;
class QTimer;
class QTreeWidgetItem;

namespace mDNS {
class mDNS_Search;
class mDnsChore;
} // namespace mDNS

class Window_SerchLocalNet : public QDialog,
                             public SharedWindow<Window_SerchLocalNet>,
                             public MenuBarItems
{
    Q_OBJECT
public:
    // instance(): the open search window, or a new one when none is open;
    // closing ends it. existing(): the open search window, or null; never
    // makes one.

    ~Window_SerchLocalNet() override;

    // Opens the window modally over parent; returns once it has closed (and
    // been destroyed).
    void ShowModalWithin(QWidget* parent);

    AltBGColor_ListBox* ListBox_SearchLocalNet() const { return mListBox_SearchLocalNet; }
    QPushButton* Btn_Select() const { return mBtn_Select; }
    QPushButton* Btn_Cancel() const { return mBtn_Cancel; }

    void Btn_Select_Pressed();
    void Btn_Cancel_Pressed();
    void ListBox_SearchLocalNet_SelectionChanged();
    void Timer_ListUpdate_Action();

    // The browse, while the window is open (null before its opening).
    mDNS::mDNS_Search* Search() const { return mDNS_Search.get(); }
    // The interface lists, while the window is open.
    NetInterfaceInfo* InterfaceInfo() const { return mNetworkInterfaceInfo.get(); }

    // The major version at and above which the interface lists number only
    // the active interfaces.
    static constexpr int NewNumberingMajorVersion = 27;

    // Places the window over its parent and starts the browse.
    void Event_Opening();

    // The most record texts whose rows one turn of the event loop makes.
    static constexpr qsizetype RowsPerSlice = 500;

private:
    friend class SharedWindow<Window_SerchLocalNet>;
    Window_SerchLocalNet();
    // Ends the browse and drops what the opening made.
    void Release();
    // Makes the next slice of the rows being built; once all are made they
    // replace the list's rows.
    void BuildRows();
    // Drops the rows being built.
    void DropBuild();

    QPushButton* mBtn_Select = nullptr;
    QPushButton* mBtn_Cancel = nullptr;
    AltBGColor_ListBox* mListBox_SearchLocalNet = nullptr;
    QTimer* mTimer_ListUpdate = nullptr;

    std::unique_ptr<NetInterfaceInfo> mNetworkInterfaceInfo;
    std::unique_ptr<mDNS::mDNS_Search> mDNS_Search;
    std::unique_ptr<mDNS::mDnsChore> mDNSChore;
    QString mSelectedRawStr;
    QStringList mShownRecords; // the record texts the rows were built from

    // A rebuild under way: its record texts, how many of them are done, the
    // rows made so far, and the service name of each interface number.
    QStringList mBuildRecords;
    qsizetype mBuildDone = 0;
    QList<QTreeWidgetItem*> mBuildRows;
    QHash<qint64, QString> mBuildServices;
    bool mBuilding = false;
    QTimer* mNextRows = nullptr; // the next slice's turn
};

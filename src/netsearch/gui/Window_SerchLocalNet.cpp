/*
 * Builds the search dialog, its list and two timers, and on opening picks the interface-list
 * variant by system version. It then starts an "_ssh._tcp." browse and prepares a chore on it. A
 * repeating timer compares the browse's record texts with those shown or being built and, on any
 * difference, starts a rebuild. BuildRows makes the rows in slices driven by a zero-interval
 * timer, caches the service name of each interface number, and swaps the finished rows in at once.
 * Release tears all of it down, from the destructor and also when the application quits.
 */
#include "netsearch/gui/Window_SerchLocalNet.h"

#include "core/TextStrings.h"
#include "core/gui/BMUtility.h"
#include "netsearch/NetInterfaceInfo.h"
#include "netsearch/mDNS.h"
#include "panels/AltBGColor_ListBox.h"
#include "panels/Container_BasicPanel.h"
#include "panels/MainWindowServices.h"
#include "panels/WindowFit.h"
#include "platform/Platform.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVersionNumber>

#include <algorithm>

namespace {
// Answers 0 without a platform, its environment or a readable version, so the test at opening then
// picks the plain numbering; "27.1" gives 27.
int SystemMajorVersion()
{
    if (!Platform::isInstalled() || !Platform::get().environment)
        return 0;
    return QVersionNumber::fromString(Platform::get().environment->operatingSystemVersion())
        .majorVersion();
}

bool VersionDecidesNumbering()
{
    // A platform's tools can answer false, so that the plain numbering holds whatever the version.
    return !Platform::isInstalled() || !Platform::get().networkTools ||
           Platform::get().networkTools->versionDecidesNumbering();
}
} // namespace

Window_SerchLocalNet::Window_SerchLocalNet()
{
    setObjectName(QStringLiteral("Window_SerchLocalNet"));
    setAttribute(Qt::WA_DeleteOnClose);
    // A title bar without close, minimize or zoom buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(640, 220);
    setWindowTitle(Strings::Window_SearchLocalNet());

    mBtn_Select = new QPushButton(CommonUIStrings::Btn_Select(), this);
    mBtn_Select->setObjectName(QStringLiteral("Btn_Select"));
    mBtn_Select->setGeometry(540, 180, 80, 20);
    mBtn_Select->setDefault(true);
    connect(mBtn_Select, &QPushButton::clicked, this, &Window_SerchLocalNet::Btn_Select_Pressed);

    mBtn_Cancel = new QPushButton(CommonUIStrings::Btn_Cancel(), this);
    mBtn_Cancel->setObjectName(QStringLiteral("Btn_Cancel"));
    mBtn_Cancel->setGeometry(437, 180, 80, 20);
    mBtn_Cancel->setAutoDefault(false);
    connect(mBtn_Cancel, &QPushButton::clicked, this, &Window_SerchLocalNet::Btn_Cancel_Pressed);

    mListBox_SearchLocalNet = new AltBGColor_ListBox(this);
    AltBGColor_ListBox* list = mListBox_SearchLocalNet;
    list->setObjectName(QStringLiteral("ListBox_SearchLocalNet"));
    list->setGeometry(20, 20, 600, 140);
    list->SetUpFixedColumns(
        {Strings::SearchLocalNet_IFTitle(), Strings::SearchLocalNet_ServerName()});
    list->setColumnWidth(0, list->width() * 40 / 100); // "40%,60%"
    connect(list, &QTreeWidget::itemSelectionChanged, this,
            &Window_SerchLocalNet::ListBox_SearchLocalNet_SelectionChanged);

    mTimer_ListUpdate = new QTimer(this);
    mTimer_ListUpdate->setObjectName(QStringLiteral("Timer_ListUpdate"));
    // The timer runs from construction on; until Event_Opening has made the browse and the lists,
    // each tick returns at once.
    mTimer_ListUpdate->setInterval(500);
    mTimer_ListUpdate->setSingleShot(false);
    connect(mTimer_ListUpdate, &QTimer::timeout, this,
            &Window_SerchLocalNet::Timer_ListUpdate_Action);
    mTimer_ListUpdate->start();

    mNextRows = new QTimer(this);
    mNextRows->setSingleShot(true);
    // A zero-interval single shot fires on the next turn of the event loop, so input is handled
    // between slices.
    mNextRows->setInterval(0);
    connect(mNextRows, &QTimer::timeout, this, &Window_SerchLocalNet::BuildRows);

    // Quitting with the window open must not leave the browse running.
    connect(qApp, &QCoreApplication::aboutToQuit, this, &Window_SerchLocalNet::Release);
}

Window_SerchLocalNet::~Window_SerchLocalNet()
{
    Release();
}

void Window_SerchLocalNet::Release()
{
    // Release can run twice (on quitting, then in the destructor); every step here is harmless the
    // second time. The chore was given the browse's pointer at opening, so it goes before the
    // browse.
    mTimer_ListUpdate->stop();
    DropBuild();
    mDNSChore.reset();
    mDNS_Search.reset(); // ends the browse's process and everything it started
    mNetworkInterfaceInfo.reset();
}

void Window_SerchLocalNet::ShowModalWithin(QWidget* parent)
{
    // Passing the current flags keeps it a dialog; setParent without flags would reset them.
    if (parent)
        setParent(parent, windowFlags());
    Event_Opening();
    setWindowModality(Qt::WindowModal);
    exec();
}

void Window_SerchLocalNet::Event_Opening()
{
    WindowFit::Fit(this);
    if (parentWidget())
        BMUtility::SetWindowPositionFromParent(parentWidget(), this);
    // Version 27 with default tools takes NetInterfaceInfo_macOS27; version 26, or a version of 0,
    // takes NetInterfaceInfo.
    if (VersionDecidesNumbering() && SystemMajorVersion() >= NewNumberingMajorVersion)
        mNetworkInterfaceInfo = std::make_unique<NetInterfaceInfo_macOS27>();
    else
        mNetworkInterfaceInfo = std::make_unique<NetInterfaceInfo>();
    mDNS_Search = std::make_unique<mDNS::mDNS_Search>();
    mDNSChore = std::make_unique<mDNS::mDnsChore>();
    mDNS_Search->StartSearch(QStringLiteral("_ssh._tcp."));
    mDNSChore->Prepare(mDNS_Search.get(), 500);
    mDNSChore->StartTimer();
    mSelectedRawStr.clear();
}

void Window_SerchLocalNet::Timer_ListUpdate_Action()
{
    if (!mDNS_Search || !mNetworkInterfaceInfo)
        return;
    const QStringList& records = mDNS_Search->GetListStr();
    // The texts, not only their number: one service may have gone and another
    // come between two ticks.
    if (mBuilding ? records == mBuildRecords : records == mShownRecords)
        return;
    DropBuild();
    // If the shown rows are for A, a build for A+B is under way, and the browse goes back to A,
    // the build is dropped and the rows stay.
    if (records == mShownRecords)
        return; // back to what the rows show
    mBuildRecords = records;
    mBuilding = true;
    BuildRows();
}

void Window_SerchLocalNet::DropBuild()
{
    mNextRows->stop();
    qDeleteAll(mBuildRows);
    mBuildRows.clear();
    mBuildRecords.clear();
    mBuildServices.clear();
    mBuildDone = 0;
    mBuilding = false;
}

void Window_SerchLocalNet::BuildRows()
{
    if (!mBuilding || !mNetworkInterfaceInfo)
        return;
    // With 1200 records the slices end at 500, 1000 and 1200: three turns of the event loop.
    const qsizetype end = std::min(mBuildRecords.size(), mBuildDone + RowsPerSlice);
    for (; mBuildDone < end; ++mBuildDone) {
        const std::optional<mDNS::RecordFields> fields =
            mDNS::ParseRecordText(mBuildRecords.at(mBuildDone));
        if (!fields)
            continue;
        // The lists answer the same for a number throughout a rebuild.
        auto known = mBuildServices.constFind(fields->interfaceNumber);
        if (known == mBuildServices.constEnd())
            known =
                mBuildServices.insert(fields->interfaceNumber,
                                      mNetworkInterfaceInfo->GetNetConfigName(
                                          mNetworkInterfaceInfo->GetIFID(fields->interfaceNumber)));
        if (known.value().isEmpty())
            continue;
        mBuildRows << new QTreeWidgetItem(QStringList{known.value(), fields->hostName});
    }
    if (mBuildDone < mBuildRecords.size()) {
        mNextRows->start();
        return;
    }

    // All made: they replace the rows at once (one by one, the list would
    // update itself for each). When two rows match the selection, the later
    // one is selected.
    QTreeWidgetItem* selected = nullptr;
    for (QTreeWidgetItem* row : std::as_const(mBuildRows))
        if (mSelectedRawStr.compare(row->text(0) + row->text(1), Qt::CaseInsensitive) == 0)
            selected = row;
    AltBGColor_ListBox* list = mListBox_SearchLocalNet;
    // clear deletes the old rows.
    list->clear();
    list->addTopLevelItems(mBuildRows);
    if (selected)
        list->setCurrentItem(selected);
    mShownRecords = mBuildRecords;
    // Emptied before DropBuild so that qDeleteAll does not delete the rows the list now holds.
    mBuildRows.clear(); // the list's now
    DropBuild();
}

void Window_SerchLocalNet::ListBox_SearchLocalNet_SelectionChanged()
{
    const QList<QTreeWidgetItem*> selected = mListBox_SearchLocalNet->selectedItems();
    // An empty selection leaves the remembered text as it is, so a rebuild's clearing of the list
    // does not forget it.
    if (!selected.isEmpty())
        mSelectedRawStr = selected.first()->text(0) + selected.first()->text(1);
}

void Window_SerchLocalNet::Btn_Select_Pressed()
{
    const QList<QTreeWidgetItem*> selected = mListBox_SearchLocalNet->selectedItems();
    MainWindowServices* window = MainWindowServices::Current();
    auto* panel =
        window ? dynamic_cast<Container_BasicPanel*>(window->Container_BasicPanel1()) : nullptr;
    if (!selected.isEmpty() && panel) {
        panel->TF_ID()->setText(selected.first()->text(0));
        panel->TF_ServerNameOrIP()->setText(selected.first()->text(1));
    }
    // With WA_DeleteOnClose set, closing destroys the window, whose destructor ends the browse.
    close();
}

void Window_SerchLocalNet::Btn_Cancel_Pressed()
{
    close();
}

// The search window: its layout, the rows it builds from the browse (service
// names from the interface lists, host names from the records), how the rows
// follow services coming and going, what Select and Cancel write into the
// Basic panel, that no browse process outlives the window, and its accessors
// of the shared menu bar's entries.

#include "../panels/PanelWindow.h"
#include "MenuItemAccessors.h"
#include "SearchFixture.h"
#include "core/AsyncShellClass.h"
#include "netsearch/NetInterfaceInfo.h"
#include "netsearch/gui/Window_SerchLocalNet.h"
#include "netsearch/mDNS.h"
#include "panels/AltBGColor_ListBox.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>

using namespace SearchFixture;

namespace {
// Timeout in milliseconds for every QTRY_ wait, which polls until the condition holds or ten
// seconds pass.
constexpr int Wait = 10000;

// Builds one browse record line. The state ("Add" or "Rmv") comes first, then the interface number
// right-aligned in three columns, then the instance name last. For example, Add(5, "alpha") yields
// a line with "Add", "  5" and "alpha".
QString Add(int ifnum, const QString& name, const char* state = "Add")
{
    return QString("10:15:02.350  %1        2 %2 local.               _ssh._tcp.           %3\n")
        .arg(state)
        .arg(ifnum, 3)
        .arg(name);
}

// The same line marked "Rmv", which withdraws a service added earlier on that interface.
QString Rmv(int ifnum, const QString& name)
{
    return Add(ifnum, name, "Rmv");
}

// Opens the search window over parent as the Browse button does, but
// without waiting for it to close.
Window_SerchLocalNet* OpenSearch(QWidget* parent)
{
    Window_SerchLocalNet* w = Window_SerchLocalNet::instance();
    if (parent)
        w->setParent(parent, w->windowFlags());
    w->Event_Opening();
    w->show();
    return w;
}

// Each top-level row becomes "interface name | server name", in list order, so a comparison also
// checks the order of rows.
QStringList Rows(Window_SerchLocalNet* w)
{
    QStringList rows;
    AltBGColor_ListBox* list = w->ListBox_SearchLocalNet();
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        rows << list->topLevelItem(i)->text(0) + " | " + list->topLevelItem(i)->text(1);
    return rows;
}

// Gives "" when nothing is selected. Otherwise it gives the first selected row, which is the only
// one under single selection.
QString SelectedRow(Window_SerchLocalNet* w)
{
    const QList<QTreeWidgetItem*> s = w->ListBox_SearchLocalNet()->selectedItems();
    return s.isEmpty() ? QString() : s.first()->text(0) + " | " + s.first()->text(1);
}
} // namespace

// init gives every test a fresh fake platform and main window, and cleanup takes them down again
// in reverse order.
class TestSearchWindow : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void windowLayout();
    void listsServicesWithTheirNetworkNames();
    void rowsFollowServicesComingAndGoing();
    void selectionSurvivesRebuilds();
    void selectAndCancel_data();
    void selectAndCancel();
    void newerSystemsNumberActiveInterfaces_data();
    void newerSystemsNumberActiveInterfaces();
    void noBrowseLeftAfterClosing();
    void noBrowseLeftWhenQuittingWithTheWindowOpen();
    void menuAccessorsAnswerTheSharedMenuBar_data();
    void menuAccessorsAnswerTheSharedMenuBar();

private:
    std::unique_ptr<FakePlatform> mFake;
    std::unique_ptr<TestMainWindow> mMain;
};

void TestSearchWindow::init()
{
    mFake = std::make_unique<FakePlatform>();
    mMain = OpenPanelWindow();
}

void TestSearchWindow::cleanup()
{
    // The search window is deleted first, before the main window it is parented to and the fake
    // platform. That way the next test's instance() call starts with no window left over.
    if (Window_SerchLocalNet* w = Window_SerchLocalNet::existing())
        delete w;
    mMain.reset();
    mFake.reset();
}

void TestSearchWindow::windowLayout()
{
    Window_SerchLocalNet* w = OpenSearch(mMain.get());
    QCOMPARE(w->objectName(), QString("Window_SerchLocalNet"));
    QCOMPARE(w->windowTitle(), QString("Searching for an ssh server..."));
    QCOMPARE(w->size(), QSize(640, 220));
    // Equal minimum and maximum sizes fix the size. With no close, minimize or maximize buttons,
    // Select and Cancel are the only ways out.
    QCOMPARE(w->minimumSize(), w->maximumSize());
    QVERIFY(!(w->windowFlags() & Qt::WindowCloseButtonHint));
    QVERIFY(!(w->windowFlags() & Qt::WindowMinMaxButtonsHint));
    QCOMPARE(w->parentWidget(), mMain.get()); // placed over it: see the Basic panel's tests

    const auto* select = w->findChild<QPushButton*>("Btn_Select");
    const auto* cancel = w->findChild<QPushButton*>("Btn_Cancel");
    auto* list = w->findChild<AltBGColor_ListBox*>("ListBox_SearchLocalNet");
    QVERIFY(select && cancel && list);
    QCOMPARE(select->geometry(), QRect(540, 180, 80, 20));
    QCOMPARE(cancel->geometry(), QRect(437, 180, 80, 20));
    QCOMPARE(list->geometry(), QRect(20, 20, 600, 140));
    QCOMPARE(select->text(), QString("Select"));
    QCOMPARE(cancel->text(), QString("Cancel"));
    // As the default button, Select also responds to the Enter key.
    QVERIFY(select->isDefault());
    QVERIFY(select->isEnabled() && cancel->isEnabled());
    QCOMPARE(list->columnCount(), 2);
    QCOMPARE(list->headerItem()->text(0), QString("Network Interface"));
    QCOMPARE(list->headerItem()->text(1), QString("Server Name"));
    QCOMPARE(list->columnWidth(0), 240);
    QCOMPARE(list->selectionMode(), QAbstractItemView::SingleSelection);
    QVERIFY(!list->isSortingEnabled());
    QCOMPARE(list->header()->sectionResizeMode(0), QHeaderView::Fixed);
    QCOMPARE(list->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QVERIFY(w->Search() && w->InterfaceInfo());
}

void TestSearchWindow::listsServicesWithTheirNetworkNames()
{
    // FedBrowse makes the browse print the text given to Print, so the records come from the test
    // rather than the network.
    FedBrowse browse(*mFake);
    QVERIFY(browse.Print(NetSearchFixtures::Transcript("dnssd-browse.txt")));
    Window_SerchLocalNet* w = OpenSearch(mMain.get());
    // Interface 5 is en0 (Wi-Fi), 7 is en10 (the USB LAN), 9 has no interface.
    QTRY_COMPARE_WITH_TIMEOUT(
        Rows(w),
        (QStringList{"Wi-Fi | build box.local", "USB 10/100/1000 LAN | Bob's MacBook Pro.local"}),
        Wait);
    // All three records stay in the search's list, even though the record on interface 9 gets no
    // row because it has no identifier.
    QCOMPARE(w->Search()->GetListStr().size(), 3);
}

void TestSearchWindow::rowsFollowServicesComingAndGoing()
{
    FedBrowse browse(*mFake);
    QVERIFY(browse.Print(Add(5, "alpha") + Add(7, "beta")));
    Window_SerchLocalNet* w = OpenSearch(mMain.get());
    QTRY_COMPARE_WITH_TIMEOUT(
        Rows(w), (QStringList{"Wi-Fi | alpha.local", "USB 10/100/1000 LAN | beta.local"}), Wait);
    // One goes and another comes at once: as many records as before.
    QVERIFY(browse.Print(Rmv(5, "alpha") + Add(5, "gamma, the second")));
    QTRY_COMPARE_WITH_TIMEOUT(
        Rows(w),
        (QStringList{"USB 10/100/1000 LAN | beta.local", "Wi-Fi | gamma, the second.local"}), Wait);
    // Every service gone: the list empties.
    QVERIFY(browse.Print(Rmv(7, "beta") + Rmv(5, "gamma, the second")));
    QTRY_VERIFY_WITH_TIMEOUT(Rows(w).isEmpty(), Wait);
    // The search's own record list empties along with the rows.
    QVERIFY(w->Search()->GetListStr().isEmpty());
}

void TestSearchWindow::selectionSurvivesRebuilds()
{
    FedBrowse browse(*mFake);
    QVERIFY(browse.Print(Add(5, "alpha") + Add(7, "beta")));
    Window_SerchLocalNet* w = OpenSearch(mMain.get());
    QTRY_COMPARE_WITH_TIMEOUT(Rows(w).size(), 2, Wait);
    // Selects row 1, the beta record on interface 7.
    w->ListBox_SearchLocalNet()->setCurrentItem(w->ListBox_SearchLocalNet()->topLevelItem(1));
    QVERIFY(browse.Print(Add(5, "delta")));
    QTRY_COMPARE_WITH_TIMEOUT(Rows(w).size(), 3, Wait);
    // Adding a row rebuilds the list, but the selection follows the record rather than its
    // position.
    QCOMPARE(SelectedRow(w), QString("USB 10/100/1000 LAN | beta.local"));
    // Gone and back again: selected again.
    QVERIFY(browse.Print(Rmv(7, "beta")));
    QTRY_COMPARE_WITH_TIMEOUT(Rows(w).size(), 2, Wait);
    // While beta is absent, no row is selected; the next expectation shows the choice being
    // restored when beta returns.
    QCOMPARE(SelectedRow(w), QString());
    QVERIFY(browse.Print(Add(7, "beta")));
    QTRY_COMPARE_WITH_TIMEOUT(Rows(w).size(), 3, Wait);
    QCOMPARE(SelectedRow(w), QString("USB 10/100/1000 LAN | beta.local"));
}

void TestSearchWindow::selectAndCancel_data()
{
    QTest::addColumn<QString>("button");
    // "id" and "server" are the Basic panel's ID and server fields after the button is clicked.
    // Select fills in the row's service name and host name. Cancel, or Select with no row chosen,
    // leaves the "old" values in place.
    QTest::addColumn<int>("row"); // -1: none selected
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("server");
    // The host name full of shell characters has to arrive in the field as plain text.
    QTest::newRow("select") << "Btn_Select" << 1 << "USB 10/100/1000 LAN"
                            << "x$(touch CANARY) 'q'.local";
    // Two rows with the same host name: the one chosen, not the first.
    QTest::newRow("the same service on two interfaces: Select takes the chosen interface's row")
        << "Btn_Select" << 3 << "USB 10/100/1000 LAN"
        << "nas.local";
    QTest::newRow("select without a row") << "Btn_Select" << -1 << "old id"
                                          << "old.example";
    QTest::newRow("cancel") << "Btn_Cancel" << 0 << "old id"
                            << "old.example";
}

void TestSearchWindow::selectAndCancel()
{
    QFETCH(QString, button);
    QFETCH(int, row);
    QFETCH(QString, id);
    QFETCH(QString, server);
    FedBrowse browse(*mFake);
    // Four records give rows in this order: alpha on 5, the shell-character name on 7, nas on 5
    // and nas on 7. So row 3 is nas on the USB LAN.
    QVERIFY(browse.Print(Add(5, "alpha") + Add(7, "x$(touch CANARY)  'q'") + Add(5, "nas") +
                         Add(7, "nas")));
    Container_BasicPanel* panel = BasicPanel(*mMain);
    panel->TF_ID()->setText("old id");
    panel->TF_ServerNameOrIP()->setText("old.example");
    panel->TF_UserName()->setText("user");

    Window_SerchLocalNet* w = OpenSearch(mMain.get());
    QTRY_COMPARE_WITH_TIMEOUT(Rows(w).size(), 4, Wait);
    if (row >= 0)
        w->ListBox_SearchLocalNet()->setCurrentItem(w->ListBox_SearchLocalNet()->topLevelItem(row));
    QTest::mouseClick(w->findChild<QPushButton*>(button), Qt::LeftButton);
    // Either button closes and destroys the window, which existing() reports as null.
    QTRY_VERIFY_WITH_TIMEOUT(!Window_SerchLocalNet::existing(), Wait);
    QCOMPARE(panel->TF_ID()->text(), id);
    QCOMPARE(panel->TF_ServerNameOrIP()->text(), server);
    // Neither button touches the user name.
    QCOMPARE(panel->TF_UserName()->text(), QString("user"));
}

void TestSearchWindow::newerSystemsNumberActiveInterfaces_data()
{
    // "version" is fed to the fake as the OS version, and "versionCounts" says whether
    // NetworkTools lets the version choose the numbering. "newer" says whether the window picks
    // NetInterfaceInfo_macOS27.
    QTest::addColumn<QString>("version");
    QTest::addColumn<bool>("versionCounts");
    QTest::addColumn<bool>("newer");
    QTest::addColumn<QStringList>("rows");
    // Records on interfaces 5, 7 and 9 (en0, en10 and nothing; en0 and en10
    // numbered the newer way).
    QTest::newRow("26") << "26.4" << true << false
                        << QStringList{"Wi-Fi | a.local", "USB 10/100/1000 LAN | b.local"};
    // With the newer numbering, 7 is en0 and 9 is en10, so b and c get rows and a on 5 gets none.
    QTest::newRow("27") << "27.0" << true << true
                        << QStringList{"Wi-Fi | b.local", "USB 10/100/1000 LAN | c.local"};
    // A high version leaves the base numbering in place when the version does not count.
    QTest::newRow("40 where the version does not count")
        << "40" << false << false
        << QStringList{"Wi-Fi | a.local", "USB 10/100/1000 LAN | "
                                          "b.local"};
}

void TestSearchWindow::newerSystemsNumberActiveInterfaces()
{
    QFETCH(QString, version);
    QFETCH(bool, versionCounts);
    QFETCH(bool, newer);
    QFETCH(QStringList, rows);
    mFake->environment.osVersion = version;
    FedBrowse browse(*mFake);
    mFake->networkTools.versionNumbering = versionCounts;
    QVERIFY(browse.Print(Add(5, "a") + Add(7, "b") + Add(9, "c")));
    Window_SerchLocalNet* w = OpenSearch(mMain.get());
    // The interface numbering is chosen when the window opens.
    QCOMPARE(dynamic_cast<NetInterfaceInfo_macOS27*>(w->InterfaceInfo()) != nullptr, newer);
    QTRY_COMPARE_WITH_TIMEOUT(Rows(w), rows, Wait);
}

void TestSearchWindow::noBrowseLeftAfterClosing()
{
    // FakeAvahi records the PID of each process it starts, so the test can later check that every
    // one has ended.
    FakeAvahi avahi;
    QVERIFY(avahi.ok);
    mFake->networkTools.useStandIn();
    // Five rounds of opening and cancelling, so processes left over from one round would pile up
    // in the next. Each round adds two recorded PIDs.
    for (int round = 1; round <= 5; ++round) {
        Window_SerchLocalNet* w = OpenSearch(mMain.get());
        // The stand-in runs, its avahi-browse runs and its announcement arrived.
        QTRY_COMPARE_WITH_TIMEOUT(w->Search()->GetListStr().size(), 1, Wait);
        QCOMPARE(avahi.Pids().size(), 2 * round);
        // The browse's shell leads the session of everything it started.
        const qint64 session = w->Search()->GetAsyncShell()->PID();
        // A PID of 0 or 1 would make the session probe meaningless, so the shell's PID must be a
        // real process.
        QVERIFY(session > 1);
        // At least the shell and the processes it started share its session while the browse runs.
        QVERIFY(ProcessProbe::liveSessionMembers(session).size() >= 3);
        QTest::mouseClick(w->Btn_Cancel(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!Window_SerchLocalNet::existing(), Wait);
        QTRY_VERIFY_WITH_TIMEOUT(ProcessProbe::liveSessionMembers(session).isEmpty(), Wait);
        // A recorded process may linger as a zombie, having ended but not yet been collected.
        for (qint64 pid : avahi.Pids())
            QTRY_VERIFY_WITH_TIMEOUT(ProcessProbe::isGone(pid) || ProcessProbe::isZombie(pid),
                                     Wait);
    }
}

void TestSearchWindow::noBrowseLeftWhenQuittingWithTheWindowOpen()
{
    FakeAvahi avahi;
    QVERIFY(avahi.ok);
    QProcess helper;
    helper.setProcessChannelMode(QProcess::MergedChannels);
    // The helper opens the search window and quits the application with it still open, printing
    // how many browse processes were left. Merged channels put any error text into the failure
    // message.
    helper.start(QStringLiteral(QM_TEST_HELPER_DIR "/helper_quitwithsearch"), {});
    QVERIFY(helper.waitForFinished(60000));
    const QString out = QString::fromUtf8(helper.readAll());
    QCOMPARE(helper.exitCode(), 0);
    // What the browse left running when the application had quit, before the
    // helper process itself ended.
    QVERIFY2(out.contains("left after quitting: 0\n"), qPrintable(out));
    // One opening of the window starts the same two recorded processes as one round above.
    QCOMPARE(avahi.Pids().size(), 2);
}

void TestSearchWindow::menuAccessorsAnswerTheSharedMenuBar_data()
{
    // The shared helper adds the columns and rows that the check below reads.
    MenuItemAccessors::Rows();
}

// Each accessor answers its entry in the application's one menu bar.
void TestSearchWindow::menuAccessorsAnswerTheSharedMenuBar()
{
    Window_SerchLocalNet* w = OpenSearch(mMain.get());
    MenuItemAccessors::Check(*w, MainMenuBar::instance());
}

// The search window and the main window are widgets, so this test needs a full QApplication.
QTEST_MAIN(TestSearchWindow)
#include "tst_searchwindow.moc"

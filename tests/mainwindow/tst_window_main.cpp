// The main window: its controls and opening, the list buttons' timer, the
// start-up drain, removal by key, the registered-server list kept in step with
// its rows, the local-side suggestion, and the closing that saves.

#include "FakePlatform.h"
#include "MainWindowFixture.h"
#include "MenuItemAccessors.h"
#include "RecordingMountLibrary.h"
#include "ScriptedChannel.h"
#include "ServerFixtures.h"
#include "TestTables.h"
#include "core/GlobalsShell.h"
#include "core/ServerStore.h"
#include "core/gui/App.h"
#include "core/gui/MainMenuBar.h"
#include "mainwindow/MainWindowRules.h"
#include "mainwindow/Window_Main.h"
#include "mount/sshfswrapper.h"
#include "panels/ALTCaptionDesktopButton.h"
#include "panels/AltBGColor_ListBox.h"
#include "panels/Container_BasicPanel.h"
#include "panels/Container_BevelBtn.h"
#include "panels/Container_ExpeartPanel.h"
#include "panels/DesclosePassword_TextField.h"
#include "panels/Fence.h"
#include "panels/ImageWell.h"
#include "panels/OptionCB_WithTextField.h"
#include "panels/OptionCheckBox.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <memory>

namespace {

// Three entries whose middle one, "beta" at index 1, is what the removal rows take out when row 1
// is selected. The third entry's path is "~", and the second entry's server is an address rather
// than a name.
QList<ServerInfo> ThreeServers()
{
    return {MakeServer("alpha", "ann", "alpha.example", "/Users/ann/"),
            MakeServer("beta", "bob", "192.0.2.7", "/srv/data"),
            MakeServer("gamma", "cid", "gamma.example", "~")};
}

using Fixture = MainWindowFixture;

// Writes a 16 by 16 picture of one colour as PNG and returns it. Callers compare pixel (0, 0) of
// the image viewer against this colour to tell which file it last loaded.
QImage WritePicture(const QString& path, Qt::GlobalColor colour)
{
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(colour);
    image.save(path, "PNG");
    return image;
}

} // namespace

// Slots ending in _data fill QTest's row table for the slot of the same name. Each other slot
// builds its own Fixture, but the Globals members it touches (shell, first-response list, prompt
// stack) are shared, so drainTimer resets them when it is done.
class TestWindowMain : public QObject
{
    Q_OBJECT
private slots:
    void controlsInCreationOrderAtTheirPlaces();
    void openingPlacesPanelsAndMakesWindowObjects();
    void titleAndPlacement();
    void wrapperReadsThePasswordFieldAtEachMount();
    void tabOrder();
    void listButtonTimer_data();
    void listButtonTimer();
    void drainTimer();
    void keyRemoval_data();
    void keyRemoval();
    void commandDeleteReachesTheWindowFromTheList();
    void saveItemFollowsSaveButton();
    void menuAccessors_data();
    void menuAccessors();
    void everyMenuEntryHasAnAccessor();
    void opensWithNoStore();
    void adoptsTheLoadedList();
    void selectionFillsTheBasicPanel();
    void selectionIcon_data();
    void selectionIcon();
    void removingTheMiddleKeepsListAndRowsAligned();
    void removingWithNothingSelectedDoesNothing();
    void adding_data();
    void adding();
    void suggestion_data();
    void suggestion();
    void suggestionWithEmptyServerBeepsAndFocuses();
    void closing_data();
    void closing();
    void quitFromTheMenuWritesTheChangedList();
};

// Controls() must list the objects by name in creation order, so adding or moving a control
// changes the expected list below.
void TestWindowMain::controlsInCreationOrderAtTheirPlaces()
{
    Fixture f;
    Window_Main* w = f.window;
    QStringList names;
    for (QObject* c : w->Controls())
        names << c->objectName();
    QCOMPARE(names,
             (QStringList{"TF_CmdLineArea", "TF_RegisterdServerList", "TF_SettingTab",
                          "ListBox_ServerList", "Btn_RemoveServer", "Btn_AddServer",
                          "Btn_GenerateCmdLine", "TF_Rsult", "Btn_Mount", "Btn_SaveAsShellScript",
                          "Btn_CopyToClipBoard", "Container_BasicPanel1", "Container_ExpeartPanel1",
                          "GroupBox_TabPanelPlace", "Container_BevelBtn1", "Canvas_RIghtFence",
                          "Canvas_LeftFence", "Timer_ListBtnManage", "Timer_AsyncShellChore"}));

    // The content area is fixed at 1320 by 720, and every geometry below is measured against it.
    QCOMPARE(w->Content()->size(), QSize(1320, 720));
    QCOMPARE(w->GroupBox_TabPanelPlace()->geometry(), QRect(18, 249, 1282, 242));
    QCOMPARE(w->Canvas_LeftFence()->geometry(), QRect(0, 250, 20, 242));
    // The right fence covers x 1301 to 1320 and the left fence covers 0 to 19, so each one sits
    // over the window's outer edge.
    QCOMPARE(w->Canvas_RIghtFence()->geometry(), QRect(1301, 245, 20, 242));
    QCOMPARE(w->Container_BevelBtn1()->geometry(), QRect(1087, 225, 202, 24));
    QCOMPARE(w->Btn_AddServer()->size(), QSize(140, 22));
    QCOMPARE(w->Btn_RemoveServer()->size(), QSize(140, 22));
    // The list spans the window less 20 points on each side, as the result area does.
    QCOMPARE(w->ListBox_ServerList()->x(), 20);
    // 20 points left, 1280 wide, 20 points right: 20 + 1280 + 20 = 1320, the content width.
    QCOMPARE(w->ListBox_ServerList()->width(), 1280);
    QCOMPARE(w->TF_Rsult()->geometry().left(), 20);
    QCOMPARE(w->TF_Rsult()->width(), 1280);
    // Copy, Save and Mount along the bottom right, left to right.
    QVERIFY(w->Btn_CopyToClipBoard()->x() < w->Btn_SaveAsShellScript()->x());
    QVERIFY(w->Btn_SaveAsShellScript()->x() < w->Btn_Mount()->x());
    // geometry().right() is left + width - 1, so 1299 puts the button's last column just inside
    // the 20-point margin at 1300.
    QCOMPARE(w->Btn_Mount()->geometry().right(), 1299);

    // The fences lie above both panels; the frame lies under them.
    const QObjectList stack = w->Content()->children();
    // The index in the parent's children() list gives the stacking order: a higher index is drawn
    // above a lower one.
    const auto at = [&](QObject* o) { return stack.indexOf(o); };
    for (QObject* fence : {static_cast<QObject*>(w->Canvas_LeftFence()),
                           static_cast<QObject*>(w->Canvas_RIghtFence())}) {
        QVERIFY(at(fence) > at(w->Container_BasicPanel1()));
        QVERIFY(at(fence) > at(w->Container_ExpeartPanel1()));
    }
    QVERIFY(at(w->GroupBox_TabPanelPlace()) < at(w->Container_BasicPanel1()));

    // States at start.
    QVERIFY(!w->TF_CmdLineArea()->isEnabled() && w->TF_CmdLineArea()->isReadOnly());
    // Of the list controls, only the generate button starts enabled. Add and Remove wait for the
    // list-button timer to turn them on.
    QVERIFY(!w->GroupBox_TabPanelPlace()->isEnabled());
    QVERIFY(!w->Btn_AddServer()->isEnabled());
    QVERIFY(!w->Btn_RemoveServer()->isEnabled());
    QVERIFY(w->Btn_GenerateCmdLine()->isEnabled());
    QVERIFY(!w->Btn_CopyToClipBoard()->isEnabled());
    QVERIFY(!w->Btn_SaveAsShellScript()->isEnabled());
    QVERIFY(!w->Btn_Mount()->isEnabled());
    QVERIFY(w->Canvas_RIghtFence()->isEnabled());
    QVERIFY(!w->Canvas_LeftFence()->isEnabled());
    // The list has four columns (ID, server, user, path), and the fourth header carries the long
    // text checked below.
    QCOMPARE(w->ListBox_ServerList()->columnCount(), 4);
    QCOMPARE(w->ListBox_ServerList()->headerItem()->text(3),
             QStringLiteral("Path to the directory to be mounted on the server"));
    QCOMPARE(w->Btn_Mount()->text(), QStringLiteral("Mount It"));
    QVERIFY(w->Btn_RemoveServer()->toolTip().contains(QStringLiteral("Backspace")));
}

void TestWindowMain::openingPlacesPanelsAndMakesWindowObjects()
{
    Fixture f;
    Window_Main* w = f.window;
    // The two panels are 1500 apart. Basic is shown at x 20 and hides at 20 - 1500 = -1480. Expert
    // waits at 20 + 1500 = 1520 and is shown at 20.
    QCOMPARE(w->Container_BasicPanel1()->pos(), QPoint(20, 250));
    QCOMPARE(w->Container_ExpeartPanel1()->pos(), QPoint(1520, 250));
    QCOMPARE(w->Container_BasicPanel1()->GetHidePos(), QPointF(-1480, 250));
    QCOMPARE(w->Container_ExpeartPanel1()->GetShowPos(), QPointF(20, 250));
    // The switch starts on the Basic side, which matches the placement above.
    QVERIFY(w->Container_BevelBtn1()->IsBasicPanel());
    QVERIFY(w->Actions());
    // Opening the window creates the prompt stack and registers the window as the current service
    // and app window. The closing slot checks that all three are cleared again.
    QVERIFY(Globals::mPromptStack);
    QCOMPARE(MainWindowServices::Current(), static_cast<MainWindowServices*>(w));
    QCOMPARE(AppMainWindow::Current(), static_cast<AppMainWindow*>(w));
    QCOMPARE(Window_Main::instance(), w);

    // The list-button timer repeats every 500 ms. The start-up drain ticks every 1500 ms until
    // drainTimer shows it stopping itself.
    QCOMPARE(w->Timer_ListBtnManage()->interval(), 500);
    QVERIFY(w->Timer_ListBtnManage()->isActive() && !w->Timer_ListBtnManage()->isSingleShot());
    QCOMPARE(w->Timer_AsyncShellChore()->interval(), 1500);
    QVERIFY(w->Timer_AsyncShellChore()->isActive());

    // The switch slides both panels through the window's accessors.
    w->Container_BevelBtn1()->SwipeToExpeart();
    // The swipe is animated, so the positions are polled for up to 5 seconds instead of being read
    // at once.
    QTRY_COMPARE_WITH_TIMEOUT(w->Container_ExpeartPanel1()->pos(), QPoint(20, 250), 5000);
    QTRY_COMPARE_WITH_TIMEOUT(w->Container_BasicPanel1()->pos(), QPoint(-1480, 250), 5000);
}

void TestWindowMain::titleAndPlacement()
{
    Fixture f;
    Window_Main* w = f.window;
    // The minor version is padded to two digits with '0', so a minor version of 3 shows as "03".
    // The other parts are printed as they are.
    QCOMPARE(w->windowTitle(),
             QStringLiteral("Quillmere Ver. %1.%2.%3 (Build %4) ( Use with macFUSE )")
                 .arg(QUILLMERE_VERSION_MAJOR)
                 .arg(QUILLMERE_VERSION_MINOR, 2, 10, QLatin1Char('0'))
                 .arg(QUILLMERE_VERSION_PATCH)
                 .arg(QUILLMERE_VERSION_BUILD));
    // Centred on the first display (the fake's common desktop).
    const QRect area = *f.fake.displays.area;
    // The origin comes from MainWindowRules::CentredOrigin applied to the fake's display area and
    // the window's own size.
    QCOMPARE(w->pos(), MainWindowRules::CentredOrigin(area.size(), w->size()));
}

void TestWindowMain::wrapperReadsThePasswordFieldAtEachMount()
{
    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    const QString record = scratch.filePath(QStringLiteral("calls"));
    // The variable names the file where the recording mount library writes each call. It is
    // removed once both mounts have run.
    qputenv("QM_RECORDING_MOUNT_FILE", QFile::encodeName(record));
    Fixture f;
    // Actions() owns the wrapper, and the fields are set on that same object, so the mounts below
    // go through the window's actions.
    sshfswrapper* wrapper = &f.window->Actions()->Wrapper();
    wrapper->setLibraryFile(RecordingMountLibrary::File);
    wrapper->UserAndHost(QStringLiteral("me@host"));
    wrapper->RemotePath(QStringLiteral("'/srv' "));
    wrapper->MountPoint(QStringLiteral("'/Volumes/x' "));

    // The password is changed between the two mounts. The second record showing "second" proves
    // the wrapper reads the field at each mount instead of keeping an earlier value.
    DesclosePassword_TextField* password = f.Basic()->DesclosePassword_TextField1();
    password->setText(QStringLiteral(" first "));
    wrapper->DoMount();
    password->setText(QStringLiteral("second"));
    wrapper->DoMount();
    qunsetenv("QM_RECORDING_MOUNT_FILE");

    QFile file(record);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Texts in the record are separated by NUL bytes, so each call adds five entries to this list.
    const QList<QByteArray> texts = file.readAll().split('\0');
    // Five texts per call; the password is the fourth.
    QVERIFY(texts.size() >= 10);
    // Index 3 is the first call's fourth text. The blanks typed around " first " do not reach the
    // library.
    QCOMPARE(texts.at(3), QByteArray("first"));
    // 3 + 5 = 8: the fourth text of the second call.
    QCOMPARE(texts.at(8), QByteArray("second"));
}

void TestWindowMain::tabOrder()
{
    Fixture f;
    Window_Main* w = f.window;
    // The focus chain, whatever takes the focus at the moment, and the
    // keyboard's stops in it, from the server list on.
    QList<QWidget*> chain;
    // Following nextInFocusChain from the list until it comes back to the list gives the whole
    // cycle exactly once.
    QWidget* x = w->ListBox_ServerList();
    do {
        chain << x;
        x = x->nextInFocusChain();
    } while (x != w->ListBox_ServerList());
    // Keeps, in chain order, only the widgets whose focus policy includes Tab focus. It runs again
    // after the swipe because the policies change with the panel in view.
    const auto stops = [&] {
        QList<QWidget*> out;
        for (QWidget* c : std::as_const(chain))
            if (c->focusPolicy() & Qt::TabFocus)
                out << c;
        return out;
    };
    // Returns the index of the first entry inside the container, or -1 when the container has
    // none.
    const auto firstIn = [](const QList<QWidget*>& list, QWidget* container) {
        for (qsizetype i = 0; i < list.size(); ++i)
            if (container->isAncestorOf(list.at(i)))
                return i;
        return qsizetype(-1);
    };
    // Returns the index of the last entry inside the container, or -1, scanning from the end.
    const auto lastIn = [](const QList<QWidget*>& list, QWidget* container) {
        for (qsizetype i = list.size() - 1; i >= 0; --i)
            if (container->isAncestorOf(list.at(i)))
                return i;
        return qsizetype(-1);
    };

    // The seven stops that come before either panel, whichever panel is in view.
    const QList<QWidget*> head{w->ListBox_ServerList(),  w->Btn_GenerateCmdLine(),
                               w->Btn_CopyToClipBoard(), w->Btn_SaveAsShellScript(),
                               w->Btn_Mount(),           w->Btn_AddServer(),
                               w->Btn_RemoveServer()};
    // With the Basic panel in view the keyboard stops in it and skips the Expert panel.
    QList<QWidget*> now = stops();
    // The first eight stops are the seven head widgets followed by the Basic panel's ID field.
    QCOMPARE(now.mid(0, head.size() + 1),
             head + QList<QWidget*>{w->Container_BasicPanel1()->TF_ID()});
    QCOMPARE(firstIn(now, w->Container_ExpeartPanel1()), -1);
    QVERIFY(lastIn(now, w->Container_BasicPanel1()) < firstIn(now, w->Container_BevelBtn1()));
    // The last Basic stop is kept so its place in the full chain can be checked after the swipe,
    // when it is no longer a stop.
    const QWidget* lastBasic = now.at(lastIn(now, w->Container_BasicPanel1()));

    // And the other way round with the Expert panel in view.
    w->Container_BevelBtn1()->SwipeToExpeart();
    // The stops are read again because the swipe changes which panel's widgets take Tab focus.
    now = stops();
    // After the swipe, the eighth stop is the Expert panel's first check box instead of the Basic
    // ID field.
    QCOMPARE(now.mid(0, head.size() + 1),
             head + QList<QWidget*>{w->Container_ExpeartPanel1()->CheckBox_UseDefaultPermission()});
    QCOMPARE(firstIn(now, w->Container_BasicPanel1()), -1);
    QVERIFY(lastIn(now, w->Container_ExpeartPanel1()) < firstIn(now, w->Container_BevelBtn1()));
    // In the chain itself: the Basic panel, the Expert panel, then the switch.
    QVERIFY(chain.indexOf(lastBasic) < chain.indexOf(now.at(head.size())));
    // The result area is left out of the keyboard order.
    QVERIFY(!now.contains(w->TF_Rsult()));
}

void TestWindowMain::listButtonTimer_data()
{
    QTest::addColumn<bool>("selected");
    QTest::addColumn<QStringList>("fields"); // ID, server, user, path, mount point
    QTest::addColumn<bool>("removeEnabled");
    QTest::addColumn<bool>("addEnabled");
    // ID, server, user, path and mount point, all non-blank.
    const QStringList filled{"id", "host", "user", "/path", "mnt"};
    // Each case runs once with a row selected and once without, giving twelve rows. Remove follows
    // only the selection. Add follows only the fields.
    for (bool selected : {false, true}) {
        const QByteArray s = selected ? "selected, " : "none selected, ";
        // A row "s + ..." becomes, for example, "selected, four filled", which keeps the row names
        // unique.
        QTest::newRow(s + "four filled") << selected << filled << selected << true;
        // Blanks and a tab count as empty, so the fields must have text left after trimming.
        QTest::newRow(s + "id blanks only")
            << selected << QStringList{"  \t", "host", "user", "/path", "mnt"} << selected << false;
        QTest::newRow(s + "server empty")
            << selected << QStringList{"id", "", "user", "/path", "mnt"} << selected << false;
        QTest::newRow(s + "user blanks only")
            << selected << QStringList{"id", "host", " ", "/path", "mnt"} << selected << false;
        QTest::newRow(s + "path empty")
            << selected << QStringList{"id", "host", "user", "", "mnt"} << selected << false;
        // The mount point is the one field that Add does not need.
        QTest::newRow(s + "mount point empty")
            << selected << QStringList{"id", "host", "user", "/path", ""} << selected << true;
    }
}

void TestWindowMain::listButtonTimer()
{
    QFETCH(bool, selected);
    QFETCH(QStringList, fields);
    QFETCH(bool, removeEnabled);
    QFETCH(bool, addEnabled);

    Fixture f(ThreeServers());
    // Select(-1) leaves no row selected.
    f.Select(selected ? 1 : -1);
    Container_BasicPanel* b = f.Basic();
    const QList<QLineEdit*> edits{b->TF_ID(), b->TF_ServerNameOrIP(), b->TF_UserName(),
                                  b->TF_ServerPath(), b->TF_MountPoint()};
    // The fields are set only after the selection, because selecting a row fills the Basic panel
    // and would overwrite them.
    for (int i = 0; i < edits.size(); ++i)
        edits[i]->setText(fields[i]);

    // Within one period of the running timer.
    QTRY_COMPARE_WITH_TIMEOUT(f.window->Btn_RemoveServer()->isEnabled(), removeEnabled, 2000);
    // The 2000 ms wait covers several 500 ms ticks, so the timer has run at least once before this
    // fails.
    QTRY_COMPARE_WITH_TIMEOUT(f.window->Btn_AddServer()->isEnabled(), addEnabled, 2000);
    // The fields are read, not changed.
    for (int i = 0; i < edits.size(); ++i)
        QCOMPARE(edits[i]->text(), fields[i]);
}

void TestWindowMain::drainTimer()
{
    Fixture f;
    QTimer* timer = f.window->Timer_AsyncShellChore();

    // No background shell yet: nothing happens and the timer stays on.
    Globals::mAsyncShell.reset();
    // With the shell reset, the tick finds no shell and leaves its own timer running for a later
    // try.
    f.window->Timer_AsyncShellChore_Action();
    QVERIFY(timer->isActive());

    // Three chunks of start-up output are waiting: one tick drains all of
    // them, in order, and stops.
    Globals::mFirstShellResLIst.clear();
    // A fresh interactive shell, so no output from earlier slots is waiting.
    Globals::mAsyncShell = std::make_shared<AsyncShellClass>(ShellProcess::Interactive);
    // The scripted channels are installed before the shell starts, so the channel it opens is the
    // one returned by last().
    ScriptedChannels channels;
    channels.installIn(*Globals::mAsyncShell);
    Globals::mAsyncShell->SetBackend(QStringLiteral("bash"));
    // TimerAction with a null argument is the call that starts the shell here. The next line
    // checks that a channel was opened.
    Globals::mAsyncShell->TimerAction(nullptr); // starts the shell
    QVERIFY(channels.last());
    // Three chunks, each pushed separately, stand for three separate pieces of start-up output.
    const QStringList output{"$ ", "pwd\r\n", "/home/user\r\n$ "};
    for (const QString& chunk : output)
        channels.last()->Print(chunk.toUtf8());
    // HasShellResponse returns a flag and the number of chunks waiting: three, one per Print.
    QCOMPARE(Globals::mAsyncShell->HasShellResponse(), std::make_pair(true, 3));
    // One tick moves all three chunks into mFirstShellResLIst in order and then stops the drain
    // timer.
    f.window->Timer_AsyncShellChore_Action();
    QVERIFY(!timer->isActive());
    QCOMPARE(Globals::mFirstShellResLIst, output);
    QCOMPARE(Globals::mAsyncShell->HasShellResponse(), std::make_pair(false, 0));
    // Nothing enables it again; later output stays queued in the shell.
    channels.last()->Print("later");
    // The stopped timer does not come back on its own, so "later" is not collected.
    QVERIFY(!timer->isActive());
    // The new chunk is counted as waiting: (true, 1).
    QCOMPARE(Globals::mAsyncShell->HasShellResponse(), std::make_pair(true, 1));
    // Calling the action by hand while the timer is off leaves the timer off.
    f.window->Timer_AsyncShellChore_Action();
    QVERIFY(!timer->isActive());
    // The shared shell and list are cleared so later slots start without them.
    Globals::mAsyncShell.reset();
    Globals::mFirstShellResLIst.clear();
}

void TestWindowMain::keyRemoval_data()
{
    // TestTables supplies the rows, with the columns command, key, selected and removes that
    // keyRemoval fetches.
    TestTables::RemovalKeyRows();
}

void TestWindowMain::keyRemoval()
{
    QFETCH(bool, command);
    QFETCH(int, key);
    QFETCH(bool, selected);
    QFETCH(bool, removes);

    Fixture f(ThreeServers());
    f.Select(selected ? 1 : -1);
    // The command state the handler sees comes from the fake platform's keys.
    f.fake.keys.command = command;
    // Every key that reaches the handler is reported handled.
    QVERIFY(f.window->Event_KeyDown(QString(QChar(key))));
    // Load returns nothing when no store was written. The rows that do not remove rely on that to
    // show nothing was saved.
    const std::optional<QList<ServerInfo>> stored =
        ServerStore::Load(ServerStore::StoreFolder(f.fake.folders.appData));
    if (removes) {
        QCOMPARE(f.Ids(), (QStringList{"alpha", "gamma"}));
        QCOMPARE(f.Rows(), f.Ids());
        // The dirty flag is still set after the immediate save. closing checks that this does not
        // cause a second write.
        QVERIFY(f.app->mRegServerListIsDirty);
        // Saved at once, not only when the window closes.
        QVERIFY(stored);
        QCOMPARE(stored->size(), 2);
        QCOMPARE(stored->at(1).mIdentification, QStringLiteral("gamma"));
    } else {
        QCOMPARE(f.Ids(), (QStringList{"alpha", "beta", "gamma"}));
        QCOMPARE(f.Rows(), f.Ids());
        QVERIFY(!f.app->mRegServerListIsDirty);
        QVERIFY(!stored);
    }
}

void TestWindowMain::commandDeleteReachesTheWindowFromTheList()
{
    Fixture f(ThreeServers());
    // The list has the focus, so the key click below goes to the list first.
    f.List()->setFocus();
    f.Select(0);
    // The fake's command flag and the Control modifier are both set for the click.
    f.fake.keys.command = true;
    QTest::keyClick(f.List(), Qt::Key_Backspace, Qt::ControlModifier);
    // Row 0, "alpha", is removed, so the list's key event reached the window's removal path.
    QCOMPARE(f.Ids(), (QStringList{"beta", "gamma"}));
    QCOMPARE(f.Rows(), f.Ids());
    QVERIFY(f.app->mRegServerListIsDirty);
    // The list's own keys still work: moving down selects the next row.
    f.fake.keys.command = false;
    // With the command flag cleared, a plain Down from row 0 must move the selection to row 1.
    f.Select(0);
    QTest::keyClick(f.List(), Qt::Key_Down);
    QCOMPARE(f.window->SelectedServerRow(), 1);
}

void TestWindowMain::saveItemFollowsSaveButton()
{
    Fixture f;
    QAction* item = f.window->File_SaveAsShell();
    QVERIFY(item);
    // The menu item is updated only when the menu bar is selected, from the button's state at that
    // moment.
    f.window->Event_MenuBarSelected();
    QVERIFY(!item->isEnabled());
    // Enabling the button alone does nothing to the item until the next Event_MenuBarSelected.
    f.window->Btn_SaveAsShellScript()->setEnabled(true);
    f.window->Event_MenuBarSelected();
    QVERIFY(item->isEnabled());
}

void TestWindowMain::menuAccessors_data()
{
    // MenuItemAccessors supplies one row per menu entry that has an accessor.
    MenuItemAccessors::Rows();
}

// Each accessor finds its entry by name in the window's own menu bar.
void TestWindowMain::menuAccessors()
{
    Fixture f;
    // menuWidget() is passed so the lookup uses this window's own bar.
    MenuItemAccessors::Check(*f.window, f.window->menuWidget());
}

// The menu bar holds these entries and no other: the table above has a row for each.
void TestWindowMain::everyMenuEntryHasAnAccessor()
{
    Fixture f;
    QStringList names;
    // Each top-level action must own a menu. The menu's name comes first, then its items' names,
    // in order.
    for (QAction* top : f.window->menuWidget()->actions()) {
        QMenu* menu = top->menu();
        QVERIFY(menu);
        names << menu->objectName();
        for (QAction* item : menu->actions())
            names << item->objectName();
    }
    // The comparison is ordered, so a new, renamed or moved entry fails here until Entries() is
    // changed to match.
    QCOMPARE(names, MenuItemAccessors::Entries());
}

void TestWindowMain::opensWithNoStore()
{
    Fixture f;
    // The fixture is built without servers, so the list starts with no rows.
    QCOMPARE(f.List()->topLevelItemCount(), 0);
    // An empty list is the application object's list all the same.
    QVERIFY(f.window->mRegisteredServerList == f.app->mServerRegList);
    // Servers() is empty but not absent, so adding works on it straight away.
    QVERIFY(f.app->mServerRegList->Servers().isEmpty());
    // Servers registered now go into it.
    f.Basic()->TF_ID()->setText(QStringLiteral("new"));
    // Only the ID is filled in, and AddToServerList still adds a record to the application's list.
    f.window->AddToServerList();
    QCOMPARE(f.app->mServerRegList->Servers().size(), 1);
    QCOMPARE(f.app->mServerRegList->Servers().first().mIdentification, QStringLiteral("new"));
}

void TestWindowMain::adoptsTheLoadedList()
{
    // The window must share the application's list object rather than hold a copy, or the two
    // would drift apart as rows are added and removed.
    Fixture f(ThreeServers());
    QVERIFY(f.window->mRegisteredServerList == f.app->mServerRegList);
    QCOMPARE(f.Rows(), (QStringList{"alpha", "beta", "gamma"}));
    // Columns 1 to 3 of the second row hold server, user and path, taken from "beta".
    QCOMPARE(f.List()->topLevelItem(1)->text(1), QStringLiteral("192.0.2.7"));
    QCOMPARE(f.List()->topLevelItem(1)->text(2), QStringLiteral("bob"));
    QCOMPARE(f.List()->topLevelItem(1)->text(3), QStringLiteral("/srv/data"));
    // Sorting is off, so row index and list index stay the same. Removal and selection rely on
    // this.
    QVERIFY(!f.List()->isSortingEnabled());
}

void TestWindowMain::selectionFillsTheBasicPanel()
{
    // The server and path are stored with blanks around them, to show which fields are trimmed
    // when a row is selected.
    Fixture f({MakeServer("alpha", "ann", " alpha.example ", " /Users/ann/ ")});
    Container_BasicPanel* b = f.Basic();
    f.Select(0);
    QCOMPARE(b->TF_ID()->text(), QStringLiteral("alpha"));
    // The server field keeps its blanks, while the path below is trimmed.
    QCOMPARE(b->TF_ServerNameOrIP()->text(), QStringLiteral(" alpha.example "));
    QCOMPARE(b->TF_UserName()->text(), QStringLiteral("ann"));
    // The stored " /Users/ann/ " arrives trimmed as "/Users/ann/".
    QCOMPARE(b->TF_ServerPath()->text(), QStringLiteral("/Users/ann/"));
    // The suggestion follows, with the platform's clock (2026-12-14 09:05:07).
    QCOMPARE(b->TF_MountPoint()->text(), QStringLiteral("ann-20261214090507"));
    // The volume name is the path's last part followed by "@" and the untrimmed server: "ann" +
    // "@" + " alpha.example ".
    QCOMPARE(b->TF_VolumeName()->text(), QStringLiteral("ann@ alpha.example "));

    // Deselecting changes nothing in the panel.
    b->TF_ID()->setText(QStringLiteral("typed"));
    // Deselecting leaves the panel alone, so the typed ID survives.
    f.Select(-1);
    QCOMPARE(b->TF_ID()->text(), QStringLiteral("typed"));
}

void TestWindowMain::selectionIcon_data()
{
    // The second entry's icon path is one of four kinds: an existing picture, empty, a folder, or
    // a file that was never written.
    QTest::addColumn<QString>("kind"); // what the second entry's icon path names
    QTest::addColumn<bool>("pathShown");
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<bool>("pictureChanged");
    // Existing picture: the path is shown, the box stays ticked, and the picture changes to blue.
    QTest::newRow("existing picture") << "picture" << true << true << true;
    // An empty path leaves the first entry's path, tick and red picture in place.
    QTest::newRow("empty path keeps the previous icon") << "empty" << false << true << false;
    // A folder is not shown as the path but still counts as ticked, and the red picture is
    // replaced.
    QTest::newRow("folder") << "folder" << false << true << true;
    // A missing file is shown as the path but unticks the box, and the red picture stays.
    QTest::newRow("deleted file") << "deleted" << true << false << false;
}

void TestWindowMain::selectionIcon()
{
    QFETCH(QString, kind);
    QFETCH(bool, pathShown);
    QFETCH(bool, ticked);
    QFETCH(bool, pictureChanged);

    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    const QString dir = scratch.path();
    const QString first = dir + QStringLiteral("/first.png");
    // The first entry's icon is red, so "picture unchanged" means pixel (0, 0) is still red.
    const QImage firstPicture = WritePicture(first, Qt::red);
    // When the kind is "empty", second stays an empty string.
    QString second;
    if (kind == QLatin1String("picture")) {
        second = dir + QStringLiteral("/second.png");
        WritePicture(second, Qt::blue);
    } else if (kind == QLatin1String("folder")) {
        second = dir + QStringLiteral("/icons");
        QVERIFY(QDir().mkpath(second));
    } else if (kind == QLatin1String("deleted")) {
        second = dir + QStringLiteral("/gone.png");
    }

    // Two servers that differ only in ID, host, path and icon path.
    Fixture f(
        {MakeServer("one", "u", "h1", "/a", first), MakeServer("two", "u", "h2", "/b", second)});
    Container_BasicPanel* b = f.Basic();
    // Row 0 sets the baseline: the first path, the box ticked, a red picture.
    f.Select(0);
    QCOMPARE(b->TF_IconFilePath()->text(), first);
    QVERIFY(b->CheckBox_SelectIconFile()->isChecked());
    QCOMPARE(b->ImageViewer_IconPlace()->Image().pixelColor(0, 0), QColor(Qt::red));

    // Switching to row 1 applies the second entry's icon path against that baseline.
    f.Select(1);
    QCOMPARE(b->TF_IconFilePath()->text(), pathShown ? second : first);
    QCOMPARE(b->CheckBox_SelectIconFile()->isChecked(), ticked);
    const QImage now = b->ImageViewer_IconPlace()->Image();
    // The picture counts as unchanged only when it is not null and still red, so a null image
    // after the folder case counts as changed.
    QCOMPARE(!now.isNull() && now.pixelColor(0, 0) == QColor(Qt::red), !pictureChanged);
    // The returned image is kept only to mark it as used.
    Q_UNUSED(firstPicture);
}

void TestWindowMain::removingTheMiddleKeepsListAndRowsAligned()
{
    Fixture f(ThreeServers());
    Container_BasicPanel* b = f.Basic();
    f.Select(1);
    QCOMPARE(b->TF_ID()->text(), QStringLiteral("beta"));
    // The typed ID shows whether removal fills the panel from the row that moves into the freed
    // place.
    b->TF_ID()->setText(QStringLiteral("untouched"));

    // Removes the selected row, "beta", from both the tree and the shared list.
    f.window->RemoveFromServerList();
    QCOMPARE(f.Ids(), (QStringList{"alpha", "gamma"}));
    QCOMPARE(f.Rows(), f.Ids());
    QVERIFY(f.window->mRegisteredServerList == f.app->mServerRegList);
    // Nothing is selected, and no neighbour filled the panel on the way.
    QCOMPARE(f.window->SelectedServerRow(), -1);
    // Removal clears the selection without selecting a neighbour, so the panel keeps "untouched".
    QCOMPARE(b->TF_ID()->text(), QStringLiteral("untouched"));
    // Selecting afterwards reads the entry that the row shows.
    f.Select(1);
    // Row 1 now holds "gamma", which was at index 2, so the rows and list indexes still line up.
    QCOMPARE(b->TF_ID()->text(), QStringLiteral("gamma"));

    // Removing the only rows empties both.
    f.window->RemoveFromServerList();
    // The earlier removal left nothing selected, so row 0 ("alpha") is selected before the last
    // removal.
    f.Select(0);
    // After "gamma" and then "alpha" are removed, no rows or records are left.
    f.window->RemoveFromServerList();
    QCOMPARE(f.List()->topLevelItemCount(), 0);
    QVERIFY(f.window->mRegisteredServerList->Servers().isEmpty());
}

void TestWindowMain::removingWithNothingSelectedDoesNothing()
{
    Fixture f(ThreeServers());
    f.Select(-1);
    // With no row selected, removal leaves all three entries and rows as they were.
    f.window->RemoveFromServerList();
    QCOMPARE(f.Ids(), (QStringList{"alpha", "beta", "gamma"}));
    QCOMPARE(f.Rows(), f.Ids());
}

void TestWindowMain::adding_data()
{
    // The rows show what the icon path is: with the box unticked, the bundle's sshfs.icns if it
    // exists; with it ticked, the trimmed path or an empty string.
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<QString>("iconPath");
    QTest::addColumn<bool>("bundleHasIcon");
    QTest::addColumn<QString>("expectedIcon"); // "bundle" for the bundle's file
    QTest::newRow("unticked, bundle icon") << false << "" << true << "bundle";
    QTest::newRow("unticked, no bundle icon") << false << "" << false << "";
    // The blanks around the path are trimmed before it is stored.
    QTest::newRow("ticked, path") << true << " /icons/mine.icns " << true << "/icons/mine.icns";
    // A ticked box with only blanks stores an empty icon path and does not fall back to the bundle
    // icon.
    QTest::newRow("ticked, no path") << true << "  " << true << "";
}

void TestWindowMain::adding()
{
    QFETCH(bool, ticked);
    QFETCH(QString, iconPath);
    QFETCH(bool, bundleHasIcon);
    QFETCH(QString, expectedIcon);

    Fixture f;
    // Pointing resources at an empty scratch folder makes the bundle icon missing.
    if (!bundleHasIcon)
        f.fake.folders.resources = f.fake.scratch();
    // The fallback path is resolved inside the resources folder, so the expected value follows the
    // fixture's folder.
    const QString bundleIcon =
        QDir(f.fake.folders.resources).absoluteFilePath(QStringLiteral("sshfs.icns"));
    QCOMPARE(QFile::exists(bundleIcon), bundleHasIcon);

    Container_BasicPanel* b = f.Basic();
    b->TF_ID()->setText(QStringLiteral("  home "));
    b->TF_ServerNameOrIP()->setText(QStringLiteral(" host "));
    b->TF_UserName()->setText(QStringLiteral("me "));
    b->TF_ServerPath()->setText(QStringLiteral(" /srv "));
    b->CheckBox_SelectIconFile()->setChecked(ticked);
    b->TF_IconFilePath()->setText(iconPath);
    // Add does not depend on a selection, so none is made.
    f.Select(-1);

    f.window->AddToServerList();
    // Adding the same fields twice gives two rows and two records. Nothing is merged.
    f.window->AddToServerList(); // twice: two rows, two records
    QCOMPARE(f.List()->topLevelItemCount(), 2);
    const QList<ServerInfo>& servers = f.window->mRegisteredServerList->Servers();
    QCOMPARE(servers.size(), 2);
    // The second record shows that ID, server, user and path are trimmed before they are stored.
    const ServerInfo s = servers.at(1);
    QCOMPARE(s.mIdentification, QStringLiteral("home"));
    QCOMPARE(s.mServerNameOrIP, QStringLiteral("host"));
    QCOMPARE(s.mUserName, QStringLiteral("me"));
    QCOMPARE(s.mDirectoryPath, QStringLiteral("/srv"));
    // "bundle" in the row stands for the full path resolved above.
    QCOMPARE(s.mIconFilePath, expectedIcon == QLatin1String("bundle") ? bundleIcon : expectedIcon);
    // The row shows the fields as typed.
    QCOMPARE(f.List()->topLevelItem(1)->text(0), QStringLiteral("  home "));
    QCOMPARE(f.List()->topLevelItem(1)->text(3), QStringLiteral(" /srv "));
    // Adding leaves no row selected.
    QCOMPARE(f.window->SelectedServerRow(), -1);
    // Each addition marks the list as changed and is saved at once.
    QVERIFY(f.app->mRegServerListIsDirty);
    // The store on disk equals the in-memory list after the second addition, so each addition is
    // written straight away.
    const std::optional<QList<ServerInfo>> stored =
        ServerStore::Load(ServerStore::StoreFolder(f.fake.folders.appData));
    QVERIFY(stored);
    QCOMPARE(*stored, servers);
    // After the two additions, the store folder also holds a file with this name.
    QVERIFY(QFile::exists(QDir(ServerStore::StoreFolder(f.fake.folders.appData))
                              .filePath(QStringLiteral("RegsteredServer(1).xml"))));
}

void TestWindowMain::suggestion_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("mountPoint");
    QTest::addColumn<QString>("volume");
    // The fake clock's time as a fourteen-digit stamp. Every row expects the mount point to be the
    // last path part, "-", and this stamp.
    const QString stamp = QStringLiteral("20261214090507");
    // One trailing slash is ignored: "/Users/demo/" gives "demo".
    QTest::newRow("trailing slash") << "srv"
                                    << "/Users/demo/"
                                    << "demo-" + stamp << "demo@srv";
    QTest::newRow("no trailing slash") << "srv"
                                       << "/srv/data"
                                       << "data-" + stamp << "data@srv";
    QTest::newRow("no slash") << "srv"
                              << "data"
                              << "data-" + stamp << "data@srv";
    // "~" and "~/" both give "Home". "~demo" below is kept as it is.
    QTest::newRow("tilde") << "srv"
                           << "~"
                           << "Home-" + stamp << "Home@srv";
    QTest::newRow("tilde slash") << "srv"
                                 << "~/"
                                 << "Home-" + stamp << "Home@srv";
    QTest::newRow("tilde user") << "srv"
                                << "~demo"
                                << "~demo-" + stamp << "~demo@srv";
    // "/" leaves an empty last part, which gives "-" + stamp and a volume name of just "@srv".
    QTest::newRow("root") << "srv"
                          << "/"
                          << "-" + stamp << "@srv";
    // Only one trailing slash is dropped: "a//" becomes "a/", whose last part is empty.
    QTest::newRow("two trailing slashes") << "srv"
                                          << "a//"
                                          << "-" + stamp << "@srv";
    // Trailing blanks go before the split, so "/srv/data/ " ends in "data".
    QTest::newRow("trailing blank part") << "srv"
                                         << "/srv/data/ "
                                         << "data-" + stamp << "data@srv";
    // The server is used with its blanks, so the volume name is "x@ srv ".
    QTest::newRow("server keeps its blanks") << " srv "
                                             << "/x"
                                             << "x-" + stamp << "x@ srv ";
}

void TestWindowMain::suggestion()
{
    QFETCH(QString, server);
    QFETCH(QString, path);
    QFETCH(QString, mountPoint);
    QFETCH(QString, volume);

    Fixture f;
    Container_BasicPanel* b = f.Basic();
    b->TF_ServerNameOrIP()->setText(server);
    b->TF_ServerPath()->setText(path);
    // A typed mount point is overwritten by the suggestion.
    b->TF_MountPoint()->setText(QStringLiteral("typed"));
    // The suggestion goes both into the panel and into Actions(), and without a beep.
    f.window->GenerateCliantInfoFromServerInfo();
    QCOMPARE(b->TF_MountPoint()->text(), mountPoint);
    QCOMPARE(b->TF_VolumeName()->text(), volume);
    QCOMPARE(f.window->Actions()->MountPoint(), mountPoint);
    QCOMPARE(f.window->Actions()->VolumeName(), volume);
    QCOMPARE(f.fake.beeper.count, 0);

    // A later second gives a later stamp.
    f.fake.clock.fixed = f.fake.clock.fixed.addSecs(1);
    // After the fake clock moves one second, the stamp and the mount point differ from the first
    // suggestion.
    f.window->GenerateCliantInfoFromServerInfo();
    QVERIFY(b->TF_MountPoint()->text() != mountPoint);
}

void TestWindowMain::suggestionWithEmptyServerBeepsAndFocuses()
{
    Fixture f;
    // The window is activated so the focus can settle inside it.
    f.window->activateWindow();
    Container_BasicPanel* b = f.Basic();
    // Blanks alone count as an empty server.
    b->TF_ServerNameOrIP()->setText(QStringLiteral("   "));
    b->TF_ServerPath()->setText(QStringLiteral("/srv/data"));
    b->TF_MountPoint()->setText(QStringLiteral("mine"));
    b->TF_VolumeName()->setText(QStringLiteral("vol"));
    // An empty server beeps once, leaves the mount point and volume name as typed, and moves the
    // focus to the server field.
    f.window->GenerateCliantInfoFromServerInfo();
    QCOMPARE(f.fake.beeper.count, 1);
    QCOMPARE(b->TF_MountPoint()->text(), QStringLiteral("mine"));
    QCOMPARE(b->TF_VolumeName()->text(), QStringLiteral("vol"));
    // Polled because the focus change arrives through the event loop.
    QTRY_COMPARE_WITH_TIMEOUT(f.window->focusWidget(),
                              static_cast<QWidget*>(b->TF_ServerNameOrIP()), 2000);
}

void TestWindowMain::closing_data()
{
    QTest::addColumn<bool>("changed");
    QTest::addColumn<bool>("firstSaveFails");
    // The removal saves at once, and closing writes nothing more.
    QTest::newRow("changed list is written") << true << false;
    // Nothing changed, so the store folder is never made.
    QTest::newRow("unchanged list writes nothing") << false << false;
    // The immediate save fails and one message is shown. The save made while closing then
    // succeeds.
    QTest::newRow("changed list whose save failed is written at closing") << true << true;
}

void TestWindowMain::closing()
{
    QFETCH(bool, changed);
    QFETCH(bool, firstSaveFails);
    Fixture f(ThreeServers());
    // The folder the store is written to, derived from the fake's app-data folder.
    const QString folder = ServerStore::StoreFolder(f.fake.folders.appData);
    if (firstSaveFails) {
        // A file where the store's folder should be: no store can be written.
        QVERIFY(QDir().mkpath(f.fake.folders.appData));
        // Opening the file for writing creates an empty file at the folder's path. It stays on
        // disk after blocker goes out of scope.
        QFile blocker(folder);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    }
    if (changed) {
        f.Select(0);
        f.fake.keys.command = true;
        // Removes row 0, "alpha", through the same key path the keyRemoval rows use, with the
        // command flag on.
        f.window->Event_KeyDown(QString(QChar(127)));
    }
    // A change is saved as soon as it is made; when that fails the user is told.
    QCOMPARE(QFile::exists(f.StoreFile()), changed && !firstSaveFails);
    // Exactly one message box on failure, none otherwise.
    QCOMPARE(f.fake.messageBox.shown.size(), firstSaveFails ? 1 : 0);
    if (firstSaveFails)
        QVERIFY(QFile::remove(folder));
    // A prompt is pushed so that closing has something to empty.
    Globals::mPromptStack->Push(QStringLiteral("Password:"));
    // This copy keeps the stack alive after the global is reset, so its count can still be read.
    const std::shared_ptr<PreemptiveStack> stack = Globals::mPromptStack;
    // Closing drops the global stack, the actions and the registrations, and stops both timers.
    f.window->close();
    // The window's own objects are dropped, the stack emptied, the timers stopped.
    QVERIFY(!Globals::mPromptStack);
    QCOMPARE(stack->Count(), 0);
    // The window object may already be deleted. Its state is checked only while it still exists.
    if (f.window) {
        QVERIFY(!f.window->Actions());
        QVERIFY(!f.window->Timer_ListBtnManage()->isActive());
        QVERIFY(!f.window->Timer_AsyncShellChore()->isActive());
    }
    QVERIFY(!Window_Main::existing());
    // Gone for the application object and the panels alike, while its
    // deletion is still pending.
    QVERIFY(!AppMainWindow::Current());
    QVERIFY(!MainWindowServices::Current());
    // f.Close() completes the closing that the fixture started, after which the store is checked.
    f.Close();
    // Whether the first save failed or not, a changed list is on disk after closing.
    QCOMPARE(QFile::exists(f.StoreFile()), changed);
    if (changed) {
        const std::optional<QList<ServerInfo>> saved = ServerStore::Load(folder);
        QVERIFY(saved);
        QCOMPARE(saved->size(), 2);
        // "alpha" was removed, so "beta" is now first of the two entries.
        QCOMPARE(saved->at(0).mIdentification, QStringLiteral("beta"));
        // Written once: a list already saved is not saved again at closing.
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden),
                 QStringList{ServerStore::StoreFileName()});
    } else {
        // An unchanged list never creates the store folder at all.
        QVERIFY(!QDir(folder).exists());
    }
}

void TestWindowMain::quitFromTheMenuWritesTheChangedList()
{
    Fixture f(ThreeServers());
    // Row 2, "gamma", is the one removed.
    f.Select(2);
    f.fake.keys.command = true;
    // The key character is sent with the command flag on, which removes the selected row and marks
    // the list dirty.
    f.window->Event_KeyDown(QString(QChar(8)));
    QVERIFY(f.app->mRegServerListIsDirty);

    // Quitting goes through the application's menu bar, not through the window's close().
    MainMenuBar::instance()->Item(QStringLiteral("FileQuit"))->trigger();
    // Runs the pending deferred deletions so the window is actually destroyed before existence is
    // checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!Window_Main::existing());

    const std::optional<QList<ServerInfo>> saved =
        ServerStore::Load(ServerStore::StoreFolder(f.fake.folders.appData));
    QVERIFY(saved);
    QCOMPARE(saved->size(), 2);
    // After "gamma" is removed, index 1 holds "beta", so the list written on quit is the changed
    // one.
    QCOMPARE(saved->at(1).mIdentification, QStringLiteral("beta"));
}

// QTEST_MAIN creates the application and runs every private slot. The .moc include is needed
// because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestWindowMain)
#include "tst_window_main.moc"

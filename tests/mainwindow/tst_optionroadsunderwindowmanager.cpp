// The main window and its dialogs under real window managers that take
// Alt+click to move windows: openbox and xfwm4 with their default
// configurations, each in turn on an X server of the test's own (xfwm4 with a
// session bus of its own, as it keeps its settings behind one). The user's
// hands are real input events sent through the X server, so they meet the
// window manager's grabs and its choice of the window that gets the keyboard
// as a user's do:
//  - Alt+click never reaches the window, while Mount with Shift opens the
//    unmount dialog, Save with Shift asks for a start-up file, and both
//    buttons show their second captions while the pointer rests on them with
//    Shift held. The password field shows its text with Alt, never with
//    Shift. A tap of Alt leaves the keyboard in the field being typed into.
//    Copy fills the X server's primary selection too, which xterm pastes.
//  - Once a password dialog opened from the unmount dialog's console is
//    answered, the next line typed reaches the console's shell.
//  - On a display too small for the window (its layout scrolls), a click on
//    the visible part of a control acts and leaves the view where it is; Tab
//    and Shift+Tab still scroll to the control they move to.

#include "../mount/UnmountLab.h"
#include "ServerFixtures.h"
#include "WindowFixture.h"
#include "XSession.h"
#include "mount/gui/ConsoleTextArea.h"
#include "mount/gui/Window_CliantPasswordDialog.h"
#include "mount/gui/Window_UnMountDialog.h"
#include "panels/ALTCaptionDesktopButton.h"
#include "panels/AltBGColor_ListBox.h"
#include "panels/DesclosePassword_TextField.h"
#include "panels/WindowFit.h"
#include "platform/DesktopServices.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QEvent>
#include <QHash>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <memory>

namespace {

XSession* gSession = nullptr;
QString gNoSession; // why there is no session here, or ""
constexpr int UserWait = 30000;

// The window managers: name, command line and the other programs it runs. A
// test runs under the first, unless its data row's tag begins with another's
// name and a comma (or is that name).
struct WindowManager
{
    QString name;
    QStringList command;
    QStringList needs;
};
const QList<WindowManager> WindowManagers = {
    {QStringLiteral("openbox"), {QStringLiteral("openbox")}, {}},
    // Its settings live behind a session bus: one of its own, which ends with
    // it (the shell ends its whole group, also when the test is killed).
    {QStringLiteral("xfwm4"),
     {QStringLiteral("sh"), QStringLiteral("-c"),
      QStringLiteral("trap 'trap - TERM; kill 0' TERM; "
                     "dbus-run-session -- xfwm4 --compositor=off & wait")},
     {QStringLiteral("dbus-run-session")}},
};

// A 1366 x 768 display below a desktop bar 30 pixels high: the main
// window's layout scrolls there.
const QRect SmallDisplay(0, 30, 1366, 738);

QPoint CentreOf(const QWidget* w)
{
    return w->mapToGlobal(w->rect().center());
}

// Counts the mouse presses that reach each watched widget.
class PressCounter : public QObject
{
public:
    void watch(QWidget* w) { w->installEventFilter(this); }
    int count(QObject* w) const { return mCounts.value(w); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonPress)
            ++mCounts[watched];
        return false;
    }

private:
    QHash<QObject*, int> mCounts;
};

// Closes every unmount dialog that shows while it lives, counting them.
class UnmountDialogs
{
public:
    UnmountDialogs()
    {
        QObject::connect(&mPoll, &QTimer::timeout, [this] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* dialog = qobject_cast<QDialog*>(w);
                if (dialog && dialog->objectName() == "Window_UnMountDialog" &&
                    dialog->isVisible()) {
                    ++shown;
                    dialog->reject();
                }
            }
        });
        mPoll.start(20);
    }
    int shown = 0;

private:
    QTimer mPoll;
};

} // namespace

class TestOptionRoadsUnderWindowManager : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void optionPresses();
    void hoverWithTheKeys();
    void tapOfAltLeavesTheKeyboardInTheField();
    void copyFillsThePrimarySelection();
    void keyboardBackInTheConsoleAfterThePasswordDialog_data();
    void keyboardBackInTheConsoleAfterThePasswordDialog();
    void clickOnThePartOfAControlInView_data();
    void clickOnThePartOfAControlInView();

private:
    // A fresh main window with the four required fields filled and a line
    // generated, reading the real keyboard and pointer, shown and active.
    std::unique_ptr<Fixture> OpenWindow(const QList<ServerInfo>& loaded = {},
                                        const QRect& display = QRect(0, 0, 1920, 1050));
};

void TestOptionRoadsUnderWindowManager::initTestCase()
{
    if (!gNoSession.isEmpty())
        QSKIP(qPrintable("no X session here: " + gNoSession));
}

// The test's window manager runs (started in place of the one before).
void TestOptionRoadsUnderWindowManager::init()
{
    const QString tag = QString::fromUtf8(QTest::currentDataTag());
    auto wm = WindowManagers.first();
    for (const auto& other : WindowManagers)
        if (tag == other.name || tag.startsWith(other.name + QStringLiteral(", ")))
            wm = other;
    const QString why = gSession->useWindowManager(wm.name, wm.command, wm.needs);
    if (!why.isEmpty())
        QSKIP(qPrintable("no " + wm.name + " here: " + why));
}

// A test that failed while a key was down leaves no key down for the next.
void TestOptionRoadsUnderWindowManager::cleanup()
{
    if (!gSession)
        return;
    gSession->release(XSession::ShiftKey);
    gSession->release(XSession::AltKey);
}

std::unique_ptr<Fixture>
TestOptionRoadsUnderWindowManager::OpenWindow(const QList<ServerInfo>& loaded, const QRect& display)
{
    auto f = std::make_unique<Fixture>(loaded, display);
    // The keys and the pointer of the X server, as the running program reads them.
    Platform::get().keys = std::make_unique<DesktopKeyState>();
    Platform::get().pointer = std::make_unique<DesktopPointer>();
    f->FillSimple();
    f->window->Btn_GenerateCmdLine_Pressed();
    [&] {
        QVERIFY(QTest::qWaitForWindowActive(f->window, UserWait));
        QVERIFY(f->window->Btn_Mount()->isEnabled());
        QVERIFY(f->window->Btn_SaveAsShellScript()->isEnabled());
    }();
    return f;
}

void TestOptionRoadsUnderWindowManager::optionPresses()
{
    std::unique_ptr<Fixture> f = OpenWindow();
    if (QTest::currentTestFailed())
        return;
    XSession& x = *gSession;
    Window_Main* w = f->window;
    PressCounter presses;
    presses.watch(w->Btn_Mount());
    presses.watch(w->TF_Rsult()->viewport());
    UnmountDialogs dialogs;

    // Alt+click on Mount: the window manager takes it.
    x.moveTo(CentreOf(w->Btn_Mount()));
    x.press(XSession::AltKey);
    x.click();
    x.release(XSession::AltKey);
    // A plain click after it: once that one has arrived, so has anything before it.
    x.moveTo(CentreOf(w->TF_Rsult()));
    x.click();
    QTRY_COMPARE_WITH_TIMEOUT(presses.count(w->TF_Rsult()->viewport()), 1, UserWait);
    QCOMPARE(presses.count(w->Btn_Mount()), 0);
    QCOMPARE(dialogs.shown, 0);

    // Mount with Shift: the unmount dialog, and nothing mounts. The key is
    // read when the press is handled, so it stays down until then.
    x.moveTo(CentreOf(w->Btn_Mount()));
    x.press(XSession::ShiftKey);
    x.click();
    QTRY_COMPARE_WITH_TIMEOUT(dialogs.shown, 1, UserWait);
    x.release(XSession::ShiftKey);
    QCOMPARE(presses.count(w->Btn_Mount()), 1);
    QVERIFY(f->Mounts().isEmpty());

    // Save with Shift: a start-up file is asked for (the answer: none).
    x.moveTo(CentreOf(w->Btn_SaveAsShellScript()));
    x.press(XSession::ShiftKey);
    x.click();
    QTRY_COMPARE_WITH_TIMEOUT(f->fake.fileDialogs.openCalls, 1, UserWait);
    x.release(XSession::ShiftKey);
    QCOMPARE(f->fake.fileDialogs.saveCalls, 0);
    QVERIFY(f->fake.messageBox.shown.isEmpty());
}

void TestOptionRoadsUnderWindowManager::hoverWithTheKeys()
{
    std::unique_ptr<Fixture> f = OpenWindow();
    if (QTest::currentTestFailed())
        return;
    XSession& x = *gSession;
    Window_Main* w = f->window;

    // The second captions follow Shift.
    struct Button
    {
        ALTCaptionDesktopButton* button;
        QString main;
        QString second;
    };
    for (const Button& b : {Button{w->Btn_Mount(), "Mount It", "UnMount"},
                            Button{w->Btn_SaveAsShellScript(), "Save As Shell Script...",
                                   "Append ShellScript FIle..."}}) {
        x.moveTo(CentreOf(b.button));
        QTRY_VERIFY_WITH_TIMEOUT(b.button->underMouse(), UserWait);
        QCOMPARE(b.button->text(), b.main);
        x.press(XSession::ShiftKey);
        QTRY_COMPARE_WITH_TIMEOUT(b.button->text(), b.second, UserWait);
        x.release(XSession::ShiftKey);
        QTRY_COMPARE_WITH_TIMEOUT(b.button->text(), b.main, UserWait);
    }

    // The password shows with Alt, and not with Shift, which types capitals
    // into the field: entering with Shift held and resting there shows nothing.
    DesclosePassword_TextField* password = f->Basic()->DesclosePassword_TextField1();
    password->setText("secret");
    QVERIFY(password->IsMasked());
    x.press(XSession::ShiftKey);
    x.moveTo(CentreOf(password));
    QTRY_VERIFY_WITH_TIMEOUT(password->underMouse(), UserWait);
    QSignalSpy ticks(&password->WatchTimer(), &QTimer::timeout);
    QTRY_VERIFY_WITH_TIMEOUT(ticks.count() >= 2, UserWait);
    QVERIFY(password->IsMasked());
    x.release(XSession::ShiftKey);
    x.press(XSession::AltKey);
    QTRY_VERIFY_WITH_TIMEOUT(!password->IsMasked(), UserWait);
    x.release(XSession::AltKey);
    QTRY_VERIFY_WITH_TIMEOUT(password->IsMasked(), UserWait);
}

// Alt reveals passwords and is one of the Option keys, so it is tapped often:
// typing goes on into the same field after a tap.
void TestOptionRoadsUnderWindowManager::tapOfAltLeavesTheKeyboardInTheField()
{
    std::unique_ptr<Fixture> f = OpenWindow();
    if (QTest::currentTestFailed())
        return;
    XSession& x = *gSession;
    QLineEdit* id = f->Basic()->TF_ID();
    id->clear();
    x.moveTo(CentreOf(id));
    x.click();
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), id, UserWait);
    const auto type = [&x](const char* letters) {
        for (const char* c = letters; *c; ++c) {
            x.press(static_cast<unsigned char>(*c)); // a letter's keysym is its code
            x.release(static_cast<unsigned char>(*c));
        }
    };
    type("ab");
    QTRY_COMPARE_WITH_TIMEOUT(id->text(), QStringLiteral("ab"), UserWait);
    x.press(XSession::AltKey);
    x.release(XSession::AltKey);
    type("cdef");
    QTRY_COMPARE_WITH_TIMEOUT(id->text(), QStringLiteral("abcdef"), UserWait);
    QCOMPARE(QApplication::focusWidget(), id);
}

// xterm, the terminal started when no other is installed, pastes the primary
// selection (middle click, Shift+Insert): Copy puts the line there as well as
// on the clipboard.
void TestOptionRoadsUnderWindowManager::copyFillsThePrimarySelection()
{
    std::unique_ptr<Fixture> f = OpenWindow();
    if (QTest::currentTestFailed())
        return;
    XSession& x = *gSession;
    Window_Main* w = f->window;
    Platform::get().clipboard = std::make_unique<DesktopClipboard>();
    QClipboard* clipboard = QGuiApplication::clipboard();
    QVERIFY(clipboard->supportsSelection());
    clipboard->setText(QStringLiteral("selected before"), QClipboard::Selection);
    const QString line = f->Shown();
    QVERIFY(!line.isEmpty());

    x.moveTo(CentreOf(w->Btn_CopyToClipBoard()));
    x.click();
    QTRY_COMPARE_WITH_TIMEOUT(clipboard->text(QClipboard::Clipboard), line, UserWait);
    QCOMPARE(clipboard->text(QClipboard::Selection), line);
}

void TestOptionRoadsUnderWindowManager::keyboardBackInTheConsoleAfterThePasswordDialog_data()
{
    QTest::addColumn<QString>("windowManager");
    for (const auto& wm : WindowManagers)
        QTest::newRow(qPrintable(wm.name)) << wm.name;
}

// The unmount dialog blocks the main window; a password dialog opened from
// its console blocks both. Once the password is in, the window manager picks
// the window that gets the keyboard, and it must be the console's.
void TestOptionRoadsUnderWindowManager::keyboardBackInTheConsoleAfterThePasswordDialog()
{
    std::unique_ptr<Fixture> f = OpenWindow();
    if (QTest::currentTestFailed())
        return;
    XSession& x = *gSession;
    Window_Main* w = f->window;
    // The shell works in a lab folder; "pw", first on its PATH, asks for a
    // password without echo and keeps the answer in the lab's "got".
    QTemporaryDir lab;
    const QString bin = lab.path() + "/bin";
    QVERIFY(QDir().mkpath(bin));
    WriteBytes(bin + "/pw", "#!/bin/bash\n"
                            "read -r -s -p 'Password: ' answer\n"
                            "printf %s \"$answer\" > got\n");
    QVERIFY(QFile::setPermissions(bin + "/pw", QFile::ReadOwner | QFile::ExeOwner));
    UnmountLab::StartShell(lab.path(), bin);
    if (QTest::currentTestFailed())
        return;
    // The main window's start-up drain reads the shell's first output away.
    QTRY_VERIFY_WITH_TIMEOUT(!w->Timer_AsyncShellChore()->isActive(), UserWait);

    bool ran = false;
    WhenDialogUp("Window_UnMountDialog", [&](QDialog* d) {
        ran = true;
        x.release(XSession::ShiftKey);
        auto* dialog = static_cast<Window_UnMountDialog*>(d);
        ConsoleTextArea* console = dialog->TextArea_console();
        QTRY_VERIFY_WITH_TIMEOUT(dialog->isActiveWindow() && console->hasFocus(), UserWait);
        // The password dialog holds its own event loop: the answer is typed
        // from inside it. Submit is its only way out, so a failed step
        // submits too.
        bool answered = false;
        WhenDialogUp("Window_CliantPasswordDialog", [&](QDialog* p) {
            auto* asked = static_cast<Window_CliantPasswordDialog*>(p);
            [&] {
                QTRY_VERIFY_WITH_TIMEOUT(
                    asked->isActiveWindow() && asked->TextField_Password()->hasFocus(), UserWait);
                x.type("abc");
                x.tap(XSession::ReturnKey);
                answered = true;
            }();
            if (!answered)
                asked->Btn_Submit()->click();
        });
        x.type("pw");
        x.tap(XSession::ReturnKey);
        QTRY_VERIFY_WITH_TIMEOUT(answered && !Window_CliantPasswordDialog::existing(), UserWait);
        QTRY_COMPARE_WITH_TIMEOUT(FileBytes(lab.path() + "/got"), QByteArray("abc"), UserWait);
        // The user types on once the shell's prompt is back after the program.
        QTRY_VERIFY_WITH_TIMEOUT(console->toPlainText()
                                     .section(QStringLiteral("Password: "), -1)
                                     .contains(QRegularExpression(QStringLiteral("[#$] $"))),
                                 UserWait);
        // The keyboard is back in the console: the next line runs.
        QTRY_VERIFY_WITH_TIMEOUT(dialog->isActiveWindow(), UserWait);
        QCOMPARE(QApplication::focusWidget(), console);
        x.type("touch marked");
        x.tap(XSession::ReturnKey);
        QTRY_VERIFY2_WITH_TIMEOUT(QFile::exists(lab.path() + "/marked"),
                                  qPrintable(console->toPlainText()), UserWait);
    });
    x.moveTo(CentreOf(w->Btn_Mount()));
    x.press(XSession::ShiftKey);
    x.click();
    QTRY_VERIFY_WITH_TIMEOUT(ran, UserWait);
    UnmountLab::StopShell();
}

void TestOptionRoadsUnderWindowManager::clickOnThePartOfAControlInView_data()
{
    QTest::addColumn<QString>("control");
    for (const auto& wm : WindowManagers) {
        const QByteArray name = wm.name.toUtf8();
        QTest::addRow("%s, Copy", name.constData()) << "Btn_CopyToClipBoard";
        QTest::addRow("%s, Save", name.constData()) << "Btn_SaveAsShellScript";
        QTest::addRow("%s, Mount", name.constData()) << "Btn_Mount";
        QTest::addRow("%s, a server-list row", name.constData()) << "ListBox_ServerList";
    }
}

// Copy, Save and Mount with only their top part in view (below them the
// display ends), and a server-list row with the list's top scrolled away: a
// click there acts, and the view stays. Tab and Shift+Tab then scroll to the
// control they move to.
void TestOptionRoadsUnderWindowManager::clickOnThePartOfAControlInView()
{
    QFETCH(QString, control);
    const QList<ServerInfo> servers = {MakeServer("one", "ann", "one.example", "/srv/one"),
                                       MakeServer("two", "bob", "two.example", "/srv/two")};
    std::unique_ptr<Fixture> f = OpenWindow(servers, SmallDisplay);
    if (QTest::currentTestFailed())
        return;
    XSession& x = *gSession;
    Window_Main* w = f->window;
    QScrollArea* scroller = WindowFit::Scroller(w);
    QVERIFY(scroller);
    QWidget* view = scroller->viewport();
    auto* target = w->findChild<QWidget*>(control);
    QVERIFY(target);
    const auto wholeInView = [view](const QWidget* c) {
        return view->rect().contains(QRect(c->mapTo(view, QPoint(0, 0)), c->size()));
    };

    // The keyboard was last in a field; the view is then scrolled so that
    // only the click's part of the control is in it.
    f->Basic()->TF_ID()->setFocus(Qt::OtherFocusReason);
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), f->Basic()->TF_ID(), UserWait);
    QScrollBar* bar = scroller->verticalScrollBar();
    const int top = target->mapTo(scroller->widget(), QPoint(0, 0)).y();
    const bool row = control == "ListBox_ServerList";
    auto* list = w->ListBox_ServerList();
    QTreeWidgetItem* second = list->topLevelItem(1);
    QVERIFY(second);
    const int hidden = 6; // of the list's top
    const int shown = 6;  // of a button's top
    const int scrolled = row ? top + hidden : top - (view->height() - shown);
    QVERIFY2(scrolled > 0 && scrolled <= bar->maximum(),
             qPrintable(QStringLiteral("%1 of %2").arg(scrolled).arg(bar->maximum())));
    bar->setValue(scrolled);
    const int sideways = scroller->horizontalScrollBar()->value();
    QVERIFY(!wholeInView(target));
    const QPoint at = row ? list->viewport()->mapTo(target, list->visualItemRect(second).center())
                          : QPoint(target->width() / 2, shown / 2);
    QVERIFY(view->rect().contains(target->mapTo(view, at)));

    x.moveTo(target->mapToGlobal(at));
    x.click();
    if (control == "Btn_CopyToClipBoard") {
        QTRY_COMPARE_WITH_TIMEOUT(f->fake.clipboard.content, f->Shown(), UserWait);
    } else if (control == "Btn_SaveAsShellScript") {
        QTRY_COMPARE_WITH_TIMEOUT(f->fake.fileDialogs.saveCalls, 1, UserWait);
    } else if (control == "Btn_Mount") {
        QTRY_COMPARE_WITH_TIMEOUT(f->Mounts().size(), 1, UserWait);
    } else {
        QTRY_COMPARE_WITH_TIMEOUT(list->currentItem(), second, UserWait);
        QCOMPARE(f->Basic()->TF_ServerNameOrIP()->text(), QStringLiteral("two.example"));
    }
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), target, UserWait);
    QCOMPARE(bar->value(), scrolled);
    QCOMPARE(scroller->horizontalScrollBar()->value(), sideways);

    // The keyboard moves the focus on and back: each time the view shows the
    // control it lands on.
    x.tap(XSession::TabKey);
    QTRY_VERIFY_WITH_TIMEOUT(QApplication::focusWidget() != target, UserWait);
    QTRY_VERIFY_WITH_TIMEOUT(wholeInView(QApplication::focusWidget()), UserWait);
    bar->setValue(scrolled);
    x.press(XSession::ShiftKey);
    x.tap(XSession::TabKey);
    x.release(XSession::ShiftKey);
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), target, UserWait);
    QTRY_VERIFY_WITH_TIMEOUT(wholeInView(target), UserWait);
}

int main(int argc, char** argv)
{
    // The session comes first: the application connects to it. Each test
    // starts the window manager it runs under.
    XSession session;
    gNoSession = session.start(1920, 1080);
    if (gNoSession.isEmpty()) {
        qputenv("DISPLAY", session.display());
        qputenv("QT_QPA_PLATFORM", "xcb");
        gSession = &session;
    } else {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    int status = 0;
    {
        QApplication app(argc, argv);
        TestOptionRoadsUnderWindowManager test;
        QTEST_SET_MAIN_SOURCE_PATH
        status = QTest::qExec(&test, argc, argv);
    }
    gSession = nullptr;
    return status;
}

#include "tst_optionroadsunderwindowmanager.moc"

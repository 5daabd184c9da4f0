// The Option roads of the main window under a window manager that takes
// Alt+click to move windows: openbox with its default configuration, on an X
// server of the test's own. The user's hands are real input events sent
// through the X server, so they meet the window manager's grabs as a user's
// do: Alt+click never reaches the window there, while Mount with Shift opens
// the unmount dialog, Save with Shift asks for a start-up file, and both
// buttons show their second captions while the pointer rests on them with
// Shift held. The password field shows its text with Alt, never with Shift.
// A tap of Alt leaves the keyboard in the field being typed into. Copy fills
// the X server's primary selection too, which xterm pastes.

#include "WindowFixture.h"
#include "XSession.h"
#include "panels/ALTCaptionDesktopButton.h"
#include "panels/DesclosePassword_TextField.h"
#include "platform/DesktopServices.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QEvent>
#include <QHash>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

XSession* gSession = nullptr;
QString gNoSession; // why there is no session here, or ""
constexpr int UserWait = 30000;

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
    void cleanup();
    void optionPresses();
    void hoverWithTheKeys();
    void tapOfAltLeavesTheKeyboardInTheField();
    void copyFillsThePrimarySelection();

private:
    // A fresh main window with the four required fields filled and a line
    // generated, reading the real keyboard and pointer, shown and active.
    std::unique_ptr<Fixture> OpenWindow();
};

void TestOptionRoadsUnderWindowManager::initTestCase()
{
    if (!gNoSession.isEmpty())
        QSKIP(qPrintable("no X session with a window manager here: " + gNoSession));
}

// A test that failed while a key was down leaves no key down for the next.
void TestOptionRoadsUnderWindowManager::cleanup()
{
    if (!gSession)
        return;
    gSession->release(XSession::ShiftKey);
    gSession->release(XSession::AltKey);
}

std::unique_ptr<Fixture> TestOptionRoadsUnderWindowManager::OpenWindow()
{
    auto f = std::make_unique<Fixture>();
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

int main(int argc, char** argv)
{
    // The session comes first: the application connects to it.
    XSession session;
    gNoSession =
        session.start(QStringLiteral("openbox"), {"--startup", "touch %READY%"}, 1920, 1080);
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

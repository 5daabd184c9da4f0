// The application as its executable runs it (the real platform, start-up and
// shutdown), with a user at it: once the main window shows, the user does
// what the arguments say, with the mouse and the keys, and the helper prints
// a line once the window shows it done. The run then goes on until it ends
// as the application's does, and its exit code is the application's.
//
//   remove <id>                  selects the server's row, presses Remove
//                                Server, then the dialog's Remove; prints
//                                "removed" once the row has gone
//   register <id> <server> <user> <path>
//                                types the four fields of the Basic panel,
//                                presses Register Server, then the dialog's
//                                Add; prints "registered" once the row shows
//   open-remove <id>             selects the server's row and presses Remove
//                                Server; prints "asking" while the dialog
//                                asks, and answers nothing
//   refuse-close-once            prints "ready" once the window shows; the
//                                window refuses the first request to close
//                                it (as while a mount runs) and prints
//                                "refused"
//   mount <library>              selects the first server's row, presses
//                                Generate, then Mount with the mount library
//                                <library>, and prints "pressed" (a result
//                                other than 0 shows as a message, see below)
//   open <dialog>                selects the first server's row, presses
//                                Generate, then opens the dialog and prints
//                                "asking" while it asks, answering nothing:
//                                save (Save), append (Save with the Option
//                                key), unmount (Mount with the Option key),
//                                search (the Basic panel's Browse),
//                                password (the unmount dialog, then a line
//                                typed into its console that asks for a
//                                password: the password dialog)
//   show                         prints "shown" once the main window shows
//   await-raise                  once the main window shows, shows a window
//                                of its own and makes it the active one;
//                                prints "ready" once the main window is no
//                                longer active, then "raised" once it is
//                                active again (a later start asked for it)
//   wait                         does nothing
//
// Steps follow one another when joined by "then" ("register a s u /p then
// await-raise"): each starts once the one before is done.
//
// A message box that shows while the user does their step is answered with
// OK (the user reads it); one that shows before (at start-up) or after it is
// left up, and the helper prints "message: " and its first line once, when it
// shows.

#include "app/Startup.h"
#include "core/gui/QuillmereApplication.h"
#include "mainwindow/Window_Main.h"
#include "mount/gui/ConsoleTextArea.h"
#include "mount/gui/Window_UnMountDialog.h"
#include "mount/sshfswrapper.h"
#include "panels/ALTCaptionDesktopButton.h"
#include "panels/AltBGColor_ListBox.h"
#include "panels/Container_BasicPanel.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <cstdio>

namespace {

void Say(const char* line)
{
    std::printf("%s\n", line);
    std::fflush(stdout);
}

// The dialog of that name while it shows, or null.
QDialog* ShownDialog(const char* name)
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QDialog*>(w);
        if (dialog && dialog->objectName() == QLatin1String(name) && dialog->isVisible() &&
            dialog->windowHandle() && dialog->windowHandle()->isExposed())
            return dialog;
    }
    return nullptr;
}

QTreeWidgetItem* RowOf(Window_Main* window, const QString& id)
{
    AltBGColor_ListBox* list = window->ListBox_ServerList();
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        if (list->topLevelItem(i)->text(0) == id)
            return list->topLevelItem(i);
    }
    return nullptr;
}

void Click(QWidget* widget, QPoint at = QPoint(), Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::mouseClick(widget, Qt::LeftButton, modifiers, at);
}

void Type(QLineEdit* field, const QString& text)
{
    Click(field);
    field->selectAll();
    QTest::keyClicks(field, text);
}

// Presses button on a turn of the event loop of its own: a press that opens a
// modal dialog returns only once the dialog has closed, and the user's ticks
// must go on meanwhile.
void Press(QPushButton* button, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTimer::singleShot(0, button, [button, modifiers] { Click(button, QPoint(), modifiers); });
}

// The modal dialog or message box that is up and shows, or null.
QWidget* ShownModal()
{
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal->isVisible() && modal->windowHandle() && modal->windowHandle()->isExposed())
        return modal;
    return nullptr;
}

// The user's steps, one look at the screen per tick.
class User : public QObject
{
public:
    User(const QStringList& arguments, QObject* parent) : QObject(parent), mArguments(arguments)
    {
        connect(&mTick, &QTimer::timeout, this, [this] { Look(); });
        mTick.start(20);
    }

private:
    enum class Step
    {
        WaitForWindow,
        PressOpener,
        Confirm,
        WaitForList,
        Done
    };

    void Look()
    {
        if (LookAtMessage())
            return;
        Window_Main* window = Window_Main::existing();
        if (!window)
            return;
        if (mStep == Step::Done && mArguments.contains(QLatin1String("then"))) {
            // The next step.
            mArguments = mArguments.mid(mArguments.indexOf(QLatin1String("then")) + 1);
            mStep = Step::WaitForWindow;
        }
        const QString what = mArguments.value(0);
        const QString id = mArguments.value(1);
        if (what == QLatin1String("mount") || what == QLatin1String("open"))
            return LookWhileOpening(window, what);
        if (what == QLatin1String("await-raise"))
            return LookForRaise(window);
        if (what == QLatin1String("show")) {
            if (mStep == Step::WaitForWindow && window->isVisible() && window->windowHandle() &&
                window->windowHandle()->isExposed()) {
                mStep = Step::Done;
                Say("shown");
            }
            return;
        }
        const bool removing = what != QLatin1String("register");
        switch (mStep) {
        case Step::WaitForWindow:
            if (!window->isVisible() || !window->windowHandle() ||
                !window->windowHandle()->isExposed())
                return;
            if (what == QLatin1String("refuse-close-once")) {
                window->installEventFilter(this);
                mStep = Step::Done;
                Say("ready");
                return;
            }
            if (removing) {
                QTreeWidgetItem* row = RowOf(window, id);
                if (!row)
                    return;
                AltBGColor_ListBox* list = window->ListBox_ServerList();
                Click(list->viewport(), list->visualItemRect(row).center());
            } else {
                Container_BasicPanel* basic = window->Container_BasicPanel1();
                Type(basic->TF_ID(), id);
                Type(basic->TF_ServerNameOrIP(), mArguments.value(2));
                Type(basic->TF_UserName(), mArguments.value(3));
                Type(basic->TF_ServerPath(), mArguments.value(4));
            }
            mStep = Step::PressOpener;
            return;
        case Step::PressOpener: {
            // The button is enabled by the window's timer, as the user sees it.
            QPushButton* opener = removing ? window->Btn_RemoveServer() : window->Btn_AddServer();
            if (!opener->isEnabled())
                return;
            mStep = Step::Confirm;
            Press(opener);
            return;
        }
        case Step::Confirm: {
            QDialog* dialog =
                ShownDialog(removing ? "Window_ConfiremRemoveServer" : "Window_ConfiremAddServer");
            if (!dialog)
                return;
            if (what == QLatin1String("open-remove")) {
                mStep = Step::Done;
                Say("asking");
                return;
            }
            mStep = Step::WaitForList;
            Press(dialog->findChild<QPushButton*>(removing ? "Btn_OK" : "Btn_Add"));
            return;
        }
        case Step::WaitForList:
            // A message still to come (a save that failed) is part of the step.
            if (QApplication::activeModalWidget())
                return;
            if (ShownDialog(removing ? "Window_ConfiremRemoveServer" : "Window_ConfiremAddServer"))
                return;
            if ((RowOf(window, id) != nullptr) == removing)
                return;
            mStep = Step::Done;
            Say(removing ? "removed" : "registered");
            return;
        case Step::Done:
            return;
        }
    }

    // A message box that shows: answered while the user's step is under way,
    // left up and told once the step is done. True while one is up.
    bool LookAtMessage()
    {
        auto* box = qobject_cast<QMessageBox*>(ShownModal());
        if (!box)
            return false;
        if (mStep != Step::Done && mStep != Step::WaitForWindow) {
            if (QAbstractButton* ok = box->button(QMessageBox::Ok))
                Click(ok);
            return true;
        }
        if (box != mToldBox) {
            mToldBox = box;
            Say(qPrintable("message: " + box->text().section(QLatin1Char('\n'), 0, 0)));
        }
        return true;
    }

    // The mount and open steps: the first row, Generate, then the button.
    void LookWhileOpening(Window_Main* window, const QString& what)
    {
        const QString which = mArguments.value(1);
        switch (mStep) {
        case Step::WaitForWindow: {
            if (!window->isVisible() || !window->windowHandle() ||
                !window->windowHandle()->isExposed())
                return;
            // Once the window's start-up drain has read the shell's first
            // output: from then on the unmount dialog's console reads it.
            if (window->Timer_AsyncShellChore()->isActive())
                return;
            AltBGColor_ListBox* list = window->ListBox_ServerList();
            if (list->topLevelItemCount() == 0)
                return;
            Click(list->viewport(), list->visualItemRect(list->topLevelItem(0)).center());
            Click(window->Btn_GenerateCmdLine());
            if (!window->Btn_Mount()->isEnabled())
                return;
            mStep = Step::PressOpener;
            return;
        }
        case Step::PressOpener:
            mStep = Step::Confirm;
            if (what == QLatin1String("mount")) {
                window->Actions()->Wrapper().setLibraryFile(which);
                Press(window->Btn_Mount());
                mStep = Step::Done;
                Say("pressed");
            } else if (which == QLatin1String("save")) {
                Press(window->Btn_SaveAsShellScript());
            } else if (which == QLatin1String("append")) {
                Press(window->Btn_SaveAsShellScript(), Qt::ShiftModifier);
            } else if (which == QLatin1String("unmount") || which == QLatin1String("password")) {
                Press(window->Btn_Mount(), Qt::ShiftModifier);
            } else if (which == QLatin1String("search")) {
                Press(window->Container_BasicPanel1()->findChild<QPushButton*>("Btn_Braows"));
            }
            return;
        case Step::Confirm:
            if (!ShownModal())
                return;
            if (which == QLatin1String("password")) {
                auto* unmount = qobject_cast<Window_UnMountDialog*>(ShownModal());
                if (!unmount)
                    return;
                QTest::keyClicks(unmount->TextArea_console(), "echo Password:");
                QTest::keyClick(unmount->TextArea_console(), Qt::Key_Return);
                mStep = Step::WaitForList;
                return;
            }
            mStep = Step::Done;
            Say("asking");
            return;
        case Step::WaitForList:
            // The password dialog asks.
            if (!ShownDialog("Window_CliantPasswordDialog"))
                return;
            mStep = Step::Done;
            Say("asking");
            return;
        case Step::Done:
            return;
        }
    }

    // The await-raise step: another window is made the active one, and the
    // main window becomes active again only when something raises it.
    void LookForRaise(Window_Main* window)
    {
        switch (mStep) {
        case Step::WaitForWindow:
            if (!window->isVisible() || !window->windowHandle() ||
                !window->windowHandle()->isExposed())
                return;
            if (!mElsewhere) {
                mElsewhere = new QWidget;
                mElsewhere->setAttribute(Qt::WA_DeleteOnClose);
                mElsewhere->setWindowTitle(QStringLiteral("Elsewhere"));
                mElsewhere->resize(200, 100);
                mElsewhere->show();
            }
            mElsewhere->raise();
            mElsewhere->activateWindow();
            mStep = Step::Confirm;
            return;
        case Step::Confirm:
            if (!mElsewhere || !mElsewhere->isActiveWindow() || window->isActiveWindow())
                return;
            mStep = Step::WaitForList;
            Say("ready");
            return;
        case Step::WaitForList:
            if (!window->isActiveWindow())
                return;
            mStep = Step::Done;
            Say("raised");
            return;
        case Step::PressOpener:
        case Step::Done:
            return;
        }
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Close || mRefused)
            return QObject::eventFilter(watched, event);
        mRefused = true;
        event->ignore();
        Say("refused");
        return true;
    }

    QStringList mArguments;
    QTimer mTick;
    bool mRefused = false;
    QPointer<QMessageBox> mToldBox;
    QPointer<QWidget> mElsewhere;
    Step mStep = Step::WaitForWindow;
};

} // namespace

int main(int argc, char** argv)
{
    // The executable's own start-up: a start that hands over to the copy
    // running for its data folder ends without a user.
    return QuillmereMain(argc, argv, [](QuillmereApplication& application) {
        new User(application.arguments().mid(1), &application);
    });
}

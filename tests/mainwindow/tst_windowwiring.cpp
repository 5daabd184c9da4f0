// Every button and menu item of the real main window, found by its object
// name and pressed as a user would, with the start-up wiring in place: each
// row checks the action that follows, so a swapped or missing connection
// shows here.

#include "ModalDialog.h"
#include "WindowFixture.h"
#include "app/Startup.h"
#include "panels/AltBGColor_ListBox.h"

#include <QApplication>
#include <QClipboard>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>

namespace {

// Each value names what a row checks once its control has been pressed; the switch in
// pressEveryControl has one case for each value.
enum class Effect
{
    ShowsTheLine,
    ClipboardHoldsTheLine,
    AsksWhereToSave,
    Mounts,
    OpensAddDialog,
    OpensRemoveDialog,
    OpensAboutWindow,
    ClosesTheWindow,
    SelectsAll,
    CopiesTheSelection,
    CutsTheSelection,
    Pastes,
    DeletesTheSelection,
    UndoesTyping,
};

// What a row needs before the press.
enum class Before
{
    Nothing,
    Filled,
    Generated,
    ServerSelected,
    FieldFocused,
    FieldSelected,
};

// Closes every modal window that shows while it lives, noting its class.
class ModalWatch
{
public:
    // Polls every 10 ms and closes whatever modal widget is active, so a dialog opened by a press
    // cannot block the test; each closed dialog's class name is appended to seen.
    ModalWatch()
    {
        ModalDialog::ClearPendingQuit();
        mPoll.setInterval(10);
        QObject::connect(&mPoll, &QTimer::timeout, [this] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                seen << QString::fromLatin1(modal->metaObject()->className());
                modal->close();
            }
        });
        mPoll.start();
    }
    QStringList seen;

private:
    QTimer mPoll;
};

} // namespace

Q_DECLARE_METATYPE(Effect)
Q_DECLARE_METATYPE(Before)

class TestWindowWiring : public QObject
{
    Q_OBJECT
private slots:
    void pressEveryControl_data();
    void pressEveryControl();
};

void TestWindowWiring::pressEveryControl_data()
{
    // The row name and the name column are both the control's object name, which is what
    // pressEveryControl looks it up by.
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("menuItem");
    QTest::addColumn<Before>("before");
    QTest::addColumn<Effect>("effect");
    auto button = [](const char* name, Before before, Effect effect) {
        QTest::newRow(name) << QString::fromLatin1(name) << false << before << effect;
    };
    auto item = [](const char* name, Before before, Effect effect) {
        QTest::newRow(name) << QString::fromLatin1(name) << true << before << effect;
    };
    // Buttons are pressed with a mouse click, and menu items are triggered through their QAction.
    button("Btn_GenerateCmdLine", Before::Filled, Effect::ShowsTheLine);
    button("Btn_CopyToClipBoard", Before::Generated, Effect::ClipboardHoldsTheLine);
    button("Btn_SaveAsShellScript", Before::Generated, Effect::AsksWhereToSave);
    button("Btn_Mount", Before::Generated, Effect::Mounts);
    button("Btn_AddServer", Before::Filled, Effect::OpensAddDialog);
    button("Btn_RemoveServer", Before::ServerSelected, Effect::OpensRemoveDialog);

    item("File_SaveAsShell", Before::Generated, Effect::AsksWhereToSave);
    // Generated gives the window a line before Quit, so the window closes even when it holds
    // generated state.
    item("FileQuit", Before::Generated, Effect::ClosesTheWindow);
    item("EditUndo", Before::FieldFocused, Effect::UndoesTyping);
    item("EditCut", Before::FieldSelected, Effect::CutsTheSelection);
    item("EditCopy", Before::FieldSelected, Effect::CopiesTheSelection);
    item("EditPaste", Before::FieldSelected, Effect::Pastes);
    item("EditClear", Before::FieldSelected, Effect::DeletesTheSelection);
    item("EditSelectAll", Before::FieldFocused, Effect::SelectsAll);
    item("HelpAboutQuillmere", Before::Nothing, Effect::OpensAboutWindow);
}

void TestWindowWiring::pressEveryControl()
{
    QFETCH(QString, name);
    QFETCH(bool, menuItem);
    QFETCH(Before, before);
    QFETCH(Effect, effect);

    // The wiring is applied after the fixture has made the window, so the window under test gets
    // the start-up connections.
    Fixture f;
    WireApplication();
    // The window must be exposed and active before the press, or the editing rows could not give
    // the field focus or send it keys.
    QVERIFY(QTest::qWaitForWindowExposed(f.window));
    f.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.window));
    QLineEdit* field = f.Basic()->TF_UserName();

    // Nothing skips setup, and the field rows leave the form empty; every other row fills the form
    // and an ID.
    if (before != Before::Nothing && before < Before::FieldFocused) {
        f.FillSimple();
        f.Basic()->TF_ID()->setText(QStringLiteral("srv"));
    }
    if (before == Before::Generated)
        f.window->Btn_GenerateCmdLine()->click();
    if (before == Before::ServerSelected) {
        f.window->AddToServerList();
        f.window->ListBox_ServerList()->topLevelItem(0)->setSelected(true);
    }
    // The field is cleared, focused, and given "typed". The system clipboard is set to
    // "from-clipboard" so that Paste and Clear have a known value to compare against.
    if (before >= Before::FieldFocused) {
        field->clear();
        field->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), field);
        QTest::keyClicks(field, QStringLiteral("typed"));
        if (before == Before::FieldSelected)
            field->selectAll();
        QGuiApplication::clipboard()->setText(QStringLiteral("from-clipboard"));
    }
    // Taken before the press: ClipboardHoldsTheLine compares the clipboard with this line, and the
    // dialog rows compare the row count with rows.
    const QString line = f.Shown();
    const int rows = f.window->ListBox_ServerList()->topLevelItemCount();

    // Made only now, so that only modals opened by the press are recorded.
    ModalWatch modals;
    if (menuItem) {
        QAction* action = f.window->menuBar()->findChild<QAction*>(name);
        QVERIFY2(action, qPrintable(name));
        // QAction::trigger does nothing on a disabled action, so the test waits until the action
        // is enabled and fails here if it never is.
        QTRY_VERIFY(action->isEnabled());
        action->trigger();
    } else {
        auto* pressed = f.window->findChild<QPushButton*>(name);
        QVERIFY2(pressed, qPrintable(name));
        QTRY_VERIFY(pressed->isEnabled()); // the list buttons follow a timer
        QTest::mouseClick(pressed, Qt::LeftButton);
    }
    // Runs deferred deletions so a window closed by Quit is gone and f.window is null before the
    // check.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    switch (effect) {
    case Effect::ShowsTheLine:
        QVERIFY2(f.Shown().contains("sshfs  u@h:'/p' '/Volumes/m'"), qPrintable(f.Shown()));
        QVERIFY(f.window->Btn_CopyToClipBoard()->isEnabled());
        break;
    case Effect::ClipboardHoldsTheLine:
        QVERIFY(!line.isEmpty());
        // The Copy button writes to the fake platform clipboard, not the system one, and it must
        // not also open a save dialog.
        QCOMPARE(f.fake.clipboard.content, line);
        QCOMPARE(f.fake.fileDialogs.saveCalls, 0);
        break;
    case Effect::AsksWhereToSave:
        QCOMPARE(f.fake.fileDialogs.saveCalls, 1);
        QCOMPARE(f.fake.fileDialogs.lastSuggestedName, QStringLiteral("NoName.sh"));
        QVERIFY(f.fake.clipboard.content.isEmpty());
        break;
    case Effect::Mounts:
        QCOMPARE(f.Mounts().size(), 1);
        QCOMPARE(f.fake.fileDialogs.saveCalls, 0);
        break;
    case Effect::OpensAddDialog:
    case Effect::OpensRemoveDialog:
    case Effect::OpensAboutWindow: {
        const char* opened = effect == Effect::OpensAddDialog      ? "Window_ConfiremAddServer"
                             : effect == Effect::OpensRemoveDialog ? "Window_ConfiremRemoveServer"
                                                                   : "AboutWindow";
        // Exactly one modal, of the expected class, was seen. seen is then cleared so the final
        // check only catches extra dialogs.
        QCOMPARE(modals.seen, QStringList{QString::fromLatin1(opened)});
        modals.seen.clear();
        // Closed without confirming: nothing else happened.
        QVERIFY(f.window);
        QCOMPARE(f.window->ListBox_ServerList()->topLevelItemCount(), rows);
        QCOMPARE(f.fake.fileDialogs.saveCalls + f.fake.fileDialogs.openCalls, 0);
        QVERIFY(f.fake.clipboard.content.isEmpty());
        QVERIFY(f.Mounts().isEmpty());
        break;
    }
    case Effect::ClosesTheWindow:
        // The window is gone both through the fixture's pointer and through Window_Main's own
        // lookup.
        QVERIFY(!f.window);
        QVERIFY(!Window_Main::existing());
        break;
    case Effect::SelectsAll:
        QCOMPARE(field->selectedText(), QStringLiteral("typed"));
        break;
    case Effect::CopiesTheSelection:
        // The clipboard changed from "from-clipboard" to the selection, and the field kept its
        // text.
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("typed"));
        QCOMPARE(field->text(), QStringLiteral("typed"));
        break;
    case Effect::CutsTheSelection:
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("typed"));
        QCOMPARE(field->text(), QString());
        break;
    case Effect::Pastes:
        QCOMPARE(field->text(), QStringLiteral("from-clipboard"));
        break;
    case Effect::DeletesTheSelection:
        QCOMPARE(field->text(), QString());
        // Clear removes the selected text without touching the clipboard, which still holds the
        // value set before the press.
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("from-clipboard"));
        break;
    case Effect::UndoesTyping:
        // The field was empty before the typing, so undoing the typing leaves it empty.
        QCOMPARE(field->text(), QString());
        break;
    }
    // Any modal that is still recorded here was opened without being expected, on any row.
    QVERIFY2(modals.seen.isEmpty(), qPrintable(modals.seen.join(", ")));
}

QTEST_MAIN(TestWindowWiring)
#include "tst_windowwiring.moc"

// The shared menu bar: its structure, the save item's enabling, the menu
// handlers, the version in the About item and Quit through the main window.

#include "FakePlatform.h"
#include "core/LocalizedText.h"
#include "core/gui/App.h"
#include "core/gui/MainMenuBar.h"
#include "core/gui/QuillmereApplication.h"
#include "mainwindow/Window_Main.h"
#include "panels/ALTCaptionDesktopButton.h"

#include <QAction>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace {
// One line per menu and item: name | text | kind | shortcut text | key sequence.
QStringList describe(const MainMenuBar& bar)
{
    QStringList lines;
    // Each top-level action of the bar opens one menu. Its line is followed by one indented line
    // per item of that menu.
    for (QAction* top : bar.actions()) {
        QMenu* menu = top->menu();
        lines << QStringLiteral("%1 | %2 | menu | %3")
                     .arg(menu->objectName(), menu->title(),
                          top->property("shortcutText").toString());
        for (QAction* item : menu->actions()) {
            // Roles other than the three named ones print ?, so any change of role shows up in the
            // structure test.
            QString kind = item->isSeparator()                      ? QStringLiteral("separator")
                           : item->menuRole() == QAction::QuitRole  ? QStringLiteral("quit")
                           : item->menuRole() == QAction::AboutRole ? QStringLiteral("application")
                           : item->menuRole() == QAction::NoRole    ? QStringLiteral("plain")
                                                                    : QStringLiteral("?");
            // shortcutText is a dynamic property. An item that never received it prints (not set),
            // while one given an empty text prints nothing, so the two cases stay apart.
            const QVariant shortcut = item->property("shortcutText");
            lines << QStringLiteral("  %1 | %2 | %3 | %4 | %5")
                         .arg(item->objectName(), item->text(), kind,
                              shortcut.isValid() ? shortcut.toString()
                                                 : QStringLiteral("(not set)"),
                              item->shortcut().toString(QKeySequence::PortableText));
        }
    }
    return lines;
}
} // namespace

// Most tests use the one shared menu bar, so state a test puts on it, such as a followed button or
// a handler, is cleared before that test ends.
class TestMainMenuBar : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void structure();
    void sharedInstance();
    void saveItemFollowsSaveButton();
    void handlersByItemName();
    void editItemsActOnFocusedField();
    void editItemsLeaveReadOnlyFieldsAlone_data();
    void editItemsLeaveReadOnlyFieldsAlone();
    void deleteRemovesTheSelectionOnly();
    void tapOfAltLeavesTheKeyboardWhereItWas();
    void separatorsDrawnAsBareLines();
    void saveButtonDestroyedWhileFollowed();
    void versionInAboutItem();
    void quitClosesMainWindow();
    void quitStopsWhenAWindowRefuses();
};

void TestMainMenuBar::initTestCase()
{
    // The expected texts below are the English ones, so the language is fixed before any menu text
    // is read.
    LocalizedText::setCurrentLanguage(QStringLiteral("en"));
}

void TestMainMenuBar::structure()
{
    // Item texts keep their mnemonic ampersands. The shortcut text column shows Cmd while the key
    // sequence itself is Ctrl, and the About item still carries its %s placeholder because no
    // version has been filled in.
    const QStringList expected{
        "File | File | menu | ",
        "  File_SaveAsShell | Save As Shell Script... | plain | Cmd+Cmd+S | Ctrl+S",
        "  UntitledSeparator | - | separator | (not set) | ",
        "  FileQuit | &Quit | quit | Cmd+Q | Ctrl+Q",
        "EditMenu | Edit | menu | ",
        "  EditUndo | &Undo | plain | Cmd+Z | Ctrl+Z",
        "  EditSeparator1 | - | separator | (not set) | ",
        "  EditCut | Cu&t | plain | Cmd+X | Ctrl+X",
        "  EditCopy | &Copy | plain | Cmd+C | Ctrl+C",
        "  EditPaste | &Paste | plain | Cmd+V | Ctrl+V",
        "  EditClear | &Delete | plain |  | ",
        "  EditSeparator2 | - | separator | (not set) | ",
        "  EditSelectAll | Select &All | plain | Cmd+A | Ctrl+A",
        "WindowMenu | Window | menu | ",
        "HelpMenu | &Help | menu | ",
        "  HelpAboutQuillmere | About Quillmere %s | application |  | ",
    };
    QCOMPARE(describe(*MainMenuBar::instance()), expected);
    // The About item carries index 1, which the handler test shows is the value its handler
    // receives.
    QCOMPARE(MainMenuBar::instance()->Item("HelpAboutQuillmere")->property("index").toInt(), 1);
}

void TestMainMenuBar::sharedInstance()
{
    MainMenuBar* bar = MainMenuBar::instance();
    QCOMPARE(MainMenuBar::instance(), bar);
    // existing() returns the bar that instance() already made.
    QCOMPARE(MainMenuBar::existing(), bar);
    QCOMPARE(bar->actions().size(), 4);
    // The bar owns exactly four QMenu children, one per top-level entry.
    QCOMPARE(bar->findChildren<QMenu*>().size(), 4);
    // The Edit menu's eight actions include its two separators.
    QCOMPARE(bar->Menu("EditMenu")->actions().size(), 8);
    QVERIFY(bar->Menu("WindowMenu")->actions().isEmpty());
    QCOMPARE(bar->File_SaveAsShell(), bar->Item("File_SaveAsShell"));
    QCOMPARE(bar->Item("NoSuchItem"), nullptr);
}

void TestMainMenuBar::saveItemFollowsSaveButton()
{
    MainMenuBar* bar = MainMenuBar::instance();
    QAction* save = bar->File_SaveAsShell();
    // While no button is followed, the save item stays disabled.
    QVERIFY(!save->isEnabled()); // no Save button yet

    QSignalSpy selected(bar, &MainMenuBar::MenuBarSelected);
    {
        QPushButton button;
        button.setEnabled(false);
        // From here the item mirrors the button's enabled state at once, without any menu having
        // to open.
        bar->FollowSaveButton(&button);
        QVERIFY(!save->isEnabled());
        button.setEnabled(true);
        QVERIFY(save->isEnabled());
        button.setEnabled(false);
        QVERIFY(!save->isEnabled());
        button.setEnabled(true);
        // Showing a menu emits MenuBarSelected once and checks the followed button again.
        emit bar->Menu("File")->aboutToShow();
        QCOMPARE(selected.size(), 1);
        QVERIFY(save->isEnabled());
    }
    // The button is gone: nothing to follow.
    emit bar->Menu("HelpMenu")->aboutToShow();
    QCOMPARE(selected.size(), 2);
    // The check made when the Help menu opened turned the item off, rather than leaving it as it
    // was before the button went.
    QVERIFY(!save->isEnabled());
    // Following nullptr clears the followed button, so later tests start without one.
    bar->FollowSaveButton(nullptr);
}

void TestMainMenuBar::handlersByItemName()
{
    MainMenuBar* bar = MainMenuBar::instance();
    QList<int> about, saved;
    // Handlers are looked up by item name and receive the item's index property: 1 for the About
    // item, 0 for the save item.
    bar->AddMenuHandler("HelpAboutQuillmere", [&](int index) {
        about << index;
        return true;
    });
    bar->AddMenuHandler("File_SaveAsShell", [&](int index) {
        saved << index;
        return false;
    });
    bar->Item("HelpAboutQuillmere")->trigger();
    QCOMPARE(about, QList<int>{1});

    QPushButton button;
    bar->FollowSaveButton(&button);
    bar->File_SaveAsShell()->trigger();
    QCOMPARE(saved, QList<int>{0});
    button.setEnabled(false);
    // The trigger of a disabled item does not reach the handler, so the list keeps its single
    // entry.
    bar->File_SaveAsShell()->trigger(); // a disabled item does not run
    QCOMPARE(saved.size(), 1);
    bar->FollowSaveButton(nullptr);

    // The application object's About handler reports the item handled.
    App app;
    QCOMPARE(app._HelpAboutQuillmere_Action(5), true);

    // The handlers above write into this test's lists, which are about to go.
    bar->AddMenuHandler("HelpAboutQuillmere", {});
    bar->AddMenuHandler("File_SaveAsShell", {});
}

void TestMainMenuBar::editItemsActOnFocusedField()
{
    QWidget window;
    // The field is a child of the window, which deletes it when the test ends.
    auto* field = new QLineEdit(QStringLiteral("remote/path"), &window);
    window.show();
    window.activateWindow();
    // The Edit items act on the application's focus widget. That widget is only set once the
    // window is active and the field has taken the focus.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    field->setFocus();
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), field, 2000);
    MainMenuBar* bar = MainMenuBar::instance();
    bar->Item("EditSelectAll")->trigger();
    QCOMPARE(field->selectedText(), QStringLiteral("remote/path"));
    // With the whole text selected, Delete empties the field. Undo then brings the text back
    // through the field's own undo history.
    bar->Item("EditClear")->trigger();
    QCOMPARE(field->text(), QString());
    bar->Item("EditUndo")->trigger();
    QCOMPARE(field->text(), QStringLiteral("remote/path"));
}

void TestMainMenuBar::editItemsLeaveReadOnlyFieldsAlone_data()
{
    // The read-only fields of the main window, whose text goes into the
    // command line, and each way of editing them.
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("key");
    // Two fields times four items, plus two typed shortcuts each, give six rows per field and
    // twelve in all.
    const char* const fields[] = {"TF_IconFilePath", "TF_SSHConfigFilePath"};
    const char* const items[] = {"EditCut", "EditPaste", "EditClear", "EditUndo"};
    for (const char* field : fields) {
        for (const char* item : items)
            QTest::addRow("%s %s", field, item) << field << item << 0;
        // A non-zero key makes the row type Ctrl with that key instead of triggering a menu item.
        QTest::addRow("%s Ctrl+V typed", field) << field << "" << int(Qt::Key_V);
        QTest::addRow("%s Ctrl+X typed", field) << field << "" << int(Qt::Key_X);
    }
}

void TestMainMenuBar::editItemsLeaveReadOnlyFieldsAlone()
{
    QFETCH(QString, field);
    QFETCH(QString, item);
    QFETCH(int, key);
    FakePlatform fake;
    App app;
    // A QPointer reads null if the window has already been destroyed, and deleting a null pointer
    // does nothing.
    QPointer<Window_Main> window = Window_Main::instance();
    QVERIFY(QTest::qWaitForWindowActive(window));
    auto* edit = window->findChild<QLineEdit*>(field);
    QVERIFY(edit && edit->isReadOnly());
    const QString path = QStringLiteral("/home/ann/icons/disk.icns");
    edit->setText(path);
    edit->setFocus();
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), edit, 5000);
    // The clipboard holds shell text, so any paste that got through would change the field
    // visibly.
    QGuiApplication::clipboard()->setText(QStringLiteral("pasted'; rm -rf ~ #"));

    // Once with the whole text selected, once with the cursor in the middle.
    for (const bool selected : {true, false}) {
        if (selected)
            edit->selectAll();
        else
            edit->setCursorPosition(5);
        if (key != 0)
            QTest::keyClick(edit, Qt::Key(key), Qt::ControlModifier);
        else
            MainMenuBar::instance()->Item(item)->trigger();
        // The field keeps its path whether the edit met a selection or only a cursor position.
        QCOMPARE(edit->text(), path);
    }
    window->close();
    // Posted deferred deletions run now, so the window's teardown finishes inside this row.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    delete window.data();
}

void TestMainMenuBar::deleteRemovesTheSelectionOnly()
{
    QWidget window;
    auto* field = new QLineEdit(QStringLiteral("remote/path"), &window);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    field->setFocus();
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), field, 2000);
    QAction* clear = MainMenuBar::instance()->Item("EditClear");

    // With only a cursor and no selection, Delete removes nothing, not even the next character.
    field->setCursorPosition(0);
    clear->trigger();
    QCOMPARE(field->text(), QStringLiteral("remote/path"));
    // Start 6 with length 5 selects /path, the part after the six letters of remote.
    field->setSelection(6, 5);
    clear->trigger();
    QCOMPARE(field->text(), QStringLiteral("remote"));

    // An editable field still takes what is pasted and cut.
    QGuiApplication::clipboard()->setText(QStringLiteral("/srv"));
    // The paste goes in at the cursor, which the deletion left at 6, so /srv follows remote.
    MainMenuBar::instance()->Item("EditPaste")->trigger();
    QCOMPARE(field->text(), QStringLiteral("remote/srv"));
    field->selectAll();
    QTest::keyClick(field, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(field->text(), QString());
}

// Alt is the key that reveals passwords and one of the Option keys, so users
// tap it often: a tap of it alone moves the keyboard nowhere, while the menus
// still open with the mouse and their own shortcuts still act.
void TestMainMenuBar::tapOfAltLeavesTheKeyboardWhereItWas()
{
    FakePlatform fake;
    App app;
    QPointer<Window_Main> window = Window_Main::instance();
    QVERIFY(QTest::qWaitForWindowActive(window));
    QLineEdit* id = window->Container_BasicPanel1()->TF_ID();
    id->setFocus();
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), id, 5000);

    // Typing ab first gives the field a text whose end shows where the later letters land.
    QTest::keyClicks(id, QStringLiteral("ab"));
    // As the X server reports a tap: the press and the release of Alt, with
    // the modifier state from before each.
    QTest::keyPress(QApplication::focusWidget(), Qt::Key_Alt);
    QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Alt);
    // After the tap the focus is still on the field, so the letters typed next follow ab.
    QCOMPARE(QApplication::focusWidget(), id);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("cdef"));
    QCOMPARE(id->text(), QStringLiteral("abcdef"));
    QCOMPARE(QApplication::focusWidget(), id);

    // A menu item's own shortcut still reaches it.
    MainMenuBar* bar = MainMenuBar::instance();
    // Enabling the window's Save button is what lets Ctrl+S reach the save item, since a disabled
    // item does not run.
    window->Btn_SaveAsShellScript()->setEnabled(true);
    QSignalSpy saved(bar->File_SaveAsShell(), &QAction::triggered);
    // The key goes to the field, yet the shortcut still triggers the save item once.
    QTest::keyClick(id, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(saved.size(), 1);

    // The mouse still opens a menu, and so does a menu's own Alt shortcut.
    QMenu* edit = bar->Menu("EditMenu");
    // A click at the centre of the Edit entry's place in the bar opens its menu.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(edit->menuAction()).center());
    QTRY_VERIFY_WITH_TIMEOUT(edit->isVisible(), 5000);
    edit->close();
    // Closing the menu returns the focus to the field, which the Alt+H press below is sent to.
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), id, 5000);
    QMenu* help = bar->Menu("HelpMenu");
    // Alt+H matches the ampersand in the Help menu's title, &Help. The Edit menu's title has none.
    QTest::keyClick(id, Qt::Key_H, Qt::AltModifier);
    QTRY_VERIFY_WITH_TIMEOUT(help->isVisible(), 5000);
    help->close();

    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The same teardown as in the read-only test: close the window, flush deferred deletes, then
    // delete whatever is left.
    delete window.data();
}

void TestMainMenuBar::separatorsDrawnAsBareLines()
{
    // Each menu is drawn exactly like a twin built with Qt's plain
    // separators, which carry no text.
    MainMenuBar* bar = MainMenuBar::instance();
    for (const char* name : {"File", "EditMenu"}) {
        QMenu* menu = bar->Menu(QString::fromLatin1(name));
        QMenu twin;
        for (QAction* item : menu->actions()) {
            if (item->isSeparator()) {
                // Separators carry the text -, yet must be drawn exactly like Qt's separators,
                // which have no text.
                QCOMPARE(item->text(), QStringLiteral("-"));
                twin.addSeparator();
            } else {
                // Each item is copied with its text, shortcut and enabled state, so only the
                // separators could make the two menus differ.
                QAction* copy = twin.addAction(item->text());
                copy->setShortcut(item->shortcut());
                copy->setEnabled(item->isEnabled());
            }
        }
        menu->adjustSize();
        twin.adjustSize();
        QCOMPARE(menu->size(), twin.size());
        // Equal sizes alone could hide a drawn label, so the grabbed pixels are compared too.
        QCOMPARE(menu->grab().toImage(), twin.grab().toImage());
    }
}

void TestMainMenuBar::saveButtonDestroyedWhileFollowed()
{
    MainMenuBar* bar = MainMenuBar::instance();
    QAction* save = bar->File_SaveAsShell();
    QWidget window;
    auto* button = new QPushButton(QStringLiteral("Save"), &window);
    window.show();
    bar->FollowSaveButton(button);
    // A new button is enabled, so following it turns the item on.
    QVERIFY(save->isEnabled());
    // Destroyed while followed: the events of its destruction are looked at
    // as plain objects, and the save item goes off at once.
    delete button;
    QVERIFY(!save->isEnabled());
    // Hiding the window does not matter here: a new button in the hidden window still turns the
    // item on through its enabled state.
    window.hide();
    button = new QPushButton(QStringLiteral("Again"), &window);
    bar->FollowSaveButton(button);
    QVERIFY(save->isEnabled());
    bar->FollowSaveButton(nullptr);
    QVERIFY(!save->isEnabled());
}

void TestMainMenuBar::versionInAboutItem()
{
    FakePlatform fake;
    App app;
    // The version numbers are set after SetVersionData, so the About text is built from these
    // values.
    app.SetVersionData();
    app.mMajorVersion = 3;
    app.mMinorVersion = 5;
    app.mPatchVersion = 1;
    app.mNonReleaseVersion = 7;
    app.mMenuBar = MainMenuBar::instance();
    // Before Event_Opening the About text still holds its %s placeholder.
    QCOMPARE(MainMenuBar::instance()->Item("HelpAboutQuillmere")->text(),
             QStringLiteral("About Quillmere %s"));
    app.Event_Opening();
    // Event_Opening fills the placeholder from the numbers above. Minor 5 prints as 05, followed
    // by patch 1 and build 7.
    QCOMPARE(MainMenuBar::instance()->Item("HelpAboutQuillmere")->text(),
             QStringLiteral("About Quillmere (Ver. 3.05.1 Build 7)"));
    app.Event_Closing();
}

void TestMainMenuBar::quitClosesMainWindow()
{
    FakePlatform fake;
    MainMenuBar* bar = MainMenuBar::instance();
    Window_Main* window = Window_Main::instance();
    // The main window shows the shared bar as its own menu bar.
    QCOMPARE(window->menuBar(), bar);
    QVERIFY(window->isVisible());

    // Quit hides the window at once. The window's deletion waits until posted deferred deletes
    // run.
    bar->Item("FileQuit")->trigger();
    QVERIFY(!window->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(Window_Main::existing(), nullptr);
    // The shared menu bar outlives the window that owned it.
    QCOMPARE(MainMenuBar::existing(), bar);
    // After the window goes the bar has no parent, which is how it survives the window's deletion.
    QCOMPARE(bar->parent(), nullptr);
    QVERIFY(!bar->isVisible());
}

void TestMainMenuBar::quitStopsWhenAWindowRefuses()
{
    // A widget that counts close requests and ignores each one, standing for a window that refuses
    // to close.
    class Refusing : public QWidget
    {
    public:
        int asked = 0;

    protected:
        void closeEvent(QCloseEvent* e) override
        {
            ++asked;
            e->ignore();
        }
    };
    Refusing refusing;
    refusing.show();
    // Whatever Quit posts runs before the loop is ended from behind it.
    QTimer::singleShot(0, [] {
        MainMenuBar::instance()->Item("FileQuit")->trigger();
        QMetaObject::invokeMethod(
            qApp, [] { QCoreApplication::exit(42); }, Qt::QueuedConnection);
    });
    // The exit code 42 shows that the loop was ended by the queued exit, not by Quit, which ends
    // it with 0.
    QCOMPARE(QCoreApplication::exec(), 42);
    // Quit asked the refusing widget once and, refused, left it on screen.
    QCOMPARE(refusing.asked, 1);
    QVERIFY(refusing.isVisible());

    refusing.hide();
    QTimer::singleShot(0, [] { MainMenuBar::instance()->Item("FileQuit")->trigger(); });
    // With the refusing widget hidden, Quit ends the loop with 0. The five-second timer exits with
    // 42 only if Quit fails to.
    QTimer::singleShot(5000, [] { QCoreApplication::exit(42); });
    QCOMPARE(QCoreApplication::exec(), 0);
}

int main(int argc, char** argv)
{
    // The tests need a QuillmereApplication as the application object, so main builds one instead
    // of using QTEST_MAIN.
    QuillmereApplication application(argc, argv);
    TestMainMenuBar test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_mainmenubar.moc"

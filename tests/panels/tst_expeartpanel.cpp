// The Expert option panel, and the option boxes of both panels, in a window
// laid out like the main window.

#include "FakePlatform.h"
#include "PanelWindow.h"
#include "TestTables.h"
#include "core/gui/App.h"
#include "panels/OptionCB_WithTextField.h"
#include "panels/OptionCheckBox.h"

#include <QApplication>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

using TermList = QList<QStringList>; // folder, program name

// Replaces the App's terminal list with the given (folder, program) pairs, each needing both
// items. It clears mTerminalPath so a test can see what opening the panel writes there, and makes
// current the program whose rows get check marks.
void SetTerminals(App& app, const TermList& terms, const QString& current)
{
    app.mTermList.clear();
    for (const QStringList& t : terms)
        app.mTermList.append({t.at(0), t.at(1)});
    app.mTerminalPath.clear();
    app.mTerminalProgram = current;
}

} // namespace

// Every test builds App before the window, because the Expert panel reads the terminal list and
// the current terminal from it while opening, as terminalRows shows.
class TestExpeartPanel : public QObject
{
    Q_OBJECT
private slots:
    void controlsAtTheirPlaces_data();
    void controlsAtTheirPlaces();
    void optionBoxes_data();
    void optionBoxes();
    void portField();
    void terminalRows_data();
    void terminalRows();
    void choosingAnotherTerminal();
    void aliasFill_data();
    void aliasFill();
    void aliasFieldRefusesBlanks();
    void configFileChooser();
};

void TestExpeartPanel::controlsAtTheirPlaces_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QRect>("geometry");
    const auto row = TestTables::ControlRow;
    // Rectangles are in the Expert panel's coordinates, and each control must be its direct child.
    row("CheckBox_UseCompress", "OptionCheckBox", 319, 23, 221, 20);
    row("CheckBox_Reconnect", "OptionCheckBox", 319, 52, 220, 20);
    row("TF_StrictPortNum", "QLineEdit", 542, 85, 50, 22);
    row("CheckBox_StrictPortNum", "OptionCB_WithTextField", 319, 86, 220, 20);
    row("Btn_SelectConfigFile", "QPushButton", 273, 121, 180, 22);
    row("TF_SSHConfigFilePath", "QLineEdit", 68, 156, 446, 22);
    row("CheckBox_SelectConfigFile", "OptionCB_WithTextField", 40, 121, 220, 20);
    row("CheckBox_SymLink", "OptionCheckBox", 41, 84, 220, 20);
    row("CheckBox_EnableOtherUserAccess", "OptionCheckBox", 40, 52, 220, 20);
    row("CheckBox_UseDefaultPermission", "OptionCheckBox", 40, 20, 220, 20);
    row("PopupMenu_TermSelect", "QComboBox", 940, 200, 320, 20);
    row("CheckBox_ForceStartTerm", "QCheckBox", 676, 200, 236, 20);
    row("TF_MakeAlias", "QLineEdit", 704, 150, 390, 22);
    row("CheckBox_MakeAlias", "OptionCB_WithTextField", 676, 125, 413, 20);
}

void TestExpeartPanel::controlsAtTheirPlaces()
{
    QFETCH(QString, name);
    QFETCH(QString, className);
    QFETCH(QRect, geometry);
    FakePlatform fake;
    App app;
    auto window = OpenPanelWindow();
    Container_ExpeartPanel* panel = ExpertPanel(*window);
    QCOMPARE(panel->size(), QSize(1280, 240));
    // The Expert panel also measures 1280 by 240 and sits at (1520, 250), to the right of the
    // Basic panel, which spans x 20 to 1300.
    QCOMPARE(panel->pos(), QPoint(1520, 250));
    const QList<QWidget*> found = panel->findChildren<QWidget*>(name);
    QCOMPARE(found.size(), 1);
    QWidget* control = found.first();
    QCOMPARE(control->parentWidget(), panel);
    QVERIFY2(control->inherits(className.toLatin1()), control->metaObject()->className());
    QCOMPARE(control->geometry(), geometry);
}

// Every option box of both panels: what it adds to the command line and how it starts.
void TestExpeartPanel::optionBoxes_data()
{
    // basic picks the panel. option is a plain box's output or a bound box's quoted format, plain
    // is the unquoted format, defaultValue is what the box falls back to, field is the bound line
    // edit's name, and ticked is the starting state.
    QTest::addColumn<bool>("basic");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("tooltip");
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("plain");
    QTest::addColumn<QString>("defaultValue");
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("ticked");
    // Plain option boxes: option is the option text, plain and field are unused.
    QTest::newRow("CheckBox_UseDefaultPermission")
        << false << "Use Default Permission"
        << "This option specifies “-o default_permissions”."
        << "-o default_permissions "
        << ""
        << ""
        << "" << false;
    QTest::newRow("CheckBox_EnableOtherUserAccess") << false << "Allow access other user"
                                                    << ""
                                                    << "-o allow_other "
                                                    << ""
                                                    << ""
                                                    << "" << false;
    QTest::newRow("CheckBox_SymLink") << false << "Follow SymLinks"
                                      << "This option specifies “-o follow_symlinks”."
                                      << "-o follow_symlinks "
                                      << ""
                                      << ""
                                      << "" << false;
    QTest::newRow("CheckBox_UseCompress") << false << "Use Compression"
                                          << "This option specifies “-C”."
                                          << "-C "
                                          << ""
                                          << ""
                                          << "" << false;
    // Reconnect is the only box that starts ticked.
    QTest::newRow("CheckBox_Reconnect") << false << "Reconnect"
                                        << "This option specifies “-o reconnect”."
                                        << "-o reconnect "
                                        << ""
                                        << ""
                                        << "" << true;
    // Boxes bound to a field: option is the quoted format.
    QTest::newRow("CheckBox_SelectConfigFile") << false << "Use this Config File"
                                               << "This option specifies “-F configFile”."
                                               << "-F '%s' "
                                               << "-F %s "
                                               << ""
                                               << "TF_SSHConfigFilePath" << false;
    // The port box quotes nothing: both formats are -p %s and its default is 22.
    QTest::newRow("CheckBox_StrictPortNum") << false << "Strict PortNumber:"
                                            << "This option specifies “-o port=PORT Number”."
                                            << "-p %s "
                                            << "-p %s "
                                            << "22"
                                            << "TF_StrictPortNum" << false;
    // The alias box adds no option text. Both formats, its default and its tooltip are empty.
    QTest::newRow("CheckBox_MakeAlias")
        << false << "Add an alias to the beginning of the command line"
        << ""
        << ""
        << ""
        << ""
        << "TF_MakeAlias" << false;
    // The icon box lives on the Basic panel, with iconpath quoted in one format and bare in the
    // other.
    QTest::newRow("CheckBox_SelectIconFile") << true << "Use Volume ICON"
                                             << "This option specifies “-0 iconpath=iconfilePath”."
                                             << "-o modules=volicon,iconpath='%s' "
                                             << "-o modules=volicon,iconpath=%s "
                                             << ""
                                             << "TF_IconFilePath" << false;
}

void TestExpeartPanel::optionBoxes()
{
    QFETCH(bool, basic);
    QFETCH(QString, caption);
    QFETCH(QString, tooltip);
    QFETCH(QString, option);
    QFETCH(QString, plain);
    QFETCH(QString, defaultValue);
    QFETCH(QString, field);
    QFETCH(bool, ticked);
    FakePlatform fake;
    App app;
    auto window = OpenPanelWindow();
    Container_Panel* panel = basic ? static_cast<Container_Panel*>(BasicPanel(*window))
                                   : static_cast<Container_Panel*>(ExpertPanel(*window));
    // The row's data tag is also the box's object name, so each row finds its own box.
    auto* box = panel->findChild<QCheckBox*>(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(box);
    QCOMPARE(box->text(), caption);
    QCOMPARE(box->toolTip(), tooltip);
    QCOMPARE(box->isChecked(), ticked);

    // A plain box gives its option text, trailing blank included, only while ticked, and an empty
    // string once unticked. The row ends there.
    if (auto* plainBox = qobject_cast<OptionCheckBox*>(box)) {
        plainBox->setChecked(true);
        QCOMPARE(plainBox->GetOptionStr(), option);
        plainBox->setChecked(false);
        QCOMPARE(plainBox->GetOptionStr(), QString());
        return;
    }
    auto* bound = qobject_cast<OptionCB_WithTextField*>(box);
    QVERIFY(bound);
    // Bound boxes are checked through their stored formats and default rather than their output,
    // since that output depends on the field.
    QCOMPARE(bound->mFormatStr, option);
    QCOMPARE(bound->mFormatPlainStr, plain);
    QCOMPARE(bound->mDefaultValue, defaultValue);
    QVERIFY(bound->mTextField);
    QCOMPARE(bound->mTextField->objectName(), field);
    // The bound field is a sibling in the same panel, not a child of the box.
    QCOMPARE(bound->mTextField->parentWidget(), panel);
}

void TestExpeartPanel::portField()
{
    FakePlatform fake;
    App app;
    auto window = OpenPanelWindow();
    Container_ExpeartPanel* panel = ExpertPanel(*window);
    QLineEdit* port = panel->TF_StrictPortNum();
    QCOMPARE(port->placeholderText(), QStringLiteral("22"));
    QCOMPARE(port->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    // With the field still empty, the box yields its default, 22.
    QCOMPARE(panel->CheckBox_StrictPortNum()->CheckAndGetText(), QStringLiteral("22"));

    // Digits only, at most five: no signs, letters or blanks.
    QTest::keyClicks(port, QStringLiteral("-+1 2a3.45678"));
    QCOMPARE(port->text(), QStringLiteral("12345"));
    QCOMPARE(panel->CheckBox_StrictPortNum()->CheckAndGetText(), QStringLiteral("12345"));

    // Gaining the focus selects the whole number.
    window->show();
    // A widget gets focus-in only in the active window, so the test waits for activation before
    // moving focus.
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    // Moving focus away and clearing the selection before each setFocus means the next selection
    // comes from this focus-in, not the previous one.
    window->setFocus();
    port->deselect();
    port->setFocus(Qt::TabFocusReason);
    // QTRY is used because the selection may be applied by a later event. Tab focus and mouse
    // focus must both select the whole number.
    QTRY_COMPARE_WITH_TIMEOUT(port->selectedText(), QStringLiteral("12345"), 2000);
    window->setFocus();
    port->deselect();
    port->setFocus(Qt::MouseFocusReason);
    QTRY_COMPARE_WITH_TIMEOUT(port->selectedText(), QStringLiteral("12345"), 2000);
    // Typing over the fully selected number replaces it.
    QTest::keyClicks(port, QStringLiteral("8022"));
    QCOMPARE(port->text(), QStringLiteral("8022"));
}

void TestExpeartPanel::terminalRows_data()
{
    QTest::addColumn<TermList>("terms");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QList<bool>>("checks");
    const QStringList terminal{"/System/Applications/Utilities", "Terminal"};
    // Each row shows folder/program. Every row whose program equals current is checked, whatever
    // its folder.
    QTest::newRow("only Terminal")
        << TermList{terminal} << "Terminal"
        << QStringList{"/System/Applications/Utilities/Terminal"} << QList<bool>{true};
    QTest::newRow("folder with trailing slash")
        << TermList{{"/Applications/", "kitty"}, terminal} << "kitty"
        << QStringList{"/Applications /kitty", "/System/Applications/Utilities/Terminal"}
        << QList<bool>{true, false};
    // Both iTerm rows are checked because the program name alone decides the mark.
    QTest::newRow("same program in two folders")
        << TermList{{"/Applications/Utilities", "iTerm"}, {"/Applications", "iTerm"}, terminal}
        << "iTerm"
        << QStringList{"/Applications/Utilities/iTerm", "/Applications/iTerm",
                       "/System/Applications/Utilities/Terminal"}
        << QList<bool>{true, true, false};
    // The current terminal, Terminal, is checked but not first. Opening still selects row 0, so
    // App ends up with Warp.
    QTest::newRow("current not first")
        << TermList{{"/Applications", "Warp"}, terminal} << "Terminal"
        << QStringList{"/Applications/Warp", "/System/Applications/Utilities/Terminal"}
        << QList<bool>{false, true};
    // With no terminals the popup is empty and nothing is selected.
    QTest::newRow("no terminal") << TermList{} << "Terminal" << QStringList{} << QList<bool>{};
}

void TestExpeartPanel::terminalRows()
{
    QFETCH(TermList, terms);
    QFETCH(QString, current);
    QFETCH(QStringList, rows);
    QFETCH(QList<bool>, checks);
    FakePlatform fake;
    App app;
    SetTerminals(app, terms, current);
    auto window = OpenPanelWindow();
    Container_ExpeartPanel* panel = ExpertPanel(*window);
    QComboBox* popup = panel->PopupMenu_TermSelect();

    QStringList shown;
    QList<bool> marked;
    for (int i = 0; i < popup->count(); ++i) {
        shown << popup->itemText(i);
        marked << (popup->itemData(i, Qt::CheckStateRole).toInt() == Qt::Checked);
    }
    QCOMPARE(shown, rows);
    QCOMPARE(marked, checks);
    // The force-start box is enabled only when there is a terminal to start, and it always starts
    // unticked.
    QCOMPARE(panel->CheckBox_ForceStartTerm()->isEnabled(), !terms.isEmpty());
    QVERIFY(!panel->CheckBox_ForceStartTerm()->isChecked());
    if (terms.isEmpty()) {
        QCOMPARE(popup->currentIndex(), -1);
        // With no row to select, the path stays as SetTerminals cleared it and the program stays
        // as given.
        QCOMPARE(app.mTerminalPath, QString());
        QCOMPARE(app.mTerminalProgram, current);
    } else {
        // Row 0 is selected, which makes the first entry the current terminal.
        QCOMPARE(popup->currentIndex(), 0);
        QCOMPARE(app.mTerminalPath, terms.first().at(0));
        QCOMPARE(app.mTerminalProgram, terms.first().at(1));
    }
}

void TestExpeartPanel::choosingAnotherTerminal()
{
    FakePlatform fake;
    App app;
    SetTerminals(app,
                 {{"/Applications", "Alacritty"}, {"/System/Applications/Utilities", "Terminal"}},
                 "Alacritty");
    auto window = OpenPanelWindow();
    QComboBox* popup = ExpertPanel(*window)->PopupMenu_TermSelect();
    // Changing the row writes its folder and program into App at once.
    popup->setCurrentIndex(1);
    QCOMPARE(app.mTerminalPath, QStringLiteral("/System/Applications/Utilities"));
    QCOMPARE(app.mTerminalProgram, QStringLiteral("Terminal"));
    // The check marks stay where the opening put them.
    QCOMPARE(popup->itemData(0, Qt::CheckStateRole).toInt(), int(Qt::Checked));
    QCOMPARE(popup->itemData(1, Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    // Going back to row 0 restores the first entry.
    popup->setCurrentIndex(0);
    QCOMPARE(app.mTerminalPath, QStringLiteral("/Applications"));
    QCOMPARE(app.mTerminalProgram, QStringLiteral("Alacritty"));
}

void TestExpeartPanel::aliasFill_data()
{
    QTest::addColumn<QString>("alias");
    QTest::addColumn<QString>("volume");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("result");
    QTest::addColumn<int>("beeps");
    QTest::addColumn<QString>("focused");
    // Ticking with an empty alias builds User-<user>-At-<server> from the Basic fields, keeping
    // inner and outer blanks. It needs a volume name, a user that is not all blanks and a server.
    // If one is missing it beeps once, moves focus to that field and leaves the alias empty.
    QTest::newRow("filled from user and server") << ""
                                                 << "v"
                                                 << "alice"
                                                 << "host"
                                                 << "User-alice-At-host" << 0 << "";
    QTest::newRow("blanks kept inside") << ""
                                        << "v"
                                        << " alice"
                                        << "host "
                                        << "User- alice-At-host " << 0 << "";
    QTest::newRow("volume name missing") << ""
                                         << ""
                                         << "alice"
                                         << "host"
                                         << "" << 1 << "TF_VolumeName";
    QTest::newRow("user blank") << ""
                                << "v"
                                << "  "
                                << "host"
                                << "" << 1 << "TF_UserName";
    QTest::newRow("server missing") << ""
                                    << "v"
                                    << "alice"
                                    << ""
                                    << "" << 1 << "TF_ServerNameOrIP";
    // An alias of only blanks is refilled without those checks, so empty fields give User--At- and
    // no beep.
    QTest::newRow("blank alias fills unchecked") << "   "
                                                 << ""
                                                 << ""
                                                 << ""
                                                 << "User--At-" << 0 << "";
    // A typed alias is never replaced.
    QTest::newRow("typed alias kept") << "mine"
                                      << ""
                                      << ""
                                      << ""
                                      << "mine" << 0 << "";
}

void TestExpeartPanel::aliasFill()
{
    QFETCH(QString, alias);
    QFETCH(QString, volume);
    QFETCH(QString, user);
    QFETCH(QString, server);
    QFETCH(QString, result);
    QFETCH(int, beeps);
    QFETCH(QString, focused);
    FakePlatform fake;
    App app;
    auto window = OpenPanelWindow();
    Container_BasicPanel* basic = BasicPanel(*window);
    Container_ExpeartPanel* expert = ExpertPanel(*window);
    basic->TF_VolumeName()->setText(volume);
    basic->TF_UserName()->setText(user);
    basic->TF_ServerNameOrIP()->setText(server);
    expert->TF_MakeAlias()->setText(alias);
    // Focus goes to the window first, so any focus on a Basic field afterwards comes from the
    // click.
    window->setFocus();

    // click() toggles the box as a user would, which is what runs the fill.
    expert->CheckBox_MakeAlias()->click();
    QVERIFY(expert->CheckBox_MakeAlias()->isChecked());
    QCOMPARE(expert->TF_MakeAlias()->text(), result);
    // The fake beeper counts beeps, so any unexpected beep fails the row.
    QCOMPARE(fake.beeper.count, beeps);
    if (!focused.isEmpty()) {
        QVERIFY(window->focusWidget());
        QCOMPARE(window->focusWidget()->objectName(), focused);
    }

    // Unticking changes nothing.
    expert->CheckBox_MakeAlias()->click();
    QCOMPARE(expert->TF_MakeAlias()->text(), result);
    QCOMPARE(fake.beeper.count, beeps);
}

void TestExpeartPanel::aliasFieldRefusesBlanks()
{
    FakePlatform fake;
    App app;
    auto window = OpenPanelWindow();
    QLineEdit* alias = ExpertPanel(*window)->TF_MakeAlias();
    QCOMPARE(alias->placeholderText(), QStringLiteral("Please enter an alias name here."));
    // Typed blanks are dropped, while letters, digits, '-' and '.' are kept.
    QTest::keyClicks(alias, QStringLiteral("my alias-1.x"));
    QCOMPARE(alias->text(), QStringLiteral("myalias-1.x"));
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral(" a b"));
    // A committed string is filtered the same way: " a b" adds only ab.
    QApplication::sendEvent(alias, &commit);
    QCOMPARE(alias->text(), QStringLiteral("myalias-1.xab"));
}

void TestExpeartPanel::configFileChooser()
{
    FakePlatform fake;
    App app;
    auto window = OpenPanelWindow();
    Container_ExpeartPanel* panel = ExpertPanel(*window);
    QLineEdit* path = panel->TF_SSHConfigFilePath();
    // The path field is read-only and starts empty, so only the chooser sets it.
    QVERIFY(path->isReadOnly());
    QCOMPARE(path->text(), QString());
    QCOMPARE(path->placeholderText(),
             QStringLiteral("The path to the config file will be displayed."));

    const QString chosen = fake.folders.home + QStringLiteral("/my ssh/config");
    // Three queued answers: a file whose path holds a blank, an empty answer taken as cancelled,
    // and a folder path ending in /.
    fake.fileDialogs.nextOpenAnswers = {chosen, QString(), QStringLiteral("/etc/ssh/")};
    panel->Btn_SelectConfigFile()->click();
    QCOMPARE(path->text(), chosen);
    // Choosing a file does not tick the box.
    QVERIFY(!panel->CheckBox_SelectConfigFile()->isChecked());
    panel->Btn_SelectConfigFile()->click(); // cancelled
    QCOMPARE(path->text(), chosen);
    panel->Btn_SelectConfigFile()->click(); // a folder's path
    QCOMPARE(path->text(), chosen);
    // Each of the three clicks opened the dialog once.
    QCOMPARE(fake.fileDialogs.openCalls, 3);
}

QTEST_MAIN(TestExpeartPanel)
#include "tst_expeartpanel.moc"

// The Basic option panel in a window laid out like the main window.

#include "FakePlatform.h"
#include "PanelWindow.h"
#include "TestTables.h"
#include "core/IntervalTimer.h"
#include "netsearch/gui/Window_SerchLocalNet.h"
#include "panels/DesclosePassword_TextField.h"
#include "panels/Flush_Label.h"
#include "panels/ImageWell.h"
#include "panels/OptionCB_WithTextField.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QImageReader>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// Plays a key script into a field: plain text is typed key by key; <BS>, <DEL>,
// <LEFT>, <RIGHT>, <UP>, <DOWN>, <HOME>, <RET>, <ESC> are those keys; ^A and ^V
// are Ctrl shortcuts; IM:text is an input method committing text.
void Play(QLineEdit* field, const QStringList& script)
{
    // Built once and shared by every call. A step that matches a key here is sent as that one key,
    // so these names are never typed out letter by letter.
    static const QHash<QString, Qt::Key> named{
        {"<BS>", Qt::Key_Backspace}, {"<DEL>", Qt::Key_Delete}, {"<LEFT>", Qt::Key_Left},
        {"<RIGHT>", Qt::Key_Right},  {"<UP>", Qt::Key_Up},      {"<DOWN>", Qt::Key_Down},
        {"<HOME>", Qt::Key_Home},    {"<RET>", Qt::Key_Return}, {"<ESC>", Qt::Key_Escape}};
    // Steps run in order against the field as it stands, so cursor moves and selections from
    // earlier steps decide where later text lands.
    for (const QString& step : script) {
        if (named.contains(step)) {
            QTest::keyClick(field, named.value(step));
        } else if (step == QLatin1String("^A")) {
            // With Ctrl held the key's text is the control character, as on X11.
            QTest::sendKeyEvent(QTest::Click, field, Qt::Key_A, QString(QChar(0x01)),
                                Qt::ControlModifier);
        } else if (step == QLatin1String("^V")) {
            // 0x16 is the control character for V (22, that is 'V' minus 64), as the ^A branch
            // carries 0x01 for A.
            QTest::sendKeyEvent(QTest::Click, field, Qt::Key_V, QString(QChar(0x16)),
                                Qt::ControlModifier);
        } else if (step.startsWith(QLatin1String("IM:"))) {
            // An input method event with only a commit string inserts its whole text at the cursor
            // at once, without key events, so it tests a field's filtering of committed strings
            // rather than single keys.
            QInputMethodEvent commit;
            commit.setCommitString(step.mid(3));
            QApplication::sendEvent(field, &commit);
        } else {
            // Each character is sent as its Latin-1 key. Characters outside Latin-1 would become 0
            // here, so scripts carry such text in the IM: form.
            for (const QChar c : step)
                QTest::keyClick(field, c.toLatin1());
        }
    }
}

// Drags files onto target and drops them there, as the platform does: the
// drop only follows an accepted entry. Answers whether the entry was accepted.
bool Drop(QWidget* target, const QList<QUrl>& urls)
{
    // The mime data lives on the stack and both events point at it. sendEvent delivers at once, so
    // the data outlives both events.
    QMimeData data;
    data.setUrls(urls);
    const QPoint at(10, 10);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    // A refused entry is answered with a leave event and no drop, the same order a real drag
    // takes.
    if (!enter.isAccepted()) {
        QDragLeaveEvent leave;
        QApplication::sendEvent(target, &leave);
        return false;
    }
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    // The answer is the drop's own acceptance, so a target that accepts the entry but then refuses
    // the drop still reports false.
    return drop.isAccepted();
}

QString InstalledIcon()
{
    // QM_BINARY_DIR is a string literal macro joined at compile time to the relative part. The
    // icon tests use this file as a known icns file, and installedIconIsReadable checks that it
    // decodes.
    return QStringLiteral(QM_BINARY_DIR "/share/quillmere/sshfs.icns");
}

} // namespace

// Each private slot is a test. QTest runs a _data slot before its partner and runs the partner
// once per row, and QFETCH reads that row's columns. Every test builds its own FakePlatform and
// window, so no state carries over between tests.
class TestBasicPanel : public QObject
{
    Q_OBJECT
private slots:
    void controlsAtTheirPlaces_data();
    void controlsAtTheirPlaces();
    void tabOrder();
    void textsHintsAndTooltips_data();
    void textsHintsAndTooltips();
    void userDefaults_data();
    void userDefaults();
    void serverOSSwap_data();
    void serverOSSwap();
    void mountPointKeys_data();
    void mountPointKeys();
    void volumeNameFeedsMainWindow();
    void serverFieldsHoldOnlyStorableText_data();
    void serverFieldsHoldOnlyStorableText();
    void iconChosenWithButton();
    void iconDropped();
    void installedIconIsReadable();
    void browseOpensSearchWindowModally();
    void setupButtonAsksMainWindow();
    void headingAndPasswordWatch();
};

// Each row names a control, the class it must inherit and its rectangle in the panel's
// coordinates, since the test also requires it to be a direct child of the panel.
void TestBasicPanel::controlsAtTheirPlaces_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QRect>("geometry");
    const auto row = TestTables::ControlRow;
    row("TF_ServerPath", "QLineEdit", 248, 149, 310, 22);
    row("Lbl_ServerPath", "QLabel", 40, 149, 207, 20);
    row("TF_UserName", "QLineEdit", 248, 117, 310, 22);
    row("Lbl_UserName", "QLabel", 40, 118, 191, 20);
    row("TF_ServerNameOrIP", "QLineEdit", 248, 86, 310, 22);
    row("Lbl_Server", "QLabel", 40, 85, 185, 20);
    row("TF_ID", "QLineEdit", 248, 52, 310, 22);
    row("Lbl_ServerSide", "Flush_Label", 20, 20, 177, 20);
    row("ImageViewer_IconPlace", "ImageWell", 1140, 157, 72, 72);
    row("TF_IconFilePath", "QLineEdit", 720, 201, 397, 24);
    row("Btn_SelectIconFile", "QPushButton", 924, 169, 202, 20);
    row("CheckBox_SelectIconFile", "OptionCB_WithTextField", 703, 168, 199, 22);
    row("TF_VolumeName", "QLineEdit", 857, 122, 377, 22);
    row("Lbl_VolumeName", "QLabel", 703, 122, 115, 22);
    row("TF_MountPoint", "QLineEdit", 943, 90, 291, 22);
    row("Lbl_MountPoint", "QLabel", 703, 90, 236, 20);
    row("Label_MountPointCaution", "QLabel", 1017, 26, 243, 48);
    row("Canvas_AlartIcon", "QWidget", 970, 26, 32, 32);
    row("Btn_SetupCliantInfo", "QPushButton", 703, 58, 240, 20);
    row("Lbl_LocalSide", "QLabel", 670, 26, 199, 20);
    row("Btn_Braows", "QPushButton", 570, 86, 80, 20);
    row("Lbl_ID", "QLabel", 40, 52, 185, 20);
    row("DesktopButton_ServerOS", "QPushButton", 570, 151, 110, 20);
    row("Lbl_Password", "QLabel", 40, 179, 207, 20);
    row("DesclosePassword_TextField1", "DesclosePassword_TextField", 248, 180, 310, 22);
}

void TestBasicPanel::controlsAtTheirPlaces()
{
    QFETCH(QString, name);
    QFETCH(QString, className);
    QFETCH(QRect, geometry);
    // The fake is created before the window, so the panels see it while they open. Locals are
    // destroyed in reverse order, so the window goes before the fake.
    FakePlatform fake;
    auto window = OpenPanelWindow();
    Container_BasicPanel* panel = BasicPanel(*window);
    // The Basic panel sits at (20, 250) and is 1280 by 240. Every rectangle below is relative to
    // that corner.
    QCOMPARE(panel->size(), QSize(1280, 240));
    QCOMPARE(panel->pos(), QPoint(20, 250));
    // findChildren searches recursively, so a count of 1 proves the name is unique anywhere under
    // the panel. The parent check then rules out a nested control with that name.
    const QList<QWidget*> found = panel->findChildren<QWidget*>(name);
    QCOMPARE(found.size(), 1);
    QWidget* control = found.first();
    QCOMPARE(control->parentWidget(), panel);
    // inherits also accepts subclasses, so a more derived control still passes. On failure the
    // actual class name is printed.
    QVERIFY2(control->inherits(className.toLatin1()), control->metaObject()->className());
    QCOMPARE(control->geometry(), geometry);
    // Every listed control starts enabled.
    QVERIFY(control->isEnabled());
}

void TestBasicPanel::tabOrder()
{
    FakePlatform fake;
    auto window = OpenPanelWindow();
    Container_BasicPanel* panel = BasicPanel(*window);
    QStringList order;
    QWidget* w = panel->TF_ID();
    // The walk starts at TF_ID and follows the window's whole focus chain, which is circular,
    // until it comes back to TF_ID. Widgets outside the panel or without Tab focus are skipped, so
    // the list is the panel's own Tab sequence.
    do {
        // focusPolicy is a set of flags, so this test passes for StrongFocus as well as TabFocus.
        if (w->parentWidget() == panel && (w->focusPolicy() & Qt::TabFocus))
            order << w->objectName();
        w = w->nextInFocusChain();
    } while (w != panel->TF_ID());
    // The Tab sequence does not follow the layout. For example, Btn_Braows and
    // DesktopButton_ServerOS come after the local-side controls, though they sit beside the server
    // fields.
    QCOMPARE(order,
             (QStringList{"TF_ID", "TF_ServerNameOrIP", "TF_UserName", "TF_ServerPath",
                          "Btn_SetupCliantInfo", "TF_MountPoint", "TF_VolumeName",
                          "CheckBox_SelectIconFile", "Btn_SelectIconFile", "TF_IconFilePath",
                          "Btn_Braows", "DesktopButton_ServerOS", "DesclosePassword_TextField1"}));
}

void TestBasicPanel::textsHintsAndTooltips_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<QString>("tooltip");
    // Both required fields share this placeholder.
    const QString required = QStringLiteral("Required fields");
    QTest::newRow("TF_ServerNameOrIP") << "TF_ServerNameOrIP"
                                       << "" << required << "";
    QTest::newRow("TF_MountPoint") << "TF_MountPoint"
                                   << "" << required << "";
    QTest::newRow("TF_ID") << "TF_ID"
                           << ""
                           << "Mount information ID (for your convenience)"
                           << "";
    QTest::newRow("TF_IconFilePath") << "TF_IconFilePath"
                                     << ""
                                     << "The path to the ICON file is displayed."
                                     << "";
    QTest::newRow("TF_VolumeName")
        << "TF_VolumeName"
        << ""
        << "If not specified, the default name for macFUSE will be used."
        << "The default volume name does not include the server name or directory name, so "
           "please specify a clear and unique name.";
    QTest::newRow("Lbl_ServerSide") << "Lbl_ServerSide"
                                    << "Server side Infomation"
                                    << ""
                                    << "";
    QTest::newRow("Lbl_Server") << "Lbl_Server"
                                << "Server IP address or DNS name: "
                                << ""
                                << "";
    QTest::newRow("Lbl_ServerPath") << "Lbl_ServerPath"
                                    << "FullPath of the directory to mount: "
                                    << ""
                                    << "";
    QTest::newRow("Lbl_VolumeName") << "Lbl_VolumeName"
                                    << "Volume Name: "
                                    << ""
                                    << "";
    QTest::newRow("Lbl_MountPoint") << "Lbl_MountPoint"
                                    << "Mount Point(specified) : /Volumes/"
                                    << ""
                                    << "";
    QTest::newRow("Label_MountPointCaution")
        << "Label_MountPointCaution"
        << "By making the mount point unique,\nyou can mount multiple directories\nto the same "
           "location on the server.\nPlease exercise caution when performing this operation."
        << ""
        << "";
    QTest::newRow("Lbl_ID") << "Lbl_ID"
                            << "ID : "
                            << ""
                            << "";
    QTest::newRow("Lbl_Password") << "Lbl_Password"
                                  << "Password : "
                                  << ""
                                  << "";
    QTest::newRow("Lbl_LocalSide") << "Lbl_LocalSide"
                                   << "sshfs information"
                                   << ""
                                   << "";
    QTest::newRow("Btn_SelectIconFile") << "Btn_SelectIconFile"
                                        << "Select ICON File…"
                                        << ""
                                        << "To select a volume icon, click this button and "
                                           "choose the icon file in the window that appears.";
    QTest::newRow("CheckBox_SelectIconFile") << "CheckBox_SelectIconFile"
                                             << "Use Volume ICON"
                                             << ""
                                             << "This option specifies “-0 iconpath=iconfilePath”.";
    QTest::newRow("Btn_SetupCliantInfo")
        << "Btn_SetupCliantInfo"
        << "Configure the following items"
        << ""
        << "Configure the following items using server-side information.";
    QTest::newRow("Btn_Braows") << "Btn_Braows"
                                << "Browse"
                                << ""
                                << "To search your local network for an SSH server, click here.";
    QTest::newRow("DesktopButton_ServerOS") << "DesktopButton_ServerOS"
                                            << "/Users⇔ /home"
                                            << ""
                                            << "";
}

void TestBasicPanel::textsHintsAndTooltips()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QString, hint);
    QFETCH(QString, tooltip);
    FakePlatform fake;
    auto window = OpenPanelWindow();
    QWidget* control = BasicPanel(*window)->findChild<QWidget*>(name);
    QVERIFY(control);
    // Kinds are tried in this order. A QLineEdit checks its text and placeholder, while a QLabel
    // or any button, check boxes included, checks only its text, and the hint column goes unused.
    if (auto* field = qobject_cast<QLineEdit*>(control)) {
        QCOMPARE(field->text(), text);
        QCOMPARE(field->placeholderText(), hint);
    } else if (auto* label = qobject_cast<QLabel*>(control)) {
        QCOMPARE(label->text(), text);
    } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        QCOMPARE(button->text(), text);
    } else {
        QFAIL("unexpected control kind");
    }
    // The tooltip is compared for every kind, so an empty column asserts that no tooltip is set.
    QCOMPARE(control->toolTip(), tooltip);
}

void TestBasicPanel::userDefaults_data()
{
    QTest::addColumn<bool>("set");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("userField");
    QTest::addColumn<QString>("pathField");
    // USER fills the user field and also the path, which is /Users/ + user + /. So unset and empty
    // give the same fields ("/Users//"), and a blank inside the name is kept as is.
    QTest::newRow("alice") << true << "alice"
                           << "alice"
                           << "/Users/alice/";
    QTest::newRow("unset") << false << ""
                           << ""
                           << "/Users//";
    QTest::newRow("empty") << true << ""
                           << ""
                           << "/Users//";
    QTest::newRow("with blank") << true << "bob smith"
                                << "bob smith"
                                << "/Users/bob smith/";
}

void TestBasicPanel::userDefaults()
{
    QFETCH(bool, set);
    QFETCH(QString, user);
    QFETCH(QString, userField);
    QFETCH(QString, pathField);
    FakePlatform fake;
    // Removing USER first makes the unset row truly unset, whatever the fake starts with. USER
    // must be in place before OpenPanelWindow, because the fields are already filled when it
    // returns.
    fake.environment.values.remove(QStringLiteral("USER"));
    if (set)
        fake.environment.values.insert(QStringLiteral("USER"), user);
    auto window = OpenPanelWindow();
    Container_BasicPanel* panel = BasicPanel(*window);
    QCOMPARE(panel->TF_UserName()->text(), userField);
    QCOMPARE(panel->TF_ServerPath()->text(), pathField);
}

void TestBasicPanel::serverOSSwap_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    // The button swaps a leading /Users for /home and back, ignoring case and writing the
    // canonical form. The match is on the bare prefix, so /homer/x becomes /Usersr/x. A later
    // /Users stays, a leading blank or another root blocks the swap, and an empty field becomes
    // /Users/.
    QTest::newRow("Users to home") << "/Users/alice/"
                                   << "/home/alice/";
    QTest::newRow("home to Users") << "/home/alice/"
                                   << "/Users/alice/";
    QTest::newRow("upper case Users") << "/USERS/bob"
                                      << "/home/bob";
    QTest::newRow("upper case home") << "/HOME/bob"
                                     << "/Users/bob";
    QTest::newRow("only the leading one") << "/Users/x/Users"
                                          << "/home/x/Users";
    QTest::newRow("homer") << "/homer/x"
                           << "/Usersr/x";
    QTest::newRow("empty") << ""
                           << "/Users/";
    QTest::newRow("other root") << "/var/data"
                                << "/var/data";
    QTest::newRow("leading blank") << " /Users/a"
                                   << " /Users/a";
    QTest::newRow("bare Users") << "/Users"
                                << "/home";
}

void TestBasicPanel::serverOSSwap()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    FakePlatform fake;
    auto window = OpenPanelWindow();
    Container_BasicPanel* panel = BasicPanel(*window);
    // setText skips any typing filter, so each row's path reaches the button unchanged.
    panel->TF_ServerPath()->setText(before);
    panel->DesktopButton_ServerOS()->click();
    QCOMPARE(panel->TF_ServerPath()->text(), after);
}

void TestBasicPanel::mountPointKeys_data()
{
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QString>("result");
    // Typed and committed text keeps only ASCII letters, digits, _ and -, so é and . are dropped
    // as well. Home is swallowed without moving the cursor, and Up, Down, Return and Escape change
    // nothing. Ctrl+V is not filtered: x followed by a paste of a.b/c gives xa.b/c.
    QTest::newRow("full stop swallowed") << "" << QStringList{"my.mount"} << "mymount";
    QTest::newRow("letters digits _ -") << "" << QStringList{"aZ09_-xY"} << "aZ09_-xY";
    QTest::newRow("punctuation and blank") << "" << QStringList{"./ ~:'\"*$;|&@,"} << "";
    QTest::newRow("backspace") << "" << QStringList{"abc", "<BS>"} << "ab";
    QTest::newRow("left and delete")
        << "" << QStringList{"abc", "<LEFT>", "<LEFT>", "<DEL>"} << "ac";
    QTest::newRow("left and right")
        << "" << QStringList{"ac", "<LEFT>", "b", "<RIGHT>", "d"} << "abcd";
    QTest::newRow("home swallowed") << "" << QStringList{"ab", "<HOME>", "c"} << "abc";
    QTest::newRow("up down return escape")
        << "" << QStringList{"ab", "<UP>", "<DOWN>", "<RET>", "<ESC>", "c"} << "abc";
    QTest::newRow("ctrl+a selects all") << "" << QStringList{"abc", "^A", "x"} << "x";
    QTest::newRow("ctrl+v pastes") << "a.b/c" << QStringList{"x", "^V"} << "xa.b/c";
    QTest::newRow("input method commit") << "" << QStringList{"IM:ab.c d/é-_9"} << "abcd-_9";
}

void TestBasicPanel::mountPointKeys()
{
    QFETCH(QString, clipboard);
    QFETCH(QStringList, keys);
    QFETCH(QString, result);
    FakePlatform fake;
    auto window = OpenPanelWindow();
    // The window is shown and exposed first, so the focus set below is real focus when the keys
    // arrive.
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QLineEdit* field = BasicPanel(*window)->TF_MountPoint();
    field->setFocus();
    // The clipboard is set for every row, even the empty ones, so text left by an earlier row
    // cannot be pasted here.
    QApplication::clipboard()->setText(clipboard);
    Play(field, keys);
    QCOMPARE(field->text(), result);

    // Text the program writes is taken as it is.
    field->setText(QStringLiteral("a.b c"));
    QCOMPARE(field->text(), QStringLiteral("a.b c"));
}

void TestBasicPanel::volumeNameFeedsMainWindow()
{
    FakePlatform fake;
    auto window = OpenPanelWindow();
    QLineEdit* field = BasicPanel(*window)->TF_VolumeName();
    // volumeName follows each change of the field with no trimming. Leading and trailing blanks
    // survive both setText and typing, and clearing the field leaves the name empty.
    field->setText(QStringLiteral("  data@host "));
    QCOMPARE(window->volumeName, QStringLiteral("  data@host "));
    QTest::keyClicks(field, QStringLiteral(" x"));
    QCOMPARE(window->volumeName, QStringLiteral("  data@host  x"));
    field->clear();
    QCOMPARE(window->volumeName, QString());
}

void TestBasicPanel::serverFieldsHoldOnlyStorableText_data()
{
    const QChar r(0xFFFD);
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("shown");
    // Each unstorable code unit becomes one U+FFFD. That covers an unpaired surrogate, a pair in
    // the wrong order (two replacements), C0 controls other than tab, line feed and carriage
    // return, and the noncharacters U+FFFE and U+FFFF. The last row lists what is kept.
    QTest::newRow("lone high surrogate")
        << QString("a") + QChar(0xD800) + "b" << QString("a") + r + "b";
    QTest::newRow("lone low surrogate at the end")
        << QString("ab") + QChar(0xDC00) << QString("ab") + r;
    QTest::newRow("pair the wrong way round")
        << QString(QChar(0xDE00)) + QChar(0xD83D) << QString(r) + r;
    // \x0b is a vertical tab and QChar(0) a NUL. Each gives its own U+FFFD, so four replacements
    // sit between a and z.
    QTest::newRow("C0 controls") << QString("a\x01\x1f\x0b") + QChar(0) + "z"
                                 << QString("a") + r + r + r + r + "z";
    QTest::newRow("U+FFFE and U+FFFF")
        << QString(QChar(0xFFFE)) + "x" + QChar(0xFFFF) << QString(r) + "x" + r;
    // The four-byte UTF-8 sequence becomes a valid surrogate pair, which must survive together
    // with DEL, the C1 control U+0085 and U+FFFD itself.
    QTest::newRow("kept: tab, line ends, DEL, C1, U+FFFD, a pair")
        << QString("\t\n\r\x7f") + QChar(0x85) + r + QString::fromUtf8("\xf0\x9f\x98\x80")
        << QString("\t\n\r\x7f") + QChar(0x85) + r + QString::fromUtf8("\xf0\x9f\x98\x80");
}

// What the store cannot hold never stays in a field that goes into it: it
// shows as U+FFFD, however it arrives (set, pasted, committed by an input method).
void TestBasicPanel::serverFieldsHoldOnlyStorableText()
{
    QFETCH(QString, value);
    QFETCH(QString, shown);
    FakePlatform fake;
    auto window = OpenPanelWindow();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    Container_BasicPanel* b = BasicPanel(*window);
    // The five fields that feed the store are each tried through every route.
    for (QLineEdit* field : {b->TF_ID(), b->TF_ServerNameOrIP(), b->TF_UserName(),
                             b->TF_ServerPath(), b->TF_IconFilePath()}) {
        field->setText(value);
        QCOMPARE(field->text(), shown);
        // A read-only field can only be set by the program, so paste and the input method are
        // tried only on editable fields.
        if (field->isReadOnly())
            continue;
        // The field is cleared before each route because paste and commit insert at the cursor.
        // Without clearing, the result would also hold the earlier text.
        field->clear();
        field->setFocus();
        QApplication::clipboard()->setText(value);
        field->paste();
        QCOMPARE(field->text(), shown);
        field->clear();
        Play(field, {"IM:" + value});
        QCOMPARE(field->text(), shown);
    }
}

void TestBasicPanel::iconChosenWithButton()
{
    FakePlatform fake;
    auto window = OpenPanelWindow();
    Container_BasicPanel* panel = BasicPanel(*window);
    auto* button = panel->findChild<QPushButton*>(QStringLiteral("Btn_SelectIconFile"));
    QVERIFY(button);

    // A chosen file: its path as given and its picture; the box is not ticked.
    const QString icon = InstalledIcon();
    // The fake dialog hands out the queued answers in order, one per open. Once the queue is used
    // up, the next open comes back as cancelled, as the second click below relies on.
    fake.fileDialogs.nextOpenAnswers = {icon};
    button->click();
    // The click opened exactly one dialog.
    QCOMPARE(fake.fileDialogs.openCalls, 1);
    QCOMPARE(panel->TF_IconFilePath()->text(), icon);
    QVERIFY(!panel->ImageViewer_IconPlace()->Image().isNull());
    QVERIFY(!panel->CheckBox_SelectIconFile()->isChecked());

    // Cancelled: nothing changes.
    button->click();
    QCOMPARE(panel->TF_IconFilePath()->text(), icon);
    QVERIFY(!panel->ImageViewer_IconPlace()->Image().isNull());

    // A folder: the path stays.
    fake.fileDialogs.nextOpenAnswers = {fake.scratch()};
    button->click();
    QCOMPARE(panel->TF_IconFilePath()->text(), icon);

    // A file that is no picture: the path is taken, the well is left empty.
    const QString text = fake.scratch() + QStringLiteral("/not-a-picture.icns");
    QFile f(text);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("plain text");
    f.close();
    fake.fileDialogs.nextOpenAnswers = {text};
    button->click();
    QCOMPARE(panel->TF_IconFilePath()->text(), text);
    QVERIFY(panel->ImageViewer_IconPlace()->Image().isNull());

    // With the box ticked, the icon path goes between the quotes of its format.
    panel->CheckBox_SelectIconFile()->setChecked(true);
    // Once the box is ticked, CheckAndGetText gives the field's text unquoted. The quotes come
    // from the box's format.
    QCOMPARE(panel->CheckBox_SelectIconFile()->CheckAndGetText(), text);
}

void TestBasicPanel::iconDropped()
{
    FakePlatform fake;
    auto window = OpenPanelWindow();
    Container_BasicPanel* panel = BasicPanel(*window);
    ImageWell* well = panel->ImageViewer_IconPlace();
    // The well must accept drops, or every Drop below would be refused at the entry.
    QVERIFY(well->acceptDrops());

    const QString png = fake.scratch() + QStringLiteral("/icon.png");
    // A real 8 by 8 PNG, so its refusal shows that a readable picture is still not an icon file.
    QImage(8, 8, QImage::Format_ARGB32).save(png);

    // A drop without an icon file is refused and changes nothing.
    QVERIFY(!Drop(well,
                  {QUrl::fromLocalFile(png), QUrl(QStringLiteral("https://example.org/a.icns"))}));
    // Neither the PNG nor the web URL is a local icns file, so the entry is refused and both the
    // field and the well stay empty.
    QCOMPARE(panel->TF_IconFilePath()->text(), QString());
    QVERIFY(well->Image().isNull());

    // The first icon file of a drop is taken.
    const QString copy = fake.scratch() + QStringLiteral("/Second Icon.ICNS");
    QVERIFY(QFile::copy(InstalledIcon(), copy));
    QVERIFY(Drop(well, {QUrl::fromLocalFile(png), QUrl::fromLocalFile(InstalledIcon()),
                        QUrl::fromLocalFile(copy)}));
    // Of the three URLs, the PNG is skipped and the installed icon, the first icns file, wins over
    // the later copy.
    QCOMPARE(panel->TF_IconFilePath()->text(), InstalledIcon());
    QVERIFY(!well->Image().isNull());
    QVERIFY(!panel->CheckBox_SelectIconFile()->isChecked());

    // A drop holding only the copy replaces the earlier path.
    QVERIFY(Drop(well, {QUrl::fromLocalFile(copy)}));
    QCOMPARE(panel->TF_IconFilePath()->text(), copy);
}

void TestBasicPanel::installedIconIsReadable()
{
    // Qt can decode this file only with an icns image plugin. Without one, the icon tests above
    // would see a null image.
    QImageReader reader(InstalledIcon());
    const QImage image = reader.read();
    QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
    QCOMPARE(reader.format(), QByteArray("icns"));
}

void TestBasicPanel::browseOpensSearchWindowModally()
{
    FakePlatform fake;
    auto window = OpenPanelWindow();
    window->move(100, 80);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));

    // These are filled from inside the dialog's own event loop by the timer below.
    QString seenClass;
    QWidget* seenParent = nullptr;
    QPoint seenPos;
    bool seenModal = false;
    QTimer poll;
    poll.setInterval(10);
    int ticks = 0;
    // While the modal dialog runs its loop, click() does not return, so this timer, started
    // beforehand, is what sees the dialog, records it and closes it. After 500 ticks of 10 ms,
    // about 5 s, without a dialog it stops, so a missing dialog fails the checks instead of
    // hanging.
    connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal) {
            seenClass = QString::fromLatin1(modal->metaObject()->className());
            seenParent = modal->parentWidget();
            seenPos = modal->pos();
            seenModal = modal->isModal();
            modal->close();
        } else if (++ticks > 500) {
            poll.stop();
        }
    });
    poll.start();
    BasicPanel(*window)->findChild<QPushButton*>(QStringLiteral("Btn_Braows"))->click();
    poll.stop();

    QCOMPARE(seenClass, QStringLiteral("Window_SerchLocalNet"));
    QVERIFY(seenModal);
    QCOMPARE(seenParent, window.get());
    // The dialog is centred horizontally for a width of 640 and placed 50 below the window's top.
    // For a window at x 100 that is 1280 wide, its left edge would be 100 + (1280 - 640) / 2 =
    // 420.
    QCOMPARE(seenPos, QPoint(window->x() + (window->width() - 640) / 2, window->y() + 50));
    // The search window may go away only after more events are processed, so this polls for up to
    // 2000 ms.
    QTRY_VERIFY_WITH_TIMEOUT(!Window_SerchLocalNet::existing(), 2000);
}

void TestBasicPanel::setupButtonAsksMainWindow()
{
    FakePlatform fake;
    auto window = OpenPanelWindow();
    BasicPanel(*window)->findChild<QPushButton*>(QStringLiteral("Btn_SetupCliantInfo"))->click();
    // The button only asks the main window, and the counter shows exactly one request per click.
    QCOMPARE(window->generateCalls, 1);
}

void TestBasicPanel::headingAndPasswordWatch()
{
    FakePlatform fake;
    auto window = OpenPanelWindow();
    Container_BasicPanel* panel = BasicPanel(*window);
    auto* heading = panel->findChild<Flush_Label*>(QStringLiteral("Lbl_ServerSide"));
    QVERIFY(heading);
    DesclosePassword_TextField* password = panel->DesclosePassword_TextField1();
    // The password starts masked, and its 250 ms watch timer is already running once the window
    // opens.
    QVERIFY(password->IsMasked());
    QVERIFY(password->WatchTimer().isActive());
    QCOMPARE(password->WatchTimer().interval(), 250);

    // The heading never flashes: its 400 ms timer does not run, nothing is
    // left to tick, and it shows its caption.
    QCOMPARE(heading->Timer().interval(), 400);
    QVERIFY(!heading->Timer().isActive());
    // Queued events run first, so the caption check also shows that no pending timer or posted
    // event changes it.
    QCoreApplication::processEvents();
    QCOMPARE(heading->text(), QStringLiteral("Server side Infomation"));

    window->Close();
    // Closing the window stops the watch timer.
    QVERIFY(!password->WatchTimer().isActive());
}

QTEST_MAIN(TestBasicPanel)
#include "tst_basicpanel.moc"

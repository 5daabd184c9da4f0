// The add and remove confirmation dialogs over the real main window: what
// they show, what their keys press, what confirming and cancelling do to the
// server list, the icon preview, the blinking caution icon, the main
// window's buttons that open them, and their accessors of the menu bar's
// entries.

#include "MenuItemAccessors.h"
#include "ModalDialog.h"
#include "ServerFixtures.h"
#include "WindowFixture.h"
#include "core/BundlePictures.h"
#include "core/IntervalTimer.h"
#include "core/ServerStore.h"
#include "mainwindow/Window_ConfiremAddServer.h"
#include "mainwindow/Window_ConfiremRemoveServer.h"
#include "panels/AltBGColor_ListBox.h"
#include "panels/Flush_Canvas.h"
#include "panels/ImageWell.h"
#include "panels/OptionCB_WithTextField.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <sys/stat.h>

namespace {

// Rows 0, 1 and 2 hold alpha, beta and gamma in this order, so the fixture's Select(1) picks beta,
// which every confirmed removal below expects to drop, leaving alpha and gamma.
QList<ServerInfo> ThreeServers()
{
    return {MakeServer("alpha", "ann", "alpha.example", "/srv/a"),
            MakeServer("beta", "bob", "192.0.2.7", "/srv/b"),
            MakeServer("gamma", "cid", "gamma.example", "/srv/c")};
}

// The main window with three servers, the middle one selected (which fills
// the Basic panel), and the list's state for comparisons.
class DialogFixture : public Fixture
{
public:
    // Every test starts with row 1 current; tests that need another row call Select again
    // afterwards, as the remove-by-selection test does with row 2.
    DialogFixture() : Fixture(ThreeServers()) { Select(1); }

    // The main window's server list box, through which Select and Rows reach the rows.
    AltBGColor_ListBox* List() const { return window->ListBox_ServerList(); }
    void Select(int row) const
    {
        // ClearAndSelect together with Rows replaces any earlier selection with the whole row, so
        // exactly one row is selected and it is also the current item.
        List()->setCurrentItem(List()->topLevelItem(row), 0,
                               QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    // Reads the records held by mRegisteredServerList rather than the widget rows; comparing this
    // with Rows checks that records and rows agree.
    QStringList Ids() const
    {
        QStringList out;
        for (const ServerInfo& s : window->mRegisteredServerList->Servers())
            out << s.mIdentification;
        return out;
    }
    // Column 0 text of each top-level item in display order; the rows keep fields as typed, so
    // callers trim before comparing with Ids.
    QStringList Rows() const
    {
        QStringList out;
        for (int i = 0; i < List()->topLevelItemCount(); ++i)
            out << List()->topLevelItem(i)->text(0);
        return out;
    }
    // Basic panel fields with blanks around them.
    void FillPadded() const
    {
        // Each field is padded differently (both sides, leading, trailing, tab plus trailing), so
        // trimming is checked on every kind of blank; trimmed they read delta, delta.example, dan
        // and /srv/d.
        Basic()->TF_ID()->setText(" delta ");
        Basic()->TF_ServerNameOrIP()->setText("  delta.example");
        Basic()->TF_UserName()->setText("dan  ");
        Basic()->TF_ServerPath()->setText("\t/srv/d ");
    }

    // The dialog of that kind ("add" or "remove"), open over the main window.
    ConfirmServerDialog* OpenDialog(const QString& kind) const
    {
        // Any kind other than "add" gives the remove dialog; the static_cast gives both branches
        // of the conditional the common base type.
        ConfirmServerDialog* dialog =
            kind == "add" ? static_cast<ConfirmServerDialog*>(Window_ConfiremAddServer::instance())
                          : Window_ConfiremRemoveServer::instance();
        // The dialog is shown when this returns, so callers close it themselves with reject, a key
        // or a button; keys still waits for it to be exposed before sending input.
        dialog->OpenOver(window);
        return dialog;
    }
};

template <typename W> W* Named(QWidget* dialog, const char* name)
{
    // Looks the child up by object name; a miss logs the name and returns null, so the log says
    // which control was not found.
    W* w = dialog->findChild<W*>(QLatin1String(name));
    if (!w)
        qWarning("no control %s", name);
    return w;
}

QImage Picture(Qt::GlobalColor colour)
{
    // Same size, format and fill each call, so two calls with one colour give equal images, which
    // iconWell relies on when it compares the well with a fresh Picture.
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

QImage WellImage(ConfirmServerDialog* dialog)
{
    // The image the dialog's icon well currently holds.
    return Named<ImageWell>(dialog, "ImageViewer_IconPlace")->Image();
}

} // namespace

class TestConfirmDialogs : public QObject
{
    Q_OBJECT
private slots:
    void showsTheBasicPanelsFields_data();
    void showsTheBasicPanelsFields();
    void keys_data();
    void keys();
    void confirmAndCancel_data();
    void confirmAndCancel();
    void removeTakesTheSelectedRowWhateverThePanelShows();
    void iconWell_data();
    void iconWell();
    void cautionIconBlinksWhileOpen();
    void openedByTheMainWindowsButtons_data();
    void openedByTheMainWindowsButtons();
    void menuAccessorsAnswerTheSharedMenuBar_data();
    void menuAccessorsAnswerTheSharedMenuBar();
};

void TestConfirmDialogs::showsTheBasicPanelsFields_data()
{
    // Labels and buttons alternate object name and expected text; shown lists the four read-only
    // fields as ID, server, user, path. The add row expects FillPadded's values trimmed, the
    // remove row expects them exactly as typed.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QStringList>("buttons");
    QTest::newRow("add: trimmed")
        << "add"
        << QStringList{"Lbl_WindowRegister", "Add to server list", "Lbl_ID",       "ID : ",
                       "Lbl_ServerNameOrIp", "Server : ",          "Lbl_UserName", "User Name : ",
                       "Lbl_ServerPath",     "Directory path : "}
        << QStringList{"delta", "delta.example", "dan", "/srv/d"}
        << QStringList{"Btn_Add", "Add", "Btn_Cancel", "Cancel"};
    QTest::newRow("remove: as typed")
        << "remove" << QStringList{"Lbl_WindowRemove", "Remove the selected server from the list.",
                                   "Label2",           "ID : ",
                                   "Label3",           "Server : ",
                                   "Label4",           "User Name : ",
                                   "Label5",           "Directory path : "}
        << QStringList{" delta ", "  delta.example", "dan  ", "\t/srv/d "}
        << QStringList{"Btn_OK", "Remove", "Btn_Cancel", "Cancel"};
}

void TestConfirmDialogs::showsTheBasicPanelsFields()
{
    QFETCH(QString, kind);
    QFETCH(QStringList, labels);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, buttons);
    DialogFixture f;
    f.FillPadded();
    // Snapshot taken before opening, so the later comparison proves that opening the dialog left
    // the panel's text untouched rather than writing trimmed values back.
    const QStringList panelBefore = {f.Basic()->TF_ID()->text(),
                                     f.Basic()->TF_ServerNameOrIP()->text()};
    ConfirmServerDialog* dialog = f.OpenDialog(kind);

    // Steps by two over the name/text pairs: at(i) is the object name, at(i + 1) its expected
    // text.
    for (qsizetype i = 0; i < labels.size(); i += 2)
        QCOMPARE(Named<QLabel>(dialog, qPrintable(labels.at(i)))->text(), labels.at(i + 1));
    for (qsizetype i = 0; i < buttons.size(); i += 2)
        QCOMPARE(Named<QPushButton>(dialog, qPrintable(buttons.at(i)))->text(), buttons.at(i + 1));
    const char* fields[] = {"TF_ID", "TF_ServerNameOrIP", "TF_UserName", "TF_ServerPath"};
    for (int i = 0; i < 4; ++i) {
        QLineEdit* field = Named<QLineEdit>(dialog, fields[i]);
        QCOMPARE(field->text(), shown.at(i));
        QVERIFY(field->isReadOnly());
    }
    // The user-name tooltip is compared as this exact literal for both kinds.
    QCOMPARE(Named<QLineEdit>(dialog, "TF_UserName")->toolTip(),
             QStringLiteral("環境変数 'USER' から取得しました。"));
    // The panel is only read.
    QCOMPARE(QStringList({f.Basic()->TF_ID()->text(), f.Basic()->TF_ServerNameOrIP()->text()}),
             panelBefore);

    // Titleless, fixed size, modal over the main window, 50 points below its top.
    QVERIFY(!(dialog->windowFlags() & Qt::WindowTitleHint));
    QVERIFY(!(dialog->windowFlags() & Qt::WindowCloseButtonHint));
    // Width 600 for both kinds; the height is 271 for add and 320 for remove.
    QCOMPARE(dialog->size(), QSize(600, kind == "add" ? 271 : 320));
    QCOMPARE(dialog->windowModality(), Qt::WindowModal);
    QCOMPARE(dialog->parentWidget(), f.window.data());
    // Centred across the main window: a 1000-wide window at x 100 gives 100 + (1000 - 600) / 2 =
    // 300; vertically the dialog sits at the window's y plus 50.
    QCOMPARE(dialog->pos(),
             QPoint(f.window->x() + (f.window->width() - 600) / 2, f.window->y() + 50));
    // Closes the dialog so it is not left open over the window when the fixture goes away.
    dialog->reject();
}

void TestConfirmDialogs::keys_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("target"); // the control that has the focus; empty: the dialog
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("confirmed");

    // Remove: seven targets times Return, Enter and Escape gives 21 rows, all expecting no change,
    // so no key alone confirms a removal.
    const QStringList removeTargets = {"Btn_OK",      "Btn_Cancel",    "TF_ID", "TF_ServerNameOrIP",
                                       "TF_UserName", "TF_ServerPath", ""};
    for (const QString& target : removeTargets) {
        for (int key : {int(Qt::Key_Return), int(Qt::Key_Enter), int(Qt::Key_Escape)}) {
            // The row name joins the key's text with the target, or "dialog" when the key goes to
            // the dialog itself.
            const QString name = QStringLiteral("remove, %1 on %2")
                                     .arg(QKeySequence(key).toString(),
                                          target.isEmpty() ? QStringLiteral("dialog") : target);
            QTest::newRow(qPrintable(name)) << "remove" << target << key << false;
        }
    }
    // Add: four targets times two keys gives 8 rows; Return confirms from any of them, including
    // the Cancel button and a read-only field, and Escape cancels.
    for (const QString& target : {QStringLiteral("Btn_Add"), QStringLiteral("Btn_Cancel"),
                                  QStringLiteral("TF_ID"), QString()}) {
        const QString on = target.isEmpty() ? QStringLiteral("dialog") : target;
        QTest::newRow(qPrintable("add, Return on " + on))
            << "add" << target << int(Qt::Key_Return) << true;
        QTest::newRow(qPrintable("add, Escape on " + on))
            << "add" << target << int(Qt::Key_Escape) << false;
    }
}

void TestConfirmDialogs::keys()
{
    QFETCH(QString, kind);
    QFETCH(QString, target);
    QFETCH(int, key);
    QFETCH(bool, confirmed);
    DialogFixture f;
    f.FillPadded();
    // A QPointer, because closing may delete the dialog; the visibility check below then accepts
    // either a null pointer or a hidden dialog.
    QPointer<ConfirmServerDialog> dialog = f.OpenDialog(kind);
    // Waits for the window to be exposed so the focus and the key click reach it.
    QVERIFY(QTest::qWaitForWindowExposed(dialog.data()));
    QWidget* receiver =
        target.isEmpty() ? dialog.data() : Named<QWidget>(dialog, qPrintable(target));
    QVERIFY(receiver);
    receiver->setFocus();
    QTest::keyClick(receiver, Qt::Key(key));

    QVERIFY(!dialog || !dialog->isVisible());
    // The untouched list unless confirmed: a confirmed add appends the trimmed id delta, a
    // confirmed remove drops the selected beta.
    QStringList expected = {"alpha", "beta", "gamma"};
    if (confirmed)
        expected = kind == "add" ? QStringList{"alpha", "beta", "gamma", "delta"}
                                 : QStringList{"alpha", "gamma"};
    QCOMPARE(f.Ids(), expected);
    // Dirty exactly when the list changed, false after every cancelling key.
    QCOMPARE(f.app->mRegServerListIsDirty, confirmed);
}

void TestConfirmDialogs::confirmAndCancel_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("presses"); // the dialog opened and the button pressed this often
    QTest::addColumn<QStringList>("ids");
    QTest::addColumn<bool>("dirty");
    QTest::newRow("add") << "add"
                         << "Btn_Add" << 1 << QStringList{"alpha", "beta", "gamma", "delta"}
                         << true;
    // Adding the same fields twice gives two delta records, so the add path keeps duplicate ids.
    QTest::newRow("add the same twice")
        << "add"
        << "Btn_Add" << 2 << QStringList{"alpha", "beta", "gamma", "delta", "delta"} << true;
    QTest::newRow("add, cancelled")
        << "add"
        << "Btn_Cancel" << 1 << QStringList{"alpha", "beta", "gamma"} << false;
    QTest::newRow("remove") << "remove"
                            << "Btn_OK" << 1 << QStringList{"alpha", "gamma"} << true;
    QTest::newRow("remove, cancelled")
        << "remove"
        << "Btn_Cancel" << 1 << QStringList{"alpha", "beta", "gamma"} << false;
}

void TestConfirmDialogs::confirmAndCancel()
{
    QFETCH(QString, kind);
    QFETCH(QString, button);
    QFETCH(int, presses);
    QFETCH(QStringList, ids);
    QFETCH(bool, dirty);
    DialogFixture f;
    // Removing reads the selection, so only adding needs the panel's fields filled.
    if (kind == "add")
        f.FillPadded();
    for (int i = 0; i < presses; ++i) {
        // A fresh dialog and pointer on each pass, checking that every pass opens anew after the
        // last one was destroyed.
        QPointer<ConfirmServerDialog> dialog = f.OpenDialog(kind);
        QTest::mouseClick(Named<QPushButton>(dialog, qPrintable(button)), Qt::LeftButton);
        QVERIFY(!dialog || !dialog->isVisible());
        // Runs pending deferred deletions now, so a closed dialog scheduled with deleteLater is
        // destroyed before the next line requires its pointer to be null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!dialog); // a closed dialog is gone
    }
    QCOMPARE(f.Ids(), ids);
    // Rows and records stay in step (rows show the fields as typed).
    QStringList rows = f.Rows();
    for (QString& row : rows)
        row = row.trimmed();
    QCOMPARE(rows, ids);
    QCOMPARE(f.app->mRegServerListIsDirty, dirty);
    // A confirmed change is in the store at once; a cancelled one writes nothing.
    const std::optional<QList<ServerInfo>> stored =
        ServerStore::Load(ServerStore::StoreFolder(f.fake.folders.appData));
    // A stored list exists exactly when the list is dirty, and when it does its ids must match the
    // in-memory ones in the same order.
    QCOMPARE(stored.has_value(), dirty);
    if (stored) {
        QStringList storedIds;
        for (const ServerInfo& s : *stored)
            storedIds << s.mIdentification;
        QCOMPARE(storedIds, ids);
    }
    if (kind == "add" && dirty) {
        // The stored record is the trimmed fields.
        const ServerInfo added = f.window->mRegisteredServerList->Servers().last();
        QCOMPARE(QStringList({added.mIdentification, added.mServerNameOrIP, added.mUserName,
                              added.mDirectoryPath}),
                 QStringList({"delta", "delta.example", "dan", "/srv/d"}));
    }
}

void TestConfirmDialogs::removeTakesTheSelectedRowWhateverThePanelShows()
{
    DialogFixture f;
    // Row 2 (gamma) is selected and the panel's ID is then set to a value naming no server; the
    // dialog shows the edit, yet confirming removes gamma, so removal follows the selected row,
    // not the ID field.
    f.Select(2);
    f.Basic()->TF_ID()->setText("edited");
    ConfirmServerDialog* dialog = f.OpenDialog("remove");
    QCOMPARE(Named<QLineEdit>(dialog, "TF_ID")->text(), QStringLiteral("edited"));
    QTest::mouseClick(Named<QPushButton>(dialog, "Btn_OK"), Qt::LeftButton);
    QCOMPARE(f.Ids(), QStringList({"alpha", "beta"}));
}

void TestConfirmDialogs::iconWell_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<QString>("path"); // "<picture>" and "<folder>" stand for files the test makes
    QTest::addColumn<bool>("showsPicture");

    struct Case
    {
        const char* name;
        bool ticked;
        const char* path;
        bool showsPicture;
    };
    // Only the ticked case whose trimmed path names a readable picture shows it; every other case,
    // unticked, empty, blank, missing, not an image, a folder or a pipe, expects NoIconImage
    // instead.
    const Case cases[] = {
        {"not ticked, picture named", false, "<picture>", false},
        {"ticked, empty path", true, "", false},
        {"ticked, blank path", true, "   ", false},
        {"ticked, picture with blanks around", true, "  <picture>  ", true},
        {"ticked, missing file", true, "<folder>/missing.png", false},
        {"ticked, not a picture", true, "<folder>/notes.txt", false},
        {"ticked, a folder", true, "<folder>", false},
        {"ticked, a named pipe", true, "<folder>/pipe", false},
    };
    // Each case runs for both kinds, giving 8 times 2 = 16 rows.
    for (const QString kind : {"add", "remove"})
        for (const Case& c : cases)
            QTest::newRow(qPrintable(kind + ": " + c.name))
                << kind << c.ticked << QString::fromLatin1(c.path) << c.showsPicture;
}

void TestConfirmDialogs::iconWell()
{
    QFETCH(QString, kind);
    QFETCH(bool, ticked);
    QFETCH(QString, path);
    QFETCH(bool, showsPicture);
    DialogFixture f;
    // Builds, under the fixture's scratch folder, each file the cases name: a PNG picture, a text
    // file and a named pipe.
    const QString folder = f.fake.scratch() + "/icons";
    QDir().mkpath(folder);
    const QString picture = folder + "/volume.png";
    QVERIFY(Picture(Qt::magenta).save(picture, "PNG"));
    QFile notes(folder + "/notes.txt");
    QVERIFY(notes.open(QIODevice::WriteOnly));
    notes.write("not a picture\n");
    notes.close();
    // mkfifo returns 0 on success; the pipe is a path that exists but is neither a regular file
    // nor a folder.
    QCOMPARE(::mkfifo(QFile::encodeName(folder + "/pipe").constData(), 0600), 0);

    // The placeholders become real paths; the padded picture case keeps its blanks around the full
    // picture path.
    path.replace("<picture>", picture).replace("<folder>", folder);
    f.Basic()->CheckBox_SelectIconFile()->setChecked(ticked);
    f.Basic()->TF_IconFilePath()->setText(path);

    ConfirmServerDialog* dialog = f.OpenDialog(kind);
    QVERIFY(dialog->isVisible());
    // Both sides are converted to ARGB32, so QCOMPARE compares pixels in one format whatever
    // format the well or the loader used.
    const QImage shown = WellImage(dialog).convertToFormat(QImage::Format_ARGB32);
    const QImage expected = (showsPicture ? Picture(Qt::magenta) : NoIconImage())
                                .convertToFormat(QImage::Format_ARGB32);
    // A null expected image could equal a null shown image; this requires a real fallback picture.
    QVERIFY(!expected.isNull());
    QCOMPARE(shown, expected);
    dialog->reject();
}

void TestConfirmDialogs::cautionIconBlinksWhileOpen()
{
    DialogFixture f;
    QPointer<ConfirmServerDialog> dialog = f.OpenDialog("remove");
    QVERIFY(QTest::qWaitForWindowExposed(dialog.data()));
    auto* canvas = Named<Flush_Canvas>(dialog, "Canvas_AlartIcon");
    // The caution icon is drawn on a 48 by 48 canvas that never takes the focus.
    QCOMPARE(canvas->size(), QSize(48, 48));
    QCOMPARE(canvas->focusPolicy(), Qt::NoFocus);
    const IntervalTimer* timer = &canvas->Timer();
    // Opening the remove dialog starts the canvas's timer at a 400 millisecond interval.
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), 400);

    // What the canvas shows: the fake caution icon is yellow, the outline
    // has the window's standard fill colour.
    const QColor outline = f.fake.appearance.namedColor("windowBackgroundColor");
    // Classifies a grab by sampled pixels: yellow at (16, 16) means the icon is drawn; both
    // corners (0, 0) and (47, 47) in the window fill colour mean the outline phase; anything else
    // is "other".
    auto phase = [&] {
        const QImage shot = canvas->grab().toImage();
        if (shot.pixelColor(16, 16) == QColor(Qt::yellow))
            return QStringLiteral("icon");
        if (shot.pixelColor(47, 47) == outline && shot.pixelColor(0, 0) == outline)
            return QStringLiteral("outline");
        return QStringLiteral("other");
    };
    QStringList seen{phase()};
    // TimerAction is called directly instead of waiting on the timer, so each call is one step;
    // from the outline phase the canvas alternates with every step.
    for (int tick = 0; tick < 4; ++tick) {
        canvas->TimerAction(nullptr);
        seen << phase();
    }
    QCOMPARE(seen, QStringList({"outline", "icon", "outline", "icon", "outline"}));

    // Closing the dialog stops the blinking at once, and what the closing
    // left queued starts nothing again.
    int ticksAfterClosing = 0;
    // Counts any timeout that still fires once the dialog has closed.
    connect(timer, &QTimer::timeout, [&] { ++ticksAfterClosing; });
    // Tracks whether the canvas is deleted along with the closed dialog.
    QPointer<Flush_Canvas> shown = canvas;
    QTest::mouseClick(Named<QPushButton>(dialog, "Btn_Cancel"), Qt::LeftButton);
    QVERIFY(!timer->isActive());
    // Runs what the closing left queued; afterwards the timer, if the canvas still exists, must be
    // stopped and no timeout may have fired.
    QCoreApplication::processEvents();
    QVERIFY(!shown || !shown->Timer().isActive());
    QCOMPARE(ticksAfterClosing, 0);
}

void TestConfirmDialogs::openedByTheMainWindowsButtons_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("confirm");
    QTest::addColumn<QStringList>("ids");
    QTest::newRow("Register Server") << "Btn_AddServer"
                                     << "Btn_Add" << QStringList{"alpha", "beta", "gamma", "delta"};
    QTest::newRow("Remove Server") << "Btn_RemoveServer"
                                   << "Btn_OK" << QStringList{"alpha", "gamma"};
}

void TestConfirmDialogs::openedByTheMainWindowsButtons()
{
    QFETCH(QString, button);
    QFETCH(QString, confirm);
    QFETCH(QStringList, ids);
    DialogFixture f;
    if (button == "Btn_AddServer")
        f.FillPadded();
    // Runs the main window's button-managing action once now instead of waiting for its timer,
    // after which the opening button must be enabled.
    f.window->Timer_ListBtnManage_Action();
    auto* opener = f.window->findChild<QPushButton*>(button);
    QVERIFY(opener && opener->isEnabled());

    bool shown = false;
    bool modalOverMain = false;
    // The dialog is modal, so the click below returns only after it closes; this callback, run
    // when the dialog shows, is where the test inspects it and presses the confirming button.
    ModalDialog::WhenShown<ConfirmServerDialog>([&](ConfirmServerDialog* dialog) {
        shown = true;
        modalOverMain = dialog->isModal() && dialog->parentWidget() == f.window.data();
        QTest::mouseClick(Named<QPushButton>(dialog, qPrintable(confirm)), Qt::LeftButton);
    });
    // Returns once the dialog has closed.
    QTest::mouseClick(opener, Qt::LeftButton);
    QVERIFY(shown);
    QVERIFY(modalOverMain);
    QCOMPARE(f.Ids(), ids);
    // Both rows confirm a change, so the flag must be set in each.
    QVERIFY(f.app->mRegServerListIsDirty);
}

void TestConfirmDialogs::menuAccessorsAnswerTheSharedMenuBar_data()
{
    // The data rows come from MenuItemAccessors::Rows, and the Check call in the test below reads
    // them.
    MenuItemAccessors::Rows();
}

// The one menu bar, which the main window shows, serves both dialogs too:
// each accessor of each dialog answers its entry there.
void TestConfirmDialogs::menuAccessorsAnswerTheSharedMenuBar()
{
    DialogFixture f;
    for (const char* kind : {"add", "remove"}) {
        ConfirmServerDialog* dialog = f.OpenDialog(QString::fromLatin1(kind));
        // Checks each of the dialog's menu accessors against the entries of the main window's menu
        // widget.
        MenuItemAccessors::Check(*dialog, f.window->menuWidget());
        dialog->reject();
        // Names the kind in the failure message and stops before the other dialog is opened.
        QVERIFY2(!QTest::currentTestFailed(), kind);
    }
}

// QTEST_MAIN creates the application and runs every private slot; the moc include is needed
// because this .cpp file declares a Q_OBJECT class.
QTEST_MAIN(TestConfirmDialogs)
#include "tst_confirmdialogs.moc"

// The main window as a user meets it: where it goes on the first display,
// texts that fit their controls at any desktop font size, the keyboard kept
// to the option panel in view, and the looks of the switch, the filled fields
// and the server list.

#include "FakePlatform.h"
#include "MainWindowFixture.h"
#include "ServerFixtures.h"
#include "core/GlobalsShell.h"
#include "core/LocalizedText.h"
#include "core/gui/App.h"
#include "mainwindow/MainWindowRules.h"
#include "mainwindow/Window_Main.h"
#include "panels/ALTCaptionDesktopButton.h"
#include "panels/AltBGColor_ListBox.h"
#include "panels/Container_BasicPanel.h"
#include "panels/Container_BevelBtn.h"
#include "panels/Container_ExpeartPanel.h"
#include "panels/DesclosePassword_TextField.h"
#include "panels/OptionCB_WithTextField.h"
#include "panels/OptionCheckBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

#include <memory>

namespace {

constexpr int Wait = 5000;

using Fixture = MainWindowFixture;

// The texts a control shows, and the rectangle it draws them in.
struct Caption
{
    QStringList texts;
    QRect area;
};

std::optional<Caption> CaptionOf(const QWidget* w)
{
    Caption c;
    if (const auto* box = qobject_cast<const QCheckBox*>(w)) {
        QStyleOptionButton opt;
        opt.initFrom(box);
        opt.text = box->text();
        c.texts << box->text();
        c.area = box->style()->subElementRect(QStyle::SE_CheckBoxContents, &opt, box);
    } else if (const auto* button = qobject_cast<const QPushButton*>(w)) {
        QStyleOptionButton opt;
        opt.initFrom(button);
        opt.text = button->text();
        c.texts << button->text();
        if (const auto* alt = qobject_cast<const ALTCaptionDesktopButton*>(w))
            c.texts << alt->MainCaption() << alt->AltCaption();
        c.area = button->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, button);
    } else if (const auto* label = qobject_cast<const QLabel*>(w)) {
        c.texts << label->text();
        c.area = label->contentsRect();
    } else if (const auto* field = qobject_cast<const QLineEdit*>(w)) {
        // A caption: read-only and without a frame; two pixels of margin a side.
        if (!field->isReadOnly() || field->hasFrame())
            return std::nullopt;
        c.texts << field->text();
        c.area = field->contentsRect().adjusted(2, 0, -2, 0);
    } else {
        return std::nullopt;
    }
    c.texts.removeAll(QString());
    return c;
}

// Every control of the main window that takes the keyboard focus, in Tab order
// from the server list, as Tab walks them.
QList<QWidget*> TabWalk(Window_Main* w)
{
    QList<QWidget*> stops;
    w->ListBox_ServerList()->setFocus(Qt::TabFocusReason);
    if (QApplication::focusWidget() != w->ListBox_ServerList())
        return stops;
    for (int i = 0; i < 200; ++i) {
        QWidget* focus = QApplication::focusWidget();
        if (!focus || (i > 0 && focus == w->ListBox_ServerList()))
            break;
        stops << focus;
        QTest::keyClick(focus, Qt::Key_Tab);
    }
    return stops;
}

bool AnyIn(const QList<QWidget*>& widgets, const QWidget* container)
{
    for (const QWidget* x : widgets)
        if (container->isAncestorOf(x))
            return true;
    return false;
}

// The average colour of a button's face (its border left out).
QColor FaceColour(QWidget* button)
{
    const QImage image = button->grab().toImage();
    qint64 r = 0, g = 0, b = 0, n = 0;
    for (int y = 5; y < image.height() - 5; ++y)
        for (int x = 5; x < image.width() - 5; ++x) {
            const QColor c = image.pixelColor(x, y);
            r += c.red();
            g += c.green();
            b += c.blue();
            ++n;
        }
    return n ? QColor(int(r / n), int(g / n), int(b / n)) : QColor();
}

int Distance(const QColor& a, const QColor& b)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
           std::abs(a.blue() - b.blue());
}

QPalette DarkPalette()
{
    QPalette p;
    p.setColor(QPalette::Window, QColor(50, 50, 52));
    p.setColor(QPalette::WindowText, QColor(230, 230, 230));
    p.setColor(QPalette::Base, QColor(30, 30, 32));
    p.setColor(QPalette::AlternateBase, QColor(45, 45, 47));
    p.setColor(QPalette::Text, QColor(230, 230, 230));
    p.setColor(QPalette::Button, QColor(72, 72, 75));
    p.setColor(QPalette::ButtonText, QColor(230, 230, 230));
    p.setColor(QPalette::Highlight, QColor(10, 95, 200));
    p.setColor(QPalette::HighlightedText, Qt::white);
    return p;
}

} // namespace

class TestWindowLayout : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void placedOrigin_data();
    void placedOrigin();
    void windowStaysOnSmallDisplays_data();
    void windowStaysOnSmallDisplays();
    void textsFitTheirControls_data();
    void textsFitTheirControls();
    void tabWalksOnlyThePanelInView();
    void focusPutIntoHiddenPanelShowsItFirst_data();
    void focusPutIntoHiddenPanelShowsItFirst();
    void switchShowsWhichButtonIsOn_data();
    void switchShowsWhichButtonIsOn();
    void longEntryShowsTheStartOfItsTexts();
    void serverListDrawsNoFrameWithoutSelection();

private:
    QHash<QString, int> mPixelSizes;
};

void TestWindowLayout::initTestCase()
{
    LocalizedText::setCurrentLanguage(QStringLiteral("en"));
}

void TestWindowLayout::placedOrigin_data()
{
    // A window of 1320 × 740 (content and menu bar).
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QPoint>("expected");
    QTest::newRow("large display: centred") << QRect(0, 0, 1920, 1050) << QPoint(300, 155);
    QTest::newRow("exactly the window") << QRect(0, 0, 1320, 740) << QPoint(0, 0);
    QTest::newRow("1024 x 700: top-left corner") << QRect(0, 0, 1024, 700) << QPoint(0, 0);
    QTest::newRow("bar at the top") << QRect(0, 27, 1024, 673) << QPoint(0, 27);
    QTest::newRow("narrower only") << QRect(0, 0, 1280, 1024) << QPoint(0, 142);
    QTest::newRow("lower only") << QRect(0, 0, 1600, 600) << QPoint(140, 0);
    // The formula leaves the area's origin out; the window is then moved onto it.
    QTest::newRow("display to the right") << QRect(1920, 0, 1600, 900) << QPoint(1920, 80);
    QTest::newRow("bar on the left") << QRect(64, 0, 1856, 1080) << QPoint(268, 170);
}

void TestWindowLayout::placedOrigin()
{
    QFETCH(QRect, available);
    QFETCH(QPoint, expected);
    const QSize window(1320, 740);
    const QPoint origin = MainWindowRules::PlacedOrigin(available, window);
    QCOMPARE(origin, expected);
    // The part of the window that fits lies in the area, from its top-left corner.
    QVERIFY(available.contains(origin));
}

void TestWindowLayout::windowStaysOnSmallDisplays_data()
{
    QTest::addColumn<QRect>("available");
    QTest::newRow("1920 x 1050") << QRect(0, 0, 1920, 1050);
    QTest::newRow("1024 x 700") << QRect(0, 0, 1024, 700);
    QTest::newRow("1366 x 768 below a bar") << QRect(0, 28, 1366, 768);
}

void TestWindowLayout::windowStaysOnSmallDisplays()
{
    QFETCH(QRect, available);
    Fixture f({}, available);
    Window_Main* w = f.window;
    // Placed by the window's size at its opening, before any frame is known.
    const QRect frame = w->frameGeometry();
    QCOMPARE(frame.topLeft(), MainWindowRules::PlacedOrigin(available, w->size()));
    QVERIFY(available.contains(frame.topLeft()));
    // The menu bar and the Register button are on the display.
    QVERIFY(available.contains(w->menuBar()->mapToGlobal(QPoint(0, 0))));
    QVERIFY(available.contains(w->Btn_AddServer()->mapToGlobal(QPoint(0, 0))));
    if (available.width() >= w->width() && available.height() >= w->height())
        QVERIFY(available.contains(w->geometry()));
}

void TestWindowLayout::textsFitTheirControls_data()
{
    QTest::addColumn<int>("desktopPoints");
    for (const int points : {9, 10, 11, 12})
        QTest::addRow("desktop font %d pt", points) << points;
}

void TestWindowLayout::textsFitTheirControls()
{
    QFETCH(int, desktopPoints);
    const QFont desktop = QApplication::font();
    QFont font = desktop;
    font.setPointSize(desktopPoints);
    QApplication::setFont(font);
    {
        Fixture f;
        QStringList checked;
        for (QWidget* control : f.window->findChildren<QWidget*>()) {
            const std::optional<Caption> caption = CaptionOf(control);
            if (!caption || caption->texts.isEmpty() || control->objectName().isEmpty())
                continue;
            const QString name = control->objectName();
            const QFontMetrics metrics(control->font());
            for (const QString& text : caption->texts) {
                const QStringList lines = text.split(QLatin1Char('\n'));
                for (const QString& line : lines)
                    QVERIFY2(metrics.horizontalAdvance(line) <= caption->area.width(),
                             qPrintable(name + ": " + line));
                const int height = int(lines.size()) * metrics.lineSpacing() - metrics.leading();
                QVERIFY2(height <= caption->area.height(), qPrintable(name + ": " + text));
            }
            // The same fonts whatever the desktop's size.
            const int pixels = QFontInfo(control->font()).pixelSize();
            if (mPixelSizes.contains(name))
                QCOMPARE(pixels, mPixelSizes.value(name));
            mPixelSizes.insert(name, pixels);
            checked << name;
        }
        for (const char* name :
             {"Lbl_Server", "Lbl_ServerPath", "Lbl_MountPoint", "DesktopButton_ServerOS",
              "Label_MountPointCaution", "Btn_Mount", "Btn_SaveAsShellScript", "BevelButton_Basic",
              "CheckBox_MakeAlias", "TF_CmdLineArea"})
            QVERIFY2(checked.contains(QLatin1String(name)), name);
        QCOMPARE(f.Basic()->findChild<QLabel*>("Label_MountPointCaution")->text().count('\n'), 3);
    }
    QApplication::setFont(desktop);
}

void TestWindowLayout::tabWalksOnlyThePanelInView()
{
    Fixture f;
    QVERIFY(f.Active());
    Window_Main* w = f.window;

    QList<QWidget*> walk = TabWalk(w);
    QVERIFY(walk.contains(f.Basic()->TF_ID()));
    QVERIFY(walk.contains(f.Basic()->DesclosePassword_TextField1()));
    QVERIFY(walk.contains(f.Switch()->BevelButton_Basic()));
    QVERIFY(!AnyIn(walk, f.Expert()));
    // Space on the last stop before the switch reaches no hidden box.
    const QList<QCheckBox*> boxes = f.Expert()->findChildren<QCheckBox*>();
    QList<bool> ticks;
    for (const QCheckBox* box : boxes)
        ticks << box->isChecked();
    f.Basic()->DesclosePassword_TextField1()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QVERIFY(!f.Expert()->isAncestorOf(QApplication::focusWidget()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    for (qsizetype i = 0; i < boxes.size(); ++i)
        QCOMPARE(boxes.at(i)->isChecked(), ticks.at(i));

    f.ShowExpert();
    walk = TabWalk(w);
    QVERIFY(walk.contains(f.Expert()->CheckBox_UseDefaultPermission()));
    QVERIFY(walk.contains(f.Expert()->TF_MakeAlias()));
    QVERIFY(walk.contains(f.Switch()->BevelButton_Expeart()));
    QVERIFY(!AnyIn(walk, f.Basic()));
}

void TestWindowLayout::focusPutIntoHiddenPanelShowsItFirst_data()
{
    QTest::addColumn<QString>("road");
    QTest::addColumn<bool>("fromExpert");
    QTest::addColumn<QString>("focused");
    QTest::newRow("alias box, empty volume name") << "alias" << true << "TF_VolumeName";
    QTest::newRow("Generate, empty server") << "generate" << true << "TF_ServerNameOrIP";
    QTest::newRow("Generate, empty config file") << "config" << false << "TF_SSHConfigFilePath";
}

void TestWindowLayout::focusPutIntoHiddenPanelShowsItFirst()
{
    QFETCH(QString, road);
    QFETCH(bool, fromExpert);
    QFETCH(QString, focused);
    Fixture f;
    QVERIFY(f.Active());
    Container_BasicPanel* basic = f.Basic();
    Container_ExpeartPanel* expert = f.Expert();
    if (road == QLatin1String("config")) {
        basic->TF_UserName()->setText(QStringLiteral("ann"));
        basic->TF_ServerNameOrIP()->setText(QStringLiteral("host"));
        basic->TF_ServerPath()->setText(QStringLiteral("/srv"));
        basic->TF_MountPoint()->setText(QStringLiteral("m"));
        expert->CheckBox_SelectConfigFile()->setChecked(true);
    } else {
        basic->TF_UserName()->setText(QStringLiteral("ann"));
        basic->TF_ServerNameOrIP()->clear();
    }
    if (fromExpert)
        f.ShowExpert();

    if (road == QLatin1String("alias"))
        QTest::mouseClick(expert->CheckBox_MakeAlias(), Qt::LeftButton);
    else
        QTest::mouseClick(f.window->Btn_GenerateCmdLine(), Qt::LeftButton);

    QCOMPARE(f.fake.beeper.count, 1);
    Container_Panel* target = fromExpert ? static_cast<Container_Panel*>(basic) : expert;
    Container_Panel* other = fromExpert ? static_cast<Container_Panel*>(expert) : basic;
    QCOMPARE(f.Switch()->IsBasicPanel(), fromExpert);
    QTRY_COMPARE_WITH_TIMEOUT(target->pos(), QPoint(20, 250), Wait);
    QTRY_VERIFY_WITH_TIMEOUT(other->pos() != QPoint(20, 250), Wait);
    QCOMPARE(QApplication::focusWidget(), target->findChild<QWidget*>(focused));
    if (road == QLatin1String("alias")) {
        QVERIFY(expert->CheckBox_MakeAlias()->isChecked());
        QCOMPARE(expert->TF_MakeAlias()->text(), QString());
    }
}

void TestWindowLayout::switchShowsWhichButtonIsOn_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
}

void TestWindowLayout::switchShowsWhichButtonIsOn()
{
    QFETCH(bool, dark);
    const QPalette before = QApplication::palette();
    const QPalette palette = dark ? DarkPalette() : QApplication::style()->standardPalette();
    QApplication::setPalette(palette);
    {
        Fixture f;
        f.fake.appearance.dark = dark;
        for (int turn = 0; turn < 2; ++turn) {
            if (turn == 1)
                f.ShowExpert();
            BevelButton* on =
                turn == 0 ? f.Switch()->BevelButton_Basic() : f.Switch()->BevelButton_Expeart();
            BevelButton* off =
                turn == 0 ? f.Switch()->BevelButton_Expeart() : f.Switch()->BevelButton_Basic();
            QVERIFY(on->IsOn() && !off->IsOn());
            const QColor onFace = FaceColour(on);
            const QColor offFace = FaceColour(off);
            // Clearly apart, and the one that is on in the selection colour.
            QVERIFY2(Distance(onFace, offFace) >= 120,
                     qPrintable(onFace.name() + " against " + offFace.name()));
            const QColor highlight = palette.color(QPalette::Active, QPalette::Highlight);
            const QColor button = palette.color(QPalette::Active, QPalette::Button);
            QVERIFY(Distance(onFace, highlight) < Distance(onFace, button));
            QVERIFY(Distance(offFace, button) < Distance(offFace, highlight));
        }
    }
    QApplication::setPalette(before);
}

void TestWindowLayout::longEntryShowsTheStartOfItsTexts()
{
    const QString longHost = QStringLiteral("build-server-number-seventeen.") +
                             QString(QStringLiteral("very-long-subdomain.")).repeated(6) +
                             QStringLiteral("example");
    const QString longPath = QStringLiteral("/srv/projects/") +
                             QString(QStringLiteral("nested-directory/")).repeated(10) +
                             QStringLiteral("end");
    Fixture f({MakeServer(QStringLiteral("an identifier that runs on and on ").repeated(4),
                          QStringLiteral("ann"), longHost, longPath)});
    f.Select(0);
    Container_BasicPanel* basic = f.Basic();
    QCOMPARE(basic->TF_ServerNameOrIP()->text(), longHost);
    for (QLineEdit* field : {basic->TF_ID(), basic->TF_ServerNameOrIP(), basic->TF_ServerPath(),
                             basic->TF_MountPoint(), basic->TF_VolumeName()})
        QVERIFY2(field->cursorPosition() == 0, qPrintable(field->objectName()));
}

void TestWindowLayout::serverListDrawsNoFrameWithoutSelection()
{
    Fixture f({MakeServer("alpha", "ann", "alpha.example", "/Users/ann/"),
               MakeServer("beta", "bob", "192.0.2.7", "/srv/data")});
    QVERIFY(f.Active());
    AltBGColor_ListBox* list = f.window->ListBox_ServerList();
    f.window->SetFocus();
    QTRY_VERIFY_WITH_TIMEOUT(!list->hasFocus(), Wait);
    const QImage unfocused = list->viewport()->grab().toImage();

    list->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY_WITH_TIMEOUT(list->hasFocus(), Wait);
    QVERIFY(!list->currentIndex().isValid());
    QVERIFY(list->selectedItems().isEmpty());
    QCOMPARE(list->viewport()->grab().toImage(), unfocused);

    // The keyboard still reaches the rows: Down selects the first.
    QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(list->selectedItems().value(0), list->topLevelItem(0));
}

QTEST_MAIN(TestWindowLayout)
#include "tst_window_layout.moc"

// The main window as a user meets it: where it goes on the first display,
// texts that fit their controls at any desktop font size, the keyboard kept
// to the option panel in view, and the looks of the switch, the filled fields
// and the server list. The fixed-layout windows beside it (About, the
// confirmation, unmount and password dialogs, the search window) fit their
// texts and small displays the same way.

#include "FakePlatform.h"
#include "MainWindowFixture.h"
#include "ServerFixtures.h"
#include "core/GlobalsShell.h"
#include "core/LocalizedText.h"
#include "core/TextStrings.h"
#include "core/gui/App.h"
#include "mainwindow/AboutWindow.h"
#include "mainwindow/MainWindowRules.h"
#include "mainwindow/Window_ConfiremAddServer.h"
#include "mainwindow/Window_ConfiremRemoveServer.h"
#include "mainwindow/Window_Main.h"
#include "mount/gui/Window_CliantPasswordDialog.h"
#include "mount/gui/Window_UnMountDialog.h"
#include "netsearch/gui/Window_SerchLocalNet.h"
#include "panels/ALTCaptionDesktopButton.h"
#include "panels/AltBGColor_ListBox.h"
#include "panels/Container_BasicPanel.h"
#include "panels/Container_BevelBtn.h"
#include "panels/Container_ExpeartPanel.h"
#include "panels/DesclosePassword_TextField.h"
#include "panels/OptionCB_WithTextField.h"
#include "panels/OptionCheckBox.h"
#include "panels/WindowFit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Milliseconds the QTRY macros in this file wait for a condition before failing.
constexpr int Wait = 5000;

using Fixture = MainWindowFixture;

// The texts a control shows, and the rectangle it draws them in.
struct Caption
{
    // Every text the control may show, not only the current one. A button with two captions lists
    // both its main and its second caption.
    QStringList texts;
    QRect area;
    // Word-wrapped labels are measured as one block of lines wrapped to the width, rather than
    // line by line.
    bool wraps = false;
};

// Answers nullopt for controls that show no caption. For check boxes and buttons the style's
// contents rectangle is used, so the indicator or bevel is not counted as room for text.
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
        // The caption swaps on hover, so both the main and the second caption must fit the same
        // rectangle.
        if (const auto* alt = qobject_cast<const ALTCaptionDesktopButton*>(w))
            c.texts << alt->MainCaption() << alt->AltCaption();
        c.area = button->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, button);
    } else if (const auto* label = qobject_cast<const QLabel*>(w)) {
        c.texts << label->text();
        c.area = label->contentsRect();
        c.wraps = label->wordWrap();
    } else if (const auto* field = qobject_cast<const QLineEdit*>(w)) {
        // A caption: read-only and without a frame; two pixels of margin a side.
        if (!field->isReadOnly() || field->hasFrame())
            return std::nullopt;
        c.texts << field->text();
        c.area = field->contentsRect().adjusted(2, 0, -2, 0);
    } else {
        return std::nullopt;
    }
    // Empty texts are dropped, so a caption-bearing control with nothing to show ends up with no
    // texts and the caller skips it.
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
    // The cap of 200 stops a walk whose Tab cycle never comes back to the list.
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
    // Averages only the pixels at least five from each edge, leaving the border out. A button
    // eleven pixels or less across has no such pixels and gives an invalid QColor.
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

// The sum of the channel differences, from 0 to 765. For example black against white is 255 × 3 =
// 765.
int Distance(const QColor& a, const QColor& b)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
           std::abs(a.blue() - b.blue());
}

// The fixed-layout windows other than the main window, each opened over the
// main window as its own road opens it (but without waiting for it to close).
const QStringList OtherWindows = {"about", "add", "remove", "unmount", "password", "search"};

// A window of kind ("main" or one of OtherWindows) open over the fixture's
// main window; the window goes with this.
class OpenWindow
{
public:
    OpenWindow(const QString& kind, Fixture& f) : mKind(kind)
    {
        if (kind == "main") {
            window = f.window;
        } else if (kind == "about") {
            AboutWindow* about = AboutWindow::instance();
            about->Open();
            about->show();
            window = about;
        } else if (kind == "add" || kind == "remove") {
            // Both confirmation dialogs are opened over the main window through their common type.
            // The cast gives both branches of the ?: that one type.
            ConfirmServerDialog* dialog =
                kind == "add"
                    ? static_cast<ConfirmServerDialog*>(Window_ConfiremAddServer::instance())
                    : Window_ConfiremRemoveServer::instance();
            dialog->OpenOver(f.window);
            window = dialog;
        } else if (kind == "unmount") {
            // The unmount dialog is created new and without a parent each time, so only the
            // destructor deletes it.
            auto* dialog = new Window_UnMountDialog(QStringLiteral("'/Volumes'"), nullptr);
            dialog->show();
            window = dialog;
        } else if (kind == "password") {
            Window_CliantPasswordDialog* dialog = Window_CliantPasswordDialog::instance();
            dialog->show();
            window = dialog;
        } else if (kind == "search") {
            Window_SerchLocalNet* search = Window_SerchLocalNet::instance();
            // Reparented to the main window while keeping its own window flags, so it stays a
            // separate window above the main one.
            search->setParent(f.window, search->windowFlags());
            search->Event_Opening();
            search->show();
            window = search;
        }
    }
    ~OpenWindow()
    {
        // The QPointer is null if the window was already destroyed elsewhere, so nothing is
        // deleted twice.
        if (mKind != "main" && window)
            delete window.data();
        // Posted deferred deletions are run now, so widgets scheduled with deleteLater are gone
        // before the next row builds its windows.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    OpenWindow(const OpenWindow&) = delete;
    OpenWindow& operator=(const OpenWindow&) = delete;

    // The buttons that end or act in the window, which must be in reach.
    QList<QAbstractButton*> KeyButtons() const
    {
        QStringList names;
        if (mKind == "main")
            names = {"Btn_CopyToClipBoard", "Btn_SaveAsShellScript", "Btn_Mount"};
        else if (mKind == "about")
            names = {"OKButton"};
        else if (mKind == "add")
            names = {"Btn_Cancel", "Btn_Add"};
        else if (mKind == "remove")
            names = {"Btn_Cancel", "Btn_OK"};
        else if (mKind == "unmount")
            names = {"Button_Update", "Button_Close"};
        else if (mKind == "password")
            names = {"Btn_Submit"};
        else if (mKind == "search")
            names = {"Btn_Cancel", "Btn_Select"};
        QList<QAbstractButton*> buttons;
        for (const QString& name : std::as_const(names))
            buttons << window->findChild<QAbstractButton*>(name);
        return buttons;
    }

    // Becomes null if the window is destroyed, which the destructor and the tests rely on.
    QPointer<QWidget> window;

private:
    QString mKind;
};

// Scrolls window's layout, where it scrolls, to show control; then answers
// whether a press at the control's centre reaches it and presses it.
bool ReachAndPress(QWidget* window, QAbstractButton* control)
{
    if (QScrollArea* scroller = WindowFit::Scroller(window))
        scroller->ensureWidgetVisible(control, 0, 0);
    const QPoint centre = control->mapTo(window, control->rect().center());
    if (!window->rect().contains(centre) || window->childAt(centre) != control) {
        qWarning("%s is out of reach at %d, %d", qPrintable(control->objectName()), centre.x(),
                 centre.y());
        return false;
    }
    QSignalSpy pressed(control, &QAbstractButton::pressed);
    // The release outside the button means no click handler runs: nothing is mounted, saved or
    // closed by the test.
    QTest::mousePress(control, Qt::LeftButton, {}, control->rect().center());
    // Let go beside the button: pressed, not clicked.
    QTest::mouseRelease(control, Qt::LeftButton, {}, QPoint(-20, -20));
    return pressed.count() == 1;
}

// The relative luminance of a colour, and the contrast of two, as the web's
// accessibility guidelines define them.
double Luminance(const QColor& c)
{
    auto channel = [](double v) {
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

// Always at least 1. Black on white gives (1 + 0.05) / (0 + 0.05) = 21, the largest possible
// value.
double Contrast(const QColor& a, const QColor& b)
{
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The colour most pixels of image have.
QColor CommonestColour(const QImage& image)
{
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y)];
    // An empty image leaves best at 0, opaque black.
    QRgb best = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            best = it.key();
        }
    return QColor::fromRgb(best);
}

// Fixed dark colours, so the dark rows do not depend on the platform's own dark theme.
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

// The application's palette in the light or dark appearance while it lives.
struct AppearanceScope
{
    explicit AppearanceScope(bool dark)
    {
        QApplication::setPalette(dark ? DarkPalette() : QApplication::style()->standardPalette());
    }
    ~AppearanceScope() { QApplication::setPalette(before); }
    // Member initialisers run before the constructor body, so the palette is captured before the
    // constructor replaces it.
    const QPalette before = QApplication::palette();
};

// One row per window and appearance.
void AppearanceRows(std::initializer_list<const char*> windows)
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<bool>("dark");
    for (const char* window : windows)
        for (const bool dark : {false, true})
            QTest::addRow("%s, %s", window, dark ? "dark" : "light") << window << dark;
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
    void secondCaptionsWhereTheLayoutScrolls_data();
    void secondCaptionsWhereTheLayoutScrolls();
    void textsFitTheirControls_data();
    void textsFitTheirControls();
    void everyWindowFitsSmallDisplays_data();
    void everyWindowFitsSmallDisplays();
    void fixedColourLabelsStayReadable_data();
    void fixedColourLabelsStayReadable();
    void titlelessDialogsShowAnEdge_data();
    void titlelessDialogsShowAnEdge();
    void tabWalksOnlyThePanelInView();
    void focusPutIntoHiddenPanelShowsItFirst_data();
    void focusPutIntoHiddenPanelShowsItFirst();
    void switchShowsWhichButtonIsOn_data();
    void switchShowsWhichButtonIsOn();
    void longEntryShowsTheStartOfItsTexts();
    void serverListDrawsNoFrameWithoutSelection();

private:
    // Kept across the rows of textsFitTheirControls, keyed by window and control name. The first
    // desktop size seen sets the pixel size, and later sizes must match it.
    QHash<QString, int> mPixelSizes;
};

void TestWindowLayout::initTestCase()
{
    // The captions are measured in English, so the texts being fitted are the same on every
    // machine.
    LocalizedText::setCurrentLanguage(QStringLiteral("en"));
}

void TestWindowLayout::placedOrigin_data()
{
    // A window of 1320 × 740 (content and menu bar).
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QPoint>("expected");
    // The spare room is split evenly: ((1920 − 1320) / 2, (1050 − 740) / 2) = (300, 155). When
    // only one side is short, that side goes to 0; for example 1280 × 1024 gives (0, (1024 − 740)
    // / 2) = (0, 142).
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
    // A pure rule with no window involved, so each case can be checked with exact numbers.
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
    // A main window with no servers, on a display whose available area is the row's rectangle.
    Fixture f({}, available);
    Window_Main* w = f.window;
    // Placed by the window's size at its opening, before any frame is known.
    const QRect frame = w->frameGeometry();
    QCOMPARE(frame.topLeft(), MainWindowRules::PlacedOrigin(available, w->size()));
    QVERIFY(available.contains(frame.topLeft()));
    // The menu bar and the Register button are on the display.
    QVERIFY(available.contains(w->menuBar()->mapToGlobal(QPoint(0, 0))));
    QVERIFY(available.contains(w->Btn_AddServer()->mapToGlobal(QPoint(0, 0))));
    // The whole window is required inside the area only when the area is large enough to hold it.
    if (available.width() >= w->width() && available.height() >= w->height())
        QVERIFY(available.contains(w->geometry()));
}

void TestWindowLayout::secondCaptionsWhereTheLayoutScrolls_data()
{
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("second");
    // Two displays on which the main window's layout scrolls.
    const struct
    {
        const char* name;
        QRect area;
    } displays[] = {{"1366 x 768 below a bar", QRect(0, 28, 1366, 740)},
                    {"1024 x 700", QRect(0, 0, 1024, 700)}};
    for (const auto& d : displays) {
        QTest::addRow("%s, Mount", d.name) << d.area << "Btn_Mount" << Strings::Btn_UnMountIt();
        QTest::addRow("%s, Save", d.name)
            << d.area << "Btn_SaveAsShellScript" << Strings::Btn_AddScriptFile();
    }
}

// The layout scrolls on a small display: the second caption follows the
// pointer over the button where it is now, scrolled into view.
void TestWindowLayout::secondCaptionsWhereTheLayoutScrolls()
{
    QFETCH(QRect, available);
    QFETCH(QString, button);
    QFETCH(QString, second);
    Fixture f({}, available);
    QVERIFY(f.Active());
    QScrollArea* scroller = WindowFit::Scroller(f.window);
    QVERIFY(scroller);
    auto* b = f.window->findChild<ALTCaptionDesktopButton*>(button);
    QVERIFY(b);
    const QString main = b->text();
    b->setEnabled(true);
    scroller->ensureWidgetVisible(b, 0, 0);
    // Proves the layout really scrolled. Otherwise the row would not test any scrolled position.
    QVERIFY(scroller->verticalScrollBar()->value() > 0);
    f.fake.keys.option = true;

    // On the button: the second caption, edges included.
    for (const QPoint& at : {b->rect().center(), QPoint(0, 0), QPoint(b->width(), b->height())}) {
        f.fake.pointer.pos = b->mapToGlobal(at);
        QTRY_COMPARE_WITH_TIMEOUT(b->text(), second, Wait);
        // The pointer is moved far off between positions, so the main caption must return before
        // each new position is tested.
        f.fake.pointer.pos = QPoint(-100, -100);
        QTRY_COMPARE_WITH_TIMEOUT(b->text(), main, Wait);
    }
    // Where the button stood before the layout scrolled, below it now: the main caption.
    const int scrolled = scroller->verticalScrollBar()->value();
    // The button's centre shifted down by the scroll amount: where the button sat before
    // scrolling, now below it. The next line checks that this point really is off the button.
    const QPoint below = b->mapToGlobal(b->rect().center() + QPoint(0, scrolled));
    QVERIFY(!b->rect().contains(b->mapFromGlobal(below)));
    f.fake.pointer.pos = below;
    // At least two timer ticks are waited for, so the hover state has been evaluated at the new
    // point before the main caption is checked.
    QSignalSpy ticks(&b->HoverTimer(), &QTimer::timeout);
    QTRY_VERIFY_WITH_TIMEOUT(ticks.count() >= 2, Wait);
    QCOMPARE(b->text(), main);
}

void TestWindowLayout::textsFitTheirControls_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<int>("desktopPoints");
    // Seven windows at four desktop sizes each, 28 rows in all.
    for (const QString& window : QStringList{"main"} + OtherWindows)
        for (const int points : {9, 10, 11, 12})
            QTest::addRow("%s, desktop font %d pt", qPrintable(window), points) << window << points;
}

void TestWindowLayout::textsFitTheirControls()
{
    QFETCH(QString, window);
    QFETCH(int, desktopPoints);
    // The desktop font is restored after the inner block, once the fixture and its windows are
    // gone.
    const QFont desktop = QApplication::font();
    QFont font = desktop;
    font.setPointSize(desktopPoints);
    QApplication::setFont(font);
    {
        Fixture f;
        OpenWindow open(window, f);
        QVERIFY(open.window);
        QStringList checked;
        for (QWidget* control : open.window->findChildren<QWidget*>()) {
            const std::optional<Caption> caption = CaptionOf(control);
            // Unnamed controls are skipped because they can neither be keyed in mPixelSizes nor
            // listed as expected.
            if (!caption || caption->texts.isEmpty() || control->objectName().isEmpty())
                continue;
            const QString name = control->objectName();
            const QFontMetrics metrics(control->font());
            for (const QString& text : caption->texts) {
                if (caption->wraps) {
                    // Every wrapped line within the width, all of them within the height.
                    const QRect needed =
                        metrics.boundingRect(QRect(0, 0, caption->area.width(), 0),
                                             Qt::TextWordWrap | Qt::TextShowMnemonic, text);
                    QVERIFY2(needed.width() <= caption->area.width() &&
                                 needed.height() <= caption->area.height(),
                             qPrintable(name + ": " + text));
                    continue;
                }
                const QStringList lines = text.split(QLatin1Char('\n'));
                for (const QString& line : lines)
                    QVERIFY2(metrics.horizontalAdvance(line) <= caption->area.width(),
                             qPrintable(name + ": " + line));
                // Leading only lies between lines. For example, three lines with a spacing of 17
                // and a leading of 1 need 3 × 17 − 1 = 50 pixels.
                const int height = int(lines.size()) * metrics.lineSpacing() - metrics.leading();
                QVERIFY2(height <= caption->area.height(), qPrintable(name + ": " + text));
            }
            // The same fonts whatever the desktop's size.
            const int pixels = QFontInfo(control->font()).pixelSize();
            const QString key = window + "/" + name;
            if (mPixelSizes.contains(key))
                QCOMPARE(pixels, mPixelSizes.value(key));
            mPixelSizes.insert(key, pixels);
            checked << name;
        }
        // Lists the controls that must have been measured, so a renamed control or one without a
        // caption can't slip past the loop unchecked.
        QStringList expected;
        if (window == "main")
            expected = {"Lbl_Server",
                        "Lbl_ServerPath",
                        "Lbl_MountPoint",
                        "DesktopButton_ServerOS",
                        "Label_MountPointCaution",
                        "Btn_Mount",
                        "Btn_SaveAsShellScript",
                        "BevelButton_Basic",
                        "CheckBox_MakeAlias",
                        "TF_CmdLineArea"};
        else if (window == "about")
            expected = {"OKButton", "InfoLabel", "VersionLabel", "Label_AboutCopyright"};
        else if (window == "add")
            expected = {"Btn_Add", "Btn_Cancel", "Lbl_WindowRegister", "Lbl_ServerNameOrIp",
                        "Lbl_ServerPath"};
        else if (window == "remove")
            expected = {"Btn_OK", "Btn_Cancel", "Lbl_WindowRemove", "Label3", "Label5"};
        else if (window == "unmount")
            expected = {"Button_Unmount", "Button_Update", "Button_Close"};
        else if (window == "password")
            expected = {"Btn_Submit", "Label_Password"};
        else if (window == "search")
            expected = {"Btn_Select", "Btn_Cancel"};
        for (const QString& name : std::as_const(expected))
            QVERIFY2(checked.contains(name), qPrintable(name));
        if (window == "main")
            QCOMPARE(f.Basic()->findChild<QLabel*>("Label_MountPointCaution")->text().count('\n'),
                     3);
        if (window == "about") {
            // The release notes scroll in the box they were given, down to their last line.
            auto* notes = open.window->findChild<QLabel*>("InfoLabel");
            // A label given to a QScrollArea is reparented to its viewport, so the label's
            // grandparent is the scroll area itself.
            auto* box = qobject_cast<QScrollArea*>(notes->parentWidget()->parentWidget());
            QVERIFY(box);
            QCOMPARE(box->geometry(), QRect(20, 260, 400, 180));
            QCOMPARE(notes->text(), AboutWindowStrings::AboutText());
            const int viewHeight = box->viewport()->height();
            QVERIFY(notes->height() > viewHeight);
            // The scroll range is the label's height less the view's height, so the last line can
            // just be scrolled into view.
            QCOMPARE(box->verticalScrollBar()->maximum(), notes->height() - viewHeight);
        }
    }
    QApplication::setFont(desktop);
}

void TestWindowLayout::everyWindowFitsSmallDisplays_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<double>("scale");
    // Five displays at two scales for each of seven windows, 70 rows in all.
    const QList<QSize> screens = {QSize(1024, 700), QSize(1366, 736), QSize(1280, 800),
                                  QSize(1920, 1080), QSize(800, 600)};
    for (const QString& window : QStringList{"main"} + OtherWindows)
        for (const QSize& screen : screens)
            for (const double scale : {1.0, 1.25})
                QTest::addRow("%s, %d x %d at %g", qPrintable(window), screen.width(),
                              screen.height(), scale)
                    << window << screen << scale;
}

void TestWindowLayout::everyWindowFitsSmallDisplays()
{
    QFETCH(QString, window);
    QFETCH(QSize, screen);
    QFETCH(double, scale);
    // The display's available area in the points the windows are laid out in,
    // below a desktop bar 28 pixels high.
    const QRect area(0, qRound(28 / scale), qRound(screen.width() / scale),
                     qRound((screen.height() - 28) / scale));
    Fixture f({}, area);
    QVERIFY(f.Active());
    // There is a scroller only when the main window did not fit the area.
    if (QScrollArea* scroller = WindowFit::Scroller(f.window)) {
        // The window opens on its top-left corner, its focused list too wide to show whole.
        QCOMPARE(QApplication::focusWidget(), f.List());
        QCOMPARE(scroller->horizontalScrollBar()->value(), 0);
        QCOMPARE(scroller->verticalScrollBar()->value(), 0);
    }
    if (window == "main") {
        // Copy, Save and Mount are enabled by a Generate, which must be in reach too.
        f.Basic()->TF_UserName()->setText(QStringLiteral("ann"));
        f.Basic()->TF_ServerNameOrIP()->setText(QStringLiteral("host.example"));
        f.Basic()->TF_ServerPath()->setText(QStringLiteral("/srv"));
        f.Basic()->TF_MountPoint()->setText(QStringLiteral("/Volumes/srv"));
        QVERIFY(ReachAndPress(f.window, f.window->Btn_GenerateCmdLine()));
        // ReachAndPress only presses the button, so a click is still needed to run Generate.
        QTest::mouseClick(f.window->Btn_GenerateCmdLine(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(f.window->Btn_Mount()->isEnabled(), Wait);
    }
    OpenWindow open(window, f);
    QWidget* w = open.window;
    QVERIFY(w);
    QVERIFY(QTest::qWaitForWindowExposed(w));

    // The whole frame on the display, title bar and edges included.
    QTRY_VERIFY2_WITH_TIMEOUT(area.contains(w->frameGeometry()),
                              qPrintable(QStringLiteral("%1,%2 %3x%4")
                                             .arg(w->frameGeometry().x())
                                             .arg(w->frameGeometry().y())
                                             .arg(w->frameGeometry().width())
                                             .arg(w->frameGeometry().height())),
                              Wait);
    // With room for the frame the window manager adds.
    const QMargins frame = WindowFit::FrameMargins(w);
    QVERIFY(w->width() + frame.left() + frame.right() <= area.width());
    QVERIFY(w->height() + frame.top() + frame.bottom() <= area.height());
    // On a display that holds it, the window is as it was laid out.
    if (screen == QSize(1920, 1080) && scale == 1.0)
        QVERIFY(!WindowFit::Scroller(w));

    for (QAbstractButton* button : open.KeyButtons()) {
        QVERIFY(button);
        QVERIFY2(ReachAndPress(w, button), qPrintable(button->objectName()));
    }
}

void TestWindowLayout::fixedColourLabelsStayReadable_data()
{
    AppearanceRows({"add", "remove", "password"});
}

void TestWindowLayout::fixedColourLabelsStayReadable()
{
    QFETCH(QString, window);
    QFETCH(bool, dark);
    // Declared outside the inner block, so the palette is restored only after the fixture's
    // windows are destroyed.
    const AppearanceScope appearance(dark);
    {
        Fixture f;
        f.fake.appearance.dark = dark;
        OpenWindow open(window, f);
        QVERIFY(open.window);
        QVERIFY(QTest::qWaitForWindowExposed(open.window));
        // Counts only labels with text. The lower bound at the end guards against a window where
        // no label was found and so none was checked.
        int labels = 0;
        for (QLabel* label : open.window->findChildren<QLabel*>()) {
            if (label->text().isEmpty())
                continue;
            ++labels;
            const QString name = label->objectName();
            const QColor text = label->palette().color(QPalette::Active, QPalette::WindowText);
            // The colours the layout gives these labels, in either appearance.
            const QColor fixed =
                name == "Lbl_WindowRemove" ? QColor(0xB4, 0, 0) : QColor(Qt::black);
            QCOMPARE(text, fixed);
            // What the label is drawn on, as drawn.
            const QColor ground = CommonestColour(label->grab().toImage());
            // A ratio of 4.5 to 1 is required between the fixed text colour and what it is
            // actually drawn on.
            QVERIFY2(Contrast(text, ground) >= 4.5,
                     qPrintable(QStringLiteral("%1: %2 on %3, contrast %4")
                                    .arg(name, text.name(), ground.name())
                                    .arg(Contrast(text, ground))));
            // In the light appearance on the window's own background, as laid out.
            if (!dark)
                QCOMPARE(ground, open.window->palette().color(QPalette::Active, QPalette::Window));
        }
        QVERIFY(labels >= (window == "password" ? 1 : 5));
    }
}

void TestWindowLayout::titlelessDialogsShowAnEdge_data()
{
    AppearanceRows({"add", "remove"});
}

void TestWindowLayout::titlelessDialogsShowAnEdge()
{
    QFETCH(QString, window);
    QFETCH(bool, dark);
    const AppearanceScope appearance(dark);
    {
        Fixture f;
        f.fake.appearance.dark = dark;
        OpenWindow open(window, f);
        QWidget* w = open.window;
        QVERIFY(w);
        QVERIFY(QTest::qWaitForWindowExposed(w));
        const QImage shot = w->grab().toImage();
        // Without a title bar: the window's outermost pixels stand out from
        // its background and from the main window's behind it.
        const QColor inside = w->palette().color(QPalette::Active, QPalette::Window);
        const QColor behind = f.window->palette().color(QPalette::Active, QPalette::Window);
        // Samples the middle of the top, left and right edges, and a point a third of the way
        // along the bottom.
        const QList<QPoint> edge = {QPoint(shot.width() / 2, 0), QPoint(0, shot.height() / 2),
                                    QPoint(shot.width() - 1, shot.height() / 2),
                                    QPoint(shot.width() / 3, shot.height() - 1)};
        for (const QPoint& at : edge) {
            const QColor c = shot.pixelColor(at);
            // The edge must differ from the dialog's background and from the main window behind it
            // by a ratio of 3 to 1 or more.
            QVERIFY2(Contrast(c, inside) >= 3 && Contrast(c, behind) >= 3,
                     qPrintable(c.name() + " on " + inside.name()));
        }
        // One point wide: the pixels just inside are the background again.
        QCOMPARE(shot.pixelColor(shot.width() / 2, 1), inside);
    }
}

void TestWindowLayout::tabWalksOnlyThePanelInView()
{
    Fixture f;
    QVERIFY(f.Active());
    Window_Main* w = f.window;

    QList<QWidget*> walk = TabWalk(w);
    // With the basic panel in view, the walk reaches its fields and its switch button but no
    // control inside the expert panel.
    QVERIFY(walk.contains(f.Basic()->TF_ID()));
    QVERIFY(walk.contains(f.Basic()->DesclosePassword_TextField1()));
    QVERIFY(walk.contains(f.Switch()->BevelButton_Basic()));
    QVERIFY(!AnyIn(walk, f.Expert()));
    // Space on the last stop before the switch reaches no hidden box.
    const QList<QCheckBox*> boxes = f.Expert()->findChildren<QCheckBox*>();
    QList<bool> ticks;
    for (const QCheckBox* box : boxes)
        ticks << box->isChecked();
    // Focus is put on the password field and moved on with one Tab. The stop reached must lie
    // outside the expert panel before Space is pressed there.
    f.Basic()->DesclosePassword_TextField1()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QVERIFY(!f.Expert()->isAncestorOf(QApplication::focusWidget()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    for (qsizetype i = 0; i < boxes.size(); ++i)
        QCOMPARE(boxes.at(i)->isChecked(), ticks.at(i));

    // With the panels swapped, the walk covers the expert controls and the other switch button,
    // and no basic control.
    f.ShowExpert();
    walk = TabWalk(w);
    QVERIFY(walk.contains(f.Expert()->CheckBox_UseDefaultPermission()));
    QVERIFY(walk.contains(f.Expert()->TF_MakeAlias()));
    QVERIFY(walk.contains(f.Switch()->BevelButton_Expeart()));
    QVERIFY(!AnyIn(walk, f.Basic()));
}

void TestWindowLayout::focusPutIntoHiddenPanelShowsItFirst_data()
{
    // The road that puts focus into a field, whether the expert panel is in view when it starts,
    // and the name of the field that must end up with focus.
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
    // All the basic fields are filled and the configuration-file box is ticked, so the one thing
    // Generate finds missing lies in the expert panel.
    if (road == QLatin1String("config")) {
        basic->TF_UserName()->setText(QStringLiteral("ann"));
        basic->TF_ServerNameOrIP()->setText(QStringLiteral("host"));
        basic->TF_ServerPath()->setText(QStringLiteral("/srv"));
        basic->TF_MountPoint()->setText(QStringLiteral("m"));
        expert->CheckBox_SelectConfigFile()->setChecked(true);
    } else {
        // The server is left empty, a field of the basic panel, while the expert panel may be the
        // one in view.
        basic->TF_UserName()->setText(QStringLiteral("ann"));
        basic->TF_ServerNameOrIP()->clear();
    }
    if (fromExpert)
        f.ShowExpert();

    if (road == QLatin1String("alias"))
        QTest::mouseClick(expert->CheckBox_MakeAlias(), Qt::LeftButton);
    else
        QTest::mouseClick(f.window->Btn_GenerateCmdLine(), Qt::LeftButton);

    // Exactly one beep for the missing value.
    QCOMPARE(f.fake.beeper.count, 1);
    // The panel holding the field to be focused, which is the one not in view when the road
    // starts.
    Container_Panel* target = fromExpert ? static_cast<Container_Panel*>(basic) : expert;
    Container_Panel* other = fromExpert ? static_cast<Container_Panel*>(expert) : basic;
    QCOMPARE(f.Switch()->IsBasicPanel(), fromExpert);
    // Both checks take (20, 250) as the place of the panel in view: the target moves there and the
    // other panel leaves it.
    QTRY_COMPARE_WITH_TIMEOUT(target->pos(), QPoint(20, 250), Wait);
    QTRY_VERIFY_WITH_TIMEOUT(other->pos() != QPoint(20, 250), Wait);
    QCOMPARE(QApplication::focusWidget(), target->findChild<QWidget*>(focused));
    if (road == QLatin1String("alias")) {
        // The alias box stays ticked even though its name is empty and focus was sent to the
        // volume name.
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
    // The palette is saved before it is changed and restored after the inner block, once the
    // fixture is gone.
    const QPalette before = QApplication::palette();
    const QPalette palette = dark ? DarkPalette() : QApplication::style()->standardPalette();
    QApplication::setPalette(palette);
    {
        Fixture f;
        f.fake.appearance.dark = dark;
        // Two turns: the basic button on in the first, the expert button on after ShowExpert in
        // the second.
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
            // The on face must be nearer the palette's highlight than its button colour, and the
            // off face the other way round.
            QVERIFY(Distance(onFace, highlight) < Distance(onFace, button));
            QVERIFY(Distance(offFace, button) < Distance(offFace, highlight));
        }
    }
    QApplication::setPalette(before);
}

void TestWindowLayout::longEntryShowsTheStartOfItsTexts()
{
    // A host, a path and an identifier each far longer than its field can show.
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
    // Each field's cursor must be at position 0, so the start of the text is what is visible.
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
    // Focus moves away from the list first, so the unfocused image is taken without any focus
    // drawing.
    f.window->SetFocus();
    QTRY_VERIFY_WITH_TIMEOUT(!list->hasFocus(), Wait);
    const QImage unfocused = list->viewport()->grab().toImage();

    list->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY_WITH_TIMEOUT(list->hasFocus(), Wait);
    // There is no current item and no selection, so a focus frame would be the only thing that
    // could change the picture.
    QVERIFY(!list->currentIndex().isValid());
    QVERIFY(list->selectedItems().isEmpty());
    // Identical pixels: taking focus alone draws no frame around any row.
    QCOMPARE(list->viewport()->grab().toImage(), unfocused);

    // The keyboard still reaches the rows: Down selects the first.
    QTest::keyClick(list, Qt::Key_Down);
    // With nothing current, Down selects the first row.
    QCOMPARE(list->selectedItems().value(0), list->topLevelItem(0));
}

QTEST_MAIN(TestWindowLayout)
#include "tst_window_layout.moc"

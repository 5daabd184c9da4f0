// The hover-watching controls: the password field with reveal and the button
// with a second caption, in a window laid out like the main window (a menu bar
// above the content area) and directly on a dialog.

#include "FakePlatform.h"
#include "TestMainWindow.h"
#include "core/TextStrings.h"
#include "panels/ALTCaptionDesktopButton.h"
#include "panels/DesclosePassword_TextField.h"

#include <QDialog>
#include <QEnterEvent>
#include <QMenuBar>
#include <QTest>

namespace {
const QRect ButtonBounds(1180, 672, 120, 30);    // on the main window's content
const QRect PanelFieldBounds(268, 430, 310, 22); // (248, 180) in the Basic panel at (20, 250)
const QRect DialogFieldBounds(30, 40, 200, 22);  // directly on a dialog

enum class Place
{
    Button,
    PanelField,
    DialogField
};

struct Fixture
{
    FakePlatform fake;
    TestMainWindow window;
    ALTCaptionDesktopButton* button = nullptr;
    QDialog dialog;
    DesclosePassword_TextField* dialogField = nullptr;

    Fixture()
    {
        button = window.AddControl(
            new ALTCaptionDesktopButton(Strings::Btn_MountIt(), window.Content()),
            [this] {
                button->Set2ndCaption(Strings::Btn_UnMountIt());
                button->AcceptMouseHover(true);
            },
            [this] { button->AcceptMouseHover(false); });
        button->setGeometry(ButtonBounds);
        window.move(137, 59);
        window.Open();
        window.show();

        dialogField = new DesclosePassword_TextField(&dialog);
        dialogField->setGeometry(DialogFieldBounds);
        dialog.resize(300, 120);
        dialog.move(611, 433);
        dialog.show();
        dialogField->StartTimer(250);
    }

    DesclosePassword_TextField* PanelField()
    {
        return static_cast<MinimalPanel*>(window.Container_BasicPanel1())->Password;
    }

    // Where a point of the content area lies on the screen, worked out from
    // the window's frame and its menu bar.
    QPoint MainScreen(const QPoint& p) const
    {
        return window.geometry().topLeft() + QPoint(0, window.menuBar()->height()) + p;
    }
    QPoint DialogScreen(const QPoint& p) const { return dialog.geometry().topLeft() + p; }
};
} // namespace

class TestHover : public QObject
{
    Q_OBJECT
private slots:
    void matrix_data();
    void matrix();
    void passwordEnterAndExit();
    void disabledFieldMaskedAtNextTick();
    void buttonCaptions();
    void realTimersFollowThePointer();
    void timersStartAndStop();
    void nothingAfterClose();
};

void TestHover::matrix_data()
{
    QTest::addColumn<int>("place");
    QTest::addColumn<QPoint>("offset"); // from the control's top-left, in points
    QTest::addColumn<bool>("option");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("shown"); // second caption / text in plain

    const struct
    {
        Place place;
        const char* name;
        QRect bounds;
    } places[] = {{Place::Button, "button", ButtonBounds},
                  {Place::PanelField, "panel field", PanelFieldBounds},
                  {Place::DialogField, "dialog field", DialogFieldBounds}};
    for (const auto& pl : places) {
        const int w = pl.bounds.width();
        const int h = pl.bounds.height();
        const struct
        {
            const char* name;
            QPoint offset;
            bool inside;
        } points[] = {
            {"centre", QPoint(w / 2, h / 2), true},
            {"top-left corner", QPoint(0, 0), true},
            {"right edge", QPoint(w, h / 2), true},
            {"bottom edge", QPoint(w / 2, h), true},
            {"bottom-right corner", QPoint(w, h), true},
            {"left of it", QPoint(-1, h / 2), false},
            {"above it", QPoint(w / 2, -1), false},
            {"right of it", QPoint(w + 1, h / 2), false},
            {"below it", QPoint(w / 2, h + 1), false},
        };
        for (const auto& pt : points)
            for (bool option : {true, false})
                for (bool enabled : {true, false})
                    QTest::addRow("%s, %s, %s, %s", pl.name, pt.name,
                                  option ? "option" : "no option", enabled ? "enabled" : "disabled")
                        << int(pl.place) << pt.offset << option << enabled
                        << (pt.inside && option && enabled);
    }
}

void TestHover::matrix()
{
    QFETCH(int, place);
    QFETCH(QPoint, offset);
    QFETCH(bool, option);
    QFETCH(bool, enabled);
    QFETCH(bool, shown);

    Fixture f;
    f.fake.keys.option = option;
    switch (Place(place)) {
    case Place::Button:
        f.button->setEnabled(enabled);
        f.fake.pointer.pos = f.MainScreen(ButtonBounds.topLeft() + offset);
        f.button->TimerAction();
        QCOMPARE(f.button->text(), shown ? Strings::Btn_UnMountIt() : Strings::Btn_MountIt());
        break;
    case Place::PanelField:
        f.PanelField()->setEnabled(enabled);
        f.fake.pointer.pos = f.MainScreen(PanelFieldBounds.topLeft() + offset);
        f.PanelField()->TimerAction();
        QCOMPARE(!f.PanelField()->IsMasked(), shown);
        break;
    case Place::DialogField:
        f.dialogField->setEnabled(enabled);
        f.fake.pointer.pos = f.DialogScreen(DialogFieldBounds.topLeft() + offset);
        f.dialogField->TimerAction();
        QCOMPARE(!f.dialogField->IsMasked(), shown);
        break;
    }
}

void TestHover::passwordEnterAndExit()
{
    Fixture f;
    DesclosePassword_TextField* field = f.PanelField();
    QVERIFY(field->IsMasked());
    QEnterEvent enter(QPointF(3, 3), QPointF(3, 3), QPointF(3, 3));
    QEvent leave(QEvent::Leave);

    // Without Option the entering changes nothing.
    QApplication::sendEvent(field, &enter);
    QVERIFY(field->IsMasked());
    // With Option already down the text shows at once, before any tick.
    f.fake.keys.option = true;
    QApplication::sendEvent(field, &enter);
    QVERIFY(!field->IsMasked());
    // Leaving masks it at once, Option or not.
    QApplication::sendEvent(field, &leave);
    QVERIFY(field->IsMasked());
}

void TestHover::disabledFieldMaskedAtNextTick()
{
    Fixture f;
    DesclosePassword_TextField* field = f.PanelField();
    field->setEnabled(false);
    f.fake.keys.option = true;
    f.fake.pointer.pos = f.MainScreen(PanelFieldBounds.center());
    QEnterEvent enter(QPointF(3, 3), QPointF(3, 3), QPointF(3, 3));
    QApplication::sendEvent(field, &enter);
    QVERIFY(!field->IsMasked()); // the entering does not look at the enabled state
    field->TimerAction();
    QVERIFY(field->IsMasked());
}

void TestHover::buttonCaptions()
{
    Fixture f;
    ALTCaptionDesktopButton* b = f.button;
    QCOMPARE(b->MainCaption(), Strings::Btn_MountIt());
    QCOMPARE(b->AltCaption(), Strings::Btn_UnMountIt());
    QCOMPARE(b->CapturedBounds().value(), ButtonBounds);

    // A caption equal but for letter case is left as it is.
    b->setText(Strings::Btn_MountIt().toUpper());
    b->SetMainCaption();
    QCOMPARE(b->text(), Strings::Btn_MountIt().toUpper());
    b->SetAltanateCaption();
    QCOMPARE(b->text(), Strings::Btn_UnMountIt());

    // Hovering switched off while the second caption shows leaves it in place.
    b->AcceptMouseHover(false);
    f.fake.pointer.pos = QPoint(-500, -500);
    QVERIFY(!b->HoverTimer().isActive());
    QCoreApplication::processEvents();
    QCOMPARE(b->text(), Strings::Btn_UnMountIt());

    // Set2ndCaption takes whatever caption shows at the call.
    b->Set2ndCaption(QStringLiteral("Append"));
    QCOMPARE(b->MainCaption(), Strings::Btn_UnMountIt());
}

void TestHover::realTimersFollowThePointer()
{
    Fixture f;
    f.fake.keys.option = true;
    f.fake.pointer.pos = f.MainScreen(ButtonBounds.center());
    QTRY_COMPARE_WITH_TIMEOUT(f.button->text(), Strings::Btn_UnMountIt(), 1000);
    f.fake.keys.option = false;
    QTRY_COMPARE_WITH_TIMEOUT(f.button->text(), Strings::Btn_MountIt(), 1000);

    f.fake.keys.option = true;
    f.fake.pointer.pos = f.MainScreen(PanelFieldBounds.center());
    QTRY_VERIFY_WITH_TIMEOUT(!f.PanelField()->IsMasked(), 1000);
    f.fake.pointer.pos = f.MainScreen(QPoint(5, 5));
    QTRY_VERIFY_WITH_TIMEOUT(f.PanelField()->IsMasked(), 1000);
}

void TestHover::timersStartAndStop()
{
    FakePlatform fake;
    DesclosePassword_TextField field;
    QVERIFY(field.IsMasked());
    QCOMPARE(field.WatchTimer().interval(), 20);
    QVERIFY(!field.WatchTimer().isSingleShot());
    QVERIFY(!field.WatchTimer().isActive());
    QVERIFY(!field.HandlerInstalled());
    field.StartTimer(250);
    QCOMPARE(field.WatchTimer().interval(), 250);
    QVERIFY(field.WatchTimer().isActive());
    QVERIFY(field.HandlerInstalled());
    field.StopTimer();
    QVERIFY(!field.WatchTimer().isActive());
    QVERIFY(!field.HandlerInstalled());

    // StartTimer without accepted hovering only captures the bounds and the period.
    QWidget window;
    auto& button = *new ALTCaptionDesktopButton(QStringLiteral("Save"), &window);
    button.setGeometry(10, 20, 30, 40);
    QVERIFY(!button.CapturedBounds());
    button.StartTimer(100);
    QCOMPARE(button.CapturedBounds().value(), QRect(10, 20, 30, 40));
    QCOMPARE(button.HoverTimer().interval(), 100);
    QVERIFY(!button.HoverTimer().isActive());
    button.AcceptMouseHover(true);
    QCOMPARE(button.HoverTimer().interval(), 250);
    QVERIFY(button.HoverTimer().isActive());
    QVERIFY(button.HandlerInstalled());
}

void TestHover::nothingAfterClose()
{
    Fixture f;
    // A button whose owner never switches hovering off is stopped by the close too.
    auto* unowned = f.window.AddControl(new ALTCaptionDesktopButton(f.window.Content()));
    unowned->AcceptMouseHover(true);
    QVERIFY(f.button->HoverTimer().isActive());
    QVERIFY(f.PanelField()->WatchTimer().isActive());
    f.window.close();
    QVERIFY(!f.button->HoverTimer().isActive());
    QVERIFY(!f.button->HandlerInstalled());
    QVERIFY(!unowned->HoverTimer().isActive());
    QVERIFY(!unowned->HandlerInstalled());
    QVERIFY(!f.PanelField()->WatchTimer().isActive());

    f.fake.keys.option = true;
    f.fake.pointer.pos = f.MainScreen(ButtonBounds.center());
    // Nothing is left to tick: the events still queued change nothing.
    QCoreApplication::processEvents();
    QCOMPARE(f.button->text(), Strings::Btn_MountIt());
}

QTEST_MAIN(TestHover)
#include "tst_hover.moc"

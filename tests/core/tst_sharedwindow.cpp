// Windows with one shared instance: a window that has closed is never handed
// out again, not even while its deletion is still pending.

#include "core/gui/SharedWindow.h"
#include "mount/gui/Window_CliantPasswordDialog.h"
#include "netsearch/gui/Window_SerchLocalNet.h"

#include <QApplication>
#include <QPointer>
#include <QTest>

#include <functional>

namespace {
// One shared window as the test drives it.
struct Shared
{
    std::function<QWidget*()> instance;
    std::function<QWidget*()> existing;
    // Opens the window and closes it the way its user does.
    std::function<void(QWidget*)> openAndClose;
};

template <typename W> Shared Of(std::function<void(W*)> close)
{
    return {[] { return W::instance(); }, [] { return W::existing(); },
            [close](QWidget* w) {
                w->show();
                close(static_cast<W*>(w));
            }};
}

Shared Window(const QString& name)
{
    if (name == "password dialog")
        return Of<Window_CliantPasswordDialog>(
            [](Window_CliantPasswordDialog* w) { w->Btn_Submit_Pressed(); });
    return Of<Window_SerchLocalNet>([](Window_SerchLocalNet* w) { w->Btn_Cancel_Pressed(); });
}
} // namespace

class TestSharedWindow : public QObject
{
    Q_OBJECT
private slots:
    void closedWindowIsNotHandedOutAgain_data();
    void closedWindowIsNotHandedOutAgain();
};

void TestSharedWindow::closedWindowIsNotHandedOutAgain_data()
{
    QTest::addColumn<QString>("window");
    QTest::newRow("password dialog") << "password dialog";
    QTest::newRow("search window") << "search window";
}

void TestSharedWindow::closedWindowIsNotHandedOutAgain()
{
    QFETCH(QString, window);
    const Shared shared = Window(window);

    QPointer<QWidget> first = shared.instance();
    QVERIFY(first);
    QCOMPARE(shared.instance(), first.data());
    QCOMPARE(shared.existing(), first.data());

    shared.openAndClose(first);
    // Closed, but its deletion waits for the event loop.
    QVERIFY(first);
    QVERIFY(!shared.existing());
    QPointer<QWidget> second = shared.instance();
    QVERIFY(second != first);
    QCOMPARE(shared.existing(), second.data());

    QTRY_VERIFY_WITH_TIMEOUT(!first, 10000);
    QCOMPARE(shared.existing(), second.data());
    delete second;
    QVERIFY(!shared.existing());
}

QTEST_MAIN(TestSharedWindow)
#include "tst_sharedwindow.moc"

// The side fences: flat appearance colour, no paint loop, repaint on appearance change.

#include "FakePlatform.h"
#include "panels/Fence.h"

#include <QApplication>
#include <QPalette>
#include <QTest>

namespace {
class CountingFence : public Fence
{
public:
    int paints = 0;
    void Event_Paint(QPainter& g, const QRegion& areas) override
    {
        ++paints;
        Fence::Event_Paint(g, areas);
    }
};

// Runs what is queued now (events and timers due at once) and what that
// queues, a few rounds deep: an update asked for while painting is queued as
// a request to update later, whose delivery queues the paint itself.
void RunQueued()
{
    for (int round = 0; round < 4; ++round) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents();
    }
}
} // namespace

class TestFence : public QObject
{
    Q_OBJECT
private slots:
    void fillsWholeStripInAppearanceColour_data();
    void fillsWholeStripInAppearanceColour();
    void paintsOnlyWhenAsked();
};

void TestFence::fillsWholeStripInAppearanceColour_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("colourName");
    QTest::newRow("light strip") << false << QSize(20, 242) << "secondaryContentBackgroundColor";
    QTest::newRow("dark strip") << true << QSize(20, 242) << "underPageBackgroundColor";
    QTest::newRow("light wide") << false << QSize(300, 7) << "secondaryContentBackgroundColor";
    QTest::newRow("dark one point") << true << QSize(1, 1) << "underPageBackgroundColor";
}

void TestFence::fillsWholeStripInAppearanceColour()
{
    QFETCH(bool, dark);
    QFETCH(QSize, size);
    QFETCH(QString, colourName);
    FakePlatform fake;
    // Start in the other appearance: the colour is chosen at each paint.
    fake.appearance.dark = !dark;
    Fence fence;
    fence.resize(size);
    fence.grab();
    fake.appearance.dark = dark;
    const QImage image = fence.grab().toImage();
    const QColor expected = fake.appearance.namedColor(colourName);
    QCOMPARE(image.size(), size);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            QCOMPARE(image.pixelColor(x, y), expected);
}

void TestFence::paintsOnlyWhenAsked()
{
    FakePlatform fake;
    CountingFence fence;
    fence.resize(20, 242);
    fence.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fence));
    QTRY_VERIFY_WITH_TIMEOUT(fence.paints > 0, 2000);
    const int settled = fence.paints;
    // A paint that asked for another one would have left its request
    // queued: once what was queued has run, nothing was painted again.
    RunQueued();
    QCOMPARE(fence.paints, settled);

    // An appearance change (the desktop's palette changes) paints it again.
    const QPalette before = QApplication::palette();
    QPalette dark = before;
    dark.setColor(QPalette::Window, QColor(30, 30, 30));
    QApplication::setPalette(dark);
    QTRY_VERIFY_WITH_TIMEOUT(fence.paints > settled, 2000);
    const int changed = fence.paints;
    QApplication::setPalette(before);
    QTRY_VERIFY_WITH_TIMEOUT(fence.paints > changed, 2000);
    const int again = fence.paints;
    RunQueued();
    QCOMPARE(fence.paints, again);
}

QTEST_MAIN(TestFence)
#include "tst_fence.moc"

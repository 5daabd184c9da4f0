// The About window: its title from the version numbers, its texts, the logo
// in both appearances, the copyright line that opens the news page, its keys,
// and the application's About command that opens it.

#include "FakePlatform.h"
#include "ModalDialog.h"
#include "core/BundlePictures.h"
#include "core/TextStrings.h"
#include "core/gui/App.h"
#include "mainwindow/AboutWindow.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace {

// The application object with the version numbers given, and the About
// window opened without its modal loop.
struct AboutFixture
{
    AboutFixture(int major = 2, int minor = 5, int patch = 0, int nonRelease = 155)
    {
        app.mMajorVersion = major;
        app.mMinorVersion = minor;
        app.mPatchVersion = patch;
        app.mNonReleaseVersion = nonRelease;
        window = AboutWindow::instance();
        window->Open();
        window->show();
    }
    ~AboutFixture()
    {
        if (window)
            window->reject();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    FakePlatform fake;
    App app;
    QPointer<AboutWindow> window;
};

} // namespace

class TestAboutWindow : public QObject
{
    Q_OBJECT
private slots:
    void titleFromTheVersionNumbers_data();
    void titleFromTheVersionNumbers();
    void controlsAndTexts();
    void logo_data();
    void logo();
    void copyrightLineOpensTheNewsPageOncePerPress();
    void returnClosesEscapeDoesNot();
    void aboutCommandOpensIt();
};

void TestAboutWindow::titleFromTheVersionNumbers_data()
{
    QTest::addColumn<QList<int>>("version");
    QTest::addColumn<QString>("title");
    QTest::newRow("this release") << QList<int>{2, 5, 0, 155}
                                  << "About Quillmere Ver. 2.05.0.(155)";
    QTest::newRow("two-digit minor, no zeros added")
        << QList<int>{3, 12, 4, 7} << "About Quillmere Ver. 3.12.4.(7)";
    QTest::newRow("zeros") << QList<int>{10, 0, 0, 0} << "About Quillmere Ver. 10.00.0.(0)";
}

void TestAboutWindow::titleFromTheVersionNumbers()
{
    QFETCH(QList<int>, version);
    QFETCH(QString, title);
    // Each opening builds a new window from the current numbers.
    for (int round = 0; round < 2; ++round) {
        AboutFixture f(version.at(0), version.at(1), version.at(2), version.at(3));
        QCOMPARE(f.window->windowTitle(), title);
    }
}

void TestAboutWindow::controlsAndTexts()
{
    AboutFixture f;
    AboutWindow* w = f.window;
    QCOMPARE(w->size(), QSize(800, 500));
    QCOMPARE(w->minimumSize(), w->maximumSize());
    QVERIFY(w->windowFlags() & Qt::WindowCloseButtonHint);
    QVERIFY(w->windowFlags() & Qt::WindowMinimizeButtonHint);
    QVERIFY(!(w->windowFlags() & Qt::WindowMaximizeButtonHint));

    QCOMPARE(w->findChild<QLabel*>("InfoLabel")->text(), AboutWindowStrings::AboutText());
    QCOMPARE(w->findChild<QLabel*>("Label_AboutCopyright")->text(),
             AboutWindowStrings::Label_AboutCopyright());
    auto* ok = w->findChild<QPushButton*>("OKButton");
    QCOMPARE(ok->text(), QStringLiteral("CLose"));
    QVERIFY(ok->isDefault());
    const QString credit = w->findChild<QLabel*>("VersionLabel")->text();
    QVERIFY2(credit.endsWith(sizeof(void*) == 8 ? " (64-bit)" : " (32-bit)"), qPrintable(credit));
    QVERIFY(credit.contains("Qt"));
    QCOMPARE(w->findChild<QWidget*>("LogoCanvas")->geometry(), QRect(20, 20, 172, 172));
    QCOMPARE(w->findChild<QWidget*>("LogoCanvas")->focusPolicy(), Qt::NoFocus);
}

void TestAboutWindow::logo_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
}

void TestAboutWindow::logo()
{
    QFETCH(bool, dark);
    AboutFixture f;
    f.fake.appearance.dark = dark;
    QCOMPARE(AppIcon().height(), 512);

    auto* canvas = f.window->findChild<QWidget*>("LogoCanvas");
    const QImage shot = canvas->grab().toImage();
    // The icon's corners are transparent: the outline shows there in the
    // light appearance, mid grey in the dark one.
    const QColor corner = shot.pixelColor(0, 0);
    QCOMPARE(corner, dark ? QColor(0x80, 0x80, 0x80) : QColor(Qt::black));
    // Drawn at the canvas's height: the icon's centre lands on the canvas's.
    const QColor expected = AppIcon().pixelColor(256, 256);
    const QColor centre = shot.pixelColor(86, 86);
    QVERIFY2(qAbs(centre.red() - expected.red()) < 12 &&
                 qAbs(centre.green() - expected.green()) < 12 &&
                 qAbs(centre.blue() - expected.blue()) < 12,
             qPrintable(centre.name() + " vs " + expected.name()));
}

void TestAboutWindow::copyrightLineOpensTheNewsPageOncePerPress()
{
    AboutFixture f;
    auto* line = f.window->findChild<QLabel*>("Label_AboutCopyright");
    QTest::mouseClick(line, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(f.fake.urls.opened, QList<QUrl>{AboutWindow::NewsPage()});
    QTest::mouseClick(line, Qt::LeftButton, {}, QPoint(400, 10));
    QCOMPARE(f.fake.urls.opened.size(), 2);
    QVERIFY(f.window && f.window->isVisible());
    QCOMPARE(AboutWindow::NewsPage().scheme(), QStringLiteral("https"));
}

void TestAboutWindow::returnClosesEscapeDoesNot()
{
    AboutFixture f;
    QTest::keyClick(f.window.data(), Qt::Key_Escape);
    QVERIFY(f.window->isVisible());
    QTest::keyClick(f.window.data(), Qt::Key_Return);
    QVERIFY(!f.window || !f.window->isVisible());
}

void TestAboutWindow::aboutCommandOpensIt()
{
    FakePlatform fake;
    App app;
    app.SetVersionData();
    AboutWindow::AnswerRequestsOf(app);

    QString title;
    bool noParent = false;
    ModalDialog::WhenShown<AboutWindow>([&](AboutWindow* about) {
        title = about->windowTitle();
        noParent = about->parentWidget() == nullptr;
        QTest::mouseClick(about->findChild<QPushButton*>("OKButton"), Qt::LeftButton);
    });
    // The Help menu's About item runs the application object's command,
    // which returns once the window has closed.
    QVERIFY(app._HelpAboutQuillmere_Action(1));
    QCOMPARE(title, QStringLiteral("About Quillmere Ver. 2.05.0.(155)"));
    QVERIFY(noParent);
    QVERIFY(!AboutWindow::existing());
}

QTEST_MAIN(TestAboutWindow)
#include "tst_aboutwindow.moc"

// End to end on Linux: a real avahi daemon on a private network announces
// two SSH services, one with a quote and blanks in its name, one whose name
// is shell text. The Basic panel's Browse button opens the search window,
// which must list both (through the real quillmere-netinfo and avahi-browse)
// within a few seconds; Select must fill the identifier and server fields
// with the names as announced, and the command line generated from them,
// run through bash, must create nothing. The test runs in namespaces of its
// own (see AvahiLab) and is skipped only where they can't be made.

#include "../mainwindow/ShellLab.h"
#include "../mainwindow/WindowFixture.h"
#include "AvahiLab.h"
#include "ProcessProbe.h"
#include "core/AsyncShellClass.h"
#include "netsearch/gui/Window_SerchLocalNet.h"
#include "netsearch/mDNS.h"
#include "panels/AltBGColor_ListBox.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {
QString gNamespaceProblem;

const QString BobsMac = QStringLiteral("Bob's MacBook Pro");
const QString ShellText = QStringLiteral("x$(touch CANARY)");
} // namespace

class TestAvahiEndToEnd : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void servicesListedAndTakenIntoTheBasicPanel_data();
    void servicesListedAndTakenIntoTheBasicPanel();

private:
    std::unique_ptr<AvahiLab> mLab;
    ShellLab mShells;
    // One main window for every case: closing it ends the application.
    std::unique_ptr<Fixture> mMain;
};

void TestAvahiEndToEnd::initTestCase()
{
    if (!gNamespaceProblem.isEmpty())
        QSKIP(qPrintable("no private network for avahi: " + gNamespaceProblem));
    QString why;
    QVERIFY2(mShells.init(why), qPrintable(why));
    mLab = std::make_unique<AvahiLab>();
    QVERIFY2(mLab->Start(), qPrintable(mLab->error));
    QVERIFY(mLab->Publish(BobsMac));
    QVERIFY(mLab->Publish(ShellText));
    // avahi itself reports them, escaped as its parsable form escapes.
    QString seen;
    QVERIFY2(AvahiLab::WaitFor([&] {
                 seen = mLab->Browse().value_or(QString());
                 return seen.contains("Bob\\039s\\032MacBook\\032Pro") &&
                        seen.contains("x\\036\\040touch\\032CANARY\\041");
             }),
             qPrintable(seen));

    mMain = std::make_unique<Fixture>();
    mMain->fake.networkTools.useStandIn();
    mMain->window->show();
    QVERIFY(QTest::qWaitForWindowExposed(mMain->window));
}

void TestAvahiEndToEnd::cleanupTestCase()
{
    mMain.reset();
    if (mLab)
        mLab->Stop();
}

void TestAvahiEndToEnd::servicesListedAndTakenIntoTheBasicPanel_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("quote and blanks") << BobsMac;
    QTest::newRow("shell text") << ShellText;
}

void TestAvahiEndToEnd::servicesListedAndTakenIntoTheBasicPanel()
{
    QFETCH(QString, name);
    Fixture& f = *mMain;

    // While the window is open (the Browse button returns when it closes):
    // wait for both services, then select the one asked for.
    QStringList rows;
    qint64 browseSession = 0;
    QElapsedTimer clock;
    QTimer watch;
    watch.setInterval(50);
    connect(&watch, &QTimer::timeout, [&] {
        Window_SerchLocalNet* w = Window_SerchLocalNet::existing();
        if (!w || !w->Search())
            return;
        if (!clock.isValid())
            clock.start();
        browseSession = w->Search()->GetAsyncShell()->PID();
        AltBGColor_ListBox* list = w->ListBox_SearchLocalNet();
        rows.clear();
        QTreeWidgetItem* wanted = nullptr;
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = list->topLevelItem(i);
            rows << item->text(0) + " | " + item->text(1);
            if (item->text(1) == name + ".local")
                wanted = item;
        }
        if (rows.size() == 2 && wanted) {
            watch.stop();
            list->setCurrentItem(wanted);
            QTest::mouseClick(w->Btn_Select(), Qt::LeftButton);
        } else if (clock.elapsed() > 15000) {
            watch.stop();
            QTest::mouseClick(w->Btn_Cancel(), Qt::LeftButton);
        }
    });
    watch.start();
    f.Basic()->findChild<QPushButton*>("Btn_Braows")->click();
    watch.stop();

    rows.sort();
    QCOMPARE(rows, (QStringList{QString(AvahiLab::Interface) + " | " + BobsMac + ".local",
                                QString(AvahiLab::Interface) + " | " + ShellText + ".local"}));
    QCOMPARE(f.Basic()->TF_ID()->text(), QString(AvahiLab::Interface));
    QCOMPARE(f.Basic()->TF_ServerNameOrIP()->text(), name + ".local");
    // The window took its browse along.
    QVERIFY(browseSession > 1);
    QTRY_VERIFY_WITH_TIMEOUT(ProcessProbe::liveSessionMembers(browseSession).isEmpty(), 10000);

    // The line generated from the fields, run through bash, passes the name
    // as one argument and runs nothing.
    f.Basic()->TF_UserName()->setText("user");
    f.Basic()->TF_ServerPath()->setText("/srv");
    f.Basic()->TF_MountPoint()->setText("mnt");
    // A line that makes its mount point makes it in the lab.
    f.app->mMountPath = mShells.volumesRoot();
    QTest::mouseClick(f.window->findChild<QPushButton*>("Btn_GenerateCmdLine"), Qt::LeftButton);
    const QString line = f.Shown();
    QVERIFY(line.contains(CommandLine::SshfsCommand));
    const ShellLab::Run run = mShells.runScript("bash", mShells.runnable(line) + "\n");
    QVERIFY2(run.finished, qPrintable(run.diagnostics));
    QCOMPARE(run.args.value(0), "user@" + name + ".local:/srv");
    QCOMPARE(mShells.takeCanaries(), QStringList());
    QVERIFY(QDir(mShells.folder()).entryList({"*CANARY*"}).isEmpty());
}

int main(int argc, char** argv)
{
    // Before anything can start a thread: the namespaces are this process's own.
    gNamespaceProblem = AvahiLab::EnterNamespaces();
    QApplication app(argc, argv);
    TestAvahiEndToEnd test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_avahiendtoend.moc"

// The main window's placement, title and local-name rules, and the keys that
// remove the selected server.

#include "TestTables.h"
#include "mainwindow/MainWindowRules.h"

#include <QTest>

class TestMainWindowRules : public QObject
{
    Q_OBJECT
private slots:
    void centredOrigin_data();
    void centredOrigin();
    void title_data();
    void title();
    void suggestedName_data();
    void suggestedName();
    void removalKey_data();
    void removalKey();
};

void TestMainWindowRules::centredOrigin_data()
{
    QTest::addColumn<QSize>("available");
    QTest::addColumn<QSize>("window");
    QTest::addColumn<QPoint>("expected");
    // Both halves divide evenly: (1920 - 1320) / 2 = 300 and (1080 - 720) / 2 = 180.
    QTest::newRow("even") << QSize(1920, 1080) << QSize(1320, 720) << QPoint(300, 180);
    // Each spare width is 281, and 281 / 2 = 140.5 is cut to 140.
    QTest::newRow("odd halves cut") << QSize(1601, 1001) << QSize(1320, 720) << QPoint(140, 140);
    QTest::newRow("exact fit") << QSize(1320, 720) << QSize(1320, 720) << QPoint(0, 0);
    // Smaller than the window: negative, cut toward zero (-0.5 -> 0, -40.5 -> -40).
    QTest::newRow("smaller, toward zero") << QSize(1239, 719) << QSize(1320, 720) << QPoint(-40, 0);
    // A screen smaller on both sides puts the origin above and to the left: (800 - 1320) / 2 =
    // -260 and (600 - 720) / 2 = -60.
    QTest::newRow("much smaller") << QSize(800, 600) << QSize(1320, 720) << QPoint(-260, -60);
}

void TestMainWindowRules::centredOrigin()
{
    QFETCH(QSize, available);
    QFETCH(QSize, window);
    QFETCH(QPoint, expected);
    QCOMPARE(MainWindowRules::CentredOrigin(available, window), expected);
}

void TestMainWindowRules::title_data()
{
    QTest::addColumn<QString>("design");
    QTest::addColumn<QList<int>>("numbers");
    QTest::addColumn<QString>("expected");
    const QString design = QStringLiteral("Quillmere %s ( Use with macFUSE )");
    // The "%s" mark is replaced by the version text; the minor number is padded to two digits (5
    // becomes 05), and the build goes in parentheses.
    QTest::newRow("shipped") << design << QList<int>{2, 5, 0, 155}
                             << "Quillmere Ver. 2.05.0 (Build 155) ( Use with macFUSE )";
    QTest::newRow("minor from 10 unpadded")
        << design << QList<int>{3, 12, 4, 7}
        << "Quillmere Ver. 3.12.4 (Build 7) ( Use with macFUSE )";
    // Only the minor number is padded (0 becomes 00); the major, the third number and the build
    // keep their plain digits.
    QTest::newRow("no leading zeros elsewhere")
        << design << QList<int>{10, 0, 10, 1000}
        << "Quillmere Ver. 10.00.10 (Build 1000) ( Use with macFUSE )";
    // A design without the mark gets the version text appended directly, with no space between.
    QTest::newRow("title without mark gets it appended")
        << "Quillmere" << QList<int>{2, 5, 0, 155} << "QuillmereVer. 2.05.0 (Build 155)";
}

void TestMainWindowRules::title()
{
    QFETCH(QString, design);
    QFETCH(QList<int>, numbers);
    QFETCH(QString, expected);
    // The four numbers are passed in table order, ending with the build.
    QCOMPARE(
        MainWindowRules::TitleWithVersion(design, numbers[0], numbers[1], numbers[2], numbers[3]),
        expected);
}

void TestMainWindowRules::suggestedName_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");
    // The name is the last path part; a single trailing slash is stepped over first.
    QTest::newRow("trailing slash") << "/Users/demo/"
                                    << "demo";
    QTest::newRow("no trailing slash") << "/srv/data"
                                       << "data";
    QTest::newRow("no slash") << "data"
                              << "data";
    // A bare tilde, with or without its slash, is suggested as "Home", while "~demo" stays as
    // written.
    QTest::newRow("tilde") << "~"
                           << "Home";
    QTest::newRow("tilde slash") << "~/"
                                 << "Home";
    QTest::newRow("tilde user stays") << "~demo"
                                      << "~demo";
    // Root and the empty path leave no part, so the suggestion is empty.
    QTest::newRow("root") << "/"
                          << "";
    QTest::newRow("empty") << ""
                           << "";
    // Only one trailing slash is stepped over, so "a//" still ends in an empty part.
    QTest::newRow("two trailing slashes: one step back only") << "a//"
                                                              << "";
    // Blanks are trimmed away, so the blank after the last slash leaves "data" as the name, while
    // a blank inside a name stays.
    QTest::newRow("blank last part trims away") << "/srv/data/ "
                                                << "data";
    QTest::newRow("blanks inside the name stay") << "/srv/My Files/"
                                                 << "My Files";
    QTest::newRow("blanks around a single part") << "  data  "
                                                 << "data";
    // The last part " ~ " trims to a tilde, which then becomes "Home".
    QTest::newRow("tilde with blanks becomes Home") << "/ ~ "
                                                    << "Home";
}

void TestMainWindowRules::suggestedName()
{
    QFETCH(QString, path);
    QFETCH(QString, expected);
    QCOMPARE(MainWindowRules::SuggestedLocalName(path), expected);
}

void TestMainWindowRules::removalKey_data()
{
    // The rows, with the columns command, key, selected and removes, come from the shared
    // TestTables.
    TestTables::RemovalKeyRows();
}

void TestMainWindowRules::removalKey()
{
    QFETCH(bool, command);
    QFETCH(int, key);
    QFETCH(bool, selected);
    QFETCH(bool, removes);
    QCOMPARE(MainWindowRules::IsRemovalKey(command, key, selected), removes);
}

// These rules need no widgets, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestMainWindowRules)
#include "tst_mainwindowrules.moc"

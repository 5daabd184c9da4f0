// Shared routines: clipboard, date-time stamp, alert icons, text extraction.

#include "FakePlatform.h"
#include "core/GlobalsRoutines.h"

#include <QImage>
#include <QPainter>
#include <QTest>

// Each test pairs a _data method with the method of the same name. The _data method fills QTest's
// table of rows, and QTest then runs the test once per row after fetching that row's columns.
class TestGlobalsRoutines : public QObject
{
    Q_OBJECT
private slots:
    void copyToClipboard_data();
    void copyToClipboard();
    void dateTimeStamp_data();
    void dateTimeStamp();
    void drawAlartIcon_data();
    void drawAlartIcon();
    void partFromPosition_data();
    void partFromPosition();
    void partBetweenMarks_data();
    void partBetweenMarks();
};

void TestGlobalsRoutines::copyToClipboard_data()
{
    // Where the system keeps a primary selection (X11), the text goes there
    // too: xterm pastes the selection, not the clipboard.
    QTest::addColumn<bool>("hasSelection");
    // selectionAfter is what the primary selection must hold after the copy. With a selection it
    // is the copied line; without one it is the earlier text, left untouched.
    QTest::addColumn<QString>("selectionAfter");
    const QString line = QStringLiteral("/usr/local/bin/sshfs 'a b' ");
    QTest::newRow("with a primary selection") << true << line;
    QTest::newRow("without one") << false << QStringLiteral("old selection");
}

void TestGlobalsRoutines::copyToClipboard()
{
    QFETCH(bool, hasSelection);
    QFETCH(QString, selectionAfter);
    // The fake platform is set up before the call, so the copy lands in its clipboard and the test
    // can read both slots afterwards.
    FakePlatform fake;
    // Both the clipboard and the selection start with old text, so the comparisons below show
    // which of them the copy overwrote.
    fake.clipboard.content = QStringLiteral("old");
    fake.clipboard.hasSelection = hasSelection;
    fake.clipboard.selection = QStringLiteral("old selection");
    Globals::CopyToClipboard(QStringLiteral("/usr/local/bin/sshfs 'a b' "));
    QCOMPARE(fake.clipboard.content, QStringLiteral("/usr/local/bin/sshfs 'a b' "));
    QCOMPARE(fake.clipboard.selection, selectionAfter);
}

void TestGlobalsRoutines::dateTimeStamp_data()
{
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QString>("expected");
    // Milliseconds are dropped rather than rounded: 09:07:03.999 gives ...090703. Each field below
    // the year is zero-padded to two digits.
    QTest::newRow("leading zeros")
        << QDateTime(QDate(2026, 3, 5), QTime(9, 7, 3, 999)) << "20260305090703";
    QTest::newRow("before midnight")
        << QDateTime(QDate(2025, 12, 31), QTime(23, 59, 59)) << "20251231235959";
    // The year is not padded to four digits, so year 987 yields the 13-character stamp
    // 9870101000000.
    QTest::newRow("three-digit year")
        << QDateTime(QDate(987, 1, 1), QTime(0, 0, 0)) << "9870101000000";
}

void TestGlobalsRoutines::dateTimeStamp()
{
    QFETCH(QDateTime, now);
    QFETCH(QString, expected);
    FakePlatform fake;
    // The routine takes the time from the fake clock, so each row's stamp is fixed by its own
    // value.
    fake.clock.fixed = now;
    QCOMPARE(Globals::GenerateDateTimeString(), expected);
}

void TestGlobalsRoutines::drawAlartIcon_data()
{
    // The fake icons are plain squares: note blue, stop red, caution yellow.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QColor>("expected");
    // Kinds 0, 1 and 2 each paint their colour. Any other value, including -1 cast to the selector
    // type, paints nothing, so the probed pixels keep the white fill.
    QTest::newRow("note") << 0 << QColor(Qt::blue);
    QTest::newRow("stop") << 1 << QColor(Qt::red);
    QTest::newRow("caution") << 2 << QColor(Qt::yellow);
    QTest::newRow("other kind") << 3 << QColor(Qt::white);
    QTest::newRow("negative kind") << -1 << QColor(Qt::white);
}

void TestGlobalsRoutines::drawAlartIcon()
{
    QFETCH(int, kind);
    QFETCH(QColor, expected);
    FakePlatform fake;
    // RGB32 has no alpha channel. The white fill is the background that the checks outside the
    // icon compare against.
    QImage image(48, 48, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The painter lives in its own scope, so it ends before the pixels are read.
        QPainter g(&image);
        Globals::DrawAlartIcon(g, static_cast<Globals::NSAlartIconSelector>(kind), 4.0, 6.0);
    }
    // Both the given corner (4, 6) and the pixel AlartIconSize - 1 further along each axis take
    // the icon's colour. So the icon starts at that corner and covers AlartIconSize pixels each
    // way.
    QCOMPARE(QColor(image.pixel(4, 6)), expected);
    QCOMPARE(QColor(image.pixel(4 + Globals::AlartIconSize - 1, 6 + Globals::AlartIconSize - 1)),
             expected);
    // Nothing above or left of the given corner.
    QCOMPARE(QColor(image.pixel(3, 6)), QColor(Qt::white));
    QCOMPARE(QColor(image.pixel(4, 5)), QColor(Qt::white));
}

void TestGlobalsRoutines::partFromPosition_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("endMark");
    QTest::addColumn<QString>("expected");
    QTest::newRow("interface name") << "en0: flags=8863" << 0 << ": "
                                    << "en0";
    // The mark is searched for only after the start position. The colon at index 0 stays in the
    // result, which runs up to the next colon.
    QTest::newRow("mark at start skipped") << ":ab:" << 0 << ":"
                                           << ":ab";
    // Starting at index 1, the only b is the start itself. No mark is found after it, so the
    // result is empty.
    QTest::newRow("search begins past end") << "ab" << 1 << "b"
                                            << "";
    QTest::newRow("negative start") << "a:b" << -1 << ":"
                                    << "";
    QTest::newRow("case ignored") << "aXb" << 0 << "x"
                                  << "a";
    QTest::newRow("mark missing") << "abc" << 0 << ";"
                                  << "";
    QTest::newRow("start beyond text") << "abc" << 7 << "c"
                                       << "";
    // "ether " is six characters, so the search starts at the 3. The next space is at index 17,
    // giving the 11 characters 3c:22:fb:01.
    QTest::newRow("middle") << "ether 3c:22:fb:01 txqueuelen" << 6 << " "
                            << "3c:22:fb:01";
}

void TestGlobalsRoutines::partFromPosition()
{
    QFETCH(QString, text);
    QFETCH(int, start);
    QFETCH(QString, endMark);
    QFETCH(QString, expected);
    // Every failing row expects an empty string, never a partial text.
    QCOMPARE(Globals::RetreivePartString(text, start, endMark, 99), expected);
}

void TestGlobalsRoutines::partBetweenMarks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("startMark");
    QTest::addColumn<QString>("endMark");
    QTest::addColumn<int>("from");
    QTest::addColumn<QString>("expected");
    QTest::newRow("two digits") << "ifnum: 12 status: active"
                                << "ifnum: "
                                << " " << 0 << "12";
    QTest::newRow("one digit") << "ifnum: 5 status"
                               << "ifnum: "
                               << " " << 0 << "5";
    // An end mark is needed after the start mark. With nothing after "ifnum: 7" the result is
    // empty, not 7.
    QTest::newRow("nothing after") << "ifnum: 7"
                                   << "ifnum: "
                                   << " " << 0 << "";
    QTest::newRow("no start mark") << "status: active"
                                   << "ifnum: "
                                   << " " << 0 << "";
    // The result is x, not [x: the second [ is not part of the text returned.
    QTest::newRow("start mark repeated") << "[[x]]"
                                         << "["
                                         << "]" << 0 << "x";
    QTest::newRow("case ignored") << "IFNUM: 3 x"
                                  << "ifnum: "
                                  << " " << 0 << "3";
    // The search for a= begins at index 3, past the first a= at 0. It finds the one at 5 and
    // returns the text up to the following semicolon.
    QTest::newRow("search position") << "a=1; a=2;"
                                     << "a="
                                     << ";" << 3 << "2";
    // An empty start mark makes the text begin at the search position, here index 0.
    QTest::newRow("empty start mark") << "abc;"
                                      << ""
                                      << ";" << 0 << "abc";
}

void TestGlobalsRoutines::partBetweenMarks()
{
    QFETCH(QString, text);
    QFETCH(QString, startMark);
    QFETCH(QString, endMark);
    QFETCH(int, from);
    QFETCH(QString, expected);
    QCOMPARE(Globals::RetreivePartString(text, startMark, endMark, from), expected);
}

QTEST_MAIN(TestGlobalsRoutines)
#include "tst_globalsroutines.moc"

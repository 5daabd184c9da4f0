// The user-interface routines of BMUtility.

#include "FakePlatform.h"
#include "core/gui/BMUtility.h"

#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// A single escape character; every opening built below and in the test rows starts with it.
const QString ESC = QString(QChar(0x1b));

// The eleven strings removed, in lower and upper case.
QStringList removedOpenings()
{
    QStringList list;
    // Each opening gets the escape in front. The nine openings joined with eight dots in
    // removeControlSeq_data must leave only the dots.
    for (const char* o : {"%!1", "]1337;", "]133;D;0", "]133;D;1", "]133;C;", "]133;B", "]133;A",
                          "[?2004h", "[?2004l"})
        list << ESC + QLatin1String(o);
    return list;
}
} // namespace

class TestBMUtility : public QObject
{
    Q_OBJECT
private slots:
    void isTextFieldFilledStopsAtFirstEmpty();
    void isTextFieldFilledWhenAllHoldText();
    void isTextFieldFilledSilently();
    void enableButtonsSkipsNullEntries();
    void windowPosition_data();
    void windowPosition();
    void removeControlSeq_data();
    void removeControlSeq();
    void removeControlSeqOnBashTranscript();
    void paintHeaderContent_data();
    void paintHeaderContent();
};

void TestBMUtility::isTextFieldFilledStopsAtFirstEmpty()
{
    FakePlatform fake;
    QWidget window;
    auto* first = new QLineEdit(QStringLiteral("host"), &window);
    auto* second = new QLineEdit(QStringLiteral(" \t "), &window);
    auto* third = new QLineEdit(&window);
    // A true result means an unfilled field was found. The null entry is skipped and the
    // blank-only second field counts as empty. The call therefore beeps once, focuses that field
    // and stops before the third, and it does not trim the field's text.
    QCOMPARE(BMUtility::IsTextFieldFilled({first, nullptr, second, third}, true), true);
    QCOMPARE(fake.beeper.count, 1);
    QCOMPARE(window.focusWidget(), second);
    QCOMPARE(second->text(), QStringLiteral(" \t "));
}

void TestBMUtility::isTextFieldFilledWhenAllHoldText()
{
    FakePlatform fake;
    QWidget window;
    auto* a = new QLineEdit(QStringLiteral(" a "), &window);
    auto* b = new QLineEdit(QStringLiteral("b"), &window);
    // When every field holds text, or there are no fields, the answer is false and nothing beeps
    // or takes the focus.
    QCOMPARE(BMUtility::IsTextFieldFilled({a, b}, true), false);
    QCOMPARE(BMUtility::IsTextFieldFilled({}, true), false);
    QCOMPARE(fake.beeper.count, 0);
    QCOMPARE(window.focusWidget(), nullptr);
}

void TestBMUtility::isTextFieldFilledSilently()
{
    FakePlatform fake;
    QWidget window;
    auto* a = new QLineEdit(&window);
    // Passing false keeps the answer but drops the beep and the focus change.
    QCOMPARE(BMUtility::IsTextFieldFilled({a}, false), true);
    QCOMPARE(fake.beeper.count, 0);
    QCOMPARE(window.focusWidget(), nullptr);
}

void TestBMUtility::enableButtonsSkipsNullEntries()
{
    QPushButton copy, save, mount;
    save.setEnabled(false);
    // Null entries are skipped; save, already disabled, stays disabled, and the next call enables
    // all three buttons.
    BMUtility::EnableButtons({&copy, nullptr, &save, &mount}, false);
    QVERIFY(!copy.isEnabled() && !save.isEnabled() && !mount.isEnabled());
    BMUtility::EnableButtons({&copy, nullptr, &save, &mount}, true);
    QVERIFY(copy.isEnabled() && save.isEnabled() && mount.isEnabled());
    // An empty list must do nothing.
    BMUtility::EnableButtons({}, false);
}

void TestBMUtility::windowPosition_data()
{
    QTest::addColumn<int>("childWidth");
    QTest::addColumn<QPoint>("expected");
    // The expected points fit centring across the parent with integer division toward zero. 100 +
    // (1320 - 600) / 2 = 460; 1325 gives 100 + (-5) / 2 = 98, and 1326 gives 100 + (-6) / 2 = 97.
    // The top is 130 in every row.
    QTest::newRow("narrower") << 600 << QPoint(460, 130);
    QTest::newRow("wider by five") << 1325 << QPoint(98, 130);
    QTest::newRow("wider by six") << 1326 << QPoint(97, 130);
}

void TestBMUtility::windowPosition()
{
    QFETCH(int, childWidth);
    QFETCH(QPoint, expected);
    QWidget parent, child;
    parent.setGeometry(100, 80, 1320, 720);
    // The height stays fixed, so only the width varies across rows.
    child.resize(childWidth, 271);
    BMUtility::SetWindowPositionFromParent(&parent, &child);
    QCOMPARE(child.pos(), expected);
}

void TestBMUtility::removeControlSeq_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    const QString BEL(QChar(0x07));
    // Only the opening goes; the BEL that ends the sequence and the text after it stay.
    QTest::newRow("terminator stays") << ESC + "]133;D;0" + BEL + "x" << BEL + "x";
    // Only exit statuses 0 and 1 are in the removed set, so status 2 is kept whole.
    QTest::newRow("status 2 stays") << ESC + "]133;D;2" + BEL << ESC + "]133;D;2" + BEL;
    // The removed opening ends in a semicolon, so the form without one does not match.
    QTest::newRow("no semicolon stays") << ESC + "]133;C" + BEL << ESC + "]133;C" + BEL;
    // Removal takes the opening alone; its parameter text is left.
    QTest::newRow("parameters stay")
        << ESC + "]1337;CurrentDir=/tmp" + BEL << "CurrentDir=/tmp" + BEL;
    // Openings are matched without regard to case, final letter included.
    QTest::newRow("upper-case final") << ESC + "[?2004H$ " + ESC + "[?2004L"
                                      << "$ ";
    QTest::newRow("lower-case marks") << ESC + "]133;a" + ESC + "]133;b"
                                      << "";
    // Tabs and backspaces are deleted as characters; a backspace does not erase the letter before
    // it.
    QTest::newRow("tabs and backspaces") << "a\tb\bc\t"
                                         << "abc";
    // An opening that only forms once the tab is gone survives, so openings are searched before
    // tabs are removed.
    QTest::newRow("formed late stays") << ESC + "\t%!1" << ESC + "%!1";
    // Other escape sequences and line ends are not touched.
    QTest::newRow("other sequences stay") << ESC + "[0m" + ESC + "%G\r\n"
                                          << ESC + "[0m" + ESC + "%G\r\n";
    QTest::newRow("every opening once") << removedOpenings().join(QLatin1Char('.')) << "........";
}

void TestBMUtility::removeControlSeq()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    BMUtility::RemoveControlSeq(text);
    QCOMPARE(text, expected);
}

void TestBMUtility::removeControlSeqOnBashTranscript()
{
    // Output of a real interactive bash on a pseudo-terminal, recorded once with
    // bash-pty-transcript.rc as its start-up file (a prompt that writes the
    // shell-integration marks, as a terminal's integration script does).
    QFile file(QStringLiteral(QM_SOURCE_DIR "/tests/core/data/bash-pty-transcript.bin"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString raw = QString::fromUtf8(file.readAll());
    // These make sure the recording holds the marks under test, so the later checks cannot pass on
    // text that never had them.
    QVERIFY(raw.contains(ESC + "[?2004h"));
    QVERIFY(raw.contains(ESC + "]133;D;2"));

    QString text = raw;
    BMUtility::RemoveControlSeq(text);

    int removedEscapes = 0;
    for (const QString& opening : removedOpenings()) {
        QVERIFY2(!text.contains(opening, Qt::CaseInsensitive), qPrintable(opening.mid(1)));
        // Each opening carries exactly one escape, so the sum of their occurrences in the raw text
        // is the number of escapes that must vanish.
        removedEscapes += raw.count(opening, Qt::CaseInsensitive);
    }
    // No backspace or tab may survive anywhere in the transcript.
    QVERIFY(!text.contains(QChar(0x08)));
    QVERIFY(!text.contains(QChar(0x09)));
    // Every other escape, every terminator and every line end is still there.
    QCOMPARE(text.count(ESC), raw.count(ESC) - removedEscapes);
    QCOMPARE(text.count(QChar(0x07)), raw.count(QChar(0x07)));
    QCOMPARE(text.count(QLatin1String("\r\n")), raw.count(QLatin1String("\r\n")));
    // Only the exit-status mark of the failed ls is left of the marks.
    QCOMPARE(text.count(ESC), 1);
    QVERIFY(text.contains(ESC + "]133;D;2" + QChar(0x07)));
    // The tab between a and b is gone; the erased typo's blank stays.
    QVERIFY(text.contains(QChar(0x07) + QStringLiteral("ab\r\n")));
    QVERIFY(text.contains(QStringLiteral("ecx ho fixed typo")));
    QVERIFY(text.contains(QStringLiteral("CurrentDir=/tmp") + QChar(0x07)));
    QVERIFY(text.contains(QStringLiteral("No such file or directory\r\n")));
}

void TestBMUtility::paintHeaderContent_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QString>("header");
    QTest::newRow("light") << false << "Mount Point";
    QTest::newRow("dark") << true << "Number of Items";
    QTest::newRow("empty header") << false << "";
}

void TestBMUtility::paintHeaderContent()
{
    QFETCH(bool, dark);
    QFETCH(QString, header);
    FakePlatform fake;
    // The test expects white ink on black in dark mode and black ink on white otherwise.
    fake.appearance.dark = dark;
    QTreeWidget list;
    list.setColumnCount(2);
    list.setHeaderLabels({QStringLiteral("first"), header});

    const QColor background = dark ? QColor(Qt::black) : QColor(Qt::white);
    const QColor ink = dark ? QColor(Qt::white) : QColor(Qt::black);
    // The image is filled with the background, so any pixel of another colour was painted by the
    // call.
    QImage image(300, 40, QImage::Format_RGB32);
    image.fill(background);
    const QRect cell(50, 5, 200, 30);
    {
        QPainter g(&image);
        QFont font = g.font();
        // Without antialiasing each painted pixel is exactly the ink colour; blended edge pixels
        // would fail the comparison below.
        font.setStyleStrategy(QFont::NoAntialias);
        g.setFont(font);
        // Section 1 is the second label, the header under test, and the call must return true.
        QVERIFY(BMUtility::PaintHeaderContent(g, cell, 1, &list));
    }
    // The ink's bounding box, which lies inside the cell and is centred across it.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (QColor(image.pixel(x, y)) != background) {
                QCOMPARE(QColor(image.pixel(x, y)), ink);
                box |= QRect(x, y, 1, 1);
            }
    if (header.isEmpty()) {
        // An empty header paints nothing at all.
        QVERIFY(box.isNull());
        return;
    }
    QVERIFY(cell.contains(box));
    // The text must be centred within three pixels; on failure the box's left edge is printed.
    QVERIFY2(qAbs(box.center().x() - cell.center().x()) <= 3, qPrintable(QString::number(box.x())));
}

QTEST_MAIN(TestBMUtility)
#include "tst_bmutility.moc"

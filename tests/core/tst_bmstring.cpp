/*
 * Checks BMString's string helpers with Qt Test. A data-driven table of format strings, argument
 * lists and expected results drives FormatString. Each row also gives the argument list
 * FormatString should leave behind, because the call can change the list it is given. Two further
 * slots check that inserted text is not scanned again, and cover the append, join and
 * character-search helpers.
 */
#include "core/BMString.h"

#include <QTest>

class TestBMString : public QObject
{
    Q_OBJECT
private slots:
    void formatString_data();
    void formatString();
    void formatStringDoesNotRefillArguments();
    void appendCatFind();
};

void TestBMString::formatString_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QStringList>("argsAfter");

    // A %s or %S mark takes the next argument; when every argument is used, the list comes back
    // empty.
    QTest::newRow("one mark") << "cd %s" << QStringList{"/home/demo"} << "cd /home/demo"
                              << QStringList{};
    QTest::newRow("detail") << "%s : %s" << QStringList{"x", "7"} << "x : 7" << QStringList{};
    QTest::newRow("upper-case marks") << "%S %S" << QStringList{"a", "b"} << "a b" << QStringList{};
    QTest::newRow("mixed case") << "%s/%S.app" << QStringList{"/A", "T"} << "/A/T.app"
                                << QStringList{};
    // Worked case: a and b fill the two marks, and the single leftover c is added to the end,
    // giving a/b.appc.
    QTest::newRow("one extra appended")
        << "%s/%s.app" << QStringList{"a", "b", "c"} << "a/b.appc" << QStringList{};
    // With two or more leftovers the result is an empty string and the argument list is left as it
    // was.
    QTest::newRow("two extra: empty, list kept")
        << "%s/%s.app" << QStringList{"a", "b", "c", "d"} << "" << QStringList{"a", "b", "c", "d"};
    // A mark with no argument left is replaced by nothing, so the second %s vanishes.
    QTest::newRow("missing argument dropped")
        << "'%s%s' " << QStringList{"x"} << "'x' " << QStringList{};
    QTest::newRow("no marks, no args") << "plain" << QStringList{} << "plain" << QStringList{};
    QTest::newRow("no marks, one arg") << "plain" << QStringList{"+"} << "plain+" << QStringList{};
    QTest::newRow("no marks, two args")
        << "plain" << QStringList{"a", "b"} << "" << QStringList{"a", "b"};
    QTest::newRow("about item without mark")
        << "About Quillmere" << QStringList{"(Ver. 2.05.0 Build 155)"}
        << "About Quillmere(Ver. 2.05.0 Build 155)" << QStringList{};
    // Only s or S after a percent makes a mark; %d, and a percent followed by a blank, are kept as
    // text.
    QTest::newRow("lone percent is text")
        << "100% %d %s" << QStringList{"x"} << "100% %d x" << QStringList{};
    // U+017F must not be taken for s, even though its upper case is S.
    QTest::newRow("long s is no mark") << QString::fromUtf8("a%\u017f b %s") << QStringList{"x"}
                                       << QString::fromUtf8("a%\u017f b x") << QStringList{};
    QTest::newRow("long s beside a mark") << QString::fromUtf8("%\u017f%S") << QStringList{"x", "y"}
                                          << QString::fromUtf8("%\u017fxy") << QStringList{};
    QTest::newRow("percent at the end") << "a%" << QStringList{} << "a%" << QStringList{};
    // With no arguments at all, both marks vanish and only the text between them is left.
    QTest::newRow("marks at both ends") << "%s-%s" << QStringList{} << "-" << QStringList{};
    QTest::newRow("version") << "(Ver. %s.%s.%s Build %s)" << QStringList{"2", "05", "0", "155"}
                             << "(Ver. 2.05.0 Build 155)" << QStringList{};
}

void TestBMString::formatString()
{
    QFETCH(QString, format);
    QFETCH(QStringList, args);
    QFETCH(QString, expected);
    QFETCH(QStringList, argsAfter);
    QCOMPARE(BMString::FormatString(format, args), expected);
    QCOMPARE(args, argsAfter);
}

void TestBMString::formatStringDoesNotRefillArguments()
{
    QStringList args{"%s", "y"};
    // Inserted text is not scanned again: the %s from the first argument stays literal, and the
    // second mark still gets y.
    QCOMPARE(BMString::FormatString(QStringLiteral("[%s][%s]"), args), QStringLiteral("[%s][y]"));
}

void TestBMString::appendCatFind()
{
    QString t = QStringLiteral("ab");
    BMString::AppendString(t, {QStringLiteral("c"), QStringLiteral("d")});
    QCOMPARE(t, QStringLiteral("abcd"));
    // An empty list leaves the string unchanged.
    BMString::AppendString(t, {});
    QCOMPARE(t, QStringLiteral("abcd"));

    // Joining nothing gives an empty string.
    QCOMPARE(BMString::CatStrFromArray({}), QString());
    QCOMPARE(BMString::CatStrFromArray({"a", " ", "b"}), QStringLiteral("a b"));

    // FindChar is true when any character of the second string occurs in the first; here the blank
    // matches.
    QVERIFY(BMString::FindChar(QStringLiteral("my host"), QStringLiteral("[ ]`\\")));
    QVERIFY(!BMString::FindChar(QStringLiteral("abc"), QStringLiteral("xyz")));
    // The match ignores case, so b finds B.
    QVERIFY(BMString::FindChar(QStringLiteral("ABC"), QStringLiteral("b")));
    // An empty set of characters never matches.
    QVERIFY(!BMString::FindChar(QStringLiteral("abc"), QString()));
}

QTEST_GUILESS_MAIN(TestBMString)
#include "tst_bmstring.moc"

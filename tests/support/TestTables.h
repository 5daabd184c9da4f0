#pragma once
// Tables of test cases shared by more than one test.

#include <QRect>
#include <QString>
#include <QTest>

namespace TestTables {

// One row of a control-placement table, whose columns are "name" (QString),
// "className" (QString) and "geometry" (QRect).
inline void ControlRow(const char* name, const char* className, int x, int y, int w, int h)
{
    QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(className)
                        << QRect(x, y, w, h);
}

// The keys that remove the selected server from the list: Command with
// Backspace (8) or Delete (127), and only while a row is selected. Columns
// "command" (bool), "key" (int), "selected" (bool) and "removes" (bool).
inline void RemovalKeyRows()
{
    QTest::addColumn<bool>("command");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<bool>("removes");
    QTest::newRow("cmd+backspace, selected") << true << 8 << true << true;
    QTest::newRow("cmd+delete, selected") << true << 127 << true << true;
    QTest::newRow("cmd+backspace, nothing selected") << true << 8 << false << false;
    QTest::newRow("cmd+delete, nothing selected") << true << 127 << false << false;
    QTest::newRow("backspace alone") << false << 8 << true << false;
    QTest::newRow("delete alone") << false << 127 << true << false;
    QTest::newRow("cmd+other key") << true << int('x') << true << false;
    QTest::newRow("cmd+letter a") << true << int('a') << true << false;
}

} // namespace TestTables

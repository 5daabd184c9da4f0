// Alternating rows, header routing and the directory listing.

#include "FakePlatform.h"
#include "panels/AltBGColor_ListBox.h"
#include "panels/DirectoryListBox.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QTest>

namespace {

// Records, in call order, each column index the header passes to Event_PaintHeaderContent, then
// paints through the base class so the header looks unchanged.
class HeaderRecorder : public AltBGColor_ListBox
{
public:
    // Repaints can add the same index more than once, so the test sorts and removes repeats before
    // comparing.
    QList<int> columns;
    bool Event_PaintHeaderContent(QPainter& g, const QSize& cell, int column) override
    {
        columns << column;
        return AltBGColor_ListBox::Event_PaintHeaderContent(g, cell, column);
    }
};

// The colour painted at the right end of a row, where no text is drawn.
QColor rowColour(const QImage& image, const QTreeWidget& list, int row)
{
    // visualItemRect is in viewport coordinates, the same ones as the viewport grab, so the
    // rectangle indexes the image directly; two pixels in from the right edge stays inside the
    // row.
    const QRect r = list.visualItemRect(list.topLevelItem(row));
    return image.pixelColor(r.right() - 2, r.center().y());
}

// Creates the folder and any missing parents, then fills it with `items` empty files. The first
// file is ".hidden", so items 3 gives ".hidden", "item1" and "item2", and items 0 leaves the
// folder empty.
void makeFolder(const QString& path, int items)
{
    QVERIFY(QDir().mkpath(path));
    for (int i = 0; i < items; ++i) {
        // One of them hidden: hidden items count too.
        QFile f(path + (i == 0 ? QStringLiteral("/.hidden") : QStringLiteral("/item%1").arg(i)));
        // Opening for writing creates the empty file; a failure here marks the test failed but
        // only returns from this helper.
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
}

// Flattens each row to "first column|second column" and sorts, so comparisons do not depend on the
// order the list filled its rows in.
QStringList rows(const QTreeWidget& list)
{
    QStringList out;
    for (int i = 0; i < list.topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = list.topLevelItem(i);
        out << item->text(0) + QLatin1Char('|') + item->text(1);
    }
    out.sort();
    return out;
}

} // namespace

class TestListBoxes : public QObject
{
    Q_OBJECT
private slots:
    void rowsAlternateWithTheAppearance();
    void headerCellsArePaintedByTheList();
    void baseDirGetsSlashes_data();
    void baseDirGetsSlashes();
    void listsChildrenWithCountsAndSkipList();
    void emptySkipListListsEverything();
    void missingBaseLeavesRows();
};

void TestListBoxes::rowsAlternateWithTheAppearance()
{
    FakePlatform fake;
    // Three rows with blank text, so only the row backgrounds are painted at the sampled points.
    AltBGColor_ListBox list;
    list.setColumnCount(2);
    for (int i = 0; i < 3; ++i)
        list.addTopLevelItem(new QTreeWidgetItem(QStringList{QString(), QString()}));
    list.resize(300, 200);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    // No row may be selected, or the selection colour would replace the row background.
    list.clearSelection();

    // The same shown list is grabbed under light and then dark appearance without being rebuilt,
    // so row colours must be looked up at paint time: rows 0 and 2 use the primary colour, row 1
    // the secondary.
    for (const bool dark : {false, true}) {
        fake.appearance.dark = dark;
        const QColor even = fake.appearance.namedColor("contentBackgroundColor");
        const QColor odd = fake.appearance.namedColor("secondaryContentBackgroundColor");
        // If both names gave the same colour, the alternation checks below would pass trivially.
        QVERIFY(even != odd);
        const QImage image = list.viewport()->grab().toImage();
        QCOMPARE(rowColour(image, list, 0), even);
        QCOMPARE(rowColour(image, list, 1), odd);
        QCOMPARE(rowColour(image, list, 2), even);
    }
}

void TestListBoxes::headerCellsArePaintedByTheList()
{
    FakePlatform fake;
    HeaderRecorder list;
    list.setHeaderLabels({QStringLiteral("Mount Point"), QStringLiteral("Number of Items")});
    list.resize(300, 200);
    // Grabbing the header paints its sections without the list ever being shown.
    list.header()->grab();
    std::sort(list.columns.begin(), list.columns.end());
    list.columns.erase(std::unique(list.columns.begin(), list.columns.end()), list.columns.end());
    // Both labelled columns went through the overridden header painting.
    QCOMPARE(list.columns, (QList<int>{0, 1}));
}

// A slash is added in front and at the end only where one is missing, so all four spellings of
// Volumes store "/Volumes/", and the empty text becomes "/".
void TestListBoxes::baseDirGetsSlashes_data()
{
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("stored");
    QTest::newRow("bare word") << "Volumes"
                               << "/Volumes/";
    QTest::newRow("leading slash") << "/Volumes"
                                   << "/Volumes/";
    QTest::newRow("both slashes") << "/Volumes/"
                                  << "/Volumes/";
    QTest::newRow("trailing only") << "Volumes/"
                                   << "/Volumes/";
    QTest::newRow("deeper") << "/home/u/Mounts"
                            << "/home/u/Mounts/";
    QTest::newRow("empty") << ""
                           << "/";
}

void TestListBoxes::baseDirGetsSlashes()
{
    QFETCH(QString, given);
    QFETCH(QString, stored);
    DirectoryListBox list;
    // The base directory before any SetBaseDir call.
    QCOMPARE(list.BaseDirectory(), QStringLiteral("/Volumes/"));
    list.SetBaseDir(given);
    QCOMPARE(list.BaseDirectory(), stored);
}

void TestListBoxes::listsChildrenWithCountsAndSkipList()
{
    FakePlatform fake;
    // A base folder deeper than one level below the root: rows must carry its full path.
    const QString base = fake.scratch() + QStringLiteral("/home/Mounts");

    // One entry to create under the base folder: items is the number of files put inside it,
    // counting the hidden one, and listed says whether a row is expected for it.
    struct Child
    {
        const char* name;
        int items; // -1: a plain file
        bool listed;
    };
    // Read together, the listed flags mean an entry is skipped when its name contains a skip-list
    // text, ignoring letter case, so "com.Apple.Stuff" matches "com.apple".
    const Child children[] = {
        {"Data", 3, true},
        {"EmptyDir", 0, true},
        {"notes.txt", -1, true},
        {"Macintosh HD - Data", 2, false}, // contains "Macintosh HD"
        {"PhotosBackup", 1, true},         // " Backup" needs its blank
        {"Photos backup", 1, false},       // blank, other letter case
        {"TimeMachine.local", 1, false},   // "timemachine", any case
        {"MyTIMEMACHINE", 0, false},
        {".Trash", 1, false},
        {"com.Apple.Stuff", 0, false},
    };
    for (const Child& c : children) {
        const QString path = base + QLatin1Char('/') + QString::fromUtf8(c.name);
        if (c.items < 0) {
            // A plain file needs its parent folder, whatever order the table lists entries in.
            QDir().mkpath(base);
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("x");
        } else {
            makeFolder(path, c.items);
        }
    }
    // A link to a folder is followed for the count.
    QVERIFY(QFile::link(base + QStringLiteral("/Data"), base + QStringLiteral("/LinkToData")));

    DirectoryListBox list;
    // The skip list is set before searching, so it applies to this search.
    list.SetExclusiveList({QStringLiteral("Macintosh HD"), QStringLiteral("com.apple"),
                           QStringLiteral(" Backup"), QStringLiteral("timemachine"),
                           QStringLiteral(".Trash")});
    list.SetBaseDir(base);
    list.SearchDirectory();

    QStringList expected;
    for (const Child& c : children) {
        if (!c.listed)
            continue;
        // The count column reads "Empty" for anything under one item, both the plain file (-1) and
        // the empty folder (0); "Data" with 3 items gives ".../Data|3".
        expected << base + QLatin1Char('/') + QString::fromUtf8(c.name) + QLatin1Char('|') +
                        (c.items < 1 ? QStringLiteral("Empty") : QString::number(c.items));
    }
    // The link is not in the table; it is expected with the 3 items of the folder it points to.
    expected << base + QStringLiteral("/LinkToData|3");
    expected.sort();
    QCOMPARE(rows(list), expected);

    // Each row carries its child's path; a second search gives the same rows.
    for (int i = 0; i < list.topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = list.topLevelItem(i);
        // Each row stores the same full path it displays, under Qt::UserRole.
        QCOMPARE(item->data(0, Qt::UserRole).toString(), item->text(0));
    }
    // Searching again replaces the rows instead of adding to them; duplicates would make the
    // sorted lists differ.
    list.SearchDirectory();
    QCOMPARE(rows(list), expected);
    QCOMPARE(list.selectionMode(), QAbstractItemView::SingleSelection);
}

// Without SetExclusiveList nothing is skipped: names the earlier test skipped are listed here, and
// ".Trash" shows "Empty" for its 0 items.
void TestListBoxes::emptySkipListListsEverything()
{
    FakePlatform fake;
    const QString base = fake.scratch() + QStringLiteral("/v");
    makeFolder(base + QStringLiteral("/Macintosh HD"), 1);
    makeFolder(base + QStringLiteral("/.Trash"), 0);
    DirectoryListBox list;
    list.SetBaseDir(base);
    list.SearchDirectory();
    QCOMPARE(rows(list), (QStringList{base + QStringLiteral("/.Trash|Empty"),
                                      base + QStringLiteral("/Macintosh HD|1")}));
}

// Searching a base folder that does not exist keeps the rows of the previous search rather than
// clearing them.
void TestListBoxes::missingBaseLeavesRows()
{
    FakePlatform fake;
    const QString base = fake.scratch() + QStringLiteral("/v");
    makeFolder(base + QStringLiteral("/A"), 1);
    DirectoryListBox list;
    list.SetBaseDir(base);
    list.SearchDirectory();
    QCOMPARE(list.topLevelItemCount(), 1);
    list.SetBaseDir(fake.scratch() + QStringLiteral("/missing"));
    list.SearchDirectory();
    QCOMPARE(rows(list), QStringList{base + QStringLiteral("/A|1")});
}

QTEST_MAIN(TestListBoxes)
#include "tst_listboxes.moc"

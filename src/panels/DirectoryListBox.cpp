#include "panels/DirectoryListBox.h"

#include "platform/FolderListing.h"

#include <QDir>
#include <QFileInfo>

DirectoryListBox::DirectoryListBox(QWidget* parent) : AltBGColor_ListBox(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setColumnCount(2);
}

QString DirectoryListBox::EmptyText()
{
    return QStringLiteral("Empty");
}

QString DirectoryListBox::UnknownText()
{
    return QStringLiteral("?");
}

void DirectoryListBox::SetBaseDir(const QString& path)
{
    QString dir = path;
    if (!dir.startsWith(QLatin1Char('/')))
        dir.prepend(QLatin1Char('/'));
    if (!dir.endsWith(QLatin1Char('/')))
        dir.append(QLatin1Char('/'));
    mBaseDirectory = dir;
}

void DirectoryListBox::SetExclusiveList(const QStringList& list)
{
    mExclusiveList = list;
}

bool DirectoryListBox::CheckSkipList(const QString& name, const QStringList& list)
{
    for (const QString& entry : list) {
        if (name.contains(entry, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

void DirectoryListBox::SearchDirectory()
{
    const QFileInfo base(mBaseDirectory);
    if (!base.exists())
        return;
    clear();

    QStringList paths;
    QStringList names;
    for (const QString& name : FolderListing::Names(mBaseDirectory)) {
        if (CheckSkipList(name, mExclusiveList))
            continue;
        names << name;
        paths << QDir(mBaseDirectory).filePath(name);
    }
    // A child that does not answer in time (a hung mount) shows UnknownText.
    const QList<qsizetype> counts = FolderListing::ItemCounts(paths, CountLimitMs);
    for (qsizetype i = 0; i < names.size(); ++i) {
        const qsizetype count = counts.at(i);
        const QString items = count == FolderListing::Unknown ? UnknownText()
                              : count < 1                     ? EmptyText()
                                                              : QString::number(count);
        // The row's path is the base folder as given followed by the child's name.
        auto* row = new QTreeWidgetItem(QStringList{mBaseDirectory + names.at(i), items});
        row->setData(0, Qt::UserRole, paths.at(i));
        addTopLevelItem(row);
    }
}

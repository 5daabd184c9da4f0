#include "panels/DirectoryListBox.h"

#include "platform/FolderListing.h"
#include "platform/NativeText.h"

#include <QFile>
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

    // A name is kept as the file system gives it: one that is not UTF-8 is
    // shown readably, and the row's tag still names the folder itself.
    const QByteArray nativeBase = QFile::encodeName(mBaseDirectory);
    QList<QByteArray> paths;
    QStringList names;
    for (const QByteArray& name : FolderListing::Names(mBaseDirectory)) {
        const QString shown = NativeText::Readable(name);
        if (CheckSkipList(shown, mExclusiveList))
            continue;
        names << shown;
        paths << nativeBase + name;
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

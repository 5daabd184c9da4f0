#include "panels/DirectoryListBox.h"

#include <QDir>
#include <QFileInfo>

namespace {
constexpr QDir::Filters kAllChildren =
    QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System;
}

DirectoryListBox::DirectoryListBox(QWidget* parent) : AltBGColor_ListBox(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setColumnCount(2);
}

QString DirectoryListBox::EmptyText()
{
    return QStringLiteral("Empty");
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

    const QFileInfoList children = QDir(mBaseDirectory).entryInfoList(kAllChildren, QDir::Unsorted);
    for (const QFileInfo& child : children) {
        if (CheckSkipList(child.fileName(), mExclusiveList))
            continue;
        // Links are followed: a link to a folder counts the folder's items.
        qsizetype count = 0;
        if (child.isDir())
            count = QDir(child.filePath()).entryList(kAllChildren).size();
        const QString items = count < 1 ? EmptyText() : QString::number(count);
        // The row's path is the base folder as given followed by the child's name.
        auto* row = new QTreeWidgetItem(QStringList{mBaseDirectory + child.fileName(), items});
        row->setData(0, Qt::UserRole, child.filePath());
        addTopLevelItem(row);
    }
}

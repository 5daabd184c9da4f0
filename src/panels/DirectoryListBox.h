#pragma once
// Lists the children of a base folder: one row per child whose name contains
// no entry of the skip list, with the child's path and its number of items.

#include "panels/AltBGColor_ListBox.h"

#include <QStringList>

class DirectoryListBox : public AltBGColor_ListBox
{
    Q_OBJECT
public:
    explicit DirectoryListBox(QWidget* parent = nullptr);

    // Stores path with one leading and one trailing "/" added where missing.
    void SetBaseDir(const QString& path);
    // Names containing any of these (letter case ignored) are not listed.
    void SetExclusiveList(const QStringList& list);
    // Refills the rows from the base folder; leaves them as they are when the
    // folder does not exist. Each row's tag (Qt::UserRole of column 0) is the
    // child's path as bytes, as the file system gives them; column 0 shows it
    // readably (see NativeText::Readable). The children are counted on worker
    // threads, so a mount that no longer answers holds the list up for
    // CountLimitMs at most, and not at all while its count from an earlier
    // refill is still stuck: it shows UnknownText at once (see
    // FolderListing::ItemCounts).
    void SearchDirectory();

    QString BaseDirectory() const { return mBaseDirectory; }

    // Column 1's text for a child without items.
    static QString EmptyText();
    // Column 1's text for a child whose items could not be counted in time.
    static QString UnknownText();
    // How long a refill waits for the item counts, in all.
    static constexpr int CountLimitMs = 1000;

private:
    static bool CheckSkipList(const QString& name, const QStringList& list);

    QString mBaseDirectory = QStringLiteral("/Volumes/");
    QStringList mExclusiveList;
};

/*
 * Every accessor resolves its entry through ItemsMenuBar, so a subclass that overrides it changes
 * where all of them look. When there is no bar, each accessor answers null. Items are found by
 * name across all menus, so an item accessor never names its menu.
 */
#include "core/gui/MenuBarItems.h"

#include "core/gui/MainMenuBar.h"

#include <QAction>
#include <QMenu>

const MainMenuBar* MenuBarItems::ItemsMenuBar() const
{
    // existing() rather than instance(), so a lookup before the bar is built answers null instead
    // of building it.
    return MainMenuBar::existing();
}

QMenu* MenuBarItems::MenuNamed(const QString& name) const
{
    const MainMenuBar* bar = ItemsMenuBar();
    return bar ? bar->Menu(name) : nullptr;
}

QAction* MenuBarItems::ItemNamed(const QString& name) const
{
    const MainMenuBar* bar = ItemsMenuBar();
    return bar ? bar->Item(name) : nullptr;
}

QMenu* MenuBarItems::File() const
{
    return MenuNamed(QStringLiteral("File"));
}

QAction* MenuBarItems::File_SaveAsShell() const
{
    return ItemNamed(QStringLiteral("File_SaveAsShell"));
}

QAction* MenuBarItems::UntitledSeparator() const
{
    return ItemNamed(QStringLiteral("UntitledSeparator"));
}

QAction* MenuBarItems::FileQuit() const
{
    return ItemNamed(QStringLiteral("FileQuit"));
}

QMenu* MenuBarItems::EditMenu() const
{
    return MenuNamed(QStringLiteral("EditMenu"));
}

QAction* MenuBarItems::EditUndo() const
{
    return ItemNamed(QStringLiteral("EditUndo"));
}

QAction* MenuBarItems::EditSeparator1() const
{
    return ItemNamed(QStringLiteral("EditSeparator1"));
}

QAction* MenuBarItems::EditCut() const
{
    return ItemNamed(QStringLiteral("EditCut"));
}

QAction* MenuBarItems::EditCopy() const
{
    return ItemNamed(QStringLiteral("EditCopy"));
}

QAction* MenuBarItems::EditPaste() const
{
    return ItemNamed(QStringLiteral("EditPaste"));
}

QAction* MenuBarItems::EditClear() const
{
    return ItemNamed(QStringLiteral("EditClear"));
}

QAction* MenuBarItems::EditSeparator2() const
{
    return ItemNamed(QStringLiteral("EditSeparator2"));
}

QAction* MenuBarItems::EditSelectAll() const
{
    return ItemNamed(QStringLiteral("EditSelectAll"));
}

QMenu* MenuBarItems::WindowMenu() const
{
    return MenuNamed(QStringLiteral("WindowMenu"));
}

QMenu* MenuBarItems::HelpMenu() const
{
    return MenuNamed(QStringLiteral("HelpMenu"));
}

QAction* MenuBarItems::HelpAboutQuillmere() const
{
    return ItemNamed(QStringLiteral("HelpAboutQuillmere"));
}

QAction* MenuBarItems::HelpAboutQuillmere(int index) const
{
    QAction* item = HelpAboutQuillmere();
    // The index comes from the "index" property that AddItem sets; HelpAboutQuillmere(0) answers
    // null.
    return item && item->property("index").toInt() == index ? item : nullptr;
}

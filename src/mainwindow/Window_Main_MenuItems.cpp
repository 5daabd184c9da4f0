// The main window's accessors of its menu bar's menus and items, each found
// by its name in the menu bar the window holds.

#include "core/gui/MainMenuBar.h"
#include "mainwindow/Window_Main.h"

#include <QAction>
#include <QMenu>

QMenu* Window_Main::MenuNamed(const QString& name) const
{
    // menuBar() would make the window a bar of its own when it has none.
    auto* bar = qobject_cast<MainMenuBar*>(menuWidget());
    return bar ? bar->Menu(name) : nullptr;
}

QAction* Window_Main::MenuItemNamed(const QString& name) const
{
    auto* bar = qobject_cast<MainMenuBar*>(menuWidget());
    return bar ? bar->Item(name) : nullptr;
}

QMenu* Window_Main::File() const
{
    return MenuNamed(QStringLiteral("File"));
}

QAction* Window_Main::File_SaveAsShell() const
{
    return MenuItemNamed(QStringLiteral("File_SaveAsShell"));
}

QAction* Window_Main::UntitledSeparator() const
{
    return MenuItemNamed(QStringLiteral("UntitledSeparator"));
}

QAction* Window_Main::FileQuit() const
{
    return MenuItemNamed(QStringLiteral("FileQuit"));
}

QMenu* Window_Main::EditMenu() const
{
    return MenuNamed(QStringLiteral("EditMenu"));
}

QAction* Window_Main::EditUndo() const
{
    return MenuItemNamed(QStringLiteral("EditUndo"));
}

QAction* Window_Main::EditSeparator1() const
{
    return MenuItemNamed(QStringLiteral("EditSeparator1"));
}

QAction* Window_Main::EditCut() const
{
    return MenuItemNamed(QStringLiteral("EditCut"));
}

QAction* Window_Main::EditCopy() const
{
    return MenuItemNamed(QStringLiteral("EditCopy"));
}

QAction* Window_Main::EditPaste() const
{
    return MenuItemNamed(QStringLiteral("EditPaste"));
}

QAction* Window_Main::EditClear() const
{
    return MenuItemNamed(QStringLiteral("EditClear"));
}

QAction* Window_Main::EditSeparator2() const
{
    return MenuItemNamed(QStringLiteral("EditSeparator2"));
}

QAction* Window_Main::EditSelectAll() const
{
    return MenuItemNamed(QStringLiteral("EditSelectAll"));
}

QMenu* Window_Main::WindowMenu() const
{
    return MenuNamed(QStringLiteral("WindowMenu"));
}

QMenu* Window_Main::HelpMenu() const
{
    return MenuNamed(QStringLiteral("HelpMenu"));
}

QAction* Window_Main::HelpAboutQuillmere() const
{
    return MenuItemNamed(QStringLiteral("HelpAboutQuillmere"));
}

#pragma once
// The accessors of the shared menu bar's menus and items that every window
// with that menu bar has: one per entry, named like the entry and looking it
// up by that name.
//
// On macOS the one menu bar serves whichever window is in front. Elsewhere a
// menu bar sits in one window: the main window holds the shared one, and the
// confirmation dialogs and the search window show none of their own; their
// accessors answer the entries of the shared menu bar all the same.

class MainMenuBar;
class QAction;
class QMenu;
class QString;

class MenuBarItems
{
public:
    QMenu* File() const;
    QAction* File_SaveAsShell() const;
    QAction* UntitledSeparator() const;
    QAction* FileQuit() const;
    QMenu* EditMenu() const;
    QAction* EditUndo() const;
    QAction* EditSeparator1() const;
    QAction* EditCut() const;
    QAction* EditCopy() const;
    QAction* EditPaste() const;
    QAction* EditClear() const;
    QAction* EditSeparator2() const;
    QAction* EditSelectAll() const;
    QMenu* WindowMenu() const;
    QMenu* HelpMenu() const;
    QAction* HelpAboutQuillmere() const;
    // The About item looked up by its name and its index: null for any
    // index but the item's own (1).
    QAction* HelpAboutQuillmere(int index) const;

protected:
    MenuBarItems() = default;
    virtual ~MenuBarItems() = default;
    MenuBarItems(const MenuBarItems&) = delete;
    MenuBarItems& operator=(const MenuBarItems&) = delete;

    // The menu bar the entries are looked up in; null when the window has
    // none. By default the shared menu bar; a lookup never makes one.
    virtual const MainMenuBar* ItemsMenuBar() const;

private:
    QMenu* MenuNamed(const QString& name) const;
    QAction* ItemNamed(const QString& name) const;
};

#pragma once
// The menu-item accessors that every window with the shared menu bar has
// (MenuBarItems): a table with one row per accessor, and the check of a row
// on a window.

#include "core/gui/MainMenuBar.h"
#include "core/gui/MenuBarItems.h"

#include <QAction>
#include <QMenu>
#include <QStringList>
#include <QTest>

namespace MenuItemAccessors {

// An accessor, called on a window.
using Accessor = QObject* (*)(const MenuBarItems&);

// The entries of the shared menu bar, in its order: each menu, then its items.
inline QStringList Entries()
{
    return {"File",          "File_SaveAsShell", "UntitledSeparator", "FileQuit",
            "EditMenu",      "EditUndo",         "EditSeparator1",    "EditCut",
            "EditCopy",      "EditPaste",        "EditClear",         "EditSeparator2",
            "EditSelectAll", "WindowMenu",       "HelpMenu",          "HelpAboutQuillmere"};
}

// Columns "accessor" (Accessor), "entry" (the name of the entry it answers;
// empty when it answers none) and "menu" (the menu that holds the entry;
// empty for a menu). prefix begins each row's name ("add dialog: ").
inline void Rows(const QString& prefix = QString())
{
    QTest::addColumn<Accessor>("accessor");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("menu");
    const auto row = [&prefix](const char* name, Accessor accessor, const char* entry,
                               const char* menu) {
        QTest::newRow(qPrintable(prefix + QLatin1String(name)))
            << accessor << QString::fromLatin1(entry) << QString::fromLatin1(menu);
    };
#define QM_MENU_ROW(Name, Menu)                                                                    \
    row(                                                                                           \
        #Name, [](const MenuBarItems& w) -> QObject* { return w.Name(); }, #Name, Menu)
    QM_MENU_ROW(File, "");
    QM_MENU_ROW(File_SaveAsShell, "File");
    QM_MENU_ROW(UntitledSeparator, "File");
    QM_MENU_ROW(FileQuit, "File");
    QM_MENU_ROW(EditMenu, "");
    QM_MENU_ROW(EditUndo, "EditMenu");
    QM_MENU_ROW(EditSeparator1, "EditMenu");
    QM_MENU_ROW(EditCut, "EditMenu");
    QM_MENU_ROW(EditCopy, "EditMenu");
    QM_MENU_ROW(EditPaste, "EditMenu");
    QM_MENU_ROW(EditClear, "EditMenu");
    QM_MENU_ROW(EditSeparator2, "EditMenu");
    QM_MENU_ROW(EditSelectAll, "EditMenu");
    QM_MENU_ROW(WindowMenu, "");
    QM_MENU_ROW(HelpMenu, "");
    QM_MENU_ROW(HelpAboutQuillmere, "HelpMenu");
#undef QM_MENU_ROW
    // The About item also by its index, which only its own index finds.
    row(
        "HelpAboutQuillmere, index 1",
        [](const MenuBarItems& w) -> QObject* { return w.HelpAboutQuillmere(1); },
        "HelpAboutQuillmere", "HelpMenu");
    row(
        "HelpAboutQuillmere, index 0",
        [](const MenuBarItems& w) -> QObject* { return w.HelpAboutQuillmere(0); }, "", "");
    row(
        "HelpAboutQuillmere, index 2",
        [](const MenuBarItems& w) -> QObject* { return w.HelpAboutQuillmere(2); }, "", "");
}

// The row's accessor, called on window, answers the entry of its name in bar:
// a menu on the bar, or an item of the named menu of the bar.
inline void Check(const MenuBarItems& window, const QWidget* bar)
{
    QFETCH(Accessor, accessor);
    QFETCH(QString, entry);
    QFETCH(QString, menu);
    QVERIFY(qobject_cast<const MainMenuBar*>(bar));
    QObject* found = accessor(window);
    if (entry.isEmpty()) {
        QCOMPARE(found, nullptr);
        return;
    }
    QVERIFY(found);
    QCOMPARE(found->objectName(), entry);
    if (menu.isEmpty()) {
        auto* asMenu = qobject_cast<QMenu*>(found);
        QVERIFY(asMenu);
        QVERIFY(bar->actions().contains(asMenu->menuAction()));
    } else {
        auto* item = qobject_cast<QAction*>(found);
        QVERIFY(item);
        auto* holder = qobject_cast<QMenu*>(item->parent());
        QVERIFY(holder);
        QCOMPARE(holder->objectName(), menu);
        QVERIFY(holder->actions().contains(item));
        QVERIFY(bar->actions().contains(holder->menuAction()));
        QCOMPARE(item->isSeparator(), entry.contains("Separator"));
    }
}

} // namespace MenuItemAccessors

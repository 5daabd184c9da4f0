#pragma once
// The application's one menu bar: File (save as shell script, Quit), Edit (the
// standard editing commands), an empty Window menu and Help (About).
//
// Every menu and item carries an object name by which the program finds it
// (Menu("HelpMenu"), Item("HelpAboutQuillmere")). Items also carry, as
// properties, the shortcut text they were given ("shortcutText", not set on
// separators) and an "index" where they have one. A QMenuBar belongs to one
// window only: the main window owns the shared instance and gives it back
// (Release) when it goes.
//
// A tap of Alt alone leaves the keyboard where it is: Alt is one of the
// Option keys and the key that reveals passwords, so it is tapped often. The
// menus open with the mouse, and their items' shortcuts act as before.

#include "core/gui/SharedWindow.h"

#include <QHash>
#include <QMenuBar>
#include <QPointer>

#include <functional>
#include <memory>

class QAbstractButton;
class QAction;
class QMenu;
class QStyle;

class MainMenuBar : public QMenuBar, public SharedWindow<MainMenuBar>
{
    Q_OBJECT
public:
    // instance(): the shared menu bar, built on the first call. existing():
    // the shared menu bar, or null when none was built yet.

    // Takes the shared menu bar back from a window that is going away, so that
    // it outlives the window.
    static void Release(QWidget* window);

    // A top-level menu by name ("File", "EditMenu", "WindowMenu", "HelpMenu").
    QMenu* Menu(const QString& name) const;
    // An item of any menu by name.
    QAction* Item(const QString& name) const;
    // The File menu's save item.
    QAction* File_SaveAsShell() const;

    // Handler run when the item of that name is chosen; it receives the item's
    // index (0 when it has none) and answers true when it handled the item.
    using MenuHandler = std::function<bool(int index)>;
    void AddMenuHandler(const QString& itemName, MenuHandler handler);

    // The save item follows this button: it is enabled exactly when the button
    // is, checked whenever the button's enabled state changes and each time the
    // menus are about to show. With no button the save item is disabled.
    void FollowSaveButton(QAbstractButton* saveButton);

    // Turns a shortcut text ("Cmd+Q"; "Cmd" is the Command key) into a key sequence.
    static QKeySequence KeySequenceFromShortcutText(const QString& shortcutText);

    // The quit item's work: closes every window (the main window saves its
    // changed list when it closes), then quits when none refused to close.
    static void QuitApplication();

signals:
    // Emitted whenever one of the menus is about to show.
    void MenuBarSelected();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class SharedWindow<MainMenuBar>;
    MainMenuBar();
    ~MainMenuBar() override;

    // The four menus, in order.
    void Untitled0();
    void Untitled1();
    void Untitled2();
    void Untitled3();

    enum class Kind
    {
        Plain,
        Separator,
        Quit,
        ApplicationMenu
    };
    QMenu* AddMenu(const QString& name, const QString& text);
    QAction* AddItem(const QString& menuName, const QString& name, Kind kind, const QString& text,
                     const QString& shortcutText, int index = 0);
    void ItemChosen(QAction* item);
    void UpdateSaveItem();

    QHash<QString, MenuHandler> mHandlers;
    // Held as a plain object: it is compared with watched objects also while
    // it is being destroyed.
    QPointer<QObject> mSaveButton;
    bool mFollowingSaveButton = false;
    // The application's style without the menu bar's Alt navigation.
    std::unique_ptr<QStyle> mStyle;
};

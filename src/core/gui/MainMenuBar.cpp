/*
 * Builds the shared menu bar in its constructor, one menu after another. Each item carries an
 * object name, an "index" and its shortcut text, and is found again by name. Choosing any
 * non-separator item runs the handler registered under its name in mHandlers, with the item's
 * index. Opening any menu emits MenuBarSelected and brings the save item back in line with the
 * followed button; the event filter does the same whenever that button's enabled state changes.
 * Edit items act on the focused widget through EditFocused, and Quit goes through QuitApplication.
 */
#include "core/gui/MainMenuBar.h"

#include "core/TextStrings.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>
#include <QTextEdit>

namespace {
// A menu of the bar. A separator's text ("-") only names its kind: the menu
// draws it as a bare line, as it draws a separator without text.
class BarMenu : public QMenu
{
public:
    BarMenu(const QString& title, QWidget* parent) : QMenu(title, parent) {}

protected:
    void initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const override
    {
        // The base fills the text from the action, so a separator would get "-"; clearing it
        // afterwards makes it draw as a plain line.
        QMenu::initStyleOption(option, action);
        if (action && action->isSeparator())
            option->text.clear();
    }
};

// The application's style, but a tap of Alt alone does not put the keyboard
// on the menu bar.
class NoAltTapStyle : public QProxyStyle
{
public:
    // Builds a fresh base style from the factory under the current style's name, so the
    // application's style itself is never wrapped.
    NoAltTapStyle() : QProxyStyle(QApplication::style()->name()) {}

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        // Zero switches off the hint, so Alt alone never activates the bar.
        if (hint == SH_MenuBar_AltKeyNavigation)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// The standard editing commands act on the widget that has the keyboard
// focus. Commands that change text leave a read-only field as it is (Qt's own
// cut, paste, delete and undo do not look), and Delete removes the selection
// only.
void EditFocused(const char* slot)
{
    QWidget* focus = QApplication::focusWidget();
    if (!focus)
        return;
    // Delete is handled below rather than by name, because only line edits have a del slot.
    const bool del = qstrcmp(slot, "del") == 0;
    const bool changesText = del || qstrcmp(slot, "cut") == 0 || qstrcmp(slot, "paste") == 0 ||
                             qstrcmp(slot, "undo") == 0;
    // Line edits, text edits and plain text edits all carry the property.
    if (changesText && focus->property("readOnly").toBool())
        return;
    if (!del) {
        // Called by name on whatever has the focus; when that widget lacks the slot, invokeMethod
        // answers false and nothing happens.
        QMetaObject::invokeMethod(focus, slot);
        return;
    }
    if (auto* edit = qobject_cast<QLineEdit*>(focus)) {
        // Without this check, del() on a line edit would remove the character right of the cursor
        // when nothing is selected.
        if (edit->hasSelectedText())
            edit->del();
    } else if (auto* text = qobject_cast<QTextEdit*>(focus)) {
        text->textCursor().removeSelectedText();
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(focus)) {
        plain->textCursor().removeSelectedText();
    }
}
} // namespace

void MainMenuBar::Release(QWidget* window)
{
    MainMenuBar* bar = existing();
    // Only the window that currently parents the bar can release it. Clearing the parent keeps the
    // window's deletion from deleting the bar along with its children.
    if (bar && window && bar->parentWidget() == window)
        bar->setParent(nullptr);
}

MainMenuBar::MainMenuBar()
{
    setObjectName(QStringLiteral("MainMenuBar"));
    // The style is kept in mStyle because setStyle does not take ownership of it.
    mStyle = std::make_unique<NoAltTapStyle>();
    setStyle(mStyle.get());
    Untitled0();
    Untitled1();
    Untitled2();
    Untitled3();
    // No button is followed yet, so this starts the save item disabled.
    UpdateSaveItem();
}

MainMenuBar::~MainMenuBar()
{
    // The bar lets go of its style before the style goes.
    setStyle(nullptr);
}

void MainMenuBar::Untitled0()
{
    AddMenu(QStringLiteral("File"), Strings::Menu_File());
    const QString menu = QStringLiteral("File");
    // Both "Cmd" parts map to Control, so "Cmd+Cmd+S" gives Ctrl+S.
    AddItem(menu, QStringLiteral("File_SaveAsShell"), Kind::Plain, Strings::File_SaveShell(),
            QStringLiteral("Cmd+Cmd+S"));
    AddItem(menu, QStringLiteral("UntitledSeparator"), Kind::Separator, QStringLiteral("-"),
            QString());
    // AddItem also routes this item through ItemChosen, so a handler registered under "FileQuit"
    // would run alongside the quit.
    QAction* quit = AddItem(menu, QStringLiteral("FileQuit"), Kind::Quit, QStringLiteral("&Quit"),
                            QStringLiteral("Cmd+Q"));
    // Qt's own quit leaves the windows open, so their closing would never run.
    connect(quit, &QAction::triggered, this, [] { QuitApplication(); });
}

void MainMenuBar::Untitled1()
{
    const QString menu = QStringLiteral("EditMenu");
    AddMenu(menu, Strings::Menu_Edit());
    struct EditItem
    {
        const char* name;
        const char* text;
        const char* shortcut;
        const char* slot;
    };
    // A null slot marks a separator row. Delete's empty shortcut text parses to no key sequence.
    static const EditItem items[] = {
        {"EditUndo", "&Undo", "Cmd+Z", "undo"},
        {"EditSeparator1", "-", nullptr, nullptr},
        {"EditCut", "Cu&t", "Cmd+X", "cut"},
        {"EditCopy", "&Copy", "Cmd+C", "copy"},
        {"EditPaste", "&Paste", "Cmd+V", "paste"},
        {"EditClear", "&Delete", "", "del"},
        {"EditSeparator2", "-", nullptr, nullptr},
        {"EditSelectAll", "Select &All", "Cmd+A", "selectAll"},
    };
    for (const EditItem& e : items) {
        const bool separator = e.slot == nullptr;
        QAction* item =
            AddItem(menu, QString::fromLatin1(e.name), separator ? Kind::Separator : Kind::Plain,
                    QString::fromLatin1(e.text), QString::fromLatin1(e.shortcut));
        if (!separator) {
            const char* slot = e.slot;
            // The captured pointer refers to a static string literal, so it outlives the
            // connection.
            connect(item, &QAction::triggered, this, [slot] { EditFocused(slot); });
        }
    }
}

void MainMenuBar::Untitled2()
{
    AddMenu(QStringLiteral("WindowMenu"), Strings::Menu_Window());
}

void MainMenuBar::Untitled3()
{
    AddMenu(QStringLiteral("HelpMenu"), QStringLiteral("&Help"));
    // The About item is the only one given index 1, which ItemChosen passes to the handler
    // registered under its name.
    AddItem(QStringLiteral("HelpMenu"), QStringLiteral("HelpAboutQuillmere"), Kind::ApplicationMenu,
            AboutWindowStrings::About(), QString(), 1);
}

QMenu* MainMenuBar::AddMenu(const QString& name, const QString& text)
{
    // The menu is a direct child of the bar, which is what Menu() searches.
    auto* menu = new BarMenu(text, this);
    menu->setObjectName(name);
    menu->menuAction()->setProperty("shortcutText", QString());
    addMenu(menu);
    // Every menu re-syncs the save item as it opens, in case a change of the button's state was
    // missed.
    connect(menu, &QMenu::aboutToShow, this, [this] {
        emit MenuBarSelected();
        UpdateSaveItem();
    });
    return menu;
}

QAction* MainMenuBar::AddItem(const QString& menuName, const QString& name, Kind kind,
                              const QString& text, const QString& shortcutText, int index)
{
    QMenu* menu = Menu(menuName);
    // The item is a direct child of its menu, which is what Item() searches.
    auto* item = new QAction(text, menu);
    item->setObjectName(name);
    item->setProperty("index", index);
    switch (kind) {
    case Kind::Separator:
        item->setSeparator(true);
        break;
    case Kind::Quit:
        item->setMenuRole(QAction::QuitRole);
        break;
    case Kind::ApplicationMenu:
        item->setMenuRole(QAction::AboutRole);
        break;
    case Kind::Plain:
        item->setMenuRole(QAction::NoRole);
        break;
    }
    // Separators get neither a shortcut nor a route to a handler.
    if (kind != Kind::Separator) {
        item->setProperty("shortcutText", shortcutText);
        item->setShortcut(KeySequenceFromShortcutText(shortcutText));
        // Edit items are routed here too, so a registered handler runs as well as EditFocused.
        connect(item, &QAction::triggered, this, [this, item] { ItemChosen(item); });
    }
    menu->addAction(item);
    return item;
}

QMenu* MainMenuBar::Menu(const QString& name) const
{
    return findChild<QMenu*>(name, Qt::FindDirectChildrenOnly);
}

QAction* MainMenuBar::Item(const QString& name) const
{
    // Searches the menus in bar order and answers the first item with that name.
    for (QAction* top : actions()) {
        if (QMenu* menu = top->menu()) {
            if (auto* item = menu->findChild<QAction*>(name, Qt::FindDirectChildrenOnly))
                return item;
        }
    }
    return nullptr;
}

QAction* MainMenuBar::File_SaveAsShell() const
{
    return Item(QStringLiteral("File_SaveAsShell"));
}

void MainMenuBar::AddMenuHandler(const QString& itemName, MenuHandler handler)
{
    mHandlers.insert(itemName, std::move(handler));
}

void MainMenuBar::ItemChosen(QAction* item)
{
    const auto it = mHandlers.constFind(item->objectName());
    // An unregistered name or an empty function does nothing, and the handler's true or false
    // answer is ignored.
    if (it != mHandlers.constEnd() && it.value())
        it.value()(item->property("index").toInt());
}

void MainMenuBar::FollowSaveButton(QAbstractButton* saveButton)
{
    // The previous button stops driving the save item before the new one is followed.
    if (mSaveButton) {
        mSaveButton->removeEventFilter(this);
        disconnect(mSaveButton, &QObject::destroyed, this, nullptr);
    }
    mSaveButton = saveButton;
    if (saveButton) {
        saveButton->installEventFilter(this);
        // When the button is destroyed, the re-sync finds no button and disables the save item.
        connect(saveButton, &QObject::destroyed, this, [this] { UpdateSaveItem(); });
    }
    UpdateSaveItem();
}

bool MainMenuBar::eventFilter(QObject* watched, QEvent* event)
{
    // Compared as plain objects: events also arrive while the watched button
    // is being destroyed, when it is no longer a button.
    if (mSaveButton && watched == mSaveButton.data() && event->type() == QEvent::EnabledChange)
        UpdateSaveItem();
    // Events are only watched, never consumed, so the button behaves as usual.
    return QMenuBar::eventFilter(watched, event);
}

void MainMenuBar::UpdateSaveItem()
{
    // qobject_cast finds no button in one that is being destroyed.
    const auto* button = qobject_cast<QAbstractButton*>(mSaveButton.data());
    if (QAction* save = File_SaveAsShell())
        save->setEnabled(button && button->isEnabled());
}

QKeySequence MainMenuBar::KeySequenceFromShortcutText(const QString& shortcutText)
{
    // "Cmd+Q" splits into ["Cmd", "Q"]; empty parts are dropped, so an empty text answers an empty
    // sequence.
    const QStringList parts = shortcutText.split(QLatin1Char('+'), Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return QKeySequence();
    Qt::KeyboardModifiers modifiers;
    // Every part but the last is a modifier, trimmed and compared without regard to case; unknown
    // names are ignored.
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        const QString m = parts.at(i).trimmed().toLower();
        if (m == QLatin1String("cmd") || m == QLatin1String("ctrl"))
            modifiers |= Qt::ControlModifier;
        else if (m == QLatin1String("shift"))
            modifiers |= Qt::ShiftModifier;
        else if (m == QLatin1String("option") || m == QLatin1String("alt"))
            modifiers |= Qt::AltModifier;
    }
    const QKeySequence key(parts.last().trimmed());
    if (key.isEmpty())
        return QKeySequence();
    // Only the first key of the last part is kept, combined with the collected modifiers: "Cmd+Q"
    // gives Ctrl+Q.
    return QKeySequence(QKeyCombination(modifiers, key[0].key()));
}

void MainMenuBar::QuitApplication()
{
    // Each window receives a close event and may ignore it.
    QApplication::closeAllWindows();
    for (QWidget* w : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = w->windowType();
        // Desktop, popup and tooltip widgets are not windows that could refuse, so they are not
        // counted.
        if (w->isVisible() && type != Qt::Desktop && type != Qt::Popup && type != Qt::ToolTip)
            return; // a window refused to close
    }
    QCoreApplication::quit();
}

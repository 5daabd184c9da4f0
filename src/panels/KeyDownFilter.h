#pragma once
// Gives a text field a key-down handler: every typed key reaches the handler as
// its key text (Backspace 8, Tab 9, Return 13, Escape 27, the arrows 28 to 31,
// Delete 127, Home 1, End 4, Page Up 11, Page Down 12, otherwise the typed
// text), and a handler that answers true swallows the key.
//
// Keys held with Ctrl pass untouched, so the edit shortcuts (copy, paste,
// select all, undo) keep working. Text committed by an input method is put
// through the same handler one character at a time, so it cannot bypass it.

#include <QObject>

#include <functional>

class QKeyEvent;
class QWidget;

class KeyDownFilter : public QObject
{
    Q_OBJECT
public:
    using Handler = std::function<bool(const QString& key)>;

    // Installs itself on field; owned by field.
    KeyDownFilter(QWidget* field, Handler handler);

    static QString KeyText(const QKeyEvent& event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Handler mHandler;
};

#pragma once
// The shared instance of a window class W: instance() answers the window of
// that class that is open now, or makes a new one; a closed window is never
// answered again, so each opening starts from the window's design settings.
// W derives from this, is a QObject with ControlHost's IsClosed(), and makes
// SharedWindow<W> a friend when its constructor is private.

#include <QPointer>

template <typename W> class SharedWindow
{
public:
    // The open window, or a new one when none is open.
    static W* instance()
    {
        if (!sOpen || sOpen->IsClosed())
            sOpen = new W();
        return sOpen;
    }
    // The open window, or null. Never makes one.
    static W* existing() { return sOpen && !sOpen->IsClosed() ? sOpen.data() : nullptr; }

private:
    // Cleared when the window is deleted.
    static inline QPointer<W> sOpen;
};

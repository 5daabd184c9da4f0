#pragma once
// The shared instance of a class W with one instance at a time (a window, a
// dialog, the menu bar): instance() answers the one open now, or makes a new
// one; existing() answers the one open now, or null, and never makes one.
//
// Closed means gone: a closed window is never answered again, even while its
// deletion is still pending, so each opening starts from the window's design
// settings. W is closed once its IsClosed() answers true (windows with an
// open and a close step, see panels/ControlHost.h); a dialog without
// IsClosed() is closed once it has finished. Anything else stays open while
// it exists.
//
// W derives from SharedWindow<W>, is a QObject, and makes SharedWindow<W> a
// friend when its constructor is private. Where W must do more than its
// constructor before it is handed out, it offers OpenShared(): that runs
// right after the constructor, and when it throws, the new instance is
// deleted and the failure propagates to the caller of instance().

#include <QDialog>
#include <QPointer>

#include <type_traits>

template <typename W> class SharedWindow
{
public:
    // The open instance, or a new one when none is open.
    static W* instance()
    {
        if (W* open = existing())
            return open;
        W* made = new W();
        sOpen = made;
        if constexpr (!requires(const W* w) { w->IsClosed(); } && std::is_base_of_v<QDialog, W>) {
            QObject::connect(made, &QDialog::finished, made, [made] {
                if (sOpen == made)
                    sOpen = nullptr;
            });
        }
        if constexpr (requires(W * w) { w->OpenShared(); }) {
            try {
                made->OpenShared();
            } catch (...) {
                sOpen = nullptr;
                delete made;
                throw;
            }
        }
        return made;
    }

    // The open instance, or null. Never makes one.
    static W* existing()
    {
        if constexpr (requires(const W* w) { w->IsClosed(); }) {
            if (sOpen && sOpen->IsClosed())
                return nullptr;
        }
        return sOpen.data();
    }

private:
    // Cleared when the instance is deleted.
    static inline QPointer<W> sOpen;
};

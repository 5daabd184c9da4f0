#pragma once
// Closing the main window quits the application: from then on every event
// loop (a modal dialog's, a wait inside a handler) returns at once. A test
// that goes on after closing one clears that with ForgetQuit().

#include <QCoreApplication>
#include <QTimer>

inline void ForgetQuit()
{
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec(); // leaves the quit request cleared
}

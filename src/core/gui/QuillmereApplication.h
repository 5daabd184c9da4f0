#pragma once
// The platform's application object. Qt has no unhandled-exception event: every
// event is delivered through notify(), so an exception that escapes a handler
// is caught there and reported through App::Event_UnhandledException, after
// which the application ends.

#include <QApplication>

#include <functional>

class QuillmereApplication : public QApplication
{
    Q_OBJECT
public:
    QuillmereApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // Runs work, reporting any exception that escapes it as an unhandled failure.
    // Answers false when a failure was reported.
    static bool runGuarded(const std::function<void()>& work);

    // The exit code used when an unhandled failure ends the application.
    static constexpr int UnhandledExitCode = 70;
};

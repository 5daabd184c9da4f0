#include "core/gui/QuillmereApplication.h"

#include "core/AppException.h"
#include "core/AppVersion.h"
#include "core/gui/App.h"

#include <QDebug>

namespace {
// Saves the changed server list before a failure ends the run; a failure of
// the save itself must not keep the report from being shown.
void saveBeforeTheEnd(App& app)
{
    try {
        app.SaveRegsterServer();
    } catch (...) {
        qCritical("the list of registered servers could not be saved");
    }
}

void reportUnhandled(const QString& message, int errorNumber)
{
    App* app = App::instance();
    bool handled = false;
    if (app) {
        // First, so that the list is kept also when the run is ended while
        // the report is still shown.
        saveBeforeTheEnd(*app);
        handled = app->Event_UnhandledException(message, errorNumber);
    } else
        qCritical().noquote() << message << errorNumber;
    if (!handled)
        QCoreApplication::exit(QuillmereApplication::UnhandledExitCode);
}
} // namespace

QuillmereApplication::QuillmereApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Quillmere"));
    setOrganizationDomain(QStringLiteral("quillmere.example"));
    setApplicationVersion(AppVersion::Dotted());
}

bool QuillmereApplication::notify(QObject* receiver, QEvent* event)
{
    bool result = false;
    runGuarded([&] { result = QApplication::notify(receiver, event); });
    return result;
}

bool QuillmereApplication::runGuarded(const std::function<void()>& work)
{
    try {
        work();
        return true;
    } catch (const AppException& e) {
        reportUnhandled(e.message(), e.errorNumber());
    } catch (const std::exception& e) {
        reportUnhandled(QString::fromLocal8Bit(e.what()), 0);
    }
    return false;
}

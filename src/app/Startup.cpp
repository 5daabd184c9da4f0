#include "app/Startup.h"

#include "app/ImagePluginHold.h"
#include "core/BMString.h"
#include "core/LocalizedText.h"
#include "core/ServerStore.h"
#include "core/gui/App.h"
#include "core/gui/MainMenuBar.h"
#include "core/gui/QuillmereApplication.h"
#include "mainwindow/AboutWindow.h"
#include "mainwindow/Window_Main.h"
#include "platform/RunningCopy.h"
#include "platform/SessionReaper.h"
#include "platform/TerminationSignals.h"
#include "platform/gui/WidgetServices.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>

#include <cstdio>
#include <memory>
#include <optional>
#include <utility>

// The start that found the data folder held by a copy that did not answer;
// "%s" is the folder.
namespace StartupStrings {
QM_TEXT(StartupStrings, CopyNotAnswering,
        "Quillmere is already running for this data folder (%s), but it does not answer. Quit "
        "it, or end it, and start Quillmere again.")
// The start that found the data folder held by a copy it has no private place
// to ask in; "%s" are the folder and the obstacle (below).
QM_TEXT(StartupStrings, CopyUnreachable,
        "Quillmere is already running for this data folder (%s), but it can't be asked to come "
        "to the front: %s. Switch to it yourself. For later starts to bring it to the front, "
        "remove that (or have it removed) or set XDG_RUNTIME_DIR to a folder of your own, then "
        "quit Quillmere and start it again.")
// The copy that runs without a place where later starts could ask it to come
// to the front, on its error output; "%s" are the folder and the obstacle.
QM_TEXT(StartupStrings, NoHandoverPlace,
        "Quillmere: later starts for this data folder (%s) can't bring this copy to the front: "
        "%s. Remove that (or have it removed) or set XDG_RUNTIME_DIR to a folder of your own, "
        "then quit Quillmere and start it again.")
// What stands where that place would be; "%s" are its path and its owner (or
// the system's description of the failure).
QM_TEXT(StartupStrings, PlaceOfOtherUser,
        "the folder %s, where it would listen, belongs to the user %s")
QM_TEXT(StartupStrings, PlaceIsLink, "%s, where its folder would be, is a link (of the user %s)")
QM_TEXT(StartupStrings, PlaceIsNoFolder,
        "%s, where its folder would be, is no folder (it is the user %s's)")
QM_TEXT(StartupStrings, PlaceNotMade, "%s, where it would listen, can't be made (%s)")
} // namespace StartupStrings

namespace {

// The user's data folder, where the registered servers are kept.
QString DataFolder()
{
    return ServerStore::StoreFolder(createFolders()->applicationDataFolder());
}

// What stands where the copy holding the data folder would listen for later
// starts.
QString DescribeObstacle(const RunningCopy::Obstacle& obstacle)
{
    using Kind = RunningCopy::Obstacle::Kind;
    switch (obstacle.kind) {
    case Kind::OtherUsersFolder:
        return BMString::FormatString(StartupStrings::PlaceOfOtherUser(),
                                      {obstacle.place, obstacle.owner});
    case Kind::Link:
        return BMString::FormatString(StartupStrings::PlaceIsLink(),
                                      {obstacle.place, obstacle.owner});
    case Kind::NotAFolder:
        return BMString::FormatString(StartupStrings::PlaceIsNoFolder(),
                                      {obstacle.place, obstacle.owner});
    case Kind::NotMade:
        return BMString::FormatString(StartupStrings::PlaceNotMade(),
                                      {obstacle.place, obstacle.error});
    case Kind::None:
        break;
    }
    return QString();
}

// A later start asked for this copy: its main window comes to the front, and
// a dialog or message that waits on the user comes with it, in front.
void BringToFront()
{
    if (Window_Main* window = Window_Main::existing(); window && window->isVisible()) {
        if (window->isMinimized())
            window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
        window->raise();
        window->activateWindow();
    }
    if (QWidget* modal = QApplication::activeModalWidget()) {
        modal->raise();
        modal->activateWindow();
    }
}

// Creates the application object with its version data and menu bar.
std::unique_ptr<App> NewAppInstance()
{
    auto app = std::make_unique<App>();
    app->SetVersionData();
    app->mMenuBar = MainMenuBar::instance();
    return app;
}

// The two menu items that the application object answers.
void ApplicationAddMenuHandlers()
{
    MainMenuBar* bar = MainMenuBar::instance();
    bar->AddMenuHandler(QStringLiteral("File_SaveAsShell"), [](int) {
        App* app = App::instance();
        return app && app->_File_SaveAsShell_Action();
    });
    bar->AddMenuHandler(QStringLiteral("HelpAboutQuillmere"), [](int index) {
        App* app = App::instance();
        return app && app->_HelpAboutQuillmere_Action(index);
    });
}

// A logout, a shutdown, a closing terminal or Ctrl+C ends the run as the Quit
// item does: every window closes (the main window saves a list still
// changed), the main event loop ends, and the background shell with its
// sessions is closed after it, as after any run. A request that arrives
// before the main event loop runs is acted on once it does (an exit asked for
// earlier would be lost when it starts), except while the opening waits on
// its message (the store could not be read): the message is dismissed, and
// the run ends once the opening is over, without a window. One that comes
// while a window refuses to close (an action of the main window under way)
// asks again.
//
// The user need not be there: from the second request on, nothing waits on
// them any more. The dialogs and messages up then are dismissed, any that
// shows later is dismissed as it shows, and the windows are asked to close
// again; the list was saved as it changed, and the closing save has been
// tried. Once the main event loop has ended, the signals do what they do by
// default, so that a closing that hangs can still be interrupted.
class EndOnRequest : public QObject
{
public:
    EndOnRequest()
    {
        mSignals.emplace();
        QObject::connect(&*mSignals, &TerminationSignals::received, &*mSignals,
                         [this] { Requested(); });
    }

    // Whether the end has been asked for (before the main event loop runs:
    // while the opening waited on its message).
    bool EndRequested() const { return mRequested; }

    // Right before the main event loop runs.
    void MainLoopStarts()
    {
        QTimer::singleShot(0, &*mSignals, [this] {
            mMainLoopRuns = true;
            if (mRequested)
                Quit();
        });
    }
    void MainLoopEnded()
    {
        mMainLoopRuns = false;
        mSignals.reset();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* window = static_cast<QWidget*>(watched);
            // Once the loop it is shown for runs: the show comes first.
            if (window->isWindow() && window->isModal())
                QTimer::singleShot(0, window, [window] { Dismiss(window); });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void Requested()
    {
        const bool again = std::exchange(mRequested, true);
        if (!mMainLoopRuns) {
            // Events run before the main event loop only while the opening
            // waits on its message.
            if (QApplication::activeModalWidget())
                StopWaiting();
            return;
        }
        if (again)
            StopWaiting();
        Quit();
    }
    // Not again while a quit is under way (a message box it shows runs the
    // events on, signals among them).
    void Quit()
    {
        if (std::exchange(mQuitting, true))
            return;
        MainMenuBar::QuitApplication();
        mQuitting = false;
    }
    // Nothing waits on the user from now on. The dialogs unwind once this
    // event is over, each from its own loop.
    void StopWaiting()
    {
        if (!std::exchange(mStoppedWaiting, true))
            qApp->installEventFilter(this);
        while (QWidget* modal = QApplication::activeModalWidget()) {
            Dismiss(modal);
            if (QApplication::activeModalWidget() == modal)
                break; // a window that is no dialog and won't close
        }
    }
    // A dialog is done with, whatever it would say to closing (the password
    // dialog closes only by its Submit); any other window is closed.
    static void Dismiss(QWidget* window)
    {
        if (auto* dialog = qobject_cast<QDialog*>(window)) {
            if (dialog->isVisible())
                dialog->done(QDialog::Rejected);
        } else {
            window->close();
        }
    }

    std::optional<TerminationSignals> mSignals;
    bool mRequested = false;
    bool mMainLoopRuns = false;
    bool mQuitting = false;
    bool mStoppedWaiting = false;
};

} // namespace

void WireApplication()
{
    ApplicationAddMenuHandlers();
    // The About command opens the About window.
    if (App* app = App::instance())
        AboutWindow::AnswerRequestsOf(*app);
}

int QuillmereMain(int& argc, char** argv,
                  const std::function<void(QuillmereApplication&)>& beforeRun)
{
    RunningCopy copy(DataFolder());
    if (copy.Claim() == RunningCopy::Outcome::HandedOver)
        return 0;
    QuillmereApplication application(argc, argv);
    Platform::install(createPlatform());
    if (beforeRun)
        beforeRun(application);
    return RunQuillmere(application, &copy);
}

int RunQuillmere(QuillmereApplication& application, RunningCopy* copy)
{
    if (copy && copy->outcome() == RunningCopy::Outcome::NotAnswered) {
        Platform::get().messageBox->showMessage(
            BMString::FormatString(StartupStrings::CopyNotAnswering(), {DataFolder()}));
        return 1;
    }
    if (copy && copy->outcome() == RunningCopy::Outcome::Unreachable) {
        Platform::get().messageBox->showMessage(BMString::FormatString(
            StartupStrings::CopyUnreachable(), {DataFolder(), DescribeObstacle(copy->obstacle())}));
        return 1;
    }
    if (copy && copy->obstacle().kind != RunningCopy::Obstacle::Kind::None) {
        const QString told = BMString::FormatString(
            StartupStrings::NoHandoverPlace(), {DataFolder(), DescribeObstacle(copy->obstacle())});
        std::fprintf(stderr, "%s\n", told.toLocal8Bit().constData());
        std::fflush(stderr);
    }
    if (copy) {
        QObject::connect(copy, &RunningCopy::raiseRequested, copy, [] { BringToFront(); });
        copy->Listen();
    }

    // Early start-up. High-resolution support is always on in Qt 6, and the
    // palette follows the desktop's light or dark appearance.
    // Nothing on the way to the first window needs an image-format plugin.
    ImagePluginHold imagePlugins;
    std::unique_ptr<App> app = NewAppInstance();
    WireApplication();

    EndOnRequest endOnRequest;

    // The opening must finish before the default window is made: the window's
    // server list adopts what the opening loaded.
    bool opened = QuillmereApplication::runGuarded([&] { app->Event_Opening(); });

    int code = QuillmereApplication::UnhandledExitCode;
    if (opened && endOnRequest.EndRequested()) {
        // Asked to end while the opening waited on its message: no window.
        code = 0;
    } else if (opened) {
        // Late start-up: the default window.
        const bool made = QuillmereApplication::runGuarded(
            [&] { imagePlugins.ReleaseAfterFirstPaint(Window_Main::instance()); });
        if (made) {
            endOnRequest.MainLoopStarts();
            code = application.exec();
        }
    }
    endOnRequest.MainLoopEnded();
    // From here on the run ends: a later start waits for it to be over.
    if (copy)
        copy->StopListening();

    QuillmereApplication::runGuarded([&] { app->Event_Closing(); });

    // The processes being ended get their grace: the event loop runs on until
    // the reaper is done with them (it gives up on its own).
    SessionReaper* reaper = SessionReaper::instance();
    if (reaper && reaper->Pending() > 0) {
        QEventLoop loop;
        QObject::connect(reaper, &SessionReaper::idle, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return code;
}

#pragma once

#include <functional>

class QuillmereApplication;
class RunningCopy;

// The wiring between the application object, the menu bar and the windows:
// the menu items the application object answers, and the About window
// answering the application object's About command (the application object
// must exist). RunQuillmere does it first.
void WireApplication();

// The program from its entry to its exit code. First of all, before the
// application object exists, the start claims the user's data folder (see
// RunningCopy): a second start for a folder that a running copy holds asks
// that copy to come to the front and ends with 0, making no window. Else the
// application object and the platform are made, beforeRun (when given) is
// called with the application object, and RunQuillmere runs with the claim.
int QuillmereMain(int& argc, char** argv,
                  const std::function<void(QuillmereApplication&)>& beforeRun = {});

// Brings the application up, runs the event loop and brings it down again.
// Returns the process's exit code. copy: this start's claim on the data
// folder, or null; while the main event loop runs, a later start's request
// brings the main window to the front (a dialog or message that waits on the
// user in front of it). A claim whose holder did not answer, or can't be
// asked, ends the start with a message and 1; a copy that later starts can't
// ask says so on its error output.
int RunQuillmere(QuillmereApplication& application, RunningCopy* copy = nullptr);

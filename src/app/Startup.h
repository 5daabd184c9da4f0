#pragma once

class QuillmereApplication;

// The wiring between the application object, the menu bar and the windows:
// the menu items the application object answers, and the About window
// answering the application object's About command (the application object
// must exist). RunQuillmere does it first.
void WireApplication();

// Brings the application up, runs the event loop and brings it down again.
// Returns the process's exit code.
int RunQuillmere(QuillmereApplication& application);

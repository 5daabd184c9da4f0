#pragma once

class QuillmereApplication;

// The wiring between the application object, the menu bar and the main
// window: the menu items the application object answers, and the maker of
// the main window for its actions. RunQuillmere does it first.
void WireApplication();

// Brings the application up, runs the event loop and brings it down again.
// Returns the process's exit code.
int RunQuillmere(QuillmereApplication& application);

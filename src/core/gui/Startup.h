#pragma once

class App;
class QuillmereApplication;

// Registers the two menu items that the application object answers, and
// connects the application object's requests to the windows that answer them.
void ApplicationAddMenuHandlers(App& app);

// Brings the application up, runs the event loop and brings it down again.
// Returns the process's exit code.
int RunQuillmere(QuillmereApplication& application);

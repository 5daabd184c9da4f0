#pragma once

class QuillmereApplication;

// Brings the application up, runs the event loop and brings it down again.
// Returns the process's exit code.
int RunQuillmere(QuillmereApplication& application);

#pragma once
// Writing a generated command line into files: a new executable zsh script,
// or one more line at the end of a shell start-up file. A file that can't be
// written is reported to the user in a message naming the file and the
// reason; the caller goes on.

#include "core/LocalizedText.h"

#include <QString>

#include <functional>

namespace ScriptFileStrings {
QM_TEXT(ScriptFileStrings, CantWriteFile, "The file \"%s\" could not be written: %s")
} // namespace ScriptFileStrings

namespace ShellScriptFile {

// Creates path (replacing a file of that name) holding "#!/bin/zsh" and line,
// each ended by a line feed, then adds the execute bits for owner, group and
// others to its permissions. False, after the message, when this failed.
bool WriteNewScript(const QString& path, const QString& line);

// Appends line and a line feed to the existing file path; when the file does
// not end with a line end, one is written first so that the line stays a line
// of its own. Nothing else of the file changes. False, after the message, when
// this failed (also when path does not exist).
bool AppendLine(const QString& path, const QString& line);
// The same, with the line made by makeLine only once the file is open for
// appending: when the file can't be opened, makeLine is not called.
bool AppendLine(const QString& path, const std::function<QString()>& makeLine);

} // namespace ShellScriptFile

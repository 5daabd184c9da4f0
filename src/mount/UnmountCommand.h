#pragma once
// The line typed into the background shell to unmount a volume.
//
// A volume's folder name comes from outside (a disk label, a share name), so
// the path is one single-quoted word after "--": nothing in it can end the
// word, start another command or pass for an option. A path holding a control
// character (see ControlCharacters; a line feed among them) is refused: typed
// into an interactive shell it would act as a key, not as text, and the
// quoting would leave a line feed as it is.

#include <QByteArray>
#include <QString>

namespace UnmountCommand {

// Whether path holds a control character (ControlCharacters::IsControl).
bool HoldsControlCharacter(const QString& path);

// "umount -- '<path>'", or an empty text when path is refused.
QString ForPath(const QString& path);

// The console's line for a refused path; the path is shown with its control
// characters written as "\NNN" (octal), so nothing in it acts on the console.
QString RefusalNotice(const QString& path);

// The same for a path as the file system gives it (bytes, not always UTF-8):
// the line names exactly that folder (ShellQuote::quoteNative), and a refused
// path is shown readably (NativeText::Readable). Only the characters of its
// UTF-8 parts are looked at: a byte that is no part of one is no character.
QString ForNativePath(const QByteArray& path);
QString RefusalNotice(const QByteArray& path);

} // namespace UnmountCommand

#pragma once
// Reads the command-line builder's values off the Basic and Expert panels,
// and hands a built line's pieces to the mount wrapper.

#include "core/CommandLine.h"

class Container_BasicPanel;
class QLineEdit;
class Container_ExpeartPanel;
class sshfswrapper;

namespace PanelsCommandLine {

// The server side and every option as the panels show them now. The mount
// root, mount point and volume name are the caller's.
CommandLine::Input Read(const Container_BasicPanel& basic, const Container_ExpeartPanel& expert);

// The first field that keeps the panels from making a line: one of the
// server, user name, remote path and mount point that is empty; with
// mountingChecks also a server or user name that begins with "-", and the
// alias name when the alias box is ticked and the name can be no alias.
// Null when none.
QLineEdit* FieldAtFault(const Container_BasicPanel& basic, const Container_ExpeartPanel& expert,
                        bool mountingChecks);

// The wrapper takes the build's pieces, so that a later mount uses them.
void FillWrapper(sshfswrapper& wrapper, const CommandLine::Lines& lines);

} // namespace PanelsCommandLine

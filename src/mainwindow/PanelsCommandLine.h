#pragma once
// Reads the command-line builder's values off the Basic and Expert panels,
// and hands a built line's pieces to the mount wrapper.

#include "core/CommandLine.h"

class Container_BasicPanel;
class Container_ExpeartPanel;
class sshfswrapper;

namespace PanelsCommandLine {

// The server side and every option as the panels show them now. The mount
// root, mount point and volume name are the caller's.
CommandLine::Input Read(const Container_BasicPanel& basic, const Container_ExpeartPanel& expert);

// The wrapper takes the build's pieces, so that a later mount uses them.
void FillWrapper(sshfswrapper& wrapper, const CommandLine::Lines& lines);

} // namespace PanelsCommandLine

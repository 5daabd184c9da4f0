#pragma once
// Reads the command-line builder's values off the Basic and Expert panels.

#include "core/CommandLine.h"

class Container_BasicPanel;
class Container_ExpeartPanel;

namespace PanelsCommandLine {

// The server side and every option as the panels show them now. The mount
// root, mount point and volume name are the caller's.
CommandLine::Input Read(const Container_BasicPanel& basic, const Container_ExpeartPanel& expert);

} // namespace PanelsCommandLine

#pragma once

// A diagnostic switch of the program, off at every start and never stored:
// while it is on, the disc staging writes a trace log of the burner project.
// Only the main window's hidden key switches it.
namespace mdlRaredo {

inline bool LoggingMode = false;

} // namespace mdlRaredo

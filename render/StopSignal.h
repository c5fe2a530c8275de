#pragma once
// SIGINT and SIGTERM ask the renderer to stop: the handler only records the
// signal, and the work looks at it between pixels' worth of waiting, so
// that it can remove what it has not finished and leave with the status of
// that signal. Qt-free.

// Installs the handlers for SIGINT and SIGTERM.
void InstallStopSignals();
// 0 until one arrived, then SIGINT or SIGTERM.
int StopSignal();
// The exit status after a stop by that signal: 128 + its number.
inline int StopStatus(int signal) { return 128 + signal; }

#pragma once

// The start of the program: the application's title, then the main window, shown, and the
// message loop until it closes.

#include <QWidget>

#include <functional>
#include <memory>

namespace kvarnel {

// The application's title, "Kvarnel": its name, not its display name, which Qt would append to
// every window caption.
void SetApplicationTitle();

// SIGINT, SIGTERM and SIGHUP end the window at once, with 128 + the signal's number, at rest or
// in the middle of a comparison (process/interrupt.h). Call it first, before the application
// object starts any thread and before the client library is loaded.
void StopWindowOnSignals();

// Answers the program's exit code: the message loop's, or 1 when building the window failed; the
// failure is then shown in the "Application Error" box and the window never shows.
int RunApplication(const std::function<std::unique_ptr<QWidget>()>& buildMainWindow);

}  // namespace kvarnel

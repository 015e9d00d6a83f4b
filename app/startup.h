#pragma once

// The start of the program once the application object has its title: build the main window,
// show it and run the message loop until it closes.

#include <QWidget>

#include <functional>
#include <memory>

namespace kvarnel {

// Answers the program's exit code: the message loop's, or 1 when building the window failed; the
// failure is then shown in the "Application Error" box and the window never shows.
int RunApplication(const std::function<std::unique_ptr<QWidget>()>& buildMainWindow);

}  // namespace kvarnel

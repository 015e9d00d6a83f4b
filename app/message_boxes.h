#pragma once

// The application's message boxes: the one the comparison asks for, the standard error box for a
// failure that leaves a click handler, and the box of a failed start.

#include <exception>
#include <functional>
#include <string>

namespace kvarnel {

// A box modal to the whole application, without owner, with the caller's caption and text.
// flags: MB_OK (one OK button), with MB_ICONERROR the error icon, else none. Answers IDOK.
int ApplicationMessageBox(const std::string& text, const std::string& caption, unsigned flags);

// Runs a click handler. A failure that leaves it is shown in the standard error box (its message
// by the standard error text, caption "Kvarnel", error icon) unless it is an EAbort; either way
// the program goes on.
void RunClickHandler(const std::function<void()>& handler);

// The "Application Error" box of a start that failed: task-modal, no owner, error icon, one OK
// button, the failure's class, the program's file name and the message; a non-empty hint
// follows on a line of its own.
void ShowApplicationError(const std::exception& failure, const std::string& hint = {});

}  // namespace kvarnel

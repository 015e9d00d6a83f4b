#pragma once

// The services of the main window that the Compare command uses, and nothing more, so the same
// command runs under the window, under a test and from the command line.

#include "core/finding.h"
#include "core/side.h"
#include "report/report_lines.h"

#include <string>

namespace kvarnel {

enum ScreenCursor : int { crDefault = 0, crArrow = -2, crHourGlass = -11 };

// Message box flags and answers, with the values of the system message box.
inline constexpr unsigned MB_OK = 0x00;
inline constexpr unsigned MB_ICONERROR = 0x10;
inline constexpr int IDOK = 1;

class WindowServices {
public:
    virtual ~WindowServices() = default;

    // The full path of the file selected in that chooser's file list, or empty. Read anew at
    // every call.
    virtual std::string SelectedPath(Side chooser) = 0;
    // The whole text goes; the view returns to the top.
    virtual void ClearPane(Side pane) = 0;
    // The text and a line break go at the very end of the pane, which scrolls to show it.
    virtual void AppendLine(Side pane, const std::string& text) = 0;
    // A finding of the pass in that pane. Its report line goes at the end of the pane, as
    // AppendLine puts it; an output that needs the finding itself takes it here.
    virtual void ReportFinding(Side pane, const Finding& finding) {
        AppendLine(pane, ReportLine(finding));
    }
    // Enables or disables the chooser's panel (Panel1, Panel2) with all its controls.
    virtual void SetChooserEnabled(Side chooser, bool enabled) = 0;
    // One pointer setting for the whole application, in force at once.
    virtual void SetScreenCursor(ScreenCursor cursor) = 0;
    // Moves the keyboard focus to FileListBox1.
    virtual void FocusLeftFileList() = 0;
    // The application's message box, modal to the whole application; answers the button.
    virtual int MessageBox(const std::string& text, const std::string& caption,
                           unsigned flags) = 0;
};

}  // namespace kvarnel

/*
 * Implements the window services by storing each request in public fields for tests to inspect:
 * pane texts, chooser enablement, the cursor, a focus count and message boxes. Each call also
 * appends a short event string to events, so a test can check the order of clears, lines, enabling
 * and boxes.
 */
#pragma once

// Window services that record what the Compare command asks of the window.

#include "compare/window_services.h"

#include <string>
#include <vector>

namespace kvarnel::testing {

class RecordedWindow final : public WindowServices {
public:
    std::string leftPath, rightPath;
    // Index 0 is the left side and 1 the right, as in Pane and chooserEnabled.
    std::vector<std::string> pane[2];   // Memo1, Memo2
    bool chooserEnabled[2] = {true, true};
    ScreenCursor cursor = crDefault;
    // Counts calls rather than holding a flag, so repeated focusing is visible.
    int leftFileListFocused = 0;
    struct Box {
        std::string text, caption;
        unsigned flags;
    };
    std::vector<Box> boxes;
    // Every service call in order, for checks of the sequence.
    std::vector<std::string> events;

    std::vector<std::string>& Pane(Side s) { return pane[s == Side::Left ? 0 : 1]; }

    std::string SelectedPath(Side chooser) override {
        return chooser == Side::Left ? leftPath : rightPath;
    }
    void ClearPane(Side p) override {
        Pane(p).clear();
        events.push_back(std::string("clear ") + Name(p));
    }
    void AppendLine(Side p, const std::string& text) override {
        Pane(p).push_back(text);
        events.push_back(std::string("line ") + Name(p));
    }
    void SetChooserEnabled(Side chooser, bool enabled) override {
        chooserEnabled[chooser == Side::Left ? 0 : 1] = enabled;
        events.push_back(std::string(enabled ? "enable " : "disable ") + Name(chooser));
    }
    void SetScreenCursor(ScreenCursor c) override {
        cursor = c;
        events.push_back("cursor " + std::to_string(c));
    }
    void FocusLeftFileList() override {
        ++leftFileListFocused;
        events.push_back("focus FileListBox1");
    }
    int MessageBox(const std::string& text, const std::string& caption, unsigned flags) override {
        boxes.push_back({text, caption, flags});
        events.push_back("box " + text);
        // Every box is answered with IDOK, so code asking the user always gets that answer.
        return IDOK;
    }

private:
    static const char* Name(Side s) { return s == Side::Left ? "left" : "right"; }
};

}  // namespace kvarnel::testing

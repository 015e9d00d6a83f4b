#pragma once

// Window services without a window, for kvarnel-diff: the panes and findings are kept for
// printing, a message box is written to stderr as "CAPTION: text", and the choosers, the cursor
// and the focus have nothing to do.

#include "compare/window_services.h"

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace kvarnel {

class ConsoleWindow final : public WindowServices {
public:
    // With verbose, each table reported unreadable is also told on err with its reason.
    ConsoleWindow(std::string left, std::string right, std::ostream& err, bool verbose);

    // A box shown, with the pane of the pass that showed it.
    struct Box {
        Side pass;
        std::string text;
    };

    const std::vector<std::string>& Pane(Side s) const { return panes_[Index(s)]; }
    const std::vector<Finding>& FindingsOf(Side s) const { return findingsOf_[Index(s)]; }
    // The panes whose pass began, in the order they began.
    const std::vector<Side>& PassesBegun() const { return passes_; }
    Side CurrentPass() const { return passes_.empty() ? Side::Left : passes_.back(); }
    const std::vector<Box>& Boxes() const { return boxes_; }
    int BoxesShown() const { return static_cast<int>(boxes_.size()); }
    int Findings() const { return findings_; }

    std::string SelectedPath(Side chooser) override;
    // Every pass begins by clearing its pane.
    void ClearPane(Side pane) override;
    void AppendLine(Side pane, const std::string& text) override;
    void ReportFinding(Side pane, const Finding& finding) override;
    void SetChooserEnabled(Side, bool) override {}
    void SetScreenCursor(ScreenCursor) override {}
    void FocusLeftFileList() override {}
    int MessageBox(const std::string& text, const std::string& caption, unsigned) override;

    // Called once, when a pass's pane gets its header as its first line, which a pass writes
    // only after both databases listed their tables.
    void OnFirstLine(std::function<void()> call) { onFirstLine_ = std::move(call); }
    // Takes over the pass that `other` ran into its pane: the pane's lines and findings, its
    // boxes, its count of findings; the pass counts as begun after those begun here.
    void AdoptPass(const ConsoleWindow& other, Side pass);

private:
    static int Index(Side s) { return s == Side::Left ? 0 : 1; }

    std::string paths_[2];
    std::vector<std::string> panes_[2];
    std::vector<Finding> findingsOf_[2];
    std::vector<Side> passes_;
    std::ostream& err_;
    bool verbose_;
    std::vector<Box> boxes_;
    int findings_ = 0;
    std::function<void()> onFirstLine_;
};

}  // namespace kvarnel

/*
 * Records a pass's output in memory instead of a window. Each side has its own lines and findings,
 * indexed 0 for Left and 1 for Right, and passes_ lists the panes in the order ClearPane began
 * them. ReportFinding stores and counts a finding, then writes its report line through AppendLine,
 * which can fire the one-shot OnFirstLine callback. MessageBox text and the verbose notes go to
 * err at once.
 */
#include "cli/console_window.h"

#include "core/connection_string.h"
#include "report/error_text.h"
#include "report/report_lines.h"
#include "core/text_escape.h"

#include <ostream>

namespace kvarnel {

namespace {

// The engine's lines joined by CR LF, written as one line of the diagnostic.
std::string OneLine(std::string text) {
    // Searching on from the replacement is enough, since " | " holds no CR: "a\r\nb\r\nc" becomes
    // "a | b | c".
    for (auto at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at)) {
        text.replace(at, 2, " | ");
    }
    return text;
}

}  // namespace

ConsoleWindow::ConsoleWindow(std::string left, std::string right, std::ostream& err, bool verbose)
    : paths_{std::move(left), std::move(right)}, err_(err), verbose_(verbose) {}

std::string ConsoleWindow::SelectedPath(Side chooser) { return paths_[Index(chooser)]; }

void ConsoleWindow::ClearPane(Side pane) {
    panes_[Index(pane)].clear();
    findingsOf_[Index(pane)].clear();
    passes_.push_back(pane);
}

void ConsoleWindow::AppendLine(Side pane, const std::string& text) {
    panes_[Index(pane)].push_back(text);
    // Only the header counts: the ending lines of a pass that failed before it come first too.
    if (onFirstLine_ && panes_[Index(pane)].size() == 1 &&
        text == report::Header(FileNameOf(paths_[Index(pane)]),
                               FileNameOf(paths_[Index(pane == Side::Left ? Side::Right
                                                                          : Side::Left)]))) {
        // The callback is emptied before it is called, so it runs once even if it appends lines
        // itself.
        auto call = std::move(onFirstLine_);
        onFirstLine_ = nullptr;
        call();
    }
}

void ConsoleWindow::AdoptPass(const ConsoleWindow& other, Side pass) {
    passes_.push_back(pass);
    panes_[Index(pass)] = other.panes_[Index(pass)];
    findingsOf_[Index(pass)] = other.findingsOf_[Index(pass)];
    // Every box of other is taken, each still tagged with the pass that other recorded for it.
    for (const auto& box : other.boxes_) boxes_.push_back(box);
    findings_ += other.findings_;
}

void ConsoleWindow::ReportFinding(Side pane, const Finding& finding) {
    ++findings_;
    findingsOf_[Index(pane)].push_back(finding);
    AppendLine(pane, ReportLine(finding));
    if (verbose_ && finding.kind == FindingKind::TableUnreadable) {
        err_ << kApplicationTitle << ": " << EscapeControls(finding.table) << ": "
             << OneLine(finding.reason)
             << '\n'
             << std::flush;
    }
}

int ConsoleWindow::MessageBox(const std::string& text, const std::string& caption, unsigned) {
    // The box is tagged with the current pass, or with Left if no pass has begun yet. The answer
    // is IDOK whatever the flags.
    boxes_.push_back({CurrentPass(), text});
    err_ << caption << ": " << text << '\n' << std::flush;
    return IDOK;
}

}  // namespace kvarnel

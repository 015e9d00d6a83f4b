#include "cli/diff_command.h"

#include "cli/interrupt.h"
#include "compare/compare_structure.h"
#include "compare/error_text.h"
#include "compare/finding.h"
#include "compare/window_services.h"

#include <cerrno>
#include <cstring>
#include <mutex>
#include <ostream>
#include <vector>

namespace kvarnel {

namespace {

// Window services without a window: the panes are kept for printing, a message box is written
// to stderr as "CAPTION: text", and the choosers, the cursor and the focus have nothing to do.
class ConsoleWindow final : public WindowServices {
public:
    ConsoleWindow(std::string left, std::string right, std::ostream& err, bool verbose)
        : paths_{std::move(left), std::move(right)}, err_(err), verbose_(verbose) {}

    std::vector<std::string>& Pane(Side s) { return panes_[s == Side::Left ? 0 : 1]; }
    int BoxesShown() const { return boxes_; }
    int Findings() const { return findings_; }

    std::string SelectedPath(Side chooser) override {
        return paths_[chooser == Side::Left ? 0 : 1];
    }
    void ClearPane(Side pane) override { Pane(pane).clear(); }
    void AppendLine(Side pane, const std::string& text) override { Pane(pane).push_back(text); }
    void ReportFinding(Side pane, const Finding& finding) override {
        ++findings_;
        AppendLine(pane, ReportLine(finding));
        if (verbose_ && finding.kind == FindingKind::TableUnreadable) {
            err_ << kApplicationTitle << ": " << finding.table << ": " << OneLine(finding.reason)
                 << '\n' << std::flush;
        }
    }
    void SetChooserEnabled(Side, bool) override {}
    void SetScreenCursor(ScreenCursor) override {}
    void FocusLeftFileList() override {}
    int MessageBox(const std::string& text, const std::string& caption, unsigned) override {
        ++boxes_;
        err_ << caption << ": " << text << '\n' << std::flush;
        return IDOK;
    }

private:
    // The engine's lines joined by CR LF, written as one line of the diagnostic.
    static std::string OneLine(std::string text) {
        for (auto at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at)) {
            text.replace(at, 2, " | ");
        }
        return text;
    }

    std::string paths_[2];
    std::vector<std::string> panes_[2];
    std::ostream& err_;
    bool verbose_;
    int boxes_ = 0;
    int findings_ = 0;
};

// Both panes as kvarnel-diff prints them, written whole; false when the stream refused any of it.
bool PrintPanes(ConsoleWindow& window, std::ostream& out) {
    // An interruption waits until the report is out, so it is never left half-written.
    const std::lock_guard lock(OutputMutex());
    errno = 0;
    for (const auto& line : window.Pane(Side::Left)) out << line << '\n';
    out << '\n';
    for (const auto& line : window.Pane(Side::Right)) out << line << '\n';
    out << std::flush;
    return static_cast<bool>(out);
}

}  // namespace

void PrintFailure(const std::exception& failure, std::ostream& err) {
    err << kApplicationTitle << ": " << StandardErrorText(FailureMessage(failure)) << '\n'
        << std::flush;
}

DiffStatus RunDiffCommand(DatabaseConnection& IBDatabase1, DatabaseConnection& IBDatabase2,
                          const std::string& leftPath, const std::string& rightPath,
                          std::ostream& out, std::ostream& err, const DiffOptions& options) {
    ConsoleWindow window(leftPath, rightPath, err, options.verbose);
    NameList ListBox1, ListBox2, ListBox3, ListBox4;
    ComparisonComponents c{window,   IBDatabase1, IBDatabase2, ListBox1,
                           ListBox2, ListBox3,    ListBox4};
    bool failed = false;
    try {
        CompareCommand(c);
    } catch (const std::exception& failure) {
        failed = true;
        if (!IsSilentFailure(failure)) PrintFailure(failure, err);
    }

    if (!PrintPanes(window, out)) {
        const int error = errno;
        err << kApplicationTitle << ": A jelentés nem írható ki a szabványos kimenetre"
            << (error != 0 ? std::string(": ") + std::strerror(error) : std::string()) << ".\n"
            << std::flush;
        return kTrouble;
    }

    if (failed || window.BoxesShown() > 0) return kTrouble;
    return window.Findings() > 0 ? kDifferences : kNoDifferences;
}

}  // namespace kvarnel

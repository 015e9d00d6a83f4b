#include "cli/diff_command.h"

#include "compare/compare_structure.h"
#include "compare/error_text.h"
#include "compare/report_lines.h"
#include "compare/window_services.h"

#include <ostream>
#include <vector>

namespace kvarnel {

namespace {

// Window services without a window: the panes are kept for printing, a message box is written
// to stderr as "CAPTION: text", and the choosers, the cursor and the focus have nothing to do.
class ConsoleWindow final : public WindowServices {
public:
    ConsoleWindow(std::string left, std::string right, std::ostream& err)
        : paths_{std::move(left), std::move(right)}, err_(err) {}

    std::vector<std::string>& Pane(Side s) { return panes_[s == Side::Left ? 0 : 1]; }
    int BoxesShown() const { return boxes_; }

    std::string SelectedPath(Side chooser) override {
        return paths_[chooser == Side::Left ? 0 : 1];
    }
    void ClearPane(Side pane) override { Pane(pane).clear(); }
    void AppendLine(Side pane, const std::string& text) override { Pane(pane).push_back(text); }
    void SetChooserEnabled(Side, bool) override {}
    void SetScreenCursor(ScreenCursor) override {}
    void FocusLeftFileList() override {}
    int MessageBox(const std::string& text, const std::string& caption, unsigned) override {
        ++boxes_;
        err_ << caption << ": " << text << '\n' << std::flush;
        return IDOK;
    }

private:
    std::string paths_[2];
    std::vector<std::string> panes_[2];
    std::ostream& err_;
    int boxes_ = 0;
};

// Every line but the header, the separators and the footer is a finding.
bool HoldsFinding(const std::vector<std::string>& pane) {
    for (std::size_t i = 0; i < pane.size(); ++i) {
        const std::string& line = pane[i];
        const bool header =
            i == 0 && line.starts_with(report::kHeaderStart) && line.ends_with(report::kHeaderEnd);
        if (!header && line != report::kSeparator && line != report::kFooter) return true;
    }
    return false;
}

}  // namespace

void PrintFailure(const std::exception& failure, std::ostream& err) {
    err << kApplicationTitle << ": " << StandardErrorText(FailureMessage(failure)) << '\n'
        << std::flush;
}

DiffStatus RunDiffCommand(DatabaseConnection& IBDatabase1, DatabaseConnection& IBDatabase2,
                          const std::string& leftPath, const std::string& rightPath,
                          std::ostream& out, std::ostream& err) {
    ConsoleWindow window(leftPath, rightPath, err);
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

    for (const auto& line : window.Pane(Side::Left)) out << line << '\n';
    out << '\n';
    for (const auto& line : window.Pane(Side::Right)) out << line << '\n';
    out << std::flush;

    if (failed || window.BoxesShown() > 0) return kTrouble;
    return HoldsFinding(window.Pane(Side::Left)) || HoldsFinding(window.Pane(Side::Right))
               ? kDifferences
               : kNoDifferences;
}

}  // namespace kvarnel

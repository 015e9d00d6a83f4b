#include "cli/diff_command.h"

#include "cli/interrupt.h"
#include "compare/compare_structure.h"
#include "compare/error_text.h"
#include "compare/finding.h"
#include "compare/window_services.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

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

    // A box shown, with the pane of the pass that showed it.
    struct Box {
        Side pass;
        std::string text;
    };

    std::vector<std::string>& Pane(Side s) { return panes_[Index(s)]; }
    const std::vector<Finding>& FindingsOf(Side s) const { return findingsOf_[Index(s)]; }
    // The panes whose pass began, in the order they began.
    const std::vector<Side>& PassesBegun() const { return passes_; }
    Side CurrentPass() const { return passes_.empty() ? Side::Left : passes_.back(); }
    const std::vector<Box>& Boxes() const { return boxes_; }
    int BoxesShown() const { return static_cast<int>(boxes_.size()); }
    int Findings() const { return findings_; }

    std::string SelectedPath(Side chooser) override {
        return paths_[chooser == Side::Left ? 0 : 1];
    }
    // Every pass begins by clearing its pane.
    void ClearPane(Side pane) override {
        Pane(pane).clear();
        findingsOf_[Index(pane)].clear();
        passes_.push_back(pane);
    }
    void AppendLine(Side pane, const std::string& text) override { Pane(pane).push_back(text); }
    void ReportFinding(Side pane, const Finding& finding) override {
        ++findings_;
        findingsOf_[Index(pane)].push_back(finding);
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
        boxes_.push_back({CurrentPass(), text});
        err_ << caption << ": " << text << '\n' << std::flush;
        return IDOK;
    }

private:
    static int Index(Side s) { return s == Side::Left ? 0 : 1; }

    // The engine's lines joined by CR LF, written as one line of the diagnostic.
    static std::string OneLine(std::string text) {
        for (auto at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at)) {
            text.replace(at, 2, " | ");
        }
        return text;
    }

    std::string paths_[2];
    std::vector<std::string> panes_[2];
    std::vector<Finding> findingsOf_[2];
    std::vector<Side> passes_;
    std::ostream& err_;
    bool verbose_;
    std::vector<Box> boxes_;
    int findings_ = 0;
};

// What ended the command, if anything, with the pane of the pass it ended.
struct CommandFailure {
    bool failed = false;
    Side pass = Side::Left;
    std::string message;  // as the error box shows it; empty for a failure shown nowhere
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

// Names and messages are UTF-8 bytes; QJsonDocument does all the escaping.
QString Text(const std::string& bytes) { return QString::fromStdString(bytes); }

QString SideName(Side s) { return s == Side::Left ? "left" : "right"; }

QString KindName(FindingKind kind) {
    switch (kind) {
        case FindingKind::MissingTable: return "missing-table";
        case FindingKind::MissingField: return "missing-field";
        case FindingKind::TypeDiffers: return "type-differs";
        case FindingKind::LengthDiffers: return "length-differs";
        case FindingKind::TableUnreadable: return "table-unreadable";
    }
    return {};
}

QJsonObject FindingObject(const Finding& f) {
    QJsonObject o{{"kind", KindName(f.kind)}, {"table", Text(f.table)}};
    if (f.kind == FindingKind::MissingField || f.kind == FindingKind::TypeDiffers ||
        f.kind == FindingKind::LengthDiffers) {
        o.insert("field", Text(f.field));
    }
    o.insert("line", Text(ReportLine(f)));
    if (f.kind == FindingKind::TableUnreadable) o.insert("reason", Text(f.reason));
    return o;
}

QJsonObject SideObject(const std::string& path) {
    return {{"path", Text(path)}, {"fileName", Text(FileNameOf(path))}};
}

// The report as one JSON document, written whole; false when the stream refused any of it.
bool PrintJson(const ConsoleWindow& window, const std::string& leftPath,
               const std::string& rightPath, const CommandFailure& failure, std::ostream& out) {
    QJsonArray passes;
    for (const Side pass : window.PassesBegun()) {
        QJsonArray findings;
        for (const auto& finding : window.FindingsOf(pass)) findings.append(FindingObject(finding));
        passes.append(QJsonObject{{"side", SideName(pass)}, {"findings", findings}});
    }
    QJsonArray warnings;
    for (const auto& box : window.Boxes()) {
        warnings.append(QJsonObject{{"side", SideName(box.pass)}, {"message", Text(box.text)}});
    }
    const QJsonObject document{
        {"left", SideObject(leftPath)},
        {"right", SideObject(rightPath)},
        {"passes", passes},
        {"warnings", warnings},
        {"failure", failure.failed ? QJsonValue(QJsonObject{{"side", SideName(failure.pass)},
                                                            {"message", Text(failure.message)}})
                                   : QJsonValue(QJsonValue::Null)},
    };
    const QByteArray json = QJsonDocument(document).toJson(QJsonDocument::Indented);

    const std::lock_guard lock(OutputMutex());
    errno = 0;
    out.write(json.constData(), json.size());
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
    CommandFailure failed;
    try {
        CompareCommand(c);
    } catch (const std::exception& failure) {
        failed = {true, window.CurrentPass(), {}};
        if (!IsSilentFailure(failure)) {
            failed.message = StandardErrorText(FailureMessage(failure));
            PrintFailure(failure, err);
        }
    }

    const bool printed = options.format == DiffFormat::Json
                             ? PrintJson(window, leftPath, rightPath, failed, out)
                             : PrintPanes(window, out);
    if (!printed) {
        const int error = errno;
        err << kApplicationTitle << ": A jelentés nem írható ki a szabványos kimenetre"
            << (error != 0 ? std::string(": ") + std::strerror(error) : std::string()) << ".\n"
            << std::flush;
        return kTrouble;
    }

    if (failed.failed || window.BoxesShown() > 0) return kTrouble;
    return window.Findings() > 0 ? kDifferences : kNoDifferences;
}

}  // namespace kvarnel

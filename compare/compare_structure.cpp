#include "compare/compare_structure.h"

#include "report/report_lines.h"
#include "core/errors.h"

#include <exception>
#include <string_view>

namespace kvarnel {

namespace {

std::string FailureReason(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown failure";
    }
}

const Field& ExposedField(const DatabaseConnection& db, const std::string& name) {
    const Field* field = db.FindField(name);
    // A listed column without a field (an array column, say) makes the table unreadable.
    if (field == nullptr) {
        throw EDatabaseError("Field '" + name + "' not found");
    }
    return *field;
}

// Compares the fields of table T, already open on both sides, and writes a line per finding.
void CompareFields(ComparisonComponents& c, const std::string& t, Side pane) {
    auto& a = c.IBDatabase1;
    auto& b = c.IBDatabase2;
    a.OpenTable();
    b.OpenTable();
    c.ListBox3.Clear();
    c.ListBox4.Clear();
    a.ListFieldNames(t, c.ListBox3);
    b.ListFieldNames(t, c.ListBox4);

    const int count = c.ListBox4.Count();
    for (int i = 0; i < count; ++i) {
        const std::string& f = c.ListBox4.At(i);
        if (c.ListBox3.IndexOf(f) == -1) {
            c.window.ReportFinding(pane, {FindingKind::MissingField, t, f, {}, {}});
            continue;
        }
        const Field& fieldB = ExposedField(b, f);
        const Field& fieldA = ExposedField(a, f);
        if (fieldB.DataType() != fieldA.DataType()) {
            c.window.ReportFinding(pane, {FindingKind::TypeDiffers, t, f, {}, {}});
            continue;
        }
        if (fieldB.DataType() == ftString && fieldA.DataType() == ftString &&
            fieldB.DataSize() != fieldA.DataSize()) {
            c.window.ReportFinding(pane, {FindingKind::LengthDiffers, t, f, {}, {}});
        }
    }
}

void WalkTables(ComparisonComponents& c, const std::string& nameA, Side pane) {
    const int count = c.ListBox2.Count();
    for (int k = 0; k < count; ++k) {
        const std::string& t = c.ListBox2.At(k);
        if (c.ListBox1.IndexOf(t) == -1) {
            c.window.ReportFinding(pane, {FindingKind::MissingTable, t, {}, nameA, {}});
            continue;
        }
        // Not guarded: a reader that cannot be closed or renamed ends the pass.
        c.IBDatabase1.CloseTable();
        c.IBDatabase1.SetTableName(t);
        c.IBDatabase2.CloseTable();
        c.IBDatabase2.SetTableName(t);
        try {
            CompareFields(c, t, pane);
        } catch (...) {
            // Whatever failed on this table, only its own line tells of it in the report; the
            // failure's message goes with the finding.
            c.window.ReportFinding(pane, {FindingKind::TableUnreadable, t, {}, {},
                                          FailureReason(std::current_exception())});
        }
    }
}

}  // namespace

void CompareStructure(ComparisonComponents& c, const std::string& pathA, const std::string& pathB,
                      Side pane) {
    c.window.ClearPane(pane);
    // An empty choice is told by the file names: nothing on both sides reads as "the same".
    const bool unchosen = pathA.empty() || pathB.empty();
    if (unchosen || SameDatabase(pathA, pathB)) {
        const bool notBoth = unchosen && FileNameOf(pathA) != FileNameOf(pathB);
        c.window.MessageBox(notBoth ? report::kNotBothChosen : report::kSameDatabase,
                            report::kWarningCaption, MB_OK);
        c.window.FocusLeftFileList();
        return;
    }

    c.window.SetChooserEnabled(Side::Left, false);
    c.window.SetChooserEnabled(Side::Right, false);
    c.window.SetScreenCursor(crHourGlass);

    std::exception_ptr failure;
    try {
        c.IBDatabase1.SetDatabaseName(pathA);
        c.IBDatabase2.SetDatabaseName(pathB);
        c.IBDatabase1.Connect();
        c.IBDatabase2.Connect();
        c.IBDatabase1.ListTableNames(c.ListBox1);
        c.IBDatabase2.ListTableNames(c.ListBox2);
        c.window.AppendLine(pane, report::Header(FileNameOf(pathA), FileNameOf(pathB)));
        c.window.AppendLine(pane, report::kSeparator);
        WalkTables(c, FileNameOf(pathA), pane);
    } catch (...) {
        failure = std::current_exception();
    }

    // The ending steps run on every exit. A failure among them ends them there and replaces any
    // failure already under way.
    c.window.AppendLine(pane, report::kSeparator);
    c.window.AppendLine(pane, report::kFooter);
    c.window.SetChooserEnabled(Side::Left, true);
    c.window.SetChooserEnabled(Side::Right, true);
    c.IBDatabase1.Disconnect();
    c.IBDatabase2.Disconnect();
    // The arrow, not the default: from the first comparison on the application shows the arrow.
    c.window.SetScreenCursor(crArrow);

    if (failure) {
        std::rethrow_exception(failure);
    }
}

void CompareCommand(ComparisonComponents& c) {
    CompareStructure(c, c.window.SelectedPath(Side::Left), c.window.SelectedPath(Side::Right),
                     Side::Left);
    CompareStructure(c, c.window.SelectedPath(Side::Right), c.window.SelectedPath(Side::Left),
                     Side::Right);
}

}  // namespace kvarnel

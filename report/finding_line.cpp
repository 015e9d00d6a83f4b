/*
 * Maps each finding kind to its report text, passing on the table, field or file name that the
 * text takes.
 */
#include "report/report_lines.h"

#include "report/report_lines.h"

namespace kvarnel {

std::string ReportLine(const Finding& f) {
    switch (f.kind) {
        case FindingKind::MissingTable: return report::MissingTable(f.table, f.fileA);
        case FindingKind::MissingField: return report::MissingField(f.field, f.table);
        case FindingKind::TypeDiffers: return report::TypeDiffers(f.field, f.table);
        case FindingKind::LengthDiffers: return report::LengthDiffers(f.field, f.table);
        case FindingKind::TableUnreadable: return report::TableUnreadable(f.table);
    }
    // Reached only for a kind outside the enumerators, and gives an empty line.
    return {};
}

}  // namespace kvarnel

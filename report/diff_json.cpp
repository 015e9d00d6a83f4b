/*
 * Builds kvarnel-diff's JSON report from a DiffRecord: DiffJson walks the passes and warnings,
 * turns each finding, side and message into a QJsonObject through the helpers above it, then
 * serialises the whole with QJsonDocument. Each finding carries its kind, its table and its report
 * line, plus only the members that its kind uses.
 */
#include "report/diff_json.h"

#include "core/connection_string.h"
#include "core/utf8.h"
#include "report/report_lines.h"
#include "core/text_escape.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

namespace kvarnel {

namespace {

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
    // A value outside the enumerators yields an empty string rather than falling off the end
    // without a return.
    return {};
}

QJsonObject FindingObject(const Finding& f) {
    QJsonObject o{{"kind", KindName(f.kind)}, {"table", Text(f.table)}};
    // Only the field-level kinds carry a field name; a missing or unreadable table has none.
    if (f.kind == FindingKind::MissingField || f.kind == FindingKind::TypeDiffers ||
        f.kind == FindingKind::LengthDiffers) {
        o.insert("field", Text(f.field));
    }
    o.insert("line", Text(ReportLine(f)));
    // Only an unreadable table carries a reason, with its line ends first passed through
    // UnixLineEnds.
    if (f.kind == FindingKind::TableUnreadable) o.insert("reason", Text(UnixLineEnds(f.reason)));
    return o;
}

QJsonObject SideObject(const std::string& path) {
    QJsonObject o{{"path", Text(path)}, {"fileName", Text(FileNameOf(path))}};
    // A path that is not UTF-8 reads in "path" with each ill-formed byte as U+FFFD; its exact
    // bytes go beside it in hexadecimal.
    if (!DecodeUtf8(path).valid) {
        // Every byte of the path goes into the hex text, not just the ill-formed ones, so this
        // member alone gives back the exact path.
        std::string hex;
        for (const char c : path) AppendHexByte(hex, static_cast<unsigned char>(c));
        o.insert("pathBytes", Text(hex));
    }
    return o;
}

QJsonObject MessageObject(const DiffRecord::Message& m) {
    return {{"side", SideName(m.side)}, {"message", Text(m.text)}};
}

}  // namespace

std::string DiffJson(const DiffRecord& record) {
    QJsonArray passes;
    for (const auto& pass : record.passes) {
        QJsonArray findings;
        for (const auto& finding : pass.findings) findings.append(FindingObject(finding));
        passes.append(QJsonObject{{"side", SideName(pass.side)}, {"findings", findings}});
    }
    QJsonArray warnings;
    for (const auto& warning : record.warnings) warnings.append(MessageObject(warning));
    // The failure key is always present: it is null when the record holds no failure, so readers
    // need not test for its absence.
    const QJsonObject document{
        {"left", SideObject(record.leftPath)},
        {"right", SideObject(record.rightPath)},
        {"passes", passes},
        {"warnings", warnings},
        {"failure", record.failure ? QJsonValue(MessageObject(*record.failure))
                                   : QJsonValue(QJsonValue::Null)},
    };
    const QByteArray json = QJsonDocument(document).toJson(QJsonDocument::Indented);
    // The byte array's explicit size is used, so the copy never depends on a terminating zero.
    return std::string(json.constData(), static_cast<std::size_t>(json.size()));
}

}  // namespace kvarnel

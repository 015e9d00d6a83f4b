#include "cli/schema_command.h"

#include "cli/diff_command.h"

#include "core/connection_string.h"
#include "core/text_escape.h"
#include "core/errors.h"
#include "report/report_lines.h"
#include "report/error_text.h"
#include "firebird/ib_database.h"
#include "schema/schema_reader.h"

#include <cstdio>
#include <exception>
#include <ostream>
#include <system_error>
#include <thread>
#include <utility>

namespace kvarnel::schema {

namespace {

const char* KindText(ObjectKind kind) {
    switch (kind) {
        case ObjectKind::Database: return "Adatbázis";
        case ObjectKind::Domain: return "Domén";
        case ObjectKind::Collation: return "Rendezés";
        case ObjectKind::Table: return "Tábla";
        case ObjectKind::Column: return "Oszlop";
        case ObjectKind::Constraint: return "Megszorítás";
        case ObjectKind::Index: return "Index";
        case ObjectKind::View: return "Nézet";
        case ObjectKind::Procedure: return "Eljárás";
        case ObjectKind::Function: return "Függvény";
        case ObjectKind::ExternalFunction: return "Külső függvény";
        case ObjectKind::Filter: return "Szűrő";
        case ObjectKind::Mapping: return "Leképezés";
        case ObjectKind::Package: return "Csomag";
        case ObjectKind::Trigger: return "Trigger";
        case ObjectKind::Sequence: return "Szekvencia";
        case ObjectKind::Exception: return "Kivétel";
        case ObjectKind::Role: return "Szerepkör";
        case ObjectKind::Privilege: return "Jogosultság";
        case ObjectKind::Comment: return "Megjegyzés";
    }
    return "";
}

// A value on one line, with nothing in it that acts on a terminal: control characters escaped.
std::string OneLine(const std::string& text) { return EscapeControls(text); }

std::string Subject(const Finding& f) {
    switch (f.kind) {
        case ObjectKind::Column: return f.table + "." + f.name;
        case ObjectKind::Constraint:
        case ObjectKind::Index: return f.name + " (" + f.table + " tábla)";
        default: return f.name;
    }
}

// Pages of the engine's cache for each file: the reader scans each catalogue table once, and
// the engine's default of 2048 pages would fill with pages read only once (8 MB each at 4 KB a
// page, held for both files while both are read).
constexpr int kSchemaPageCache = 128;

// One side's schema, or what stopped its reading; with the attachment when it is to be kept.
struct Reading {
    Model model;
    std::unique_ptr<ib::IBDatabase> database;
    std::exception_ptr failure;
};

Reading ReadSide(const std::string& path, const char* componentName, bool keep) noexcept {
    Reading reading;
    try {
        auto database = std::make_unique<ib::IBDatabase>(componentName);
        database->SetDatabaseName(path);
        database->SetPageCache(kSchemaPageCache);
        // The database's own ON CONNECT and transaction triggers may write anywhere: they are
        // skipped where the engine lets KORVENT skip them (the owner's or SYSDBA's right).
        database->SetSkipDatabaseTriggers(true);
        database->Connect();
        // The engine's messages about the catalogue's reading name no database: the failure
        // records which one it was.
        try {
            SchemaReader reader(*database);
            reading.model = reader.Read();
            if (keep) {
                reading.database = std::move(database);
            } else {
                database->Disconnect();
            }
        } catch (kvarnel::Exception& failure) {
            failure.RecordPlace(path, {});
            throw;
        }
    } catch (...) {
        reading.failure = std::current_exception();
        reading.database.reset();
    }
    return reading;
}

}  // namespace

// Both schemas, read at the same time: RIGHT on a thread of its own, each through its own
// attachment, so that the engine works on both files at once. The outcome is that of reading
// LEFT and then RIGHT: LEFT's failure when it has one, else RIGHT's. Without a thread to be had,
// RIGHT is read after LEFT.
std::pair<Model, Model> ReadBothSchemas(const std::string& left, const std::string& right,
                                        std::unique_ptr<ib::IBDatabase>* keepLeft) {
    Reading r;
    std::thread other;
    try {
        other = std::thread([&] { r = ReadSide(right, "IBDatabase2", false); });
    } catch (const std::system_error&) {
        // No thread: RIGHT is read below, after LEFT.
    }
    Reading l = ReadSide(left, "IBDatabase1", keepLeft != nullptr);
    if (other.joinable()) {
        other.join();
    } else {
        r = ReadSide(right, "IBDatabase2", false);
    }
    if (l.failure) std::rethrow_exception(l.failure);
    if (r.failure) std::rethrow_exception(r.failure);
    if (keepLeft != nullptr) *keepLeft = std::move(l.database);
    return {std::move(l.model), std::move(r.model)};
}


std::string FindingLine(const Finding& f) {
    const std::string subject = OneLine(Subject(f));
    switch (f.change) {
        case Change::OnlyLeft:
            return std::string(KindText(f.kind)) + " csak a BAL oldalon: " + subject;
        case Change::OnlyRight:
            return std::string(KindText(f.kind)) + " csak a JOBB oldalon: " + subject;
        case Change::Differs:
            return std::string(KindText(f.kind)) + " eltér: " + subject + ": " +
                   OneLine(f.attribute) + ": bal = " + OneLine(f.left) +
                   ", jobb = " + OneLine(f.right);
    }
    return {};
}

std::string JsonString(const std::string& text) {
    std::string json = "\"";
    for (unsigned char c : text) {
        switch (c) {
            case '"': json += "\\\""; break;
            case '\\': json += "\\\\"; break;
            case '\n': json += "\\n"; break;
            case '\r': json += "\\r"; break;
            case '\t': json += "\\t"; break;
            case '\b': json += "\\b"; break;
            case '\f': json += "\\f"; break;
            default:
                if (c < 0x20 || c == 0x7f) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                    json += escaped;
                } else {
                    json += static_cast<char>(c);
                }
        }
    }
    return json + "\"";
}

std::string FindingsJson(const std::string& left, const std::string& right,
                         const std::vector<Finding>& findings, const std::string* failure) {
    const auto orNull = [](const std::string& text) {
        return text.empty() ? std::string("null") : JsonString(text);
    };
    std::string json = "{\n  \"left\": {\"path\": " + JsonString(left) +
                       "},\n  \"right\": {\"path\": " + JsonString(right) + "},\n  \"findings\": [";
    for (std::size_t i = 0; i < findings.size(); ++i) {
        const Finding& f = findings[i];
        const bool differs = f.change == Change::Differs;
        json += i == 0 ? "\n" : ",\n";
        json += "    {\"kind\": " + JsonString(KindJsonName(f.kind)) +
                ", \"name\": " + JsonString(f.name) + ", \"table\": " + orNull(f.table) +
                ", \"change\": " + JsonString(ChangeJsonName(f.change)) +
                ", \"attribute\": " + (differs ? JsonString(f.attribute) : "null") +
                ", \"left\": " + (differs ? JsonString(f.left) : "null") +
                ", \"right\": " + (differs ? JsonString(f.right) : "null") +
                ", \"line\": " + JsonString(FindingLine(f)) + "}";
    }
    json += findings.empty() ? "],\n" : "\n  ],\n";
    json += "  \"failure\": " +
            (failure != nullptr ? "{\"message\": " + JsonString(*failure) + "}" : "null") + "\n}\n";
    return json;
}

int RunSchemaCommand(const std::string& left, const std::string& right, bool json,
                     std::ostream& out, std::ostream& err) {
    // One database on both sides compares as equal to itself: refused as the window refuses it.
    if (SameDatabase(left, right)) {
        const std::string message = report::kSameDatabase;
        err << report::kWarningCaption << ": " << message << '\n';
        if (json) out << FindingsJson(left, right, {}, &message) << std::flush;
        return 2;
    }
    std::vector<Finding> findings;
    try {
        const auto [l, r] = ReadBothSchemas(left, right);
        findings = CompareModels(l, r);
    } catch (const std::exception& failure) {
        const std::string message = FailureText(failure);
        err << kApplicationTitle << ": " << message << '\n';
        if (json) out << FindingsJson(left, right, {}, &message) << std::flush;
        return 2;
    }
    if (json) {
        out << FindingsJson(left, right, findings, nullptr);
    } else {
        for (const auto& f : findings) out << FindingLine(f) << '\n';
    }
    out.flush();
    if (!out) {
        err << kApplicationTitle << ": "
            << "A jelentést nem sikerült kiírni." << '\n';
        return 2;
    }
    return findings.empty() ? 0 : 1;
}

}  // namespace kvarnel::schema

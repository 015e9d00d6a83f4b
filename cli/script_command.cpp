#include "cli/script_command.h"

#include "cli/schema_command.h"
#include "migrate/left_data.h"
#include "migrate/script_generator.h"
#include "migrate/verify.h"
#include "firebird/ib_database.h"
#include "core/connection_string.h"
#include "core/text_escape.h"
#include "report/error_text.h"
#include "report/report_lines.h"

#include <cstdlib>
#include <exception>
#include <optional>
#include <set>
#include <string_view>
#include <memory>
#include <optional>
#include <ostream>
#include <tuple>
#include <utility>

namespace kvarnel::migrate {

namespace {

// What --verify told, for the JSON document.
struct VerificationFacts {
    bool converged = false;
    std::string message;
    // --verify=data: the tables counted, whether a warning names every table whose rows
    // changed, and those tables.
    bool data = false;
    int tablesCounted = 0;
    bool rowsAsWarned = true;
    std::vector<TableRows> rows;
};

std::string GuardJson(const std::optional<Guard>& guard) {
    using schema::JsonString;
    if (!guard) return "null";
    std::string json = "{\"text\": " + JsonString(guard->text) + ", \"checks\": [";
    for (std::size_t i = 0; i < guard->checks.size(); ++i) {
        const GuardCheck& c = guard->checks[i];
        json += i == 0 ? "\n" : ",\n";
        std::string expected;
        for (const long long value : c.expected) {
            expected += (expected.empty() ? "" : ", ") + std::to_string(value);
        }
        json += "    {\"check\": " + JsonString(c.what) + ", \"query\": " + JsonString(c.query) +
                ", \"expected\": [" + expected + "], \"message\": " + JsonString(c.message) + "}";
    }
    json += guard->checks.empty() ? "]}" : "\n  ]}";
    return json;
}

std::string StatementsJson(const std::string& left, const std::string& right, const Script& script,
                           bool allowDataLoss, const std::string* failure,
                           const VerificationFacts* verification,
                           const std::optional<Guard>& guard = std::nullopt) {
    using schema::JsonString;
    std::string json = "{\n  \"left\": {\"path\": " + JsonString(left) +
                       "},\n  \"right\": {\"path\": " + JsonString(right) +
                       "},\n  \"statements\": [";
    for (std::size_t i = 0; i < script.statements.size(); ++i) {
        const Statement& s = script.statements[i];
        const bool lossy = s.loss != Loss::None;
        json += i == 0 ? "\n" : ",\n";
        json += "    {\"object\": " + JsonString(s.object) +
                ", \"kind\": " + JsonString(schema::KindJsonName(s.kind)) +
                ", \"action\": " + JsonString(ActionName(s.action)) +
                ", \"code\": " + (lossy ? JsonString(LossCode(s.loss)) : "null") +
                ", \"warning\": " + (lossy ? JsonString(s.warning) : "null") +
                ", \"heldBack\": " + (HeldBack(s, allowDataLoss) ? "true" : "false") +
                ", \"text\": " + JsonString(s.text) + "}";
    }
    json += script.statements.empty() ? "],\n" : "\n  ],\n";
    json += "  \"refusals\": [";
    for (std::size_t i = 0; i < script.refusals.size(); ++i) {
        const Refusal& r = script.refusals[i];
        json += i == 0 ? "\n" : ",\n";
        json += "    {\"object\": " + JsonString(r.object) +
                ", \"kind\": " + JsonString(schema::KindJsonName(r.kind)) +
                ", \"message\": " + JsonString(r.message) + "}";
    }
    json += script.refusals.empty() ? "],\n" : "\n  ],\n";
    // What the script checks before it changes anything (null when it has no guard).
    json += "  \"guard\": " + GuardJson(guard) + ",\n";
    // Whole: nothing refused and nothing held back (exit status 3 otherwise).
    bool complete = script.refusals.empty();
    for (const Statement& s : script.statements) complete = complete && !HeldBack(s, allowDataLoss);
    if (failure == nullptr) json += std::string("  \"complete\": ") + (complete ? "true" : "false") + ",\n";
    if (verification != nullptr) {
        json += std::string("  \"verification\": {\"converged\": ") +
                (verification->converged ? "true" : "false") +
                ", \"message\": " + JsonString(verification->message) +
                ", \"kind\": " + JsonString(verification->data ? "data" : "schema");
        if (verification->data) {
            json += ", \"tablesCounted\": " + std::to_string(verification->tablesCounted) +
                    ", \"rowsAsWarned\": " + (verification->rowsAsWarned ? "true" : "false") +
                    ", \"rowChanges\": [";
            const auto count = [](const std::optional<long long>& rows) {
                return rows ? std::to_string(*rows) : std::string("null");
            };
            for (std::size_t i = 0; i < verification->rows.size(); ++i) {
                const TableRows& t = verification->rows[i];
                json += std::string(i == 0 ? "" : ", ") + "{\"table\": " + JsonString(t.table) +
                        ", \"before\": " + count(t.before) + ", \"after\": " + count(t.after) +
                        ", \"warned\": " + (t.warned ? "true" : "false") + "}";
            }
            json += "]";
        }
        json += "},\n";
    }
    json += "  \"failure\": " +
            (failure != nullptr ? "{\"message\": " + JsonString(*failure) + "}" : "null") + "\n}\n";
    return json;
}

// A count of rows as told, or that the copy had no such table.
std::string RowCount(const std::optional<long long>& rows) {
    return rows ? std::to_string(*rows) : std::string("nincs ilyen tábla");
}

// Each line with its control characters escaped (isql's lines may quote a name or text that
// holds them), the lines kept apart.
std::string EscapedLines(const std::string& text) {
    std::string escaped;
    std::size_t from = 0;
    for (;;) {
        const std::size_t to = text.find('\n', from);
        escaped += EscapeControls(std::string_view(text).substr(
            from, to == std::string::npos ? std::string::npos : to - from));
        if (to == std::string::npos) return escaped;
        escaped += '\n';
        from = to + 1;
    }
}

}  // namespace

int RunScriptCommand(const std::string& left, const std::string& right, const DiffOptions& options,
                     std::ostream& out, std::ostream& err) {
    const bool json = options.format == DiffFormat::Json;
    Script script;
    schema::Model l, r;
    std::unique_ptr<DatabaseLeftData> data;
    std::optional<SchemaFingerprint> fingerprint;
    const auto fail = [&](const std::string& message) {
        err << kApplicationTitle << ": " << message << '\n';
        if (json) out << StatementsJson(left, right, {}, options.allowDataLoss, &message, nullptr);
        out.flush();
        return 2;
    };
    // One database on both sides needs no script: refused as the window refuses it.
    if (SameDatabase(left, right)) {
        const std::string message = report::kSameDatabase;
        err << report::kWarningCaption << ": " << message << '\n';
        if (json) out << StatementsJson(left, right, {}, options.allowDataLoss, &message, nullptr);
        out.flush();
        return 2;
    }
    try {
        // LEFT's counts are read on the attachment that read its schema.
        std::unique_ptr<ib::IBDatabase> leftConnection;
        std::tie(l, r) = schema::ReadBothSchemas(left, right, &leftConnection);
        data = std::make_unique<DatabaseLeftData>(left, l.database.dialect,
                                                  std::move(leftConnection));
        data->SetTables(l);
        script = GenerateScript(l, r, data.get());
        // The schema the counts were taken over, in their snapshot: the guard's to check. A
        // script that writes nothing out has no guard, and costs no query for it.
        if (WrittenStatements(script, options.allowDataLoss) > 0) fingerprint = data->Fingerprint();
        data->Close();
    } catch (const std::exception& failure) {
        return fail(FailureText(failure));
    }

    // Refused changes or held-back statements: the script does not make LEFT like RIGHT.
    bool incomplete = false;
    for (const auto& refusal : script.refusals) {
        err << "FIGYELEM: nem megoldható: " << EscapeControls(refusal.object) << ": "
            << EscapeControls(refusal.message) << '\n';
        incomplete = true;
    }
    // A group held back whole (a rebuild, a routine with its stub) has each of its warnings
    // once, and so has a table's every change held back near its record format limit.
    std::set<std::pair<int, std::string>> told;
    for (const auto& s : script.statements) {
        if (s.loss == Loss::None) continue;
        // One that shares its loss is told with the statement that makes it.
        if (s.sharesLoss) {
            if (HeldBack(s, options.allowDataLoss)) incomplete = true;
            continue;
        }
        if (!told.insert({s.group, s.warning}).second) continue;
        err << "FIGYELEM: " << LossCode(s.loss) << ": " << EscapeControls(s.warning)
            << (HeldBack(s, options.allowDataLoss) ? " (visszatartva)" : "") << '\n';
        if (HeldBack(s, options.allowDataLoss)) incomplete = true;
    }

    // What is printed is what --verify runs, held-back statements commented out and all.
    const ScriptTextOptions textOptions{left, right, options.allowDataLoss, fingerprint};
    const std::string text = ScriptText(script, textOptions);
    std::string verification;
    bool converged = false;
    // The verification could not be made: the copy, or isql.
    bool unverified = false;
    // isql refused a statement of the script on the copy.
    bool refusedOnCopy = false;
    // --verify=data: a table's rows changed that no warning names.
    bool rowsUnwarned = false;
    VerificationFacts facts;
    facts.data = options.verifyData;
    if (options.verify) {
        try {
            const Verification v =
                options.verifyData
                    ? VerifyScriptTextOnFullCopy(
                          left, l, r, text, TablesNamedByWarnings(script, options.allowDataLoss))
                    : VerifyScriptText(l, r, text);
            unverified = !v.backupFailure.empty() || !v.restoreFailure.empty() || v.copyFailed ||
                         !v.copyDifferences.empty() || !v.notRun.empty();
            refusedOnCopy = !unverified && !v.scriptFailure.empty();
            rowsUnwarned = !unverified && !v.RowsAsWarned();
            if (!v.backupFailure.empty()) {
                verification =
                    "A BAL oldalról nem készíthető mentés: " + EscapedLines(v.backupFailure);
                if (v.backupDenied) {
                    verification += "\nMentést csak a SYSDBA és az adatbázis tulajdonosa "
                                    "készíthet (ennek az adatbázisnak a tulajdonosa: " +
                                    EscapeControls(l.database.owner) + "); a Kvarnel " +
                                    ib::IBDatabase::kDefaultUserName + " néven kapcsolódik.";
                }
            } else if (!v.restoreFailure.empty()) {
                verification = "A BAL oldal mentése nem állítható vissza a másolatba: " +
                               EscapedLines(v.restoreFailure);
            } else if (v.copyFailed) {
                verification = "A BAL oldal másolata nem készíthető el: " + v.failure +
                               "\nAz utasítás: " + v.failedStatement;
            } else if (!v.copyDifferences.empty()) {
                verification =
                    "A BAL oldal másolata nem egyezik a BAL oldallal, a szkript nem "
                    "próbálható ki rajta: " +
                    schema::FindingLine(v.copyDifferences.front());
            } else if (!v.notRun.empty()) {
                verification = "A szkript nem próbálható ki a másolaton: " + EscapedLines(v.notRun);
            } else if (!v.scriptFailure.empty()) {
                verification =
                    "A szkript a másolaton hibára futott: " + EscapedLines(v.scriptFailure);
            } else if (!v.remaining.empty()) {
                verification = "A szkript a másolaton nem vezetett egyezésre; az első eltérés: " +
                               schema::FindingLine(v.remaining.front());
            } else if (rowsUnwarned) {
                int unwarned = 0;
                const TableRows* first = nullptr;
                for (const auto& t : v.changedRows) {
                    if (t.warned) continue;
                    ++unwarned;
                    if (first == nullptr) first = &t;
                }
                verification =
                    "A szkript a teljes másolaton figyelmeztetés nélkül változtatta meg " +
                    std::to_string(unwarned) + " tábla sorainak számát; az első: " +
                    EscapeControls(first->table) + " (" + RowCount(first->before) + " → " +
                    RowCount(first->after) + ")";
            }
            if (v.diskFull) {
                const char* tmp = std::getenv("TMPDIR");
                verification += "\nElfogyott a hely az ideiglenes könyvtárban (" +
                                EscapeControls(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") +
                                "): a BAL oldal mentésének és teljes másolatának együtt kell "
                                "elférnie benne.";
            }
            if (verification.empty()) {
                verification =
                    options.verifyData
                        ? "A szkript a BAL oldal teljes, sorokkal együtt visszaállított "
                          "másolatán a JOBB oldallal egyező sémát adott."
                        : "A szkript a BAL oldal másolatán a JOBB oldallal egyező sémát adott.";
                converged = true;
            }
            err << "Kvarnel: Ellenőrzés: " << verification << '\n';
            // The tables whose rows changed, each on its line, once the copy was counted again.
            if (v.fullCopy && v.countedAfter) {
                if (v.changedRows.empty()) {
                    err << "Kvarnel: Ellenőrzés: A sorok száma egyik táblában sem változott ("
                        << v.tablesCounted << " tábla megszámolva)." << '\n';
                }
                for (const auto& t : v.changedRows) {
                    err << "Kvarnel: Ellenőrzés: A(z) " << EscapeControls(t.table)
                        << " tábla sorainak száma: " << RowCount(t.before) << " → "
                        << RowCount(t.after)
                        << (t.warned ? " (figyelmeztetés szól róla)" : " (figyelmeztetés nélkül)")
                        << '\n';
                }
            }
            facts.tablesCounted = v.tablesCounted;
            facts.rowsAsWarned = v.RowsAsWarned();
            facts.rows = v.changedRows;
        } catch (const std::exception& failure) {
            return fail(FailureText(failure));
        }
    }

    facts.converged = converged;
    facts.message = verification;
    if (json) {
        out << StatementsJson(left, right, script, options.allowDataLoss, nullptr,
                              options.verify ? &facts : nullptr,
                              ScriptGuard(script, textOptions));
    } else {
        out << text;
    }
    out.flush();
    if (!out) {
        err << kApplicationTitle << ": "
            << "A szkriptet nem sikerült kiírni." << '\n';
        return 2;
    }
    // 2 what could not be done (the verification among it); 4 a script that isql stops on, a
    // whole one that does not make LEFT like RIGHT, or one that changed a table's rows that no
    // warning names (--verify=data); 3 a script that holds back or refuses
    // (it cannot converge, whatever --verify says); 1 a whole script; 0 nothing to do.
    if (options.verify && unverified) return 2;
    if (options.verify && (refusedOnCopy || rowsUnwarned || (!converged && !incomplete))) return 4;
    if (incomplete) return 3;
    return script.statements.empty() ? 0 : 1;
}

}  // namespace kvarnel::migrate

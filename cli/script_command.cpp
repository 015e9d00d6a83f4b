#include "cli/script_command.h"

#include "cli/schema_command.h"
#include "firebird/ib_database.h"
#include "migrate/left_data.h"
#include "migrate/script_generator.h"
#include "migrate/verify.h"
#include "report/error_text.h"
#include "schema/schema_reader.h"

#include <exception>
#include <ostream>

namespace kvarnel::migrate {

namespace {

schema::Model ReadSchema(const std::string& path, const char* componentName) {
    ib::IBDatabase database(componentName);
    database.SetDatabaseName(path);
    schema::SchemaReader reader(database);
    schema::Model model = reader.Read();
    database.Disconnect();
    return model;
}

std::string StatementsJson(const std::string& left, const std::string& right,
                           const Script& script, bool allowDataLoss, const std::string* failure,
                           const std::string* verification) {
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
                ", \"heldBack\": " + (lossy && !allowDataLoss ? "true" : "false") +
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
    if (verification != nullptr) {
        json += "  \"verification\": " + JsonString(*verification) + ",\n";
    }
    json += "  \"failure\": " +
            (failure != nullptr ? "{\"message\": " + JsonString(*failure) + "}" : "null") + "\n}\n";
    return json;
}

}  // namespace

int RunScriptCommand(const std::string& left, const std::string& right,
                     const DiffOptions& options, std::ostream& out, std::ostream& err) {
    const bool json = options.format == DiffFormat::Json;
    Script script;
    schema::Model l, r;
    const auto fail = [&](const std::string& message) {
        err << kApplicationTitle << ": " << message << '\n';
        if (json) out << StatementsJson(left, right, {}, options.allowDataLoss, &message, nullptr);
        out.flush();
        return 2;
    };
    try {
        l = ReadSchema(left, "IBDatabase1");
        r = ReadSchema(right, "IBDatabase2");
        DatabaseLeftData data(left, l.database.dialect);
        script = GenerateScript(l, r, &data);
        data.Close();
    } catch (const std::exception& failure) {
        return fail(FailureText(failure));
    }

    bool trouble = false;
    for (const auto& refusal : script.refusals) {
        err << "FIGYELEM: nem megoldható: " << refusal.object << ": " << refusal.message << '\n';
        trouble = true;
    }
    for (const auto& s : script.statements) {
        if (s.loss == Loss::None) continue;
        err << "FIGYELEM: " << LossCode(s.loss) << ": " << s.warning
            << (options.allowDataLoss ? "" : " (visszatartva)") << '\n';
        if (!options.allowDataLoss) trouble = true;
    }

    std::string verification;
    if (options.verify) {
        try {
            const Verification v = VerifyScript(l, r, script, options.allowDataLoss);
            if (!v.failure.empty() && v.copyDifferences.empty() && v.failedStatement.empty()) {
                return fail(v.failure);
            }
            if (!v.copyDifferences.empty()) {
                verification = "A BAL oldal másolata nem egyezik a BAL oldallal, a szkript nem "
                               "próbálható ki rajta: " +
                               schema::FindingLine(v.copyDifferences.front());
            } else if (!v.failedStatement.empty()) {
                verification = "A szkript a másolaton hibára futott: " + v.failure +
                               "\nAz utasítás: " + v.failedStatement;
            } else if (!v.remaining.empty()) {
                verification = "A szkript a másolaton nem vezetett egyezésre; az első eltérés: " +
                               schema::FindingLine(v.remaining.front());
            }
            if (verification.empty()) {
                err << "Kvarnel: Ellenőrzés: a szkript a BAL oldal másolatán a JOBB oldallal "
                       "egyező sémát adott.\n";
                verification = "converged";
            } else {
                err << "Kvarnel: Ellenőrzés: " << verification << '\n';
                trouble = true;
            }
        } catch (const std::exception& failure) {
            return fail(FailureText(failure));
        }
    }

    if (json) {
        out << StatementsJson(left, right, script, options.allowDataLoss, nullptr,
                              options.verify ? &verification : nullptr);
    } else {
        out << ScriptText(script, {left, right, options.allowDataLoss});
    }
    out.flush();
    if (!out) {
        err << kApplicationTitle << ": "
            << "A szkriptet nem sikerült kiírni." << '\n';
        return 2;
    }
    if (trouble) return 2;
    return script.statements.empty() ? 0 : 1;
}

}  // namespace kvarnel::migrate

// The script as isql reads it, from the finished statements: the header, the guard, each
// statement written out or commented out, the refusals; and the codes JSON names them by.

#include "migrate/plan.h"

namespace kvarnel::migrate {

using namespace schema;

namespace {

// Whether a statement writes rows (DML), not the schema.
bool WritesRows(const std::string& text) {
    for (const char* word : {"UPDATE ", "INSERT ", "DELETE ", "EXECUTE BLOCK"}) {
        if (text.starts_with(word)) return true;
    }
    return false;
}

std::string CommentedOut(const std::string& text) {
    std::string out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out += "-- " + line + "\n";
    return out;
}

}  // namespace

std::string TypeDdl(const DataType& t, int dialect) {
    const int chars = t.charLength.value_or(t.length);
    std::string text;
    const auto dimensions = [&]() {
        if (t.dimensions.empty()) return std::string();
        std::string d = " [";
        for (std::size_t i = 0; i < t.dimensions.size(); ++i) {
            if (i > 0) d += ", ";
            d += std::to_string(t.dimensions[i].first) + ":" +
                 std::to_string(t.dimensions[i].second);
        }
        return d + "]";
    };
    switch (t.fieldType) {
        case 7:
        case 8:
        case 16:
            if ((t.subType == 1 || t.subType == 2 || t.scale < 0) &&
                (t.scale < 0 || t.precision > 0)) {
                text = std::string(t.subType == 2 ? "DECIMAL" : "NUMERIC") + "(" +
                       std::to_string(t.precision > 0 ? t.precision : Digits(t)) + "," +
                       std::to_string(-t.scale) + ")";
            } else {
                text = t.fieldType == 7 ? "SMALLINT" : t.fieldType == 8 ? "INTEGER" : "BIGINT";
            }
            break;
        case 10: text = "FLOAT"; break;
        case 27:
            if (t.scale < 0) {
                text = std::string(t.subType == 2 ? "DECIMAL" : "NUMERIC") + "(" +
                       std::to_string(t.precision > 0 ? t.precision : 15) + "," +
                       std::to_string(-t.scale) + ")";
            } else {
                text = "DOUBLE PRECISION";
            }
            break;
        case 12: text = "DATE"; break;
        case 13: text = "TIME"; break;
        case 35: text = dialect < 3 ? "DATE" : "TIMESTAMP"; break;
        case 23: text = "BOOLEAN"; break;
        case 14: text = "CHAR(" + std::to_string(chars) + ")"; break;
        case 37: text = "VARCHAR(" + std::to_string(chars) + ")"; break;
        case 40: text = "CSTRING(" + std::to_string(chars) + ")"; break;
        case 261: text = "BLOB SUB_TYPE " + std::to_string(t.subType) + BlobSegmentText(t); break;
        default: text = "/* " + std::to_string(t.fieldType) + " */"; break;
    }
    text += dimensions();
    if (!t.characterSet.empty()) text += " CHARACTER SET " + t.characterSet;
    return text;
}

Script GenerateScript(const Model& left, const Model& right, LeftData* data,
                      GenerateOptions options) {
    return plan::Generator(left, right, data, options).Run();
}

bool HeldBack(const Statement& statement, bool allowDataLoss) {
    return statement.loss != Loss::None && (!allowDataLoss || statement.failsOnRows);
}

int WrittenStatements(const Script& script, bool allowDataLoss) {
    int n = 0;
    for (const auto& s : script.statements) {
        if (!HeldBack(s, allowDataLoss)) ++n;
    }
    return n;
}

namespace {

const char* CountName(CountKind kind) {
    switch (kind) {
        case CountKind::Rows: return "rows";
        case CountKind::Nulls: return "nulls";
        case CountKind::Values: return "values";
        case CountKind::Duplicates: return "duplicates";
        case CountKind::Orphans: return "orphans";
        case CountKind::Misfits: return "misfits";
    }
    return "";
}

// A name from the database as a message shows it: UTF-8 text on one line.
std::string Shown(const std::string& name) { return EscapeControls(ShowIllFormedBytes(name)); }

constexpr const char* kGuardStops = " A szkript leállt, mielőtt bármit módosított volna.";

std::string PremiseMessage(const Premise& p, int dialect) {
    const std::string table = Shown(p.table);
    const std::string column = p.columns.empty() ? std::string() : table + "." + Shown(p.columns[0]);
    std::string columns;
    for (const auto& c : p.columns) columns += (columns.empty() ? "" : ", ") + Shown(c);
    const std::string wereNot =
        p.uncounted ? "; a szkript készítésekor ezt nem lehetett megszámolni."
                    : ", pedig a szkript készítésekor nem voltak.";
    switch (p.kind) {
        case CountKind::Rows:
            return "A(z) " + table + " táblában sorok vannak" +
                   (p.uncounted ? wereNot : ", pedig a szkript készítésekor üres volt.");
        case CountKind::Nulls: return "A(z) " + column + " oszlopban NULL értékek vannak" + wereNot;
        case CountKind::Values:
            return "A(z) " + column + " oszlopban nem NULL értékek vannak" + wereNot;
        case CountKind::Duplicates:
            return "A(z) " + table + " (" + columns + ") oszlopaiban ismétlődő értékek vannak" +
                   wereNot;
        case CountKind::Orphans:
            if (p.referenced.empty()) {
                return "A(z) " + table + " (" + columns +
                       ") oszlopaiban az új szülőtáblában nem létező értékek vannak" + wereNot;
            }
            return "A(z) " + table + " (" + columns + ") oszlopaiban a(z) " + Shown(p.referenced) +
                   " táblában nem létező értékek vannak" + wereNot;
        case CountKind::Misfits:
            return "A(z) " + column + " oszlopban az új típusba (" + TypeDdl(p.to, dialect) +
                   ") nem férő értékek vannak" + wereNot;
    }
    return {};
}

// The PSQL that stops the block with message: the engine's conversion error shows the text
// whole (a text blob's conversion has no length limit, a string's has), and in no character
// set it would have to convert.
std::string Stop(const std::string& message) {
    return "CAST(CAST(" + StringLiteral(message) +
           " AS BLOB SUB_TYPE TEXT CHARACTER SET OCTETS) AS TIMESTAMP)";
}

}  // namespace

std::optional<Guard> ScriptGuard(const Script& script, const ScriptTextOptions& options) {
    if (WrittenStatements(script, options.allowDataLoss) == 0) return std::nullopt;
    Guard guard;
    if (options.fingerprint) {
        guard.checks.push_back(
            {"schema", SchemaFingerprintQuery(),
             {options.fingerprint->objects, options.fingerprint->hash},
             "A BAL oldali adatbázis sémája megváltozott a szkript készítése óta, vagy a szkript "
             "nem ehhez az adatbázishoz készült." +
                 std::string(kGuardStops)});
    }
    std::set<std::string> asked;
    for (const auto& s : script.statements) {
        if (HeldBack(s, options.allowDataLoss)) continue;
        for (const auto& premise : s.premises) {
            const auto query = CountQuery(premise, script.dialect);
            if (!query || !asked.insert(*query).second) continue;
            guard.checks.push_back({CountName(premise.kind), *query, {0},
                                    PremiseMessage(premise, script.dialect) + kGuardStops});
        }
    }
    if (guard.checks.empty()) return std::nullopt;

    std::string block =
        "EXECUTE BLOCK AS\n"
        "  DECLARE n DOUBLE PRECISION;\n"
        "  DECLARE h DOUBLE PRECISION;\n"
        "  DECLARE stop TIMESTAMP;\n"
        "BEGIN\n";
    for (const auto& check : guard.checks) {
        if (check.what == "schema") {
            block += "  -- A BAL oldal sémája.\n  " + check.query + "\n  INTO :n, :h;\n" +
                     "  IF (n <> " + std::to_string(check.expected[0]) + " OR h <> " +
                     std::to_string(check.expected[1]) + ") THEN\n    stop = " +
                     Stop(check.message) + ";\n";
            continue;
        }
        block += "  EXECUTE STATEMENT " + StringLiteral(check.query) + " INTO :n;\n" +
                 "  IF (n <> 0) THEN\n    stop = " + Stop(check.message) + ";\n";
    }
    block += "END";
    const std::string terminator = BodyTerminator(block);
    guard.text =
        "-- Ellenőrzés, mielőtt a szkript bármit módosítana: a BAL oldal sémája még az-e, "
        "amelyhez a szkript készült, és a sorainak az utasítások által feltételezett számai "
        "nem változtak-e.\n"
        "SET TERM " + terminator + " ;\n" + block + terminator + "\nSET TERM ; " + terminator +
        "\n"
        // The counts' dynamic statements hold the indexes they used until the transaction
        // ends: a DROP INDEX after them would find its index in use.
        "COMMIT;\n";
    return guard;
}

std::string ScriptText(const Script& script, const ScriptTextOptions& options) {
    // Names, paths and warnings come from the databases and the command line: in a comment
    // each is escaped, so that a line feed in one cannot end the comment and start a
    // statement.
    const auto shown = [](const std::string& text) { return EscapeControls(text); };
    std::string text;
    text += "-- Kvarnel: a BAL oldali adatbázis sémáját a JOBB oldalihoz igazító szkript\n";
    text += "-- BAL (ezt módosítja): " + shown(options.leftName) + "\n";
    text += "-- JOBB (a minta): " + shown(options.rightName) + "\n";
    text += "-- Futtatás: isql-fb -b -nodbtriggers -ch UTF8 -i szkript.sql -user SYSDBA <BAL>\n";
    if (script.statements.empty() && script.refusals.empty()) {
        text += "-- Nincs teendő: a két séma egyezik.\n";
    }
    for (const auto& r : script.refusals) {
        text += "-- NEM MEGOLDHATÓ: " + shown(r.object) + ": " + shown(r.message) + "\n";
    }
    text += "\n";
    if (const auto guard = ScriptGuard(script, options)) text += guard->text + "\n";
    // The statements run in as few transactions as the engine allows: isql's own COMMIT after
    // each DDL statement is off, so that a statement that fails takes back with it everything
    // since the last COMMIT. The engine applies DDL to rows only once it is committed (an
    // UPDATE does not see a column added, a trigger emptied or a check dropped in its own
    // transaction): a statement that writes rows comes after a COMMIT of the DDL before it.
    if (WrittenStatements(script, options.allowDataLoss) > 0) text += "SET AUTODDL OFF;\n\n";
    bool pending = false, pendingDdl = false;
    const auto commit = [&] {
        if (pending) text += "COMMIT;\n";
        pending = pendingDdl = false;
    };
    // A warning is written once, above the statement that loses what it tells; the other
    // statements of its group (a routine's stub before its drop, a rebuild's steps) are held
    // back with it under the note alone.
    const Statement* previous = nullptr;
    std::set<std::pair<int, std::string>> warned;
    for (const auto& s : script.statements) {
        const bool sameWarning =
            s.group != 0 && (s.sharesLoss || !warned.insert({s.group, s.warning}).second);
        const bool sameAsPrevious = sameWarning && previous != nullptr &&
                                    previous->group == s.group && previous->warning == s.warning;
        previous = &s;
        // A source may end the statement with a line comment: the terminator goes on a line
        // of its own then.
        const std::string statement = EndedSource(s.text);
        const bool writesRows = WritesRows(s.text);
        if (writesRows && pendingDdl && !HeldBack(s, options.allowDataLoss)) {
            commit();
            text += "\n";
        }
        if (s.loss != Loss::None) {
            if (!sameWarning) {
                text += "-- FIGYELEM: " + std::string(LossCode(s.loss)) + ": " + shown(s.warning) +
                        "\n";
            }
            if (HeldBack(s, options.allowDataLoss)) {
                if (!sameAsPrevious) {
                    text += s.failsOnRows
                                ? "-- (visszatartva: a BAL oldal sorai miatt az adatbázis "
                                  "elutasítaná, a --allow-data-loss kapcsolóval sem kerül be)\n"
                                : "-- (visszatartva; a --allow-data-loss kapcsolóval kerül be)\n";
                }
                text += CommentedOut(statement + ";");
                text += "\n";
                continue;
            }
        }
        if (s.body) {
            const std::string terminator = BodyTerminator(s.text);
            text += "SET TERM " + terminator + " ;\n" + statement + terminator + "\nSET TERM ; " +
                    terminator + "\n";
        } else {
            text += statement + ";\n";
        }
        pending = true;
        pendingDdl = pendingDdl || !writesRows;
        if (s.commitAfter) commit();
        text += "\n";
    }
    commit();
    return text;
}

const char* LossCode(Loss loss) {
    switch (loss) {
        case Loss::None: return "";
        case Loss::DroppedTable: return "dropped-table";
        case Loss::DroppedColumn: return "dropped-column";
        case Loss::DroppedDomain: return "dropped-domain";
        case Loss::DroppedRoutine: return "dropped-routine";
        case Loss::NarrowedType: return "narrowed-type";
        case Loss::NotNullOverNulls: return "not-null-over-nulls";
        case Loss::NotNullColumnWithoutDefault: return "not-null-without-default";
        case Loss::UniqueOverDuplicates: return "unique-over-duplicates";
        case Loss::RecordFormatLimit: return "record-format-limit";
        case Loss::DroppedSequence: return "dropped-sequence";
        case Loss::ForeignKeyOverOrphans: return "foreign-key-over-orphans";
    }
    return "";
}

const char* ActionName(Action action) {
    switch (action) {
        case Action::Create: return "create";
        case Action::Alter: return "alter";
        case Action::Drop: return "drop";
        case Action::Rebuild: return "rebuild";
    }
    return "";
}

}  // namespace kvarnel::migrate

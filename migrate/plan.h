#pragma once

// The planner behind GenerateScript(): one object over the two models that walks each kind of
// object (plan_*.cpp), adds each statement to the phase it runs in, holds back what a held-back
// statement holds up (hold_back.cpp), and puts the phases together (plan.cpp). The text of each
// definition is in ddl_text.cpp; the script's text, from the finished statements, in
// script_text.cpp. Internal to migrate/.

#include "migrate/script_generator.h"

#include "core/text_escape.h"
#include "core/utf8.h"
#include "migrate/sql_text.h"
#include "migrate/type_change.h"
#include "schema/catalogue_names.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <sstream>

namespace kvarnel::migrate::plan {

using namespace schema;
inline std::string Src(const OptionalText& text) { return text ? NormalizeSource(*text) : std::string(); }

// Sixteen random hexadecimal digits.
inline std::string RandomTag() {
    std::random_device device;
    std::string tag;
    for (int i = 0; i < 16; ++i) tag += "0123456789abcdef"[device() % 16];
    return tag;
}

inline bool IsGeneratedIndex(const std::string& name) {
    return IsGeneratedName(name, "RDB$PRIMARY") || IsGeneratedName(name, "RDB$FOREIGN") ||
           IsGeneratedName(name, "RDB$");
}

inline const char* ConstraintWord(ConstraintKind kind) {
    switch (kind) {
        case ConstraintKind::PrimaryKey: return "PRIMARY KEY";
        case ConstraintKind::Unique: return "UNIQUE";
        case ConstraintKind::ForeignKey: return "FOREIGN KEY";
        case ConstraintKind::Check: return "CHECK";
    }
    return "";
}

inline std::string Joined(const std::vector<std::string>& items, const char* separator = ", ") {
    std::string text;
    for (const auto& item : items) {
        if (!text.empty()) text += separator;
        text += item;
    }
    return text;
}

// Each constraint of a model by the key the comparison matches it by.
inline std::map<std::string, const Constraint*> ConstraintsByKey(const Model& m) {
    std::vector<const Constraint*> all;
    all.reserve(m.constraints.size());
    for (const auto& c : m.constraints) all.push_back(&c);
    return schema::ConstraintsByKey(all);
}

template <class T>
inline std::map<std::string, const T*> ByName(const std::vector<T>& items) {
    std::map<std::string, const T*> map;
    for (const auto& item : items) map.emplace(item.name, &item);
    return map;
}

template <class T>
inline const T* Find(const std::map<std::string, const T*>& map, const std::string& name) {
    const auto found = map.find(name);
    return found == map.end() ? nullptr : found->second;
}

// Two types the same as DDL writes them: what the engine derives for a computed column may hold
// more than DDL can say.
inline bool SameType(const DataType& a, const DataType& b) {
    return TypeDdl(a, 3) == TypeDdl(b, 3) && a.collation == b.collation;
}

inline bool IsString(const DataType& t) { return t.fieldType == 14 || t.fieldType == 37; }
// A string type whose characters take more bytes than DDL may give a string (32765): what the
// engine derives for a computed column can be.
inline bool TooLongToWrite(const DataType& t) {
    if (!IsString(t)) return false;
    const long long characters = t.charLength.value_or(t.length);
    const long long perCharacter = t.characterSet == "UTF8"          ? 4
                                   : t.characterSet == "UNICODE_FSS" ? 3
                                                                     : 1;
    return t.length > 32765 || characters * perCharacter > 32765;
}
inline std::string Count(const std::optional<long long>& n) {
    return n ? std::to_string(*n) : std::string("ismeretlen számú");
}

// The engine's limit of record formats per table, and how close a rebuild may come to it.
constexpr long long kRecordFormats = 255;
constexpr long long kFormatMargin = 10;

class Generator {
public:
    Generator(const Model& left, const Model& right, LeftData* data, GenerateOptions options)
        : L(left), R(right), data_(data), dialect_(left.database.dialect), options_(options) {}

    Script Run();

private:
    // Phases in the order the script runs them.
    enum Phase {
        kRevoke,
        kRelease,
        kDropTriggers,
        kDropForeignKeys,
        kDropKeys,
        kDropIndexes,
        kDropRoutines,
        kDropEarly,  // what is made again at once: an unused domain or collation, a table
        kDatabase,
        kEarliestStubs,  // new functions a domain's check calls
        kBasics,
        kEarlyStubs,  // new functions a computed column calls, and the legacy ones
        kNewTables,
        kTables,
        kDropTables,
        kDropOthers,
        kDomainSwap,  // a used domain made again once its columns have moved to a copy
        kReadded,     // computed columns that read another table's changed columns
        kPositions,   // every changed table's columns put in RIGHT's order
        kDropCollations,  // once no column or domain uses them
        kKeys,
        kForeignKeys,
        kIndexes,
        kStubs,
        kViews,
        kLateColumns,    // computed columns that read views the script makes
        kLatePositions,  // their tables' columns put in order
        kPackageBodies,
        kChecks,        // once the routines they may call are whole
        kLateIndexes,   // indexes on expressions, likewise
        kTriggers,
        kGrants,
        kComments,
        kPhases
    };

    // A name as a statement writes it: bare in dialect 1, delimited in dialect 3. A name the
    // dialect cannot write comes out as a mark that the text of every statement holding it
    // keeps; Run() refuses those.
    std::string N(const std::string& name) const {
        if (!WritableName(name, dialect_)) return Unwritable(UnwritableReason(name, dialect_));
        if (dialect_ < 3) return name;
        std::string quoted = "\"";
        for (char c : name) {
            quoted += c;
            if (c == '"') quoted += '"';
        }
        return quoted + "\"";
    }
    // A string literal; one isql would not pass as it is comes out as a mark.
    std::string Q(const std::string& text) const {
        if (!IsqlKeeps(text) || !DecodeUtf8(text).valid) {
            return Unwritable("a(z) " + EscapeControls(ShowIllFormedBytes(Q0(text))) +
                              " szöveg nem adható át az isql-nek (NUL bájtot, sorvég előtti "
                              "CR-t vagy nem UTF-8 bájtot tartalmaz).");
        }
        return Q0(text);
    }
    static std::string Q0(const std::string& text) {
        std::string quoted = "'";
        for (char c : text) {
            quoted += c;
            if (c == '\'') quoted += '\'';
        }
        return quoted + "'";
    }
    // A source as a statement writes it: what follows it cannot end up in its last line's
    // comment. One that isql would not pass as it is (a CR LF or a NUL inside a literal or a
    // name: isql drops the CR, and reads a line only up to a NUL) comes out as a mark.
    std::string Written(const OptionalText& text) const {
        const std::string source = Src(text);
        if (!IsqlKeeps(source) || !DecodeUtf8(source).valid) {
            return Unwritable(
                "a forrásszövege olyan szöveget vagy nevet tartalmaz (NUL bájtot, sorvég "
                "előtti CR-t vagy nem UTF-8 bájtot), amelyet az isql nem adna át változatlanul.");
        }
        return EndedSource(source);
    }
    // The mark of what cannot be written, by the reason why: a control character, this
    // generator's own random tag, a number, the control character again. No text from a
    // database can hold the tag.
    std::string Unwritable(const std::string& reason) const {
        const auto [found, added] = unwritableIndex_.emplace(reason, unwritable_.size());
        if (added) unwritable_.push_back(reason);
        return kMark + tag_ + std::to_string(found->second) + kMark;
    }
    // A routine's name: PACKAGE.NAME for a packaged one.
    std::string RoutineName(const std::string& package, const std::string& name) const {
        if (package.empty()) return N(name);
        return N(package) + "." + N(name.substr(package.size() + 1));
    }

    Statement& Add(Phase phase, ObjectKind kind, const std::string& object, Action action,
                   std::string text, bool body = false) {
        Statement s;
        s.kind = kind;
        s.object = object;
        s.action = action;
        s.text = std::move(text);
        s.body = body;
        s.group = group_;
        phases_[phase].push_back(std::move(s));
        return phases_[phase].back();
    }
    void Refuse(ObjectKind kind, const std::string& object, const std::string& message) {
        refusals_.push_back({kind, object, message});
    }
    void Lose(Statement& s, Loss loss, std::string warning) {
        s.loss = loss;
        s.warning = std::move(warning);
    }
    // The statement is safe by a count of LEFT's rows that was 0, or that could not be made (a
    // table KORVENT may not read): the guard counts it, as the script's user, before anything
    // changes, and stops the script unless it is 0.
    void Rely(Statement& s, Premise premise, const std::optional<long long>& count) const {
        const bool unknown = !count && data_ != nullptr && premise.kind != CountKind::Misfits;
        premise.uncounted = unknown;
        if (unknown || (count && *count == 0)) s.premises.push_back(std::move(premise));
    }
    static Premise RowsOf(const std::string& table) { return Premise::Rows(table); }
    static Premise NullsOf(const std::string& table, const std::string& column) {
        return Premise::Column(CountKind::Nulls, table, column);
    }
    // A loss the engine refuses the statement over: rows counted that it would not take.
    void LoseOverRows(Statement& s, Loss loss, const std::optional<long long>& count,
                      std::string warning) {
        Lose(s, loss, std::move(warning));
        s.failsOnRows = count.has_value() && *count > 0;
    }

    // Text of definitions.
    std::string Type(const DataType& t) const { return TypeDdl(t, dialect_); }
    // A type's COLLATE. The set's own collation goes without one unless RIGHT gave the set
    // another default, which the script sets before it makes anything.
    std::string Collate(const DataType& t) const {
        if (t.collation.empty()) return {};
        if (t.collation == t.characterSet) {
            const bool changed =
                std::any_of(R.characterSets.begin(), R.characterSets.end(), [&](const auto& c) {
                    return c.name == t.characterSet && c.defaultCollation != c.name;
                });
            if (!changed) return {};
        }
        return " COLLATE " + N(t.collation);
    }
    std::string ColumnDefinition(const Column& c, const std::string& name) const;
    std::string ParameterDefinition(const Parameter& p, bool resolved) const;
    // Parameters written as plain types keep their defaults (a routine made early for the
    // computed columns that call it with fewer arguments).
    mutable bool keepDefaults_ = false;
    std::string EarlyProcedureText(const Procedure& p) const {
        keepDefaults_ = true;
        std::string text = ProcedureText(p, true, true);
        keepDefaults_ = false;
        return text;
    }
    std::string EarlyFunctionText(const Function& f) const {
        keepDefaults_ = true;
        std::string text = FunctionText(f, true, true);
        keepDefaults_ = false;
        return text;
    }
    std::string ProcedureText(const Procedure& p, bool stub, bool resolved) const;
    std::string FunctionText(const Function& f, bool stub, bool resolved) const;
    std::string LegacyFunctionText(const Function& f) const;
    std::string TriggerText(const Trigger& t, bool stub) const;
    std::string ViewText(const View& v) const;
    std::string ConstraintText(const Constraint& c, const Model& m) const;
    std::string IndexText(const Index& i) const;
    std::string DomainText(const Domain& d) const;
    std::string CollationText(const Collation& c) const;
    std::string PrivilegeTarget(const Privilege& p) const;
    std::string PrivilegeWhat(const Privilege& p) const;
    std::string Grantee(const Privilege& p) const;

    // The parts of the work.
    void Database();
    void Basics();
    void Tables();
    void OneTable(const schema::Table& l, const schema::Table& r);
    void Constraints();
    void ForeignKeyRows(Statement& s, const Constraint& c,
                        const std::map<std::string, const Constraint*>& left);
    void Indexes();
    void Code();
    void Privileges();
    void Filters();
    void Mappings();
    void Comments();

    // Marks name as changed: what mentions it must let go of it.
    void Touch(const std::string& name) {
        touched_.insert(name);
        touchedObjects_.insert(name);
    }
    // Whether LEFT's object uses something that changes. The catalogue tells what it uses: an
    // object, or a column of a table or view. A model without the catalogue's records (one not
    // read from a database), or an object the catalogue records nothing for, is scanned for
    // the names instead.
    bool UsesChanged(std::initializer_list<schema::DependencyKind> kinds, const std::string& name,
                     const std::set<std::string>& tokens) const {
        if (leftUses_.empty() && !L.dependencies.empty()) {
            for (const auto& d : L.dependencies) leftUses_[{d.dependentKind, d.dependent}].push_back(&d);
        }
        bool recorded = false;
        for (const auto kind : kinds) {
            const auto found = leftUses_.find({kind, name});
            if (found == leftUses_.end()) continue;
            recorded = true;
            for (const schema::Dependency* d : found->second) {
                if (d->usedColumn.empty() ? touchedObjects_.count(d->used) != 0
                                          : touchedColumns_.count({d->used, d->usedColumn}) != 0) {
                    return true;
                }
            }
        }
        return !recorded && Mentions(tokens);
    }
    std::set<std::string> touchedObjects_;
    // A package's header changes: so do its routines, by which the catalogue names what calls
    // them (PACKAGE.NAME).
    void TouchPackage(const std::string& package) {
        Touch(package);
        for (const auto& p : L.procedures) {
            if (p.package == package) touchedObjects_.insert(p.name);
        }
        for (const auto& f : L.functions) {
            if (f.package == package) touchedObjects_.insert(f.name);
        }
    }
    mutable std::map<std::pair<schema::DependencyKind, std::string>,
                     std::vector<const schema::Dependency*>>
        leftUses_;
    bool Mentions(const std::set<std::string>& tokens) const {
        const auto& fewer = tokens.size() < touched_.size() ? tokens : touched_;
        const auto& more = &fewer == &tokens ? touched_ : tokens;
        for (const auto& t : fewer) {
            if (more.count(t)) return true;
        }
        return false;
    }
    void TouchColumn(const std::string& table, const std::string& column) {
        touchedColumns_.insert({table, column});
        Touch(column);
    }
    bool ColumnTouched(const std::string& table, const std::string& column) const {
        return touchedColumns_.count({table, column}) != 0;
    }
    std::set<std::string> RoutineTokens(const std::vector<Parameter>& parameters,
                                        const OptionalText& source) const {
        auto tokens = SourceTokens(source.value_or(""));
        for (const auto& p : parameters) {
            if (!p.domain.empty()) tokens.insert(p.domain);
            if (!p.typeOfTable.empty()) {
                tokens.insert(p.typeOfTable);
                tokens.insert(p.typeOfColumn);
            }
        }
        return tokens;
    }

    // Whether anything of the model reads the table's column, by the catalogue.
    static bool Read(const Model& m, const std::string& table, const std::string& column) {
        return std::any_of(m.dependencies.begin(), m.dependencies.end(), [&](const auto& d) {
            return d.used == table && d.usedColumn == column;
        });
    }
    // Whether RIGHT's computed column reads a view the script makes (new, or not as LEFT has
    // it).
    // Or another table's column that the script adds or makes again (a new column, or a
    // computed one, which may be dropped and added again).
    bool ReadsWhatIsMadeLater(const std::string& column) const {
        const std::string own = column.substr(0, column.rfind('.'));
        for (const auto& d : R.dependencies) {
            if (d.dependentKind != schema::DependencyKind::Column || d.dependent != column) {
                continue;
            }
            if (d.usedKind == schema::DependencyKind::Table && d.used != own &&
                !d.usedColumn.empty()) {
                const auto lt = std::find_if(L.tables.begin(), L.tables.end(),
                                             [&](const Table& t) { return t.name == d.used; });
                const auto rt = std::find_if(R.tables.begin(), R.tables.end(),
                                             [&](const Table& t) { return t.name == d.used; });
                if (lt == L.tables.end() || rt == R.tables.end()) continue;
                const auto lc = std::find_if(lt->columns.begin(), lt->columns.end(),
                                             [&](const Column& c) { return c.name == d.usedColumn; });
                const auto rc = std::find_if(rt->columns.begin(), rt->columns.end(),
                                             [&](const Column& c) { return c.name == d.usedColumn; });
                if (lc == lt->columns.end() ||
                    (rc != rt->columns.end() && rc->computedSource &&
                     (!lc->computedSource || Src(lc->computedSource) != Src(rc->computedSource)))) {
                    return true;
                }
                continue;
            }
            if (d.usedKind != schema::DependencyKind::View) continue;
            const auto l = std::find_if(L.views.begin(), L.views.end(),
                                        [&](const View& v) { return v.name == d.used; });
            const auto r = std::find_if(R.views.begin(), R.views.end(),
                                        [&](const View& v) { return v.name == d.used; });
            if (l == L.views.end() || r == R.views.end() || ViewText(*l) != ViewText(*r)) {
                return true;
            }
        }
        return false;
    }
    std::set<std::string> lateColumns_;  // tables with such columns
    // Whether LEFT's computed column calls a packaged routine whose package's header changes or
    // goes: the package is dropped whole, and the column with it first.
    bool CallsChangedHeader(const std::string& column) const {
        for (const auto& d : L.dependencies) {
            if (d.dependentKind != schema::DependencyKind::Column || d.dependent != column ||
                (d.usedKind != schema::DependencyKind::Function &&
                 d.usedKind != schema::DependencyKind::Procedure)) {
                continue;
            }
            const auto dot = d.used.find('.');
            if (dot == std::string::npos) continue;
            const std::string package = d.used.substr(0, dot);
            const auto l = std::find_if(L.packages.begin(), L.packages.end(),
                                        [&](const Package& p) { return p.name == package; });
            const auto r = std::find_if(R.packages.begin(), R.packages.end(),
                                        [&](const Package& p) { return p.name == package; });
            if (l == L.packages.end()) continue;
            if (r == R.packages.end() || Src(l->headerSource) != Src(r->headerSource)) return true;
        }
        return false;
    }

    static OptionalText DomainDefault(const Model& m, const std::string& name) {
        for (const auto& d : m.domains) {
            if (d.name == name) return d.defaultSource;
        }
        return std::nullopt;
    }
    // A default's value: its source less the DEFAULT that begins it.
    std::string DefaultValue(const OptionalText& source) const {
        std::string text = Written(source);
        std::size_t at = 0;
        while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
        if (text.size() - at >= 7 && std::equal(text.begin() + static_cast<long>(at),
                                                text.begin() + static_cast<long>(at) + 7,
                                                "DEFAULT", [](char a, char b) {
                                                    return std::toupper(static_cast<unsigned char>(a)) == b;
                                                })) {
            at += 7;
        }
        return text.substr(at);
    }
    static bool DomainNotNull(const Model& m, const std::string& name) {
        for (const auto& d : m.domains) {
            if (d.name == name) return d.notNull;
        }
        return false;
    }
    // The statement puts a column of LEFT onto a NOT NULL domain: held back while the column
    // holds NULLs.
    void OntoNotNullDomain(Statement& s, const std::string& table, const std::string& column,
                           const std::string& domain) {
        const auto nulls = Nulls(table, column);
        if (!nulls || *nulls > 0) {
            LoseOverRows(s, Loss::NotNullOverNulls, nulls,
                 "A(z) " + table + "." + column + " oszlop a NOT NULL " + domain +
                     " doménre kerül, de " + Count(nulls) + " sora NULL (" + Count(Rows(table)) +
                     " sorból).");
        }
        Rely(s, NullsOf(table, column), nulls);
    }

    // Whether a column's statement changes its type: a step of a rebuild through a copy, or an
    // ALTER ... TYPE in place.
    static bool Retypes(const Statement& s) {
        return s.kind == ObjectKind::Column &&
               (s.action == Action::Rebuild ||
                (s.action == Action::Alter && s.text.find(" TYPE ") != std::string::npos));
    }

    // Whether giving a column's NULLs one value may break a key, an index or a check over it,
    // on either side: a unique one repeats the value, a foreign key may find no parent for it, a
    // check (the table's, or its domain's) may refuse it. Not counted: the value is the
    // database's own default expression.
    bool FillMayBreak(const std::string& table, const std::string& column) const {
        const auto over = [&](const std::vector<std::string>& columns) {
            return std::find(columns.begin(), columns.end(), column) != columns.end();
        };
        for (const Model* m : {&L, &R}) {
            for (const auto& c : m->constraints) {
                if (c.table != table) continue;
                if (c.kind == ConstraintKind::Check
                        ? SourceTokens(c.checkSource.value_or("")).count(column) != 0
                        : over(c.columns)) {
                    return true;
                }
            }
            for (const auto& t : m->tables) {
                if (t.name != table) continue;
                for (const auto& c : t.columns) {
                    if (c.name != column || c.domain.empty()) continue;
                    for (const auto& d : m->domains) {
                        if (d.name == c.domain && d.checkSource) return true;
                    }
                }
            }
            for (const auto& i : m->indexes) {
                if (i.table == table && i.unique && (i.segments.empty() || over(i.segments))) {
                    return true;
                }
            }
        }
        return false;
    }
    static constexpr const char* kFillMayBreak =
        " Az alapérték egy kulcs, index vagy ellenőrzés alatt ütközhet, ezért nem kerül be.";
    // A statement that gives a column's NULLs a default: never written where the value may
    // break a key or an index.
    void FillsNulls(Statement& s, const std::string& table, const std::string& column) {
        if (!FillMayBreak(table, column)) return;
        s.failsOnRows = true;
        s.warning += kFillMayBreak;
    }

    // For each of a table's columns, RIGHT's collation where it is not LEFT's: a key over them
    // compares the values in it once the script has run. Empty where it stays.
    std::vector<std::string> NewCollations(const std::string& table,
                                           const std::vector<std::string>& columns) const {
        const auto collationOf = [](const Column& c) {
            return c.collation.empty() ? (*c.type).collation : c.collation;
        };
        const auto column = [](const Model& m, const std::string& t,
                               const std::string& name) -> const Column* {
            for (const auto& table : m.tables) {
                if (table.name != t) continue;
                for (const auto& c : table.columns) {
                    if (c.name == name) return &c;
                }
            }
            return nullptr;
        };
        std::vector<std::string> out;
        for (const auto& name : columns) {
            const Column* l = column(L, table, name);
            const Column* r = column(R, table, name);
            // LEFT's values compare in RIGHT's collation only in its own character set: a value
            // of another set or type has none to be compared in before it is converted.
            const bool comparable = l != nullptr && r != nullptr && !l->type->characterSet.empty() &&
                                    l->type->characterSet == r->type->characterSet;
            out.push_back(comparable && collationOf(*l) != collationOf(*r) ? collationOf(*r)
                                                                            : std::string());
        }
        return out;
    }

    // What stands on a column of LEFT whose type changes, found for every column at the first
    // question by one pass over LEFT's keys, indexes, checks, computed columns and views.
    ColumnUses UsesOf(const std::string& table, const std::string& column) {
        if (!usesKnown_) {
            usesKnown_ = true;
            std::map<std::string, const Table*> tables;
            for (const auto& t : L.tables) tables.emplace(t.name, &t);
            // Each column of the table that the tokens name.
            const auto named = [&](const std::string& t, const std::set<std::string>& tokens,
                                   bool ColumnUses::*use) {
                const auto found = tables.find(t);
                if (found == tables.end()) return;
                for (const auto& c : found->second->columns) {
                    if (tokens.count(c.name)) uses_[{t, c.name}].*use = true;
                }
            };
            std::set<std::string> keyIndexes;
            for (const auto& k : L.constraints) {
                if (!k.index.empty()) keyIndexes.insert(k.table + "." + k.index);
                for (const auto& c : k.columns) {
                    ColumnUses& u = uses_[{k.table, c}];
                    if (k.kind == ConstraintKind::PrimaryKey) u.primaryKey = true;
                    if (k.kind == ConstraintKind::Unique) u.uniqueKey = true;
                    if (k.kind == ConstraintKind::ForeignKey) u.foreignKey = true;
                }
                if (k.kind == ConstraintKind::ForeignKey) {
                    for (const auto& c : k.referencedColumns) {
                        uses_[{k.referencedTable, c}].referenced = true;
                    }
                }
                if (k.kind == ConstraintKind::Check) {
                    named(k.table, SourceTokens(k.checkSource.value_or("")), &ColumnUses::check);
                }
            }
            for (const auto& i : L.indexes) {
                if (keyIndexes.count(i.table + "." + i.name)) continue;
                for (const auto& c : i.segments) uses_[{i.table, c}].index = true;
            }
            for (const auto& t : L.tables) {
                for (const auto& c : t.columns) {
                    if (c.identity) uses_[{t.name, c.name}].identity = true;
                    if (c.computedSource) {
                        named(t.name, SourceTokens(*c.computedSource), &ColumnUses::computed);
                    }
                }
            }
            for (const auto& v : L.views) {
                const auto tokens = SourceTokens(v.source.value_or(""));
                for (const auto& token : tokens) {
                    if (tables.count(token)) named(token, tokens, &ColumnUses::view);
                }
            }
        }
        const auto found = uses_.find({table, column});
        return found == uses_.end() ? ColumnUses{} : found->second;
    }
    // LEFT's values of a column that a type cannot hold, when counted.
    std::optional<Misfit> Misfits(const std::string& table, const std::string& column,
                                  const DataType& to) {
        return data_ ? data_->Misfits(table, column, to) : std::nullopt;
    }
    std::string NarrowedWarning(const std::string& column, const DataType& from,
                                const DataType& to, const std::optional<long long>& values,
                                const std::optional<Misfit>& misfits) const {
        return "A(z) " + column + " oszlop típusa szűkül (" + Type(from) + " → " + Type(to) +
               "): " + Count(values) + " nem NULL értéknek kell beleférnie" +
               (misfits && misfits->Total() > 0
                    ? "; " + std::to_string(misfits->Total()) + " nem fér bele."
                    : ".");
    }

    // Whether the guard's count of the values a type cannot hold is the engine's: for a string
    // made from another type it is not (a number's text in a condition is not the one an
    // assignment makes), and the guard does not count those again.
    static bool GuardCountsMisfits(const DataType& from, const DataType& to) {
        return !IsString(to) || IsString(from);
    }

    // The loss counts.
    std::optional<long long> Rows(const std::string& table) {
        return data_ ? data_->Rows(table) : std::nullopt;
    }
    std::optional<long long> Nulls(const std::string& table, const std::string& column) {
        return data_ ? data_->Nulls(table, column) : std::nullopt;
    }
    std::optional<long long> Values(const std::string& table, const std::string& column) {
        // The NULLs first: a reader may count the rows with them.
        const auto nulls = Nulls(table, column);
        const auto rows = Rows(table);
        if (!rows || !nulls) return std::nullopt;
        return *rows - *nulls;
    }

    static constexpr char kMark = '\x01';
    const std::string tag_ = RandomTag();
    // Why each mark could not be written, by its number.
    mutable std::vector<std::string> unwritable_;
    mutable std::map<std::string, std::size_t> unwritableIndex_;
    void RefuseUnwritable();
    void RefuseForeignKeysOnRefusedColumns();
    void HoldUpWhatHeldBackCodeUses();

    // A name for an object the script makes for itself: stem, a number when asked for (or
    // when the name without it is taken) and as much of base as fits, cut on a whole
    // character; never one that either model has or the script made before.
    std::string Temporary(const std::string& stem, const std::string& base, bool numbered);
    std::set<std::string> names_;  // every name of both models and of the script's own

    const Model& L;
    const Model& R;
    LeftData* data_;
    int dialect_;
    std::vector<Statement> phases_[kPhases];
    std::vector<Refusal> refusals_;
    int group_ = 0;  // given to each statement added; set around a rebuild
    int groups_ = 0;

    std::set<std::string> touched_;
    std::set<std::pair<std::string, std::string>> touchedColumns_;
    // Domains made again while columns use them: the copy the columns stand on meanwhile.
    std::map<std::string, std::string> swapped_;
    std::map<std::string, int> swapGroup_;
    std::vector<std::pair<std::string, std::string>> swappedColumns_;
    // Domains retyped in place (before the tables change): their new types.
    std::map<std::string, DataType> retypedDomains_;
    // What stands on LEFT's columns, by table and column; found at the first question.
    std::map<std::pair<std::string, std::string>, ColumnUses> uses_;
    bool usesKnown_ = false;
    // Objects dropped and made again, whose grants and comments went with them.
    std::set<std::string> recreated_;
    std::set<std::pair<std::string, std::string>> rebuiltColumns_;
    // Tables whose rows the script updates to copy a column: their triggers are quiet and their
    // checks let go of meanwhile, so that the copy changes nothing else and every row is copied.
    std::set<std::string> copiedTables_;
    // The group of each column's copy; groups joined are held back as one.
    std::map<std::pair<std::string, std::string>, int> columnGroup_;
    std::map<int, int> joinedGroups_;
    int GroupRoot(int group) const {
        for (auto found = joinedGroups_.find(group); found != joinedGroups_.end();
             found = joinedGroups_.find(group)) {
            group = found->second;
        }
        return group;
    }
    void JoinGroups(int a, int b) {
        a = GroupRoot(a);
        b = GroupRoot(b);
        if (a != 0 && b != 0 && a != b) joinedGroups_[b] = a;
    }
    // A key made again over copied columns that it would refuse: the copies and the key's drop
    // are held back with it, so that the table keeps its key and its columns as they are.
    void HoldBackWithKey(Statement& add, Statement* drop, const std::string& table,
                         const std::vector<std::string>& columns) {
        if (add.group == 0) add.group = ++groups_;
        for (const auto& column : columns) {
            const auto found = columnGroup_.find({table, column});
            if (found != columnGroup_.end()) JoinGroups(add.group, found->second);
        }
        if (drop != nullptr) {
            if (drop->group == 0) drop->group = add.group;
            JoinGroups(add.group, drop->group);
        }
    }
    // Used domains of a type no column changes in place (blobs, arrays), made again.
    std::set<std::string> copiedBack_;
    std::set<std::string> droppedTables_;
    std::set<std::string> redefinedRoutines_;
    std::map<std::string, int> formatChanges_;
    // Every statement of a table that makes a record format, likewise.
    std::map<std::string, std::vector<std::pair<int, std::size_t>>> formatStatements_;
    // Each table's columns as the script leaves them before their positions are set, RIGHT's
    // order, and the group of each add held back as one (its position waits with it).
    struct ColumnOrder {
        std::vector<std::string> order, wanted;
        std::map<std::string, int> groups;
    };
    std::map<std::string, ColumnOrder> orders_;
    // Blob and array columns of each table copied once more onto their domain made again.
    std::map<std::string, std::vector<std::string>> movedBack_;
    static void MoveToEnd(std::vector<std::string>& order, const std::string& column) {
        const auto at = std::find(order.begin(), order.end(), column);
        if (at != order.end()) std::rotate(at, at + 1, order.end());
    }
    // The moves of PositionMoves, each in group unless its column's add has a group of its own.
    void Positions(Phase phase, const std::string& table, const ColumnOrder& columns, int group);
    std::map<std::string, std::vector<std::pair<int, std::size_t>>> positionStatements_;
    void PositionsWaitForTheirTable();
    // New columns whose add waits in a group (by table and column): what RIGHT builds on them
    // waits with it.
    std::map<std::pair<std::string, std::string>, int> heldAdds_;
    // Statements, by phase and place, that wait whenever another waits, but not the other way
    // round: a foreign key waits for the key it references, which does not wait for it.
    using StatementAt = std::pair<int, std::size_t>;
    std::vector<std::pair<StatementAt, StatementAt>> waitsFor_;  // (waiting, waited for)
    // The statements that write a table's rows (a copy into a rebuilt column, NULLs given a
    // default), by table; and what is quiet or let go of only for them (a trigger, a check, a
    // domain's check), with its table: while every write of it waits, that waits too.
    std::map<std::string, std::vector<StatementAt>> rowWrites_;
    struct Quiet {
        ObjectKind kind;
        std::string object;
        std::string table;
        std::vector<StatementAt> statements;  // when not all of the object's are
    };
    std::vector<Quiet> quiet_;
    void WritesRows(const std::string& table, Phase phase) {
        copiedTables_.insert(table);
        rowWrites_[table].push_back({phase, phases_[phase].size() - 1});
    }
    GenerateOptions options_;
    mutable int notNullNames_ = 0;  // the NOT NULL constraints named so far (keepGeneratedNames)
};

// Every name a model gives anything, whatever its kind: a name the script makes for itself
// stays clear of them all.
void AddNames(const Model& m, std::set<std::string>& names);

}  // namespace kvarnel::migrate::plan

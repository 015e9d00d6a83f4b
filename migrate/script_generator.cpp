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

namespace kvarnel::migrate {

using namespace schema;

namespace {

std::string Src(const OptionalText& text) { return text ? NormalizeSource(*text) : std::string(); }

// Sixteen random hexadecimal digits.
std::string RandomTag() {
    std::random_device device;
    std::string tag;
    for (int i = 0; i < 16; ++i) tag += "0123456789abcdef"[device() % 16];
    return tag;
}

bool IsGeneratedIndex(const std::string& name) {
    return IsGeneratedName(name, "RDB$PRIMARY") || IsGeneratedName(name, "RDB$FOREIGN") ||
           IsGeneratedName(name, "RDB$");
}

const char* ConstraintWord(ConstraintKind kind) {
    switch (kind) {
        case ConstraintKind::PrimaryKey: return "PRIMARY KEY";
        case ConstraintKind::Unique: return "UNIQUE";
        case ConstraintKind::ForeignKey: return "FOREIGN KEY";
        case ConstraintKind::Check: return "CHECK";
    }
    return "";
}

std::string Joined(const std::vector<std::string>& items, const char* separator = ", ") {
    std::string text;
    for (const auto& item : items) {
        if (!text.empty()) text += separator;
        text += item;
    }
    return text;
}

// Each constraint of a model by the key the comparison matches it by.
std::map<std::string, const Constraint*> ConstraintsByKey(const Model& m) {
    std::vector<const Constraint*> all;
    all.reserve(m.constraints.size());
    for (const auto& c : m.constraints) all.push_back(&c);
    return schema::ConstraintsByKey(all);
}

template <class T>
std::map<std::string, const T*> ByName(const std::vector<T>& items) {
    std::map<std::string, const T*> map;
    for (const auto& item : items) map.emplace(item.name, &item);
    return map;
}

template <class T>
const T* Find(const std::map<std::string, const T*>& map, const std::string& name) {
    const auto found = map.find(name);
    return found == map.end() ? nullptr : found->second;
}

// Two types the same as DDL writes them: what the engine derives for a computed column may hold
// more than DDL can say.
bool SameType(const DataType& a, const DataType& b) {
    return TypeDdl(a, 3) == TypeDdl(b, 3) && a.collation == b.collation;
}

bool IsString(const DataType& t) { return t.fieldType == 14 || t.fieldType == 37; }
// A string type whose characters take more bytes than DDL may give a string (32765): what the
// engine derives for a computed column can be.
bool TooLongToWrite(const DataType& t) {
    if (!IsString(t)) return false;
    const long long characters = t.charLength.value_or(t.length);
    const long long perCharacter = t.characterSet == "UTF8"          ? 4
                                   : t.characterSet == "UNICODE_FSS" ? 3
                                                                     : 1;
    return t.length > 32765 || characters * perCharacter > 32765;
}
std::string Count(const std::optional<long long>& n) {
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
            out.push_back(l != nullptr && r != nullptr && collationOf(*l) != collationOf(*r)
                              ? collationOf(*r)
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
    GenerateOptions options_;
    mutable int notNullNames_ = 0;  // the NOT NULL constraints named so far (keepGeneratedNames)
};

// Every name a model gives anything, whatever its kind: a name the script makes for itself
// stays clear of them all.
void AddNames(const Model& m, std::set<std::string>& names) {
    const auto each = [&](const auto& items) {
        for (const auto& item : items) names.insert(item.name);
    };
    each(m.domains);
    each(m.collations);
    each(m.tables);
    each(m.constraints);
    each(m.indexes);
    each(m.views);
    each(m.triggers);
    each(m.procedures);
    each(m.functions);
    each(m.filters);
    each(m.packages);
    each(m.sequences);
    each(m.exceptions);
    each(m.roles);
    each(m.mappings);
    for (const auto& t : m.tables) each(t.columns);
    for (const auto& v : m.views) each(v.columns);
    for (const auto& p : m.procedures) each(p.parameters);
    for (const auto& f : m.functions) each(f.arguments);
}

std::string Generator::Temporary(const std::string& stem, const std::string& base,
                                 bool numbered) {
    if (names_.empty()) {
        AddNames(L, names_);
        AddNames(R, names_);
    }
    for (int n = numbered ? 1 : 0;; ++n) {
        const std::string prefix = n == 0 ? stem : stem + std::to_string(n) + "_";
        std::string name = prefix + CutOnCharacter(base, kNameBytes - prefix.size());
        if (names_.insert(name).second) return name;
    }
}

// A statement that holds a name its dialect cannot write is refused, with every statement of
// its group: a rebuild without one of its steps would drop what was not copied.
// What a held-back step holds up is held back with it: each rule below joins the statements
// that need what a held-back statement keeps (or has not made yet) to its group, so that no
// live statement runs into what the held-back one left as it was.
void Generator::HoldUpWhatHeldBackCodeUses() {
    // The statements by what they change, looked up instead of walked: no statement is added
    // from here on.
    std::map<std::pair<ObjectKind, std::string>, std::vector<Statement*>> byObject;
    for (auto& list : phases_) {
        for (auto& s : list) byObject[{s.kind, s.object}].push_back(&s);
    }
    const auto of = [&](ObjectKind kind, const std::string& object) -> std::vector<Statement*>& {
        static std::vector<Statement*> none;
        const auto found = byObject.find({kind, object});
        return found == byObject.end() ? none : found->second;
    };
    const auto join = [&](Statement& waiting, int group) {
        if (group == 0 || waiting.group == group) return;
        if (waiting.group == 0) waiting.group = group;
        JoinGroups(group, waiting.group);
    };
    // The group of what waits among the statements of one object: the first with a loss.
    const auto waitingGroup = [&](ObjectKind kind, const std::string& object) {
        for (Statement* s : of(kind, object)) {
            if (s->loss == Loss::None) continue;
            if (s->group == 0) s->group = ++groups_;
            return s->group;
        }
        return 0;
    };
    const auto columnOf = [](const std::string& table, const std::string& column) {
        return table + "." + column;
    };

    // A package that stays but loses routines: what goes is their code. Its header, body and
    // release wait as one, under that loss.
    for (const auto& lp : L.packages) {
        if (std::none_of(R.packages.begin(), R.packages.end(),
                         [&](const Package& p) { return p.name == lp.name; })) {
            continue;
        }
        std::vector<std::string> gone;
        const auto missing = [&](const auto& left, const auto& right) {
            for (const auto& routine : left) {
                if (routine.package != lp.name) continue;
                const bool kept = std::any_of(right.begin(), right.end(), [&](const auto& other) {
                    return other.name == routine.name;
                });
                if (!kept) gone.push_back(routine.name);
            }
        };
        missing(L.procedures, R.procedures);
        missing(L.functions, R.functions);
        if (gone.empty()) continue;
        const int group = ++groups_;
        bool warned = false;
        for (Statement* s : of(ObjectKind::Package, lp.name)) {
            join(*s, group);
            if (!warned && s->loss == Loss::None) {
                Lose(*s, Loss::DroppedRoutine,
                     "A(z) " + lp.name + " csomagból kikerül: " + Joined(gone) +
                         "; a kódja elvész.");
                warned = true;
            }
        }
    }

    // A column stays while a key or an index over it stays: its drop waits with the key's.
    for (const auto& c : L.constraints) {
        int group = 0;
        for (Statement* s : of(ObjectKind::Constraint, columnOf(c.table, c.name))) {
            if (s->action == Action::Drop) group = s->group;
        }
        if (group == 0) continue;
        for (const auto& column : c.columns) {
            for (Statement* s : of(ObjectKind::Column, columnOf(c.table, column))) {
                if (s->action == Action::Drop) join(*s, group);
            }
        }
    }

    // What RIGHT builds on a new column whose add waits, waits with it: its keys and indexes,
    // and the code, views, checks, comments and grants that name the table and the column,
    // with every statement of the same object (a routine's stub with its body).
    if (!heldAdds_.empty()) {
        const auto waitsOn = [&](const std::string& table, const std::vector<std::string>& columns) {
            for (const auto& column : columns) {
                const auto found = heldAdds_.find({table, column});
                if (found != heldAdds_.end()) return found->second;
            }
            return 0;
        };
        for (const auto& c : R.constraints) {
            int group = waitsOn(c.table, c.columns);
            if (group == 0 && c.kind == ConstraintKind::ForeignKey) {
                group = waitsOn(c.referencedTable, c.referencedColumns);
            }
            for (Statement* s : of(ObjectKind::Constraint, columnOf(c.table, c.name))) {
                if (s->action == Action::Create) join(*s, group);
            }
        }
        // Only the index made: LEFT's index of the same name, on columns that go, goes before
        // them whatever waits.
        for (const auto& i : R.indexes) {
            const int group = waitsOn(i.table, i.segments);
            for (Statement* s : of(ObjectKind::Index, columnOf(i.table, i.name))) {
                if (s->action != Action::Drop) join(*s, group);
            }
        }
        for (auto& [key, statements] : byObject) {
            switch (key.first) {
                case ObjectKind::View:
                case ObjectKind::Procedure:
                case ObjectKind::Function:
                case ObjectKind::Package:
                case ObjectKind::Trigger:
                case ObjectKind::Constraint:
                case ObjectKind::Index:
                case ObjectKind::Comment:
                case ObjectKind::Privilege: break;
                default: continue;
            }
            int group = 0;
            for (const Statement* s : statements) {
                if (s->action == Action::Drop || group != 0) continue;
                const auto tokens = SourceTokens(s->text);
                for (const auto& [at, waiting] : heldAdds_) {
                    if (tokens.count(at.first) && tokens.count(at.second)) group = waiting;
                }
            }
            for (Statement* s : statements) {
                if (s->action != Action::Drop) join(*s, group);
            }
        }
    }

    // A domain or a collation goes only once nothing that stays uses it: a column whose move
    // or drop waits, a domain or table whose drop waits.
    for (auto& list : phases_) {
        for (auto& s : list) {
            if (s.action != Action::Drop) continue;
            if (s.kind != ObjectKind::Domain && s.kind != ObjectKind::Collation) continue;
            const bool collation = s.kind == ObjectKind::Collation;
            for (const auto& t : L.tables) {
                for (const auto& c : t.columns) {
                    const std::string& used =
                        !collation ? c.domain : c.collation.empty() ? c.type->collation : c.collation;
                    if (used != s.object) continue;
                    join(s, waitingGroup(ObjectKind::Column, columnOf(t.name, c.name)));
                    join(s, waitingGroup(ObjectKind::Table, t.name));
                    if (collation && !c.domain.empty()) {
                        join(s, waitingGroup(ObjectKind::Domain, c.domain));
                    }
                }
            }
            if (!collation) continue;
            for (const auto& d : L.domains) {
                if (d.type.collation == s.object) join(s, waitingGroup(ObjectKind::Domain, d.name));
            }
        }
    }

    // A table that goes keeps, while its drop waits, its name and the names of its keys and
    // indexes, which nothing else can take meanwhile (a table renamed reads as one dropped and
    // one made), and the foreign keys of other tables on it.
    std::map<std::string, int> heldNames;
    for (auto& s : phases_[kDropTables]) {
        if (s.action != Action::Drop || s.kind != ObjectKind::Table || s.loss == Loss::None) continue;
        if (s.group == 0) s.group = ++groups_;
        heldNames.emplace(s.object, s.group);
        for (const auto& c : L.constraints) {
            if (c.table == s.object) {
                heldNames.emplace(c.name, s.group);
                // Its own keys stay with it.
                for (Statement* drop : of(ObjectKind::Constraint, columnOf(c.table, c.name))) {
                    if (drop->action == Action::Drop) join(*drop, s.group);
                }
            }
            if (c.kind != ConstraintKind::ForeignKey || c.referencedTable != s.object ||
                c.table == s.object) {
                continue;
            }
            for (Statement* drop : of(ObjectKind::Constraint, columnOf(c.table, c.name))) {
                if (drop->action == Action::Drop) join(*drop, s.group);
            }
        }
        for (const auto& i : L.indexes) {
            if (i.table != s.object) continue;
            heldNames.emplace(i.name, s.group);
            for (Statement* drop : of(ObjectKind::Index, columnOf(i.table, i.name))) {
                if (drop->action == Action::Drop) join(*drop, s.group);
            }
        }
    }
    if (!heldNames.empty()) {
        const auto heldGroup = [&](const std::string& name) {
            const auto found = heldNames.find(name);
            return found == heldNames.end() ? 0 : found->second;
        };
        for (const auto& kind : {ObjectKind::View, ObjectKind::Table}) {
            for (const auto& [name, group] : heldNames) {
                for (Statement* s : of(kind, name)) {
                    if (s->action == Action::Create) join(*s, group);
                }
            }
        }
        for (const auto& c : R.constraints) {
            // Its own name, or that of the index it names by USING INDEX.
            const int group = heldGroup(c.name) != 0 ? heldGroup(c.name) : heldGroup(c.index);
            for (Statement* s : of(ObjectKind::Constraint, columnOf(c.table, c.name))) {
                if (s->action == Action::Create) join(*s, group);
            }
        }
        for (const auto& i : R.indexes) {
            for (Statement* s : of(ObjectKind::Index, columnOf(i.table, i.name))) {
                if (s->action == Action::Create) join(*s, heldGroup(i.name));
            }
        }
    }

    // A primary key needs its columns NOT NULL: one whose SET NOT NULL waits, waits with it.
    for (const auto& c : R.constraints) {
        if (c.kind != ConstraintKind::PrimaryKey) continue;
        for (const auto& column : c.columns) {
            int group = 0;
            for (Statement* s : of(ObjectKind::Column, columnOf(c.table, column))) {
                if (s->loss == Loss::None || !s->text.ends_with(" SET NOT NULL")) continue;
                if (s->group == 0) s->group = ++groups_;
                group = s->group;
            }
            for (Statement* s : of(ObjectKind::Constraint, columnOf(c.table, c.name))) {
                if (s->action == Action::Create) join(*s, group);
            }
        }
    }

    // Code of LEFT's that goes, held back with its loss, keeps using what its source names: an
    // exception it raises, a sequence, a view or a table it reads; and the columns it reads
    // are not rebuilt under it.
    const auto sourceOf = [&](const Statement& s) -> std::set<std::string> {
        switch (s.kind) {
            case ObjectKind::Procedure:
                for (const auto& p : L.procedures) {
                    if (p.name == s.object) return RoutineTokens(p.parameters, p.source);
                }
                break;
            case ObjectKind::Function:
                for (const auto& f : L.functions) {
                    if (f.name == s.object) return RoutineTokens(f.arguments, f.source);
                }
                break;
            case ObjectKind::Package:
                for (const auto& p : L.packages) {
                    if (p.name != s.object) continue;
                    auto tokens = SourceTokens(p.headerSource.value_or(""));
                    tokens.merge(SourceTokens(p.bodySource.value_or("")));
                    return tokens;
                }
                break;
            case ObjectKind::View:
                for (const auto& v : L.views) {
                    if (v.name == s.object) return SourceTokens(v.source.value_or(""));
                }
                break;
            default: break;
        }
        return {};
    };
    // Only what goes for good: what is dropped to be made again is made by a statement of its
    // own, which would find it still there.
    std::set<std::string> kept;
    const auto keep = [&](const auto& items) {
        for (const auto& item : items) kept.insert(item.name);
    };
    keep(R.exceptions);
    keep(R.sequences);
    keep(R.views);
    keep(R.tables);
    keep(R.procedures);
    keep(R.functions);
    keep(R.packages);
    // Until nothing more waits: what waits now (a view that a held-back body reads) keeps in
    // turn what it reads.
    std::set<const Statement*> seen;
    for (bool more = true; more;) {
        more = false;
        // A statement waits with its own loss, or with its group's.
        std::set<int> lossyGroups;
        for (const auto& list : phases_) {
            for (const auto& s : list) {
                if (s.group != 0 && s.loss != Loss::None) lossyGroups.insert(GroupRoot(s.group));
            }
        }
        std::vector<std::pair<int, std::set<std::string>>> held;
        for (auto& list : phases_) {
            for (auto& s : list) {
                const bool waits = s.loss != Loss::None ||
                                   (s.group != 0 && lossyGroups.count(GroupRoot(s.group)));
                // A package that stays keeps its body while what it loses waits.
                if ((s.action != Action::Drop && s.kind != ObjectKind::Package) || !waits ||
                    seen.count(&s)) {
                    continue;
                }
                seen.insert(&s);
                auto tokens = sourceOf(s);
                if (tokens.empty()) continue;
                if (s.group == 0) s.group = ++groups_;
                held.emplace_back(s.group, std::move(tokens));
            }
        }
        if (held.empty()) return;
        more = true;
        for (auto& list : phases_) {
            for (auto& s : list) {
                if (s.kind == ObjectKind::Column && s.action == Action::Rebuild) {
                    const std::size_t dot = s.object.rfind('.');
                    if (dot == std::string::npos) continue;
                    const std::string table = s.object.substr(0, dot);
                    const std::string column = s.object.substr(dot + 1);
                    for (const auto& [group, tokens] : held) {
                        if (tokens.count(table) && tokens.count(column)) join(s, group);
                    }
                    continue;
                }
                if (s.action != Action::Drop || kept.count(s.object)) continue;
                switch (s.kind) {
                    case ObjectKind::Exception:
                    case ObjectKind::Sequence:
                    case ObjectKind::View:
                    case ObjectKind::Table:
                    case ObjectKind::Procedure:
                    case ObjectKind::Function:
                    case ObjectKind::Package: break;
                    default: continue;
                }
                for (const auto& [group, tokens] : held) {
                    if (tokens.count(s.object)) join(s, group);
                }
            }
        }
    }
}

void Generator::RefuseUnwritable() {
    if (unwritable_.empty()) return;
    const std::string mark = kMark + tag_;
    const auto marked = [&](const Statement& s) { return s.text.find(mark) != std::string::npos; };
    std::set<int> groups;
    for (const auto& list : phases_) {
        for (const auto& s : list) {
            if (marked(s) && s.group != 0) groups.insert(s.group);
        }
    }
    std::set<std::pair<ObjectKind, std::string>> refused;
    for (auto& list : phases_) {
        std::vector<Statement> kept;
        for (auto& s : list) {
            if (!marked(s) && !groups.count(s.group)) {
                kept.push_back(std::move(s));
                continue;
            }
            if (!refused.insert({s.kind, s.object}).second) continue;
            // The first thing the statement could not write.
            std::string reason = "a lépése egy másik, le nem írható objektumhoz tartozik.";
            const std::size_t at = s.text.find(mark);
            if (at != std::string::npos) {
                const std::size_t from = at + mark.size();
                const std::size_t end = s.text.find(kMark, from);
                const std::string digits =
                    end == std::string::npos ? "" : s.text.substr(from, end - from);
                if (!digits.empty() &&
                    std::all_of(digits.begin(), digits.end(), [](unsigned char c) {
                        return std::isdigit(c) != 0;
                    })) {
                    const std::size_t index = std::stoul(digits);
                    if (index < unwritable_.size()) reason = unwritable_[index];
                }
            }
            Refuse(s.kind, s.object, reason);
        }
        list = std::move(kept);
    }
}

std::string Generator::ColumnDefinition(const Column& c, const std::string& name) const {
    std::string text = N(name);
    if (c.computedSource) {
        // A computed column takes no COLLATE: one whose collation is not its set's own gets
        // its type, collation and all, from its expression.
        // So does one whose derived string is longer than a type DDL may write (32765 bytes).
        if (!Collate(*c.type).empty() || TooLongToWrite(*c.type)) {
            return text + " COMPUTED BY " + Written(c.computedSource);
        }
        return text + " " + Type(*c.type) + " COMPUTED BY " + Written(c.computedSource);
    }
    if (!c.domain.empty()) {
        text += " " + N(c.domain);
    } else {
        text += " " + Type(*c.type);
    }
    if (c.identity) {
        text += " GENERATED BY DEFAULT AS IDENTITY";
        if (c.identityStart != 0) text += " (START WITH " + std::to_string(c.identityStart) + ")";
    }
    if (c.defaultSource) text += " " + Written(c.defaultSource);
    if (c.notNull) {
        // Named, so that the engine's INTEG_n counter, which starts again on a new database,
        // takes no name a key or check is given later.
        if (options_.keepGeneratedNames) {
            text += " CONSTRAINT " + N("KV$NN_" + std::to_string(++notNullNames_));
        }
        text += " NOT NULL";
    }
    if (!c.domain.empty()) {
        if (!c.collation.empty()) text += " COLLATE " + N(c.collation);
    } else {
        text += Collate(*c.type);
    }
    return text;
}

std::string Generator::ParameterDefinition(const Parameter& p, bool resolved) const {
    std::string text = N(p.name) + " ";
    // A type the model does not know is that of a system column or domain (TYPE OF COLUMN
    // RDB$DATABASE.RDB$DESCRIPTION), which no script changes: named as it is.
    if (p.type.fieldType == 0 && (!p.domain.empty() || !p.typeOfTable.empty())) resolved = false;
    if (resolved || (p.domain.empty() && p.typeOfTable.empty())) {
        text += Type(p.type) + Collate(p.type);
    } else if (!p.typeOfTable.empty()) {
        text += "TYPE OF COLUMN " + N(p.typeOfTable) + "." + N(p.typeOfColumn);
    } else {
        text += (p.typeOf ? "TYPE OF " : "") + N(p.domain);
    }
    if (p.notNull && !resolved) text += " NOT NULL";
    if (p.defaultSource && (!resolved || keepDefaults_)) text += " " + Written(p.defaultSource);
    return text;
}

// CREATE OR ALTER PROCEDURE; a stub has an empty body (one SUSPEND when the procedure is
// selectable) and, resolved, its parameters' types written out, so it depends on nothing.
std::string Generator::ProcedureText(const Procedure& p, bool stub, bool resolved) const {
    std::vector<std::string> in, out;
    for (const auto& parameter : p.parameters) {
        (parameter.output ? out : in).push_back(ParameterDefinition(parameter, resolved));
    }
    std::string text = "CREATE OR ALTER PROCEDURE " + N(p.name);
    if (!in.empty()) text += " (" + Joined(in) + ")";
    if (!out.empty()) text += "\nRETURNS (" + Joined(out) + ")";
    if (!p.engine.empty() && !stub) {
        return text + "\nEXTERNAL NAME " + Q(p.entryPoint) + " ENGINE " + N(p.engine);
    }
    if (stub) return text + "\nAS\nBEGIN\n" + (p.selectable ? "  SUSPEND;\n" : "") + "END";
    return text + "\nAS\n" + Written(p.source);
}

std::string Generator::FunctionText(const Function& f, bool stub, bool resolved) const {
    std::vector<std::string> in;
    const Parameter* result = nullptr;
    for (const auto& argument : f.arguments) {
        if (argument.output) {
            result = &argument;
        } else {
            in.push_back(ParameterDefinition(argument, resolved));
        }
    }
    std::string text = "CREATE OR ALTER FUNCTION " + N(f.name);
    if (!in.empty()) text += " (" + Joined(in) + ")";
    text += "\nRETURNS ";
    if (result != nullptr) {
        std::string type = ParameterDefinition(*result, resolved);
        text += type.substr(N(result->name).size() + 1);
    }
    if (f.deterministic) text += " DETERMINISTIC";
    if (!f.engine.empty() && !stub) {
        return text + "\nEXTERNAL NAME " + Q(f.entryPoint) + " ENGINE " + N(f.engine);
    }
    if (stub) return text + "\nAS\nBEGIN\n  RETURN NULL;\nEND";
    return text + "\nAS\n" + Written(f.source);
}

std::string Generator::LegacyFunctionText(const Function& f) const {
    std::vector<std::string> in;
    const Parameter* result = nullptr;
    for (const auto& a : f.arguments) {
        if (a.position == f.returnArgument && f.returnArgument == 0) {
            result = &a;
            continue;
        }
        std::string text = Type(a.type);
        if (a.mechanism == "NULL") text += " NULL";
        if (a.mechanism.starts_with("BY DESCRIPTOR")) text += " BY DESCRIPTOR";
        if (a.mechanism.starts_with("BY SCALAR ARRAY")) text += " BY SCALAR_ARRAY";
        in.push_back(text);
    }
    std::string text = "DECLARE EXTERNAL FUNCTION " + N(f.name);
    if (!in.empty()) text += "\n  " + Joined(in, ",\n  ");
    text += "\nRETURNS ";
    if (f.returnArgument != 0) {
        text += "PARAMETER " + std::to_string(f.returnArgument);
    } else if (result != nullptr) {
        text += Type(result->type);
        if (result->mechanism.starts_with("BY VALUE")) text += " BY VALUE";
        if (result->mechanism.starts_with("BY DESCRIPTOR")) text += " BY DESCRIPTOR";
        if (result->mechanism.ends_with("FREE_IT")) text += " FREE_IT";
    }
    return text + "\nENTRY_POINT " + Q(f.entryPoint) + " MODULE_NAME " + Q(f.module);
}

std::string Generator::TriggerText(const Trigger& t, bool stub) const {
    std::string text = "CREATE OR ALTER TRIGGER " + N(t.name);
    if (t.target == TriggerTarget::Table) text += " FOR " + N(t.relation);
    text += t.active ? " ACTIVE" : " INACTIVE";
    if (t.target == TriggerTarget::Database) {
        text += " ON " + t.events;
    } else {
        text += " " + t.phase + " " + t.events;
    }
    text += " POSITION " + std::to_string(t.position);
    if (!t.engine.empty()) {
        return text + "\nEXTERNAL NAME " + Q(t.entryPoint) + " ENGINE " + N(t.engine);
    }
    if (stub) return text + "\nAS\nBEGIN\nEND";
    std::string source = Written(t.source);
    std::size_t start = source.find_first_not_of(" \t\n");
    if (start != std::string::npos && source.size() >= start + 2 &&
        std::toupper(static_cast<unsigned char>(source[start])) == 'A' &&
        std::toupper(static_cast<unsigned char>(source[start + 1])) == 'S' &&
        (source.size() == start + 2 ||
         std::isspace(static_cast<unsigned char>(source[start + 2])))) {
        return text + "\n" + source;
    }
    return text + "\nAS\n" + source;
}

std::string Generator::ViewText(const View& v) const {
    std::vector<std::string> columns;
    for (const auto& c : v.columns) columns.push_back(N(c.name));
    return "CREATE VIEW " + N(v.name) + " (" + Joined(columns) + ")\nAS\n" + Written(v.source);
}

std::string Generator::ConstraintText(const Constraint& c, const Model& m) const {
    std::string text = "ALTER TABLE " + N(c.table) + " ADD ";
    if (options_.keepGeneratedNames || !IsGeneratedName(c.name, "INTEG_")) {
        text += "CONSTRAINT " + N(c.name) + " ";
    }
    if (c.kind == ConstraintKind::Check) return text + Written(c.checkSource);
    std::vector<std::string> columns;
    for (const auto& name : c.columns) columns.push_back(N(name));
    text += std::string(ConstraintWord(c.kind)) + " (" + Joined(columns) + ")";
    if (c.kind == ConstraintKind::ForeignKey) {
        std::vector<std::string> referenced;
        for (const auto& name : c.referencedColumns) referenced.push_back(N(name));
        text += " REFERENCES " + N(c.referencedTable) + " (" + Joined(referenced) + ")";
        if (!c.updateRule.empty() && c.updateRule != "RESTRICT") {
            text += " ON UPDATE " + c.updateRule;
        }
        if (!c.deleteRule.empty() && c.deleteRule != "RESTRICT") {
            text += " ON DELETE " + c.deleteRule;
        }
    }
    bool descending = false;
    for (const auto& index : m.indexes) {
        if (index.name == c.index) descending = index.descending;
    }
    if (options_.keepGeneratedNames) {
        return text + " USING " + (descending ? "DESC " : "") + "INDEX " + N(c.index);
    }
    const bool named = !IsGeneratedIndex(c.index) && c.index != c.name;
    if (named || descending) {
        const std::string index = named || IsGeneratedName(c.name, "INTEG_") ? c.index : c.name;
        if (!IsGeneratedIndex(index) || !descending) {
            text += std::string(" USING ") + (descending ? "DESC " : "") + "INDEX " + N(index);
        }
    }
    return text;
}

std::string Generator::IndexText(const Index& i) const {
    std::string text = "CREATE ";
    if (i.unique) text += "UNIQUE ";
    if (i.descending) text += "DESCENDING ";
    text += "INDEX " + N(i.name) + " ON " + N(i.table);
    if (i.expressionSource) return text + " COMPUTED BY " + Written(i.expressionSource);
    std::vector<std::string> segments;
    for (const auto& s : i.segments) segments.push_back(N(s));
    return text + " (" + Joined(segments) + ")";
}

std::string Generator::DomainText(const Domain& d) const {
    std::string text = "CREATE DOMAIN " + N(d.name) + " AS " + Type(d.type);
    if (d.defaultSource) text += " " + Written(d.defaultSource);
    if (d.notNull) text += " NOT NULL";
    if (d.checkSource) {
        // A comment written between the default and the check is kept in both sources (the
        // default's runs up to CHECK, the check's starts after the default): written once.
        const std::string check = Src(d.checkSource);
        const std::size_t word = check.find("CHECK");
        const std::string before = word == std::string::npos ? "" : check.substr(0, word);
        std::string shared = before;
        while (!shared.empty() && std::isspace(static_cast<unsigned char>(shared.back()))) {
            shared.pop_back();
        }
        const bool onlyComments = !shared.empty() && (shared.starts_with("--") || shared.starts_with("/*"));
        if (!d.notNull && d.defaultSource && onlyComments && Src(d.defaultSource).ends_with(shared)) {
            // The line end that ends a default's line comment is the check's own.
            const std::string rest = Written(OptionalText(check.substr(shared.size())));
            if (text.ends_with("\n") && rest.starts_with("\n")) text.pop_back();
            text += rest;
        } else {
            text += " " + Written(d.checkSource);
        }
    }
    return text + Collate(d.type);
}

std::string Generator::CollationText(const Collation& c) const {
    std::string text = "CREATE COLLATION " + N(c.name) + " FOR " + N(c.characterSet);
    if (!c.baseCollation.empty()) text += " FROM " + N(c.baseCollation);
    text += (c.attributes & 1) != 0 ? " PAD SPACE" : " NO PAD";
    text += (c.attributes & 2) != 0 ? " CASE INSENSITIVE" : " CASE SENSITIVE";
    text += (c.attributes & 4) != 0 ? " ACCENT INSENSITIVE" : " ACCENT SENSITIVE";
    if (c.specificAttributes) {
        // The ICU version is the engine's to set.
        std::string attributes;
        std::istringstream in(*c.specificAttributes);
        for (std::string part; std::getline(in, part, ';');) {
            if (part.empty() || part.starts_with("COLL-VERSION=")) continue;
            if (!attributes.empty()) attributes += ";";
            attributes += part;
        }
        if (!attributes.empty()) text += " " + Q(attributes);
    }
    return text;
}

// ON what a grant is: a relation without a word, the rest with their kind.
std::string Generator::PrivilegeTarget(const Privilege& p) const {
    switch (p.objectType) {
        case 0:
        case 1: return N(p.object);
        case 5: return "PROCEDURE " + N(p.object);
        case 15: return "FUNCTION " + N(p.object);
        case 18: return "PACKAGE " + N(p.object);
        case 14: return "SEQUENCE " + N(p.object);
        case 7: return "EXCEPTION " + N(p.object);
        case 9: return "DOMAIN " + N(p.object);
        case 17: return "COLLATION " + N(p.object);
        default: return {};
    }
}

std::string Generator::PrivilegeWhat(const Privilege& p) const {
    static const std::map<std::string, std::string> kWords = {
        {"S", "SELECT"},     {"I", "INSERT"},  {"U", "UPDATE"}, {"D", "DELETE"},
        {"R", "REFERENCES"}, {"X", "EXECUTE"}, {"G", "USAGE"}};
    static const std::map<std::string, std::string> kClasses = {
        {"SQL$TABLES", "TABLE"},         {"SQL$VIEWS", "VIEW"},
        {"SQL$PROCEDURES", "PROCEDURE"}, {"SQL$FUNCTIONS", "FUNCTION"},
        {"SQL$PACKAGES", "PACKAGE"},     {"SQL$GENERATORS", "SEQUENCE"},
        {"SQL$DOMAINS", "DOMAIN"},       {"SQL$EXCEPTIONS", "EXCEPTION"},
        {"SQL$ROLES", "ROLE"},           {"SQL$CHARSETS", "CHARACTER SET"},
        {"SQL$COLLATIONS", "COLLATION"}, {"SQL$FILTERS", "FILTER"}};
    if (p.privilege == "M") return N(p.object);
    if (p.objectType >= 20) {
        const auto cls = kClasses.find(p.object);
        if (cls == kClasses.end()) return {};
        if (p.privilege == "C") return "CREATE " + cls->second;
        if (p.privilege == "L") return "ALTER ANY " + cls->second;
        if (p.privilege == "O") return "DROP ANY " + cls->second;
        return {};
    }
    const auto word = kWords.find(p.privilege);
    const std::string target = PrivilegeTarget(p);
    if (word == kWords.end() || target.empty()) return {};
    std::string text = word->second;
    if (!p.column.empty()) text += " (" + N(p.column) + ")";
    return text + " ON " + target;
}

std::string Generator::Grantee(const Privilege& p) const {
    switch (p.granteeType) {
        case 8: return p.grantee == "PUBLIC" ? std::string("PUBLIC") : "USER " + N(p.grantee);
        case 13: return "ROLE " + N(p.grantee);
        case 5: return "PROCEDURE " + N(p.grantee);
        case 15: return "FUNCTION " + N(p.grantee);
        case 18: return "PACKAGE " + N(p.grantee);
        case 2: return "TRIGGER " + N(p.grantee);
        case 1: return "VIEW " + N(p.grantee);
        default: return {};
    }
}

void Generator::Database() {
    const auto& l = L.database;
    const auto& r = R.database;
    if (l.dialect != r.dialect) {
        Refuse(ObjectKind::Database, "adatbázis",
               "Az SQL dialektus (" + std::to_string(l.dialect) + " → " +
                   std::to_string(r.dialect) + ") csak a gfix programmal állítható át.");
    }
    if (l.defaultCharacterSet != r.defaultCharacterSet && !r.defaultCharacterSet.empty()) {
        Add(kDatabase, ObjectKind::Database, "adatbázis", Action::Alter,
            "ALTER DATABASE SET DEFAULT CHARACTER SET " + N(r.defaultCharacterSet))
            .commitAfter = true;
    }
    if (l.linger != r.linger) {
        Add(kDatabase, ObjectKind::Database, "adatbázis", Action::Alter,
            r.linger == 0 ? std::string("ALTER DATABASE DROP LINGER")
                          : "ALTER DATABASE SET LINGER TO " + std::to_string(r.linger));
    }
}

void Generator::Basics() {
    // Collations: the engine alters none; an unused one is made again.
    const auto lc = ByName(L.collations);
    const auto rc = ByName(R.collations);
    const auto collationUsed = [&](const std::string& name) {
        for (const auto& d : L.domains) {
            if (d.type.collation == name) return true;
        }
        for (const auto& t : L.tables) {
            for (const auto& c : t.columns) {
                if ((*c.type).collation == name || c.collation == name) return true;
            }
        }
        return false;
    };
    for (const auto& c : L.collations) {
        const Collation* r = Find(rc, c.name);
        if (r != nullptr && CollationText(c) == CollationText(*r)) continue;
        if (collationUsed(c.name)) {
            if (r == nullptr) {
                // Columns that keep it would have to change first: they change (rebuilt) and
                // the collation goes after them.
            } else {
                Refuse(ObjectKind::Collation, c.name,
                       "A(z) " + c.name +
                           " rendezést oszlopok használják: a jellemzői nem változtathatók meg.");
                continue;
            }
        }
        Add(r == nullptr ? kDropCollations : kDropEarly, ObjectKind::Collation, c.name,
            r == nullptr ? Action::Drop : Action::Rebuild, "DROP COLLATION " + N(c.name));
        if (r != nullptr) recreated_.insert(c.name);
        Touch(c.name);
    }
    for (const auto& c : R.collations) {
        const Collation* l = Find(lc, c.name);
        if (l != nullptr && CollationText(*l) == CollationText(c)) continue;
        if (l != nullptr && collationUsed(c.name)) continue;
        Add(kBasics, ObjectKind::Collation, c.name, Action::Create, CollationText(c)).commitAfter =
            true;
    }

    // Character sets' default collations, once RIGHT's collations are there: columns, domains
    // and parameters made from here on are made as on RIGHT. A default collation that is made
    // again is first given back to the set's own, which the engine never drops.
    {
        std::map<std::string, std::pair<std::string, std::string>> sets;
        for (const auto& c : L.characterSets) sets[c.name] = {c.defaultCollation, c.name};
        for (const auto& c : R.characterSets) {
            auto& both = sets.try_emplace(c.name, c.name, c.name).first->second;
            both.second = c.defaultCollation;
        }
        for (const auto& [set, both] : sets) {
            const auto& [left, right] = both;
            const bool remade = left != set && recreated_.count(left) && Find(lc, left) != nullptr;
            if (remade) {
                Add(kRelease, ObjectKind::Database, "adatbázis", Action::Alter,
                    "ALTER CHARACTER SET " + N(set) + " SET DEFAULT COLLATION " + N(set))
                    .commitAfter = true;
            }
            if (left != right || remade) {
                Add(kBasics, ObjectKind::Database, "adatbázis", Action::Alter,
                    "ALTER CHARACTER SET " + N(set) + " SET DEFAULT COLLATION " + N(right))
                    .commitAfter = true;
            }
        }
    }

    // Domains: altered in place where the engine can, made again where nothing uses them.
    const auto rd = ByName(R.domains);
    const auto domainUsed = [&](const std::string& name) {
        for (const auto& t : L.tables) {
            for (const auto& c : t.columns) {
                if (c.domain == name) return true;
            }
        }
        for (const auto& p : L.procedures) {
            for (const auto& a : p.parameters) {
                if (a.domain == name) return true;
            }
        }
        for (const auto& f : L.functions) {
            for (const auto& a : f.arguments) {
                if (a.domain == name) return true;
            }
        }
        return false;
    };
    for (const auto& d : L.domains) {
        const Domain* r = Find(rd, d.name);
        if (r == nullptr) {
            auto& s = Add(kDropOthers, ObjectKind::Domain, d.name, Action::Drop,
                          "DROP DOMAIN " + N(d.name));
            Lose(s, Loss::DroppedDomain,
                 "A(z) " + d.name +
                     " domén eldobásával a definíciója (típus, alapérték, CHECK) "
                     "elvész.");
            Touch(d.name);
            continue;
        }
        if (DomainText(d) == DomainText(*r)) continue;
        const std::string name = N(d.name);
        if (!SameType(d.type, r->type)) {
            Touch(d.name);
            // What stands on the domain's columns says whether the engine retypes it in place.
            // One that can lose values is retyped so only where none of its columns' values
            // is lost, as counted: else its columns are copied, each held back by its count.
            ColumnUses uses;
            std::optional<Misfit> misfits = Misfit{};
            for (const auto& t : L.tables) {
                for (const auto& c : t.columns) {
                    if (c.domain != d.name) continue;
                    const ColumnUses u = UsesOf(t.name, c.name);
                    uses.index |= u.index;
                    uses.primaryKey |= u.primaryKey;
                    uses.uniqueKey |= u.uniqueKey;
                    uses.foreignKey |= u.foreignKey;
                    uses.referenced |= u.referenced;
                    uses.computed |= u.computed;
                    uses.view |= u.view;
                    uses.check |= u.check;
                    uses.identity |= u.identity;
                }
            }
            const TypeChange change = DomainTypeChange(d.type, r->type, uses);
            if (change.inPlace && change.narrows) {
                for (const auto& t : L.tables) {
                    for (const auto& c : t.columns) {
                        if (c.domain != d.name || c.computedSource || !misfits) continue;
                        const auto m = Misfits(t.name, c.name, r->type);
                        misfits = m ? std::optional<Misfit>(Misfit{misfits->refused + m->refused,
                                                                   misfits->changed + m->changed})
                                    : std::nullopt;
                    }
                }
            }
            // A column's own COLLATE names a collation of the domain's character set.
            bool ownCollation = false;
            for (const auto& t : L.tables) {
                for (const auto& c : t.columns) {
                    ownCollation |= c.domain == d.name && !c.collation.empty();
                }
            }
            const bool setKept = d.type.characterSet == r->type.characterSet || !ownCollation;
            if (change.inPlace && setKept &&
                (!change.narrows || (misfits && misfits->Total() == 0))) {
                auto& retype = Add(kBasics, ObjectKind::Domain, d.name, Action::Alter,
                                   "ALTER DOMAIN " + name + " TYPE " + Type(r->type));
                // The engine checks no value in place: the guard counts again that every value
                // still fits.
                if (change.narrows) {
                    for (const auto& t : L.tables) {
                        for (const auto& c : t.columns) {
                            if (c.domain != d.name || c.computedSource) continue;
                            Rely(retype, Premise::Misfits(t.name, c.name, r->type), 0);
                        }
                    }
                }
                retypedDomains_[d.name] = r->type;
            } else if (!domainUsed(d.name)) {
                Add(kDropEarly, ObjectKind::Domain, d.name, Action::Rebuild, "DROP DOMAIN " + name);
                Add(kBasics, ObjectKind::Domain, d.name, Action::Create, DomainText(*r));
                recreated_.insert(d.name);
                continue;
            } else {
                // Used: its columns are rebuilt on a copy of RIGHT's domain (without NOT NULL,
                // which the rows get only once copied), the domain is made again and the
                // columns are moved back to it (the same type: in place).
                // One group: held back, none of it runs.
                group_ = swapGroup_[d.name] = ++groups_;
                Domain copy = *r;
                copy.name = Temporary("KV$", d.name, false);
                copy.notNull = false;
                copy.checkSource = std::nullopt;
                copy.description = std::nullopt;
                Add(kBasics, ObjectKind::Domain, copy.name, Action::Create, DomainText(copy))
                    .commitAfter = true;
                swapped_[d.name] = copy.name;
                Add(kDomainSwap, ObjectKind::Domain, d.name, Action::Rebuild,
                    "DROP DOMAIN " + name);
                // A blob or array column cannot move back in place: it is copied once more,
                // into a column of the domain made again, which takes NOT NULL only then.
                Domain again = *r;
                if (FixedType(r->type)) {
                    copiedBack_.insert(d.name);
                    again.notNull = false;
                }
                Add(kDomainSwap, ObjectKind::Domain, d.name, Action::Rebuild, DomainText(again))
                    .commitAfter = true;
                group_ = 0;
                recreated_.insert(d.name);
                continue;
            }
        }
        if (d.defaultSource != r->defaultSource) {
            Add(kBasics, ObjectKind::Domain, d.name, Action::Alter,
                r->defaultSource ? "ALTER DOMAIN " + name + " SET " + Written(r->defaultSource)
                                 : "ALTER DOMAIN " + name + " DROP DEFAULT");
        }
        if (d.notNull != r->notNull) {
            // The engine checks every column of the domain that is not NOT NULL by itself; the
            // tables are all still there when the domain changes. Over NULLs counted, with a
            // default on RIGHT (the column's own, else the domain's), the NULLs get it first,
            // which is all that changes; their tables' triggers are quiet meanwhile.
            std::optional<long long> nulls = 0;
            std::vector<std::string> columns;
            std::vector<Premise> premises;
            std::vector<std::tuple<std::string, std::string, long long>> holding;
            if (r->notNull && data_ != nullptr) {
                for (const auto& t : L.tables) {
                    for (const auto& c : t.columns) {
                        if (c.domain != d.name || c.notNull || c.computedSource) continue;
                        columns.push_back(t.name + "." + c.name);
                        const auto n = Nulls(t.name, c.name);
                        nulls = nulls && n ? std::optional<long long>(*nulls + *n) : std::nullopt;
                        premises.push_back(NullsOf(t.name, c.name));
                        if (n && *n > 0) holding.emplace_back(t.name, c.name, *n);
                    }
                }
            }
            const auto rightDefault = [&](const std::string& table,
                                          const std::string& column) -> OptionalText {
                for (const auto& t : R.tables) {
                    if (t.name != table) continue;
                    for (const auto& c : t.columns) {
                        if (c.name == column && c.defaultSource) return c.defaultSource;
                    }
                }
                return r->defaultSource;
            };
            bool filled = nulls && *nulls > 0;
            for (const auto& [table, column, n] : holding) {
                filled = filled && rightDefault(table, column).has_value();
            }
            if (filled) {
                group_ = ++groups_;
                for (const auto& [table, column, n] : holding) {
                    auto& fill = Add(kBasics, ObjectKind::Column, table + "." + column,
                                     Action::Alter,
                                     "UPDATE " + N(table) + " SET " + N(column) + " = " +
                                         DefaultValue(rightDefault(table, column)) + " WHERE " +
                                         N(column) + " IS NULL");
                    fill.commitAfter = true;
                    copiedTables_.insert(table);
                    Lose(fill, Loss::NotNullOverNulls,
                         "A(z) " + d.name + " domén NOT NULL lesz, de oszlopaiban (" +
                             Joined(columns) + ") " + Count(nulls) +
                             " NULL érték van: ezek a JOBB oldali alapértéket kapják.");
                }
            }
            auto& set = Add(kBasics, ObjectKind::Domain, d.name, Action::Alter,
                            "ALTER DOMAIN " + name + (r->notNull ? " SET NOT NULL" : " DROP NOT NULL"));
            group_ = 0;
            if (r->notNull && data_ != nullptr && !filled) {
                if (!nulls || *nulls > 0) {
                    LoseOverRows(set, Loss::NotNullOverNulls, nulls,
                         "A(z) " + d.name + " domén NOT NULL lesz, de oszlopaiban (" +
                             Joined(columns) + ") " + Count(nulls) + " NULL érték van.");
                } else {
                    for (auto& premise : premises) Rely(set, std::move(premise), 0);
                }
            }
        }
        if (Src(d.checkSource) != Src(r->checkSource)) {
            if (d.checkSource) {
                Add(kBasics, ObjectKind::Domain, d.name, Action::Alter,
                    "ALTER DOMAIN " + name + " DROP CONSTRAINT");
            }
            if (r->checkSource) {
                // Once the rows are copied: the engine checks a domain on every row an UPDATE
                // writes, also for rows that broke the check before it was added.
                Add(kChecks, ObjectKind::Domain, d.name, Action::Alter,
                    "ALTER DOMAIN " + name + " ADD " + Written(r->checkSource))
                    .commitAfter = true;
            }
        }
    }
    const auto ld = ByName(L.domains);
    for (const auto& d : R.domains) {
        if (Find(ld, d.name) == nullptr) {
            Add(kBasics, ObjectKind::Domain, d.name, Action::Create, DomainText(d));
        }
    }

    // Sequences, exceptions, roles.
    const auto ls = ByName(L.sequences);
    const auto rs = ByName(R.sequences);
    for (const auto& s : L.sequences) {
        if (Find(rs, s.name) == nullptr) {
            auto& drop = Add(kDropOthers, ObjectKind::Sequence, s.name, Action::Drop,
                             "DROP SEQUENCE " + N(s.name));
            Lose(drop, Loss::DroppedSequence,
                 "A(z) " + s.name + " szekvencia eldobásával a jelenlegi értéke elvész.");
            Touch(s.name);
        }
    }
    for (const auto& s : R.sequences) {
        const Sequence* l = Find(ls, s.name);
        if (l == nullptr) {
            Add(kBasics, ObjectKind::Sequence, s.name, Action::Create,
                "CREATE SEQUENCE " + N(s.name) + " START WITH " + std::to_string(s.initialValue) +
                    " INCREMENT BY " + std::to_string(s.increment));
            continue;
        }
        if (l->initialValue != s.initialValue) {
            // RESTART WITH is the only way to store a start value, and it sets the current
            // value too; the current value is data, and the block moves it back to where it
            // was.
            const std::string name = N(s.name);
            const std::string number = dialect_ == 1 ? "DOUBLE PRECISION" : "BIGINT";
            Add(kBasics, ObjectKind::Sequence, s.name, Action::Alter,
                "EXECUTE BLOCK AS\nDECLARE V " + number + ";\nBEGIN\n  V = GEN_ID(" + name +
                    ", 0);\n  EXECUTE STATEMENT " +
                    Q("ALTER SEQUENCE " + name + " RESTART WITH " +
                      std::to_string(s.initialValue)) +
                    ";\n  V = GEN_ID(" + name + ", V - GEN_ID(" + name + ", 0));\nEND",
                true)
                .commitAfter = true;
        }
        if (l->increment != s.increment) {
            Add(kBasics, ObjectKind::Sequence, s.name, Action::Alter,
                "ALTER SEQUENCE " + N(s.name) + " INCREMENT BY " + std::to_string(s.increment));
        }
    }
    const auto le = ByName(L.exceptions);
    const auto re = ByName(R.exceptions);
    for (const auto& e : L.exceptions) {
        if (Find(re, e.name) == nullptr) {
            Add(kDropOthers, ObjectKind::Exception, e.name, Action::Drop,
                "DROP EXCEPTION " + N(e.name));
            Touch(e.name);
        }
    }
    for (const auto& e : R.exceptions) {
        const Exception* l = Find(le, e.name);
        if (l == nullptr) {
            Add(kBasics, ObjectKind::Exception, e.name, Action::Create,
                "CREATE EXCEPTION " + N(e.name) + " " + StringLiteral(e.message));
        } else if (l->message != e.message) {
            Add(kBasics, ObjectKind::Exception, e.name, Action::Alter,
                "ALTER EXCEPTION " + N(e.name) + " " + StringLiteral(e.message));
        }
    }
    const auto lr = ByName(L.roles);
    const auto rr = ByName(R.roles);
    for (const auto& r : L.roles) {
        if (Find(rr, r.name) == nullptr) {
            Add(kDropOthers, ObjectKind::Role, r.name, Action::Drop, "DROP ROLE " + N(r.name));
            Touch(r.name);
        }
    }
    for (const auto& r : R.roles) {
        if (Find(lr, r.name) == nullptr) {
            Add(kBasics, ObjectKind::Role, r.name, Action::Create, "CREATE ROLE " + N(r.name))
                .commitAfter = true;
        }
    }
}

void Generator::Tables() {
    const auto rt = ByName(R.tables);
    const auto lt = ByName(L.tables);
    for (const auto& t : L.tables) {
        const schema::Table* r = Find(rt, t.name);
        if (r == nullptr) {
            auto& s = Add(kDropTables, ObjectKind::Table, t.name, Action::Drop,
                          "DROP TABLE " + N(t.name));
            if (t.kind == TableKind::Persistent || t.kind == TableKind::External) {
                Lose(s, Loss::DroppedTable,
                     "A(z) " + t.name + " tábla eldobásával " + Count(Rows(t.name)) +
                         " sora elvész.");
            }
            droppedTables_.insert(t.name);
            Touch(t.name);
            for (const auto& c : t.columns) TouchColumn(t.name, c.name);
            continue;
        }
        const bool temporary = [](TableKind k) {
            return k == TableKind::GlobalTemporaryDelete || k == TableKind::GlobalTemporaryPreserve;
        }(t.kind);
        const bool temporaryToo = r->kind == TableKind::GlobalTemporaryDelete ||
                                  r->kind == TableKind::GlobalTemporaryPreserve;
        if (t.kind != r->kind || t.externalFile != r->externalFile) {
            if ((temporary && temporaryToo) ||
                (t.kind == TableKind::External && r->kind == TableKind::External)) {
                // A temporary table's rows live in one connection, an external one's in its
                // file: made again, nothing is lost.
                Add(kDropEarly, ObjectKind::Table, t.name, Action::Rebuild,
                    "DROP TABLE " + N(t.name))
                    .commitAfter = true;
                droppedTables_.insert(t.name);
                recreated_.insert(t.name);
                Touch(t.name);
                for (const auto& c : t.columns) TouchColumn(t.name, c.name);
                continue;
            }
            Refuse(ObjectKind::Table, t.name,
                   "A(z) " + t.name +
                       " tábla fajtája (állandó, ideiglenes, külső) nem változtatható meg "
                       "adatvesztés nélkül.");
            continue;
        }
        OneTable(t, *r);
    }
    // A computed column that reads a column of another table that changes (through a select),
    // and that its own table keeps: dropped before the tables change, made again after, and put
    // back in its place.
    for (const auto& t : L.tables) {
        const schema::Table* r = Find(rt, t.name);
        if (r == nullptr || droppedTables_.count(t.name)) continue;
        for (const auto& c : t.columns) {
            if (!c.computedSource || ColumnTouched(t.name, c.name)) continue;
            const Column* n = Find(ByName(r->columns), c.name);
            if (n == nullptr || !n->computedSource) continue;
            const auto tokens = SourceTokens(*c.computedSource);
            bool reads = false;
            for (const auto& [table, column] : touchedColumns_) {
                reads = reads || (table != t.name && tokens.count(table) && tokens.count(column));
            }
            if (!reads) continue;
            Add(kDropEarly, ObjectKind::Column, t.name + "." + c.name, Action::Rebuild,
                "ALTER TABLE " + N(t.name) + " DROP " + N(c.name))
                .commitAfter = true;
            formatStatements_[t.name].push_back({kDropEarly, phases_[kDropEarly].size() - 1});
            Add(kReadded, ObjectKind::Column, t.name + "." + c.name, Action::Rebuild,
                "ALTER TABLE " + N(t.name) + " ADD " + ColumnDefinition(*n, n->name))
                .commitAfter = true;
            formatStatements_[t.name].push_back({kReadded, phases_[kReadded].size() - 1});
            formatChanges_[t.name] += 2;
            rebuiltColumns_.insert({t.name, c.name});
            TouchColumn(t.name, c.name);
            MoveToEnd(orders_[t.name].order, c.name);
        }
    }
    for (const auto& [table, columns] : orders_) {
        Positions(lateColumns_.count(table) ? kLatePositions : kPositions, table, columns, 0);
    }
    group_ = 0;
    for (const auto& t : R.tables) {
        const schema::Table* l = Find(lt, t.name);
        if (l != nullptr && !droppedTables_.count(t.name)) continue;
        // A column on a domain that is made again stands on the domain's copy meanwhile, and
        // moves to the domain with the columns of the tables there: the table waits with them.
        std::vector<std::string> columns;
        group_ = 0;
        for (const auto& c : t.columns) {
            const auto copy = c.domain.empty() ? swapped_.end() : swapped_.find(c.domain);
            if (copy == swapped_.end()) {
                columns.push_back("  " + ColumnDefinition(c, c.name));
                continue;
            }
            Column onCopy = c;
            onCopy.domain = copy->second;
            columns.push_back("  " + ColumnDefinition(onCopy, c.name));
            swappedColumns_.push_back({t.name, c.name});
            if (group_ != 0) JoinGroups(group_, swapGroup_[c.domain]);
            group_ = swapGroup_[c.domain];
        }
        std::string text = "CREATE ";
        if (t.kind == TableKind::GlobalTemporaryDelete ||
            t.kind == TableKind::GlobalTemporaryPreserve) {
            text += "GLOBAL TEMPORARY ";
        }
        text += "TABLE " + N(t.name);
        if (t.kind == TableKind::External) text += " EXTERNAL FILE " + Q(t.externalFile);
        text += " (\n" + Joined(columns, ",\n") + "\n)";
        if (t.kind == TableKind::GlobalTemporaryDelete) text += " ON COMMIT DELETE ROWS";
        if (t.kind == TableKind::GlobalTemporaryPreserve) text += " ON COMMIT PRESERVE ROWS";
        Add(kNewTables, ObjectKind::Table, t.name, Action::Create, text).commitAfter = true;
        group_ = 0;
    }
}

// One table both sides have: its columns dropped, added, altered in place or rebuilt, then put
// in RIGHT's order.
void Generator::OneTable(const schema::Table& l, const schema::Table& r) {
    const std::string table = N(l.name);
    const auto rc = ByName(r.columns);
    const auto lc = ByName(l.columns);
    const auto label = [&](const std::string& column) { return l.name + "." + column; };

    enum class Way { Keep, Alter, Rebuild, Drop };
    std::map<std::string, Way> way;
    for (const auto& c : l.columns) {
        const Column* n = Find(rc, c.name);
        if (n == nullptr) {
            way[c.name] = Way::Drop;
            continue;
        }
        const bool computed = c.computedSource.has_value();
        if (n->identity && (!c.identity || c.identityStart != n->identityStart)) {
            // The engine adds an identity column only to a table without rows, and never turns
            // a column into one.
            const auto rows = Rows(l.name);
            if (!rows || *rows != 0) {
                Refuse(ObjectKind::Column, label(c.name),
                       "A(z) " + label(c.name) +
                           " oszlop csak üres táblában lehet új IDENTITY oszlop (a táblának " +
                           Count(rows) + " sora van).");
                way[c.name] = Way::Keep;
                continue;
            }
        }
        if (computed != n->computedSource.has_value() || c.identity != n->identity ||
            (c.identity && c.identityStart != n->identityStart) || !(*c.type).dimensions.empty() ||
            !(*n->type).dimensions.empty()) {
            way[c.name] = ColumnDefinition(c, c.name) == ColumnDefinition(*n, n->name) &&
                                  SameType((*c.type), (*n->type))
                              ? Way::Keep
                              : Way::Rebuild;
            continue;
        }
        if (computed) {
            way[c.name] =
                Src(c.computedSource) == Src(n->computedSource) &&
                        SameType((*c.type), (*n->type)) && !CallsChangedHeader(label(c.name))
                    ? Way::Keep
                    : Way::Rebuild;
            continue;
        }
        // A column on a domain made again, or going onto one, is copied onto the domain's copy.
        if (!n->domain.empty() && swapped_.count(n->domain)) {
            way[c.name] = Way::Rebuild;
            continue;
        }
        // A column that keeps its domain changes with the domain, not by itself. A column of
        // its own type has its collation in the type, whether or not its COLLATE was written.
        const bool typeChanged =
            c.domain != n->domain || (c.domain.empty() ? !SameType((*c.type), (*n->type))
                                                       : c.collation != n->collation);
        if (!typeChanged) {
            way[c.name] = c.notNull != n->notNull || c.defaultSource != n->defaultSource
                              ? Way::Alter
                              : Way::Keep;
            continue;
        }
        // A column's own COLLATE over a domain cannot be changed in place; the type's is the
        // rule's, from the type the column has when its table changes (its domain's new one
        // where the domain was retyped in place). Nothing stands on the column by then but its
        // identity: a column whose type changes is touched, and its keys, the foreign keys to
        // it, its indexes, checks, views and the computed columns that read it are let go of
        // first and made again after. A change that can lose values is made in place only where LEFT's
        // values are counted and none is lost: the engine would take the ALTER over a value
        // that does not fit and refuse to read it afterwards. Else the copy, held back by what
        // it counts.
        const bool sameCollation = c.domain.empty() || c.collation == n->collation;
        const auto retyped = retypedDomains_.find(c.domain);
        const DataType& from = retyped != retypedDomains_.end() ? retyped->second : *c.type;
        ColumnUses uses;
        uses.identity = UsesOf(l.name, c.name).identity;
        const TypeChange change = ColumnTypeChange(
            from, *n->type, uses, ColumnMove{!c.domain.empty(), !n->domain.empty()});
        const auto lost = [&]() {
            const auto misfits = Misfits(l.name, c.name, *n->type);
            return !misfits || misfits->Total() > 0;
        };
        way[c.name] = sameCollation && change.inPlace && (!change.narrows || !lost())
                          ? Way::Alter
                          : Way::Rebuild;
    }
    // A rebuilt column that is identity on RIGHT is added as one, which the engine does only in
    // a table without rows; its counter starts again from its start value.
    for (auto& [name, w] : way) {
        const Column* n = Find(rc, name);
        if (w != Way::Rebuild || n == nullptr || !n->identity) continue;
        const auto rows = Rows(l.name);
        if (!rows || *rows != 0) {
            Refuse(ObjectKind::Column, label(name),
                   "A(z) " + label(name) +
                       " IDENTITY oszlop csak üres táblában építhető újra (a táblának " +
                       Count(rows) + " sora van).");
            w = Way::Keep;
        }
    }
    for (const auto& [name, w] : way) {
        if (w == Way::Drop || w == Way::Rebuild) TouchColumn(l.name, name);
        if (w == Way::Alter) {
            const Column& c = *Find(lc, name);
            const Column& n = *Find(rc, name);
            if (!SameType((*c.type), (*n.type)) || c.domain != n.domain) TouchColumn(l.name, name);
        }
    }
    // Computed columns over a column that changes are made again after it.
    for (bool more = true; more;) {
        more = false;
        for (const auto& c : l.columns) {
            if (!c.computedSource || way[c.name] != Way::Keep) continue;
            const auto tokens = SourceTokens(*c.computedSource);
            for (const auto& [t, column] : touchedColumns_) {
                if (t == l.name && tokens.count(column)) {
                    way[c.name] = Way::Rebuild;
                    TouchColumn(l.name, c.name);
                    more = true;
                    break;
                }
            }
        }
    }

    std::vector<std::string> appended;  // the columns added, in their order
    // Each statement that gives the table a new record format (in the table phase).
    const auto count = [&](Statement& s) {
        ++formatChanges_[l.name];
        formatStatements_[l.name].push_back({kTables, phases_[kTables].size() - 1});
        return &s;
    };
    // A column copied into a new one that takes its name: ADD, UPDATE, DROP, rename, and NOT
    // NULL once the values are there.
    std::map<std::string, int> groupOf;
    const auto copy = [&](const Column& c, const Column& n) {
        group_ = groupOf[c.name] = ++groups_;
        Column added = n;
        added.notNull = false;
        const bool swapped = !n.domain.empty() && swapped_.count(n.domain) != 0;
        // A NOT NULL domain cannot take a new column in a table with rows: the copy is made of
        // its type, and given the domain once the values are there.
        const bool domainLater = !swapped && !n.domain.empty() && DomainNotNull(R, n.domain);
        if (domainLater) {
            added.domain.clear();
            added.collation.clear();
            added.defaultSource = OptionalText();
        }
        if (swapped) {
            group_ = groupOf[c.name] = swapGroup_[n.domain];
            added.domain = swapped_[n.domain];
            swappedColumns_.push_back({l.name, c.name});
            // Copied back: ADD, DROP and the positions of the table's columns once more.
            if (copiedBack_.count(n.domain)) {
                formatChanges_[l.name] += 2;
                movedBack_[l.name].push_back(c.name);
            }
        }
        const std::string temporary = Temporary("KV$", c.name, true);
        auto& add = *count(Add(kTables, ObjectKind::Column, label(c.name), Action::Rebuild,
                               "ALTER TABLE " + table + " ADD " + ColumnDefinition(added, temporary)));
        // An identity column is added only to a table without rows (else it was refused).
        if (n.identity) Rely(add, RowsOf(l.name), Rows(l.name));
        appended.push_back(c.name);
        copiedTables_.insert(l.name);
        auto& update = Add(kTables, ObjectKind::Column, label(c.name), Action::Rebuild,
                           "UPDATE " + table + " SET " + N(temporary) + " = " + N(c.name));
        update.commitAfter = true;
        // A narrowing loses only the values that do not fit: counted, none is no loss.
        const auto misfits =
            Narrows(*c.type, *n.type) ? Misfits(l.name, c.name, *n.type) : Misfit{};
        if (!misfits || misfits->Total() > 0) {
            // Values the new type refuses make the engine refuse the copy, midway.
            LoseOverRows(update, Loss::NarrowedType,
                         misfits ? std::optional<long long>(misfits->refused) : std::nullopt,
                         NarrowedWarning(label(c.name), *c.type, *n.type, Values(l.name, c.name),
                                         misfits));
            // A string made a number, a date or another character set, not counted: one value
            // that does not convert stops the copy midway.
            const bool converts = IsString(*c.type) &&
                                  (!IsString(*n.type) ||
                                   c.type->characterSet != n.type->characterSet);
            if (!misfits && converts) {
                const auto values = Values(l.name, c.name);
                if (!values || *values > 0) update.failsOnRows = true;
                Rely(update, Premise::Column(CountKind::Values, l.name, c.name), values);
            }
        }
        if (Narrows(*c.type, *n.type)) {
            Rely(update, Premise::Misfits(l.name, c.name, *n.type),
                 misfits ? std::optional<long long>(misfits->Total()) : std::nullopt);
        }
        auto& drop = *count(Add(kTables, ObjectKind::Column, label(c.name), Action::Rebuild,
                                "ALTER TABLE " + table + " DROP " + N(c.name)));
        if (c.identity && n.identity) {
            Lose(drop, Loss::DroppedSequence,
                 "A(z) " + label(c.name) +
                     " IDENTITY oszlop újraépítésével a számlálója elvész, a kezdőértékéről "
                     "indul újra.");
        }
        Add(kTables, ObjectKind::Column, label(c.name), Action::Rebuild,
            "ALTER TABLE " + table + " ALTER " + N(temporary) + " TO " + N(c.name))
            .commitAfter = true;
        if (domainLater) {
            auto& s = *count(Add(kTables, ObjectKind::Column, label(c.name), Action::Rebuild,
                                 "ALTER TABLE " + table + " ALTER " + N(c.name) + " TYPE " +
                                     N(n.domain)));
            OntoNotNullDomain(s, l.name, c.name, n.domain);
            // The column's own default, left out of the copy, comes with the domain.
            if (n.defaultSource) {
                count(Add(kTables, ObjectKind::Column, label(c.name), Action::Rebuild,
                          "ALTER TABLE " + table + " ALTER " + N(c.name) + " SET " +
                              Written(n.defaultSource)));
            }
        }
        if (n.notNull) {
            auto& s = *count(Add(kTables, ObjectKind::Column, label(c.name), Action::Alter,
                                 "ALTER TABLE " + table + " ALTER " + N(c.name) + " SET NOT NULL"));
            const auto nulls = Nulls(l.name, c.name);
            if (!c.notNull && (!nulls || *nulls > 0)) {
                LoseOverRows(s, Loss::NotNullOverNulls, nulls,
                     "A(z) " + label(c.name) + " oszlop NOT NULL lesz, de " + Count(nulls) +
                         " sora NULL (" + Count(Rows(l.name)) + " sorból).");
            }
            if (!c.notNull) Rely(s, NullsOf(l.name, c.name), nulls);
        }
        rebuiltColumns_.insert({l.name, c.name});
        columnGroup_[{l.name, c.name}] = group_;
        group_ = 0;
    };
    // Computed columns in the order of what they read: readersFirst, each before the computed
    // columns it reads (to drop them), else after them (to make them); else as they come.
    const auto ordered = [](std::vector<const Column*> columns, bool readersFirst) {
        std::vector<const Column*> out;
        while (!columns.empty()) {
            std::size_t pick = 0;
            for (std::size_t i = 0; i < columns.size(); ++i) {
                bool waits = false;
                for (std::size_t j = 0; j < columns.size() && !waits; ++j) {
                    if (i == j) continue;
                    const Column* reader = readersFirst ? columns[j] : columns[i];
                    const Column* read = readersFirst ? columns[i] : columns[j];
                    waits = reader->computedSource &&
                            SourceTokens(*reader->computedSource).count(read->name) != 0;
                }
                if (!waits) {
                    pick = i;
                    break;
                }
            }
            out.push_back(columns[pick]);
            columns.erase(columns.begin() + static_cast<std::ptrdiff_t>(pick));
        }
        return out;
    };
    // Computed columns that go or change first, while the stored columns they read are there;
    // one that becomes stored keeps the values it shows.
    std::vector<const Column*> computedFirst;
    for (const auto& c : l.columns) {
        if (!c.computedSource || way[c.name] == Way::Keep || way[c.name] == Way::Alter) continue;
        computedFirst.push_back(&c);
    }
    for (const Column* computedColumn : ordered(computedFirst, true)) {
        const Column& c = *computedColumn;
        const Column* n = Find(rc, c.name);
        if (way[c.name] == Way::Rebuild && n != nullptr && !n->computedSource) {
            copy(c, *n);
            continue;
        }
        // Before any table changes: a computed column may read another table's columns. One
        // that nothing reads goes first of all, before the views and routines it may read are
        // let go of.
        ++formatChanges_[l.name];
        const Phase phase =
            !L.dependencies.empty() && !Read(L, l.name, c.name) ? kRelease : kDropEarly;
        Add(phase, ObjectKind::Column, label(c.name),
            way[c.name] == Way::Drop ? Action::Drop : Action::Rebuild,
            "ALTER TABLE " + table + " DROP " + N(c.name))
            .commitAfter = true;
        formatStatements_[l.name].push_back({phase, phases_[phase].size() - 1});
        if (way[c.name] == Way::Rebuild) rebuiltColumns_.insert({l.name, c.name});
    }
    // Stored columns rebuilt; one that becomes computed is dropped and added again below.
    for (const auto& c : l.columns) {
        if (c.computedSource || way[c.name] != Way::Rebuild) continue;
        const Column& n = *Find(rc, c.name);
        if (n.computedSource) {
            rebuiltColumns_.insert({l.name, c.name});
            group_ = groupOf[c.name] = ++groups_;
            auto& s = *count(Add(kTables, ObjectKind::Column, label(c.name), Action::Rebuild,
                                 "ALTER TABLE " + table + " DROP " + N(c.name)));
            Lose(s, Loss::DroppedColumn,
                 "A(z) " + label(c.name) + " oszlop számított lesz: " +
                     Count(Values(l.name, c.name)) + " tárolt, nem NULL értéke elvész.");
            group_ = 0;
            continue;
        }
        copy(c, n);
    }
    // Stored columns that go.
    for (const auto& c : l.columns) {
        if (c.computedSource || way[c.name] != Way::Drop) continue;
        auto& s = *count(Add(kTables, ObjectKind::Column, label(c.name), Action::Drop,
                             "ALTER TABLE " + table + " DROP " + N(c.name)));
        const auto values = Values(l.name, c.name);
        const auto rows = Rows(l.name);
        // A column without a value loses nothing: the guard counts again that it has none.
        if (values && *values == 0) {
            Rely(s, Premise::Column(CountKind::Values, l.name, c.name), values);
            continue;
        }
        Lose(s, Loss::DroppedColumn,
             "A(z) " + label(c.name) + " oszlop eldobásával " + Count(values) +
                 " nem NULL értéke elvész (" + Count(rows) + " sorból).");
    }
    // Columns altered in place.
    for (const auto& c : l.columns) {
        if (way[c.name] != Way::Alter) continue;
        const Column& n = *Find(rc, c.name);
        const std::string column = N(c.name);
        if (c.domain != n.domain || !SameType((*c.type), (*n.type))) {
            // Onto a NOT NULL domain over NULLs counted, with a default on RIGHT (the column's
            // own, else the domain's): the NULLs get it first, which is all that changes; the
            // table's triggers are quiet meanwhile.
            const bool ontoNotNull = !n.domain.empty() && DomainNotNull(R, n.domain) &&
                                     !c.notNull &&
                                     (c.domain.empty() || !DomainNotNull(L, c.domain));
            const auto nulls = ontoNotNull ? Nulls(l.name, c.name) : std::nullopt;
            const OptionalText& fill =
                n.defaultSource ? n.defaultSource : DomainDefault(R, n.domain);
            const bool filled = ontoNotNull && nulls && *nulls > 0 && fill;
            if (filled) {
                group_ = ++groups_;
                auto& update = *count(Add(kTables, ObjectKind::Column, label(c.name),
                                          Action::Alter,
                                          "UPDATE " + table + " SET " + column + " = " +
                                              DefaultValue(fill) + " WHERE " + column +
                                              " IS NULL"));
                update.commitAfter = true;
                copiedTables_.insert(l.name);
                Lose(update, Loss::NotNullOverNulls,
                     "A(z) " + label(c.name) + " oszlop a NOT NULL " + n.domain +
                         " doménre kerül, de " + Count(nulls) + " sora NULL (" +
                         Count(Rows(l.name)) + " sorból): ezek a JOBB oldali alapértéket kapják.");
            }
            auto& s = *count(Add(kTables, ObjectKind::Column, label(c.name), Action::Alter,
                                 "ALTER TABLE " + table + " ALTER " + column + " TYPE " +
                                     (n.domain.empty() ? Type((*n.type)) : N(n.domain))));
            group_ = 0;
            // In place only over values that all fit, counted; the engine checks none: the
            // guard counts again.
            const auto retyped = retypedDomains_.find(c.domain);
            const DataType& from = retyped != retypedDomains_.end() ? retyped->second : *c.type;
            if (Narrows(from, *n.type)) {
                Rely(s, Premise::Misfits(l.name, c.name, *n.type), 0);
            }
            // A domain that is NOT NULL makes its new column so: the engine checks the rows.
            if (ontoNotNull && !filled) OntoNotNullDomain(s, l.name, c.name, n.domain);
        }
        if (c.defaultSource != n.defaultSource) {
            count(Add(kTables, ObjectKind::Column, label(c.name), Action::Alter,
                      "ALTER TABLE " + table + " ALTER " + column +
                          (n.defaultSource ? " SET " + Written(n.defaultSource) : " DROP DEFAULT")));
        }
        if (c.notNull != n.notNull) {
            const auto nulls = n.notNull ? Nulls(l.name, c.name) : std::nullopt;
            // Over NULLs counted, with a default on RIGHT: the NULLs get it first, which is all
            // that changes. Their table's triggers are quiet meanwhile, as for a copy.
            const OptionalText& fill =
                n.defaultSource ? n.defaultSource : DomainDefault(R, n.domain);
            Statement* filled = nullptr;
            if (n.notNull && nulls && *nulls > 0 && fill) {
                group_ = ++groups_;
                filled = &*count(Add(kTables, ObjectKind::Column, label(c.name), Action::Alter,
                                     "UPDATE " + table + " SET " + column + " = " +
                                         DefaultValue(*fill) + " WHERE " + column + " IS NULL"));
                filled->commitAfter = true;
                copiedTables_.insert(l.name);
                Lose(*filled, Loss::NotNullOverNulls,
                     "A(z) " + label(c.name) + " oszlop NOT NULL lesz, de " + Count(nulls) +
                         " sora NULL (" + Count(Rows(l.name)) + " sorból): ezek a JOBB oldali " +
                         "alapértéket kapják.");
            }
            auto& s = *count(Add(kTables, ObjectKind::Column, label(c.name), Action::Alter,
                                 "ALTER TABLE " + table + " ALTER " + column +
                                     (n.notNull ? " SET NOT NULL" : " DROP NOT NULL")));
            group_ = 0;
            if (filled == nullptr && n.notNull && (!nulls || *nulls > 0)) {
                LoseOverRows(s, Loss::NotNullOverNulls, nulls,
                     "A(z) " + label(c.name) + " oszlop NOT NULL lesz, de " + Count(nulls) +
                         " sora NULL (" + Count(Rows(l.name)) + " sorból).");
            }
            if (n.notNull) Rely(s, NullsOf(l.name, c.name), nulls);
        }
    }
    // New columns and computed ones made again, in RIGHT's order: stored ones first, computed
    // ones after those they read.
    std::map<std::string, int> addGroup;  // the group of each add that is held back as one
    for (const bool computed : {false, true}) {
        std::vector<const Column*> adds;
        for (const auto& n : r.columns) {
            if (n.computedSource.has_value() != computed) continue;
            const Column* c = Find(lc, n.name);
            if (c != nullptr && !(computed && way[n.name] == Way::Rebuild)) continue;
            adds.push_back(&n);
        }
        if (computed) adds = ordered(adds, false);
        for (const Column* added : adds) {
            const Column& n = *added;
            const Column* c = Find(lc, n.name);
            group_ = groupOf.count(n.name) ? groupOf[n.name] : 0;
            // A computed column that reads a view the script makes comes once it is made.
            const bool late = computed && ReadsWhatIsMadeLater(label(n.name));
            if (late) lateColumns_.insert(l.name);
            auto& s = *count(Add(late ? kLateColumns : kTables, ObjectKind::Column, label(n.name),
                                 c == nullptr ? Action::Create : Action::Rebuild,
                                 "ALTER TABLE " + table + " ADD " + ColumnDefinition(n, n.name)));
            appended.push_back(n.name);
            // NOT NULL by the column or by its domain, with no default of either to fill the
            // rows already there: the engine refuses the add over them.
            const Domain* domain = nullptr;
            for (const auto& d : R.domains) {
                if (d.name == n.domain) domain = &d;
            }
            const bool notNull = n.notNull || (domain != nullptr && domain->notNull);
            const bool filled = n.defaultSource || (domain != nullptr && domain->defaultSource);
            if (c == nullptr && n.identity && !computed) {
                // The engine adds an identity column only to a table without rows.
                const auto rows = Rows(l.name);
                if (!rows || *rows > 0) {
                    LoseOverRows(s, Loss::NotNullColumnWithoutDefault, rows,
                                 "A(z) " + label(n.name) +
                                     " IDENTITY oszlop csak üres táblába vehető fel, a táblának " +
                                     Count(rows) + " sora van.");
                }
                Rely(s, RowsOf(l.name), rows);
            } else if (c == nullptr && notNull && !filled && !computed) {
                const auto rows = Rows(l.name);
                if (!rows || *rows > 0) {
                    LoseOverRows(s, Loss::NotNullColumnWithoutDefault, rows,
                         "A(z) " + label(n.name) +
                             " NOT NULL oszlop alapérték nélkül kerül a táblába, amelynek " +
                             Count(rows) + " sora van.");
                }
                Rely(s, RowsOf(l.name), rows);
            }
            // A column's place is set with its add: held back, the add holds it back too.
            if (s.loss != Loss::None && s.group == 0) s.group = ++groups_;
            if (s.group != 0) {
                addGroup[n.name] = s.group;
                if (c == nullptr) heldAdds_[{l.name, n.name}] = s.group;
            }
            group_ = 0;
        }
    }
    // RIGHT's order, where the columns kept and those added after them (in the order they were
    // added) stand otherwise.
    std::vector<std::string> order;
    for (const auto& c : l.columns) {
        if (way[c.name] == Way::Keep || way[c.name] == Way::Alter) order.push_back(c.name);
    }
    order.insert(order.end(), appended.begin(), appended.end());
    // A blob or array column moved back to its domain made again comes last once more.
    for (const auto& column : movedBack_[l.name]) MoveToEnd(order, column);
    std::vector<std::string> wanted;
    for (const auto& n : r.columns) wanted.push_back(n.name);
    // The positions are written once the tables are done: columns made again later (computed
    // ones reading other tables) come last first.
    ColumnOrder& pending = orders_[l.name];
    pending.order = std::move(order);
    pending.wanted = std::move(wanted);
    pending.groups = std::move(addGroup);
}

// The columns each put where RIGHT has it, in RIGHT's order, that turn order into wanted: only
// those not in their place by then; every column when the two do not hold the same names.
std::vector<std::pair<std::string, int>> PositionMoves(std::vector<std::string> order,
                                                       const std::vector<std::string>& wanted) {
    std::vector<std::pair<std::string, int>> moves;
    if (std::multiset<std::string>(order.begin(), order.end()) !=
        std::multiset<std::string>(wanted.begin(), wanted.end())) {
        for (std::size_t i = 0; i < wanted.size(); ++i) {
            moves.emplace_back(wanted[i], static_cast<int>(i) + 1);
        }
        return moves;
    }
    for (std::size_t i = 0; i < wanted.size() && order != wanted; ++i) {
        if (order[i] == wanted[i]) continue;
        const auto at = std::find(order.begin() + static_cast<long>(i), order.end(), wanted[i]);
        std::rotate(order.begin() + static_cast<long>(i), at, at + 1);
        moves.emplace_back(wanted[i], static_cast<int>(i) + 1);
    }
    return moves;
}

void Generator::Positions(Phase phase, const std::string& table, const ColumnOrder& columns,
                          int group) {
    for (const auto& [column, position] : PositionMoves(columns.order, columns.wanted)) {
        const auto added = columns.groups.find(column);
        group_ = added == columns.groups.end() ? group : added->second;
        Add(phase, ObjectKind::Column, table + "." + column, Action::Alter,
            "ALTER TABLE " + N(table) + " ALTER " + N(column) + " POSITION " +
                std::to_string(position));
        ++formatChanges_[table];
        formatStatements_[table].push_back({phase, phases_[phase].size() - 1});
        positionStatements_[table].push_back({phase, phases_[phase].size() - 1});
    }
}

void Generator::Constraints() {
    // The checks of the domains of a copied table's columns let go of meanwhile, like the
    // table's own; a domain made again or changed here has its check handled with it.
    {
        const auto rd = ByName(R.domains);
        const auto ld = ByName(L.domains);
        std::set<std::string> done;
        for (const auto& t : L.tables) {
            if (!copiedTables_.count(t.name)) continue;
            for (const auto& c : t.columns) {
                if (c.domain.empty() || done.count(c.domain)) continue;
                const Domain* l = Find(ld, c.domain);
                const Domain* r = Find(rd, c.domain);
                if (l == nullptr || r == nullptr || !l->checkSource ||
                    Src(l->checkSource) != Src(r->checkSource) || recreated_.count(c.domain) ||
                    swapped_.count(c.domain)) {
                    continue;
                }
                done.insert(c.domain);
                Add(kBasics, ObjectKind::Domain, c.domain, Action::Alter,
                    "ALTER DOMAIN " + N(c.domain) + " DROP CONSTRAINT");
                Add(kChecks, ObjectKind::Domain, c.domain, Action::Alter,
                    "ALTER DOMAIN " + N(c.domain) + " ADD " + Written(r->checkSource))
                    .commitAfter = true;
            }
        }
    }
    const auto lk = ConstraintsByKey(L);
    const auto rk = ConstraintsByKey(R);
    std::set<std::string> dropped;  // LEFT's constraint names
    const auto text = [&](const Constraint& c, const Model& m) { return ConstraintText(c, m); };
    const auto touches = [&](const Constraint& c) {
        if (droppedTables_.count(c.table)) return true;
        for (const auto& column : c.columns) {
            if (ColumnTouched(c.table, column)) return true;
        }
        for (const auto& column : c.referencedColumns) {
            if (ColumnTouched(c.referencedTable, column)) return true;
        }
        if (c.kind == ConstraintKind::Check) {
            // The engine checks a table's every check on each row an UPDATE writes, also for
            // rows that broke it before it was added.
            if (copiedTables_.count(c.table)) return true;
            const auto tokens = SourceTokens(c.checkSource.value_or(""));
            for (const auto& [t, column] : touchedColumns_) {
                if (t == c.table && tokens.count(column)) return true;
            }
            if (Mentions(tokens)) return true;
        }
        return false;
    };
    for (const auto& [key, c] : lk) {
        const auto found = rk.find(key);
        const bool keep =
            found != rk.end() && text(*c, L) == text(*found->second, R) && !touches(*c);
        if (!keep) dropped.insert(c->name);
    }
    // A foreign key to a key that goes goes too.
    for (const auto& [key, c] : lk) {
        if (c->kind != ConstraintKind::ForeignKey || dropped.count(c->name)) continue;
        for (const auto& [k2, target] : lk) {
            if (dropped.count(target->name) && target->table == c->referencedTable &&
                (target->kind == ConstraintKind::PrimaryKey ||
                 target->kind == ConstraintKind::Unique) &&
                target->columns == c->referencedColumns) {
                dropped.insert(c->name);
            }
        }
    }
    std::set<std::string> keptKeys;
    std::map<std::string, std::pair<Phase, std::size_t>> dropAt;  // by key
    for (const auto& [key, c] : lk) {
        if (!dropped.count(c->name)) {
            keptKeys.insert(key);
            continue;
        }
        if (droppedTables_.count(c->table) && c->kind != ConstraintKind::ForeignKey) {
            // DROP TABLE takes the table's own keys and checks; its foreign keys go first, so
            // that tables that point at each other can go in any order.
            continue;
        }
        const Phase phase = c->kind == ConstraintKind::ForeignKey ? kDropForeignKeys : kDropKeys;
        Add(phase, ObjectKind::Constraint, c->table + "." + c->name, Action::Drop,
            "ALTER TABLE " + N(c->table) + " DROP CONSTRAINT " + N(c->name));
        dropAt[key] = {phase, phases_[phase].size() - 1};
    }
    // Where each key is made, and the foreign keys made on keys: a key held back holds back
    // the foreign keys that need it.
    std::map<std::pair<std::string, std::vector<std::string>>, std::pair<Phase, std::size_t>>
        keyAt;
    std::vector<std::pair<const Constraint*, std::pair<Phase, std::size_t>>> foreignAt;
    for (const auto& [key, c] : rk) {
        if (keptKeys.count(key)) continue;
        const Phase phase = c->kind == ConstraintKind::ForeignKey ? kForeignKeys
                            : c->kind == ConstraintKind::Check    ? kChecks
                                                                  : kKeys;
        auto& s = Add(phase, ObjectKind::Constraint, c->table + "." + c->name, Action::Create,
                      text(*c, R));
        s.commitAfter = true;
        if (c->kind == ConstraintKind::ForeignKey) {
            foreignAt.push_back({c, {phase, phases_[phase].size() - 1}});
        } else if (c->kind != ConstraintKind::Check) {
            keyAt[{c->table, c->columns}] = {phase, phases_[phase].size() - 1};
        }
        if (c->kind == ConstraintKind::ForeignKey && data_ != nullptr) ForeignKeyRows(s, *c, lk);
        if ((c->kind == ConstraintKind::PrimaryKey || c->kind == ConstraintKind::Unique) &&
            data_ != nullptr) {
            const schema::Table* lt = nullptr;
            for (const auto& t : L.tables) {
                if (t.name == c->table && !droppedTables_.count(t.name)) lt = &t;
            }
            // The key's columns LEFT has; a new one holds one value in every row already there
            // (its default, or NULL), so the rows repeat wherever those columns do.
            std::vector<std::string> there;
            bool anyNew = false;
            for (const auto& column : c->columns) {
                if (lt == nullptr) break;
                bool found = false;
                for (const auto& lc : lt->columns) found = found || lc.name == column;
                if (found) {
                    there.push_back(column);
                } else {
                    anyNew = true;
                }
            }
            if (lt != nullptr && !there.empty()) {
                const std::vector<std::string>& counted = anyNew ? there : c->columns;
                const auto collations = NewCollations(c->table, counted);
                const auto duplicates = data_->Duplicates(c->table, counted, collations);
                Rely(s, Premise::Duplicates(c->table, counted, collations), duplicates);
                if (!duplicates || *duplicates > 0) {
                    LoseOverRows(s, Loss::UniqueOverDuplicates, duplicates,
                         "A(z) " + c->table + " (" + Joined(c->columns) + ") egyedi kulcsa alatt " +
                             Count(duplicates) + " sor értéke ismétlődik.");
                    const auto drop = dropAt.find(key);
                    HoldBackWithKey(s,
                                    drop == dropAt.end()
                                        ? nullptr
                                        : &phases_[drop->second.first][drop->second.second],
                                    c->table, c->columns);
                }
            }
        }
    }    for (const auto& [c, at] : foreignAt) {
        const auto key = keyAt.find({c->referencedTable, c->referencedColumns});
        if (key == keyAt.end()) continue;
        Statement& made = phases_[key->second.first][key->second.second];
        Statement& foreign = phases_[at.first][at.second];
        if (made.group == 0) made.group = ++groups_;
        if (foreign.group == 0) foreign.group = made.group;
        JoinGroups(made.group, foreign.group);
    }
}

// A foreign key LEFT did not have is checked by the engine over the rows already there: those
// whose parent is not there (nor will be: a parent table made by the script has no rows) keep it
// from being made.
void Generator::ForeignKeyRows(Statement& s, const Constraint& c,
                               const std::map<std::string, const Constraint*>& left) {
    for (const auto& [key, l] : left) {
        if (l->kind == ConstraintKind::ForeignKey && l->table == c.table &&
            l->columns == c.columns && l->referencedTable == c.referencedTable &&
            l->referencedColumns == c.referencedColumns) {
            return;
        }
    }
    const auto has = [&](const std::string& table, const std::vector<std::string>& columns) {
        if (droppedTables_.count(table)) return false;
        for (const auto& t : L.tables) {
            if (t.name != table) continue;
            for (const auto& name : columns) {
                bool found = false;
                for (const auto& column : t.columns) found = found || column.name == name;
                if (!found) return false;
            }
            return true;
        }
        return false;
    };
    if (!has(c.table, c.columns)) {
        // A new column with a default points every row already there at that value, whose
        // parent Kvarnel does not look up (the default is the database's own expression).
        bool filled = false;
        for (const auto& t : R.tables) {
            if (t.name != c.table) continue;
            for (const auto& column : t.columns) {
                if (std::find(c.columns.begin(), c.columns.end(), column.name) == c.columns.end()) {
                    continue;
                }
                bool domainDefault = false;
                for (const auto& d : R.domains) {
                    domainDefault = domainDefault || (d.name == column.domain && d.defaultSource);
                }
                filled = filled || column.defaultSource || domainDefault;
            }
        }
        if (!filled || droppedTables_.count(c.table)) return;
        bool tableThere = false;
        for (const auto& t : L.tables) tableThere = tableThere || t.name == c.table;
        if (!tableThere) return;
        const auto rows = Rows(c.table);
        Rely(s, RowsOf(c.table), rows);
        if (!rows || *rows > 0) {
            Lose(s, Loss::ForeignKeyOverOrphans,
                 "A(z) " + c.table + " (" + Joined(c.columns) + ") idegen kulcsa alatt " +
                     Count(rows) + " sor az új oszlop alapértékére mutat, amelyről a Kvarnel nem " +
                     "tudja, van-e a(z) " + c.referencedTable + " táblában.");
            s.failsOnRows = true;
        }
        return;
    }
    const bool parent = has(c.referencedTable, c.referencedColumns);
    Premise orphaned =
        Premise::Orphans(c.table, c.columns, parent ? c.referencedTable : "",
                         parent ? c.referencedColumns : std::vector<std::string>());
    const auto orphans = data_->Orphans(orphaned.table, orphaned.columns, orphaned.referenced,
                                        orphaned.referencedColumns);
    Rely(s, std::move(orphaned), orphans);
    if (!orphans || *orphans > 0) {
        LoseOverRows(s, Loss::ForeignKeyOverOrphans, orphans,
             "A(z) " + c.table + " (" + Joined(c.columns) + ") idegen kulcsa alatt " +
                 Count(orphans) + " sor a(z) " + c.referencedTable +
                 " táblában nem létező értékre mutat.");
    }
}

void Generator::Indexes() {
    std::set<std::string> constraintIndexes;
    for (const auto& c : L.constraints) constraintIndexes.insert(c.index);
    std::set<std::string> rightConstraintIndexes;
    for (const auto& c : R.constraints) rightConstraintIndexes.insert(c.index);
    std::map<std::string, const Index*> li, ri;
    for (const auto& i : L.indexes) {
        if (!constraintIndexes.count(i.name)) li[i.name] = &i;
    }
    for (const auto& i : R.indexes) {
        if (!rightConstraintIndexes.count(i.name)) ri[i.name] = &i;
    }
    // An index on an expression keeps the values the expression gave when they were stored: one
    // that calls a function that changes is made again.
    std::set<std::string> changedRoutines;
    {
        const auto rf = ByName(R.functions);
        for (const auto& f : L.functions) {
            const Function* r = Find(rf, f.name);
            const auto text = [&](const Function& x) {
                return x.legacy ? LegacyFunctionText(x) : FunctionText(x, false, false);
            };
            if (r == nullptr || r->legacy != f.legacy || text(f) != text(*r)) {
                changedRoutines.insert(f.package.empty() ? f.name : f.package);
                if (!f.package.empty()) changedRoutines.insert(f.name.substr(f.package.size() + 1));
            }
        }
        const auto rpk = ByName(R.packages);
        for (const auto& p : L.packages) {
            const Package* r = Find(rpk, p.name);
            if (r == nullptr || Src(p.bodySource) != Src(r->bodySource) ||
                Src(p.headerSource) != Src(r->headerSource)) {
                changedRoutines.insert(p.name);
            }
        }
    }
    std::set<std::string> kept;
    std::map<std::string, std::size_t> dropAt;  // in kDropIndexes, by name
    for (const auto& [name, i] : li) {
        const auto found = ri.find(name);
        bool touched = droppedTables_.count(i->table) != 0;
        for (const auto& s : i->segments) touched = touched || ColumnTouched(i->table, s);
        if (i->expressionSource) {
            const auto tokens = SourceTokens(*i->expressionSource);
            for (const auto& token : tokens) touched = touched || changedRoutines.count(token);
            for (const auto& [t, column] : touchedColumns_) {
                touched = touched || (t == i->table && tokens.count(column));
            }
        }
        if (found != ri.end() && !touched && IndexText(*i) == IndexText(*found->second) &&
            i->table == found->second->table) {
            kept.insert(name);
            if (i->active != found->second->active) {
                Add(kIndexes, ObjectKind::Index, i->table + "." + name, Action::Alter,
                    "ALTER INDEX " + N(name) + (found->second->active ? " ACTIVE" : " INACTIVE"));
            }
            continue;
        }
        if (droppedTables_.count(i->table)) continue;
        Add(kDropIndexes, ObjectKind::Index, i->table + "." + name, Action::Drop,
            "DROP INDEX " + N(name));
        dropAt[name] = phases_[kDropIndexes].size() - 1;
        if (found != ri.end()) recreated_.insert(name);
    }
    for (const auto& [name, i] : ri) {
        if (kept.count(name)) continue;
        const Phase phase = i->expressionSource ? kLateIndexes : kIndexes;
        auto& s = Add(phase, ObjectKind::Index, i->table + "." + name, Action::Create, IndexText(*i));
        s.commitAfter = true;
        if (i->unique && !i->expressionSource && data_ != nullptr) {
            bool allThere = false;
            for (const auto& t : L.tables) {
                if (t.name != i->table || droppedTables_.count(t.name)) continue;
                allThere = true;
                for (const auto& segment : i->segments) {
                    bool found = false;
                    for (const auto& c : t.columns) found = found || c.name == segment;
                    allThere = allThere && found;
                }
            }
            if (allThere) {
                const auto collations = NewCollations(i->table, i->segments);
                const auto duplicates = data_->Duplicates(i->table, i->segments, collations);
                Rely(s, Premise::Duplicates(i->table, i->segments, collations), duplicates);
                if (!duplicates || *duplicates > 0) {
                    LoseOverRows(s, Loss::UniqueOverDuplicates, duplicates,
                         "A(z) " + name + " egyedi index alatt (" + i->table + ": " +
                             Joined(i->segments) + ") " + Count(duplicates) +
                             " sor értéke ismétlődik.");
                    const auto drop = dropAt.find(name);
                    HoldBackWithKey(s,
                                    drop == dropAt.end() ? nullptr
                                                         : &phases_[kDropIndexes][drop->second],
                                    i->table, i->segments);
                }
            }
        }
        if (i->unique && i->expressionSource && data_ != nullptr) {
            // Values of an expression are not counted: that would run the database's own
            // expression in Kvarnel's reading. Over rows, whether they repeat is not known, and
            // the index is not made where the engine may refuse it.
            bool there = false;
            for (const auto& t : L.tables) there = there || (t.name == i->table && !droppedTables_.count(t.name));
            const auto rows = there ? Rows(i->table) : std::optional<long long>(0);
            if (there) Rely(s, RowsOf(i->table), rows);
            if (!rows || *rows > 0) {
                Lose(s, Loss::UniqueOverDuplicates,
                     "A(z) " + name + " egyedi index kifejezése (" + i->table + ") a tábla " +
                         Count(rows) + " során ismétlődhet; ezt a Kvarnel nem számolja meg.");
                s.failsOnRows = true;
                const auto drop = dropAt.find(name);
                HoldBackWithKey(s, drop == dropAt.end() ? nullptr : &phases_[kDropIndexes][drop->second],
                                i->table, {});
            }
        }
        if (!i->active) {
            Add(phase, ObjectKind::Index, i->table + "." + name, Action::Alter,
                "ALTER INDEX " + N(name) + " INACTIVE");
        }
    }
}

// Views, procedures, functions, packages and triggers: what changes or mentions something that
// changes lets go first (an empty body, a dropped view) and gets its real definition back at
// the end, after everything it may use.
void Generator::Code() {
    const auto lv = ByName(L.views);
    const auto rv = ByName(R.views);
    const auto lp = ByName(L.procedures);
    const auto rp = ByName(R.procedures);
    const auto lf = ByName(L.functions);
    const auto rf = ByName(R.functions);
    const auto lpk = ByName(L.packages);
    const auto rpk = ByName(R.packages);
    const auto lt = ByName(L.triggers);
    const auto rt = ByName(R.triggers);

    const auto procedureSame = [&](const Procedure& p) {
        const Procedure* r = Find(rp, p.name);
        return r != nullptr && ProcedureText(p, false, false) == ProcedureText(*r, false, false);
    };
    const auto signatureSame = [&](const std::vector<Parameter>& a,
                                   const std::vector<Parameter>& b) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (ParameterDefinition(a[i], false) != ParameterDefinition(b[i], false) ||
                a[i].output != b[i].output) {
                return false;
            }
        }
        return true;
    };
    const auto functionSame = [&](const Function& f) {
        const Function* r = Find(rf, f.name);
        if (r == nullptr || r->legacy != f.legacy) return false;
        return f.legacy ? LegacyFunctionText(f) == LegacyFunctionText(*r)
                        : FunctionText(f, false, false) == FunctionText(*r, false, false);
    };

    // Names whose signature or existence changes: what mentions them must let go.
    for (const auto& p : L.procedures) {
        if (!p.package.empty()) continue;
        const Procedure* r = Find(rp, p.name);
        if (r == nullptr || !signatureSame(p.parameters, r->parameters) ||
            p.selectable != r->selectable) {
            Touch(p.name);
        }
    }
    for (const auto& f : L.functions) {
        if (!f.package.empty()) continue;
        const Function* r = Find(rf, f.name);
        if (r == nullptr || r->legacy != f.legacy || !signatureSame(f.arguments, r->arguments) ||
            (f.legacy && !functionSame(f))) {
            Touch(f.name);
        }
    }
    for (const auto& p : L.packages) {
        const Package* r = Find(rpk, p.name);
        if (r == nullptr || Src(p.headerSource) != Src(r->headerSource)) TouchPackage(p.name);
    }
    for (const auto& v : L.views) {
        const View* r = Find(rv, v.name);
        if (r == nullptr || ViewText(v) != ViewText(*r)) Touch(v.name);
    }

    // What lets go: views dropped (and what mentions them, over and over), routines and
    // triggers stubbed, package bodies dropped. Whether each differs from RIGHT's and what it
    // mentions are worked out once; only the names touched grow from one round to the next.
    std::set<std::string> headerReleased;  // packages dropped whole and made again
    std::set<std::string> releasedViews, releasedProcedures, releasedFunctions, releasedPackages,
        releasedTriggers;
    struct Candidate {
        bool differs = false;
        std::set<std::string> tokens;
    };
    std::vector<Candidate> viewCandidates(L.views.size()), procedureCandidates(L.procedures.size()),
        functionCandidates(L.functions.size()), packageCandidates(L.packages.size());
    for (std::size_t i = 0; i < L.views.size(); ++i) {
        const View& v = L.views[i];
        const View* r = Find(rv, v.name);
        viewCandidates[i] = {r == nullptr || ViewText(v) != ViewText(*r), SourceTokens(v.source.value_or(""))};
    }
    for (std::size_t i = 0; i < L.procedures.size(); ++i) {
        const Procedure& p = L.procedures[i];
        if (!p.package.empty()) continue;
        procedureCandidates[i] = {!procedureSame(p), RoutineTokens(p.parameters, p.source)};
    }
    for (std::size_t i = 0; i < L.functions.size(); ++i) {
        const Function& f = L.functions[i];
        if (!f.package.empty() || f.legacy) continue;
        functionCandidates[i] = {!functionSame(f), RoutineTokens(f.arguments, f.source)};
    }
    for (std::size_t i = 0; i < L.packages.size(); ++i) {
        const Package& p = L.packages[i];
        const Package* r = Find(rpk, p.name);
        packageCandidates[i].differs = r == nullptr || Src(p.headerSource) != Src(r->headerSource) ||
                              Src(p.bodySource) != Src(r->bodySource);
        packageCandidates[i].tokens = SourceTokens(p.bodySource.value_or(""));
        packageCandidates[i].tokens.merge(SourceTokens(p.headerSource.value_or("")));
    }
    for (bool more = true; more;) {
        more = false;
        for (std::size_t i = 0; i < L.views.size(); ++i) {
            const View& v = L.views[i];
            if (releasedViews.count(v.name)) continue;
            // A view on a routine that is stubbed stands on the routine's parameters, which
            // the stub makes again: it goes first.
            const auto onStubbed = [&](const std::set<std::string>& routines) {
                for (const auto& name : routines) {
                    if (viewCandidates[i].tokens.count(name)) return true;
                }
                return false;
            };
            if (viewCandidates[i].differs ||
                UsesChanged({schema::DependencyKind::View}, v.name, viewCandidates[i].tokens) ||
                onStubbed(releasedProcedures) || onStubbed(releasedFunctions)) {
                releasedViews.insert(v.name);
                Touch(v.name);
                for (const auto& c : v.columns) TouchColumn(v.name, c.name);
                more = true;
            }
        }
        for (std::size_t i = 0; i < L.procedures.size(); ++i) {
            const Procedure& p = L.procedures[i];
            if (!p.package.empty() || releasedProcedures.count(p.name)) continue;
            if (procedureCandidates[i].differs ||
                UsesChanged({schema::DependencyKind::Procedure}, p.name,
                            procedureCandidates[i].tokens)) {
                releasedProcedures.insert(p.name);
                more = true;
            }
        }
        for (std::size_t i = 0; i < L.functions.size(); ++i) {
            const Function& f = L.functions[i];
            if (!f.package.empty() || f.legacy || releasedFunctions.count(f.name)) continue;
            if (functionCandidates[i].differs ||
                UsesChanged({schema::DependencyKind::Function}, f.name,
                            functionCandidates[i].tokens)) {
                releasedFunctions.insert(f.name);
                more = true;
            }
        }
        for (std::size_t i = 0; i < L.packages.size(); ++i) {
            const Package& p = L.packages[i];
            if (releasedPackages.count(p.name)) continue;
            if (packageCandidates[i].differs ||
                UsesChanged({schema::DependencyKind::PackageBody,
                             schema::DependencyKind::PackageHeader},
                            p.name, packageCandidates[i].tokens)) {
                releasedPackages.insert(p.name);
                more = true;
            }
        }
        // A package whose header names something that changes (a domain of a parameter) goes
        // whole and is made again; what calls it lets go of it first.
        for (const auto& p : L.packages) {
            if (!releasedPackages.count(p.name) || headerReleased.count(p.name) ||
                Find(rpk, p.name) == nullptr || !Mentions(SourceTokens(p.headerSource.value_or("")))) {
                continue;
            }
            headerReleased.insert(p.name);
            TouchPackage(p.name);
            more = true;
        }
    }
    // The triggers of a table whose rows are copied would fire for every row: they are stubbed
    // (an external one made inactive) and made again afterwards.
    std::set<std::string> quiet;
    for (const auto& t : L.triggers) {
        const Trigger* r = Find(rt, t.name);
        if (t.target == TriggerTarget::Table && t.active && copiedTables_.count(t.relation)) {
            quiet.insert(t.name);
            releasedTriggers.insert(t.name);
        }
        if (r == nullptr || TriggerText(t, false) != TriggerText(*r, false) ||
            droppedTables_.count(t.relation) ||
            (t.target == TriggerTarget::Table && releasedViews.count(t.relation)) ||
            UsesChanged({schema::DependencyKind::Trigger}, t.name,
                        SourceTokens(t.source.value_or("")))) {
            releasedTriggers.insert(t.name);
        }
    }

    // Triggers: dropped when they go or move, else stubbed.
    for (const auto& t : L.triggers) {
        if (!releasedTriggers.count(t.name)) continue;
        const Trigger* r = Find(rt, t.name);
        // A trigger goes with its table or view: one that stays is made again afterwards.
        if (t.target == TriggerTarget::Table &&
            (droppedTables_.count(t.relation) || releasedViews.count(t.relation))) {
            if (r != nullptr) recreated_.insert(t.name);
            continue;
        }
        if (r == nullptr || r->relation != t.relation || r->target != t.target ||
            (r->target == TriggerTarget::Table && r->phase != t.phase) ||
            // The engine changes no database or DDL trigger's type in place.
            (r->target != TriggerTarget::Table && (r->events != t.events || r->phase != t.phase)) ||
            r->engine != t.engine) {
            Add(kDropTriggers, ObjectKind::Trigger, t.name, Action::Drop,
                "DROP TRIGGER " + N(t.name));
            if (r != nullptr) recreated_.insert(t.name);
        } else if (t.engine.empty() && Src(t.source) != "AS\nBEGIN\nEND") {
            Add(kRelease, ObjectKind::Trigger, t.name, Action::Alter, TriggerText(t, true), true);
        } else if (quiet.count(t.name) && !t.engine.empty()) {
            Add(kRelease, ObjectKind::Trigger, t.name, Action::Alter,
                "ALTER TRIGGER " + N(t.name) + " INACTIVE")
                .commitAfter = true;
        }
    }
    // Views dropped and routines stubbed, each after what reads it: a view once nothing reads
    // it any more, a routine once no view stands on it (a stub makes the routine's parameters
    // again, which the engine refuses while a view on a view stands on them). A routine that
    // goes shares a group with its drop: held back, it keeps its body too.
    std::map<std::string, int> dropGroup;
    const auto groupFor = [&](const std::string& name, bool goes) {
        group_ = goes ? (dropGroup[name] = ++groups_) : 0;
    };
    // A package body reads views and routines and nothing reads a body: it goes first. A header
    // goes after what calls it.
    for (const auto& p : L.packages) {
        const bool header = headerReleased.count(p.name) != 0;
        if ((!header && !releasedPackages.count(p.name)) || !p.bodySource) continue;
        groupFor(p.name, !header && Find(rpk, p.name) == nullptr);
        Add(kRelease, ObjectKind::Package, p.name, Action::Alter, "DROP PACKAGE BODY " + N(p.name));
    }
    group_ = 0;
    {
        enum class What { View, Procedure, Function };
        struct Step {
            What what;
            std::size_t index;  // in L's views, procedures or functions
            const std::set<std::string>* reads;
            const std::string* name;
        };
        std::vector<Step> steps;
        for (std::size_t i = 0; i < L.views.size(); ++i) {
            if (releasedViews.count(L.views[i].name)) {
                steps.push_back({What::View, i, &viewCandidates[i].tokens, &L.views[i].name});
            }
        }
        for (std::size_t i = 0; i < L.procedures.size(); ++i) {
            const Procedure& p = L.procedures[i];
            if (releasedProcedures.count(p.name) && p.engine.empty()) {
                steps.push_back({What::Procedure, i, &procedureCandidates[i].tokens, &p.name});
            }
        }
        for (std::size_t i = 0; i < L.functions.size(); ++i) {
            const Function& f = L.functions[i];
            if (releasedFunctions.count(f.name) && f.engine.empty()) {
                steps.push_back({What::Function, i, &functionCandidates[i].tokens, &f.name});
            }
        }
        // Does a have to wait for b?
        const auto waits = [](const Step& a, const Step& b) {
            if (!b.reads->count(*a.name) || &a == &b) return false;
            return a.what == What::View || b.what == What::View;
        };
        // What each step waits for, and who waits for it; then the steps in their order, the
        // first that waits for nothing first each time.
        std::vector<std::size_t> waiting(steps.size(), 0);
        std::vector<std::vector<std::size_t>> waiters(steps.size());
        for (std::size_t i = 0; i < steps.size(); ++i) {
            for (std::size_t j = 0; j < steps.size(); ++j) {
                if (i != j && waits(steps[i], steps[j])) {
                    ++waiting[i];
                    waiters[j].push_back(i);
                }
            }
        }
        std::set<std::size_t> ready;
        for (std::size_t i = 0; i < steps.size(); ++i) {
            if (waiting[i] == 0) ready.insert(i);
        }
        std::vector<bool> done(steps.size(), false);
        for (std::size_t count = 0; count < steps.size(); ++count) {
            std::size_t next = steps.size();
            if (!ready.empty()) {
                next = *ready.begin();
                ready.erase(ready.begin());
            } else {
                // A cycle: the first left goes.
                for (std::size_t i = 0; i < steps.size() && next == steps.size(); ++i) {
                    if (!done[i]) next = i;
                }
            }
            done[next] = true;
            for (const std::size_t w : waiters[next]) {
                if (!done[w] && waiting[w] > 0 && --waiting[w] == 0) ready.insert(w);
            }
            const Step& step = steps[next];
            if (step.what == What::View) {
                group_ = 0;
                Add(kRelease, ObjectKind::View, *step.name, Action::Drop, "DROP VIEW " + N(*step.name))
                    .commitAfter = true;
                if (Find(rv, *step.name) != nullptr) recreated_.insert(*step.name);
            } else if (step.what == What::Procedure) {
                const Procedure& p = L.procedures[step.index];
                groupFor(p.name, Find(rp, p.name) == nullptr);
                Add(kRelease, ObjectKind::Procedure, p.name, Action::Alter,
                    ProcedureText(p, true, true), true);
            } else {
                const Function& f = L.functions[step.index];
                groupFor(f.name, Find(rf, f.name) == nullptr);
                Add(kRelease, ObjectKind::Function, f.name, Action::Alter,
                    FunctionText(f, true, true), true);
            }
        }
    }
    for (const auto& p : L.packages) {
        if (headerReleased.count(p.name)) {
            group_ = 0;
            Add(kRelease, ObjectKind::Package, p.name, Action::Rebuild, "DROP PACKAGE " + N(p.name))
                .commitAfter = true;
            recreated_.insert(p.name);
            continue;
        }
    }
    group_ = 0;
    const auto dropGroupOf = [&](const std::string& name) {
        const auto found = dropGroup.find(name);
        group_ = found == dropGroup.end() ? 0 : found->second;
    };
    // Routines that go.
    for (const auto& p : L.packages) {
        if (Find(rpk, p.name) == nullptr) {
            dropGroupOf(p.name);
            // After the tables, as a routine: its body is gone already, and a column may call it.
            auto& s = Add(kDropOthers, ObjectKind::Package, p.name, Action::Drop,
                          "DROP PACKAGE " + N(p.name));
            Lose(s, Loss::DroppedRoutine, "A(z) " + p.name + " csomag eldobásával a kódja elvész.");
        }
    }
    for (const auto& p : L.procedures) {
        if (!p.package.empty() || Find(rp, p.name) != nullptr) continue;
        dropGroupOf(p.name);
        // After the tables: a stub reads none, and a column or check may call it.
        auto& s = Add(kDropOthers, ObjectKind::Procedure, p.name, Action::Drop,
                      "DROP PROCEDURE " + N(p.name));
        Lose(s, Loss::DroppedRoutine, "A(z) " + p.name + " eljárás eldobásával a kódja elvész.");
    }
    for (const auto& f : L.functions) {
        if (!f.package.empty()) continue;
        const Function* r = Find(rf, f.name);
        const bool legacyChanged = f.legacy && r != nullptr && !functionSame(f);
        if (r != nullptr && !legacyChanged && r->legacy == f.legacy) continue;
        dropGroupOf(r == nullptr ? f.name : std::string());
        auto& s = Add(r == nullptr ? kDropOthers : kDropRoutines,
                      f.legacy ? ObjectKind::ExternalFunction : ObjectKind::Function, f.name,
                      Action::Drop,
                      (f.legacy ? "DROP EXTERNAL FUNCTION " : "DROP FUNCTION ") + N(f.name));
        if (r == nullptr) {
            Lose(s, Loss::DroppedRoutine,
                 "A(z) " + f.name + " függvény eldobásával a definíciója elvész.");
        } else {
            recreated_.insert(f.name);
        }
    }

    group_ = 0;

    // Creates: stubs of every routine that is new or redefined, with RIGHT's parameters; the
    // legacy functions and package headers; the views in order; the real bodies.
    std::vector<const Procedure*> procedures;
    std::vector<const Function*> functions;
    for (const auto& p : R.procedures) {
        if (!p.package.empty()) continue;
        if (Find(lp, p.name) == nullptr || releasedProcedures.count(p.name)) {
            procedures.push_back(&p);
        }
    }
    for (const auto& f : R.functions) {
        if (!f.package.empty()) continue;
        const Function* l = Find(lf, f.name);
        if (f.legacy) {
            if (l == nullptr || !functionSame(*l) || !l->legacy) {
                Add(kEarlyStubs, ObjectKind::ExternalFunction, f.name, Action::Create,
                    LegacyFunctionText(f))
                    .commitAfter = true;
            }
            continue;
        }
        if (l == nullptr || l->legacy || releasedFunctions.count(f.name)) functions.push_back(&f);
    }
    // What RIGHT's computed columns call: a routine that is new, or whose parameters change,
    // is made (as a stub) before the tables, unless a parameter takes the type of a column; a
    // routine the columns call that keeps its parameters is there already. What a domain's check
    // calls, before the domains, when its parameters are of plain types and known collations. A
    // package's header that is new or changes, likewise before the tables, when it names no type
    // of a column or domain. The catalogue tells what calls what; a model without its records
    // (one not read from a database) is scanned for the names instead.
    std::set<std::string> computedCalls, domainCalls;
    if (!R.dependencies.empty()) {
        for (const auto& d : R.dependencies) {
            const bool routine = d.usedKind == schema::DependencyKind::Function ||
                                 d.usedKind == schema::DependencyKind::Procedure;
            std::set<std::string>* calls =
                !routine ? nullptr
                : d.dependentKind == schema::DependencyKind::Column ? &computedCalls
                : d.dependentKind == schema::DependencyKind::Domain ? &domainCalls
                                                                    : nullptr;
            if (calls == nullptr) continue;
            calls->insert(d.used);
            const auto dot = d.used.find('.');
            if (dot != std::string::npos) calls->insert(d.used.substr(0, dot));
        }
    } else {
        for (const auto& t : R.tables) {
            for (const auto& c : t.columns) {
                if (c.computedSource) computedCalls.merge(SourceTokens(*c.computedSource));
            }
        }
        for (const auto& d : R.domains) {
            if (d.checkSource) domainCalls.merge(SourceTokens(*d.checkSource));
        }
    }
    for (const auto* p : procedures) {
        if (!p->engine.empty()) continue;
        const Procedure* l = Find(lp, p->name);
        const bool early = computedCalls.count(p->name) != 0 &&
                           (l == nullptr || ProcedureText(*l, true, true) !=
                                                ProcedureText(*p, true, true));
        // Made early, its parameters are written as plain types: a domain or a column they
        // take the type of may be made (again) only later. Its own stub follows with the rest.
        if (early) {
            Add(kEarlyStubs, ObjectKind::Procedure, p->name,
                l != nullptr ? Action::Alter : Action::Create, EarlyProcedureText(*p), true);
        }
        if (!early || EarlyProcedureText(*p) != ProcedureText(*p, true, false)) {
            Add(kStubs, ObjectKind::Procedure, p->name,
                l != nullptr || early ? Action::Alter : Action::Create,
                ProcedureText(*p, true, false), true);
        }
        redefinedRoutines_.insert(p->name);
    }
    const auto lc = ByName(L.collations);
    for (const auto* f : functions) {
        if (!f->engine.empty()) continue;
        const Function* l = Find(lf, f->name);
        const bool fresh = l == nullptr;
        const bool signature = fresh || l->legacy ||
                               FunctionText(*l, true, true) != FunctionText(*f, true, true);
        bool early = signature && computedCalls.count(f->name) != 0;
        bool earliest = fresh && domainCalls.count(f->name) != 0;
        for (const auto& a : f->arguments) {
            const std::string& collation = a.type.collation;
            earliest = earliest && a.typeOfColumn.empty() && a.domain.empty() &&
                       (collation.empty() || collation == a.type.characterSet ||
                        Find(lc, collation) != nullptr ||
                        std::none_of(R.collations.begin(), R.collations.end(),
                                     [&](const auto& c) { return c.name == collation; }));
        }
        if (earliest) {
            Add(kEarliestStubs, ObjectKind::Function, f->name,
                Find(lf, f->name) ? Action::Alter : Action::Create, FunctionText(*f, true, false),
                true);
        } else if (early) {
            // As a procedure made early: plain types first, its own stub with the rest.
            Add(kEarlyStubs, ObjectKind::Function, f->name,
                Find(lf, f->name) ? Action::Alter : Action::Create, EarlyFunctionText(*f),
                true);
        }
        if ((!earliest && !early) ||
            (early && EarlyFunctionText(*f) != FunctionText(*f, true, false))) {
            Add(kStubs, ObjectKind::Function, f->name,
                Find(lf, f->name) || early ? Action::Alter : Action::Create,
                FunctionText(*f, true, false), true);
        }
        redefinedRoutines_.insert(f->name);
    }
    for (const auto& p : R.packages) {
        const Package* l = Find(lpk, p.name);
        if (l != nullptr && !releasedPackages.count(p.name)) continue;
        if (l == nullptr || Src(l->headerSource) != Src(p.headerSource) ||
            headerReleased.count(p.name)) {
            const std::string header = Src(p.headerSource);
            const bool early = computedCalls.count(p.name) != 0 &&
                               !SourceTokens(header).count("TYPE");
            Add(early ? kEarlyStubs : kStubs, ObjectKind::Package, p.name,
                l == nullptr ? Action::Create : Action::Alter,
                "CREATE OR ALTER PACKAGE " + N(p.name) + "\nAS\n" + Written(p.headerSource), true)
                .commitAfter = true;
        }
        if (p.bodySource) {
            Add(kPackageBodies, ObjectKind::Package, p.name, Action::Create,
                "RECREATE PACKAGE BODY " + N(p.name) + "\nAS\n" + Written(p.bodySource), true)
                .commitAfter = true;
        }
        for (const auto& routine : R.procedures) {
            if (routine.package == p.name) redefinedRoutines_.insert(routine.name);
        }
        for (const auto& routine : R.functions) {
            if (routine.package == p.name) redefinedRoutines_.insert(routine.name);
        }
    }
    if (!phases_[kStubs].empty()) phases_[kStubs].back().commitAfter = true;
    // The views made and the routines' real bodies, each after what it needs: a view after the
    // views it reads, and after the bodies of the routines it stands on (writing a body makes
    // the routine's parameters again, which the engine refuses while a view stands on them); a
    // body after the views it reads (the routines it calls are there as stubs). Of what is
    // ready, a body first. Where they wait for each other in a circle, the first view in
    // RIGHT's order goes first.
    {
        struct Node {
            const View* view = nullptr;
            const Procedure* procedure = nullptr;
            const Function* function = nullptr;
            const std::string& Name() const {
                return view ? view->name : procedure ? procedure->name : function->name;
            }
        };
        std::vector<Node> nodes;
        std::map<std::string, std::size_t> viewNode, bodyNode;
        for (const auto* p : procedures) {
            bodyNode[p->name] = nodes.size();
            nodes.push_back({nullptr, p, nullptr});
        }
        for (const auto* f : functions) {
            bodyNode[f->name] = nodes.size();
            nodes.push_back({nullptr, nullptr, f});
        }
        for (const auto& v : R.views) {
            if (Find(lv, v.name) != nullptr && !releasedViews.count(v.name)) continue;
            viewNode[v.name] = nodes.size();
            nodes.push_back({&v, nullptr, nullptr});
        }
        // What each reads, from the catalogue; a model without its records is scanned.
        std::map<std::string, std::set<std::string>> reads;
        if (!R.dependencies.empty()) {
            for (const auto& d : R.dependencies) {
                using K = schema::DependencyKind;
                if (d.dependentKind == K::View || d.dependentKind == K::Procedure ||
                    d.dependentKind == K::Function) {
                    reads[d.dependent].insert(d.used);
                }
            }
        } else {
            for (const auto& n : nodes) {
                const OptionalText& source =
                    n.view ? n.view->source : n.procedure ? n.procedure->source : n.function->source;
                reads[n.Name()] = SourceTokens(source.value_or(""));
            }
        }
        std::vector<std::set<std::size_t>> waitsFor(nodes.size());
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            for (const auto& used : reads[nodes[i].Name()]) {
                if (used == nodes[i].Name()) continue;
                if (const auto v = viewNode.find(used); v != viewNode.end()) waitsFor[i].insert(v->second);
                if (!nodes[i].view) continue;
                if (const auto b = bodyNode.find(used); b != bodyNode.end()) waitsFor[i].insert(b->second);
            }
        }
        std::vector<bool> placed(nodes.size(), false);
        const auto ready = [&](std::size_t i) {
            for (const std::size_t w : waitsFor[i]) {
                if (!placed[w]) return false;
            }
            return true;
        };
        // The place of the last body written since the last view, if any.
        std::optional<std::size_t> lastBody;
        for (std::size_t done = 0; done < nodes.size(); ++done) {
            std::size_t next = nodes.size();
            for (std::size_t i = 0; i < nodes.size() && next == nodes.size(); ++i) {
                if (!placed[i] && !nodes[i].view && ready(i)) next = i;
            }
            for (std::size_t i = 0; i < nodes.size() && next == nodes.size(); ++i) {
                if (!placed[i] && nodes[i].view && ready(i)) next = i;
            }
            for (std::size_t i = 0; i < nodes.size() && next == nodes.size(); ++i) {
                if (!placed[i] && nodes[i].view) next = i;
            }
            for (std::size_t i = 0; i < nodes.size() && next == nodes.size(); ++i) {
                if (!placed[i]) next = i;
            }
            placed[next] = true;
            const Node& n = nodes[next];
            if (n.view) {
                // What a view stands on is committed before it.
                if (lastBody) phases_[kViews][*lastBody].commitAfter = true;
                lastBody.reset();
                Add(kViews, ObjectKind::View, n.view->name, Action::Create, ViewText(*n.view))
                    .commitAfter = true;
            } else if (n.procedure) {
                Add(kViews, ObjectKind::Procedure, n.procedure->name,
                    Find(lp, n.procedure->name) ? Action::Alter : Action::Create,
                    ProcedureText(*n.procedure, false, false), n.procedure->engine.empty());
                lastBody = phases_[kViews].size() - 1;
            } else {
                Add(kViews, ObjectKind::Function, n.function->name,
                    Find(lf, n.function->name) ? Action::Alter : Action::Create,
                    FunctionText(*n.function, false, false), n.function->engine.empty());
                lastBody = phases_[kViews].size() - 1;
            }
        }
        if (!phases_[kViews].empty()) phases_[kViews].back().commitAfter = true;
    }
    for (const auto& t : R.triggers) {
        const Trigger* l = Find(lt, t.name);
        if (l != nullptr && !releasedTriggers.count(t.name)) continue;
        Add(kTriggers, ObjectKind::Trigger, t.name, l == nullptr ? Action::Create : Action::Alter,
            TriggerText(t, false), t.engine.empty());
    }
    if (!phases_[kTriggers].empty()) phases_[kTriggers].back().commitAfter = true;
}

void Generator::Privileges() {
    // A grant on or to what was dropped went with it.
    std::set<std::string> gone = recreated_;
    gone.insert(droppedTables_.begin(), droppedTables_.end());
    // A view that goes takes its grants along, also where a table takes its name.
    const auto rightViews = ByName(R.views);
    for (const auto& v : L.views) {
        if (Find(rightViews, v.name) == nullptr) gone.insert(v.name);
    }
    const auto lost = [&](const Privilege& p) {
        if (p.privilege != "M" && p.objectType < 20 && gone.count(p.object)) return true;
        if (p.granteeType != 8 && p.granteeType != 13 && gone.count(p.grantee)) return true;
        if (!p.column.empty() && rebuiltColumns_.count({p.object, p.column})) return true;
        return false;
    };
    // RIGHT's objects by name, and each side's grants, looked up once each.
    std::set<std::string> rightNames;
    const auto names = [&](const auto& items) {
        for (const auto& item : items) rightNames.insert(item.name);
    };
    names(R.tables);
    names(R.views);
    names(R.procedures);
    names(R.functions);
    names(R.packages);
    names(R.triggers);
    names(R.roles);
    names(R.domains);
    names(R.sequences);
    names(R.exceptions);
    names(R.collations);
    const auto inRight = [&](const std::string& name) { return rightNames.count(name) != 0; };
    const std::set<Privilege> leftGrants(L.privileges.begin(), L.privileges.end());
    const std::set<Privilege> rightGrants(R.privileges.begin(), R.privileges.end());
    // Who grants, or granted what is revoked: a grant without a grantor is the database
    // owner's, LEFT's once the script has run. The engine takes SYSDBA, who runs the script,
    // without GRANTED BY, and revokes only what the one it names granted.
    const auto grantedBy = [&](const Privilege& p) -> std::string {
        const std::string& grantor = p.grantor.empty() ? L.database.owner : p.grantor;
        if (grantor.empty() || grantor == "SYSDBA") return {};
        return " GRANTED BY " + N(grantor);
    };
    const auto text = [&](const Privilege& p, bool grant) -> std::string {
        const std::string what = PrivilegeWhat(p);
        const std::string grantee = Grantee(p);
        if (what.empty() || grantee.empty()) return {};
        if (grant) {
            std::string t = "GRANT " + what + " TO " + grantee;
            if (p.grantOption != 0) {
                t += p.privilege == "M" ? " WITH ADMIN OPTION" : " WITH GRANT OPTION";
            }
            return t + grantedBy(p);
        }
        return "REVOKE " + what + " FROM " + grantee + grantedBy(p);
    };
    for (const auto& p : L.privileges) {
        if (rightGrants.count(p)) continue;
        if (lost(p)) continue;
        // What goes takes its grants along.
        if (p.objectType < 20 && p.privilege != "M" && !inRight(p.object)) continue;
        if (p.privilege == "M" && !inRight(p.object)) continue;
        if (p.granteeType != 8 && !inRight(p.grantee)) continue;
        const std::string t = text(p, false);
        if (t.empty()) {
            Refuse(ObjectKind::Privilege, p.object,
                   "Ez a jogosultság nem vonható vissza: " + p.privilege + " " + p.object);
            continue;
        }
        Add(kRevoke, ObjectKind::Privilege, p.object, Action::Drop, t);
    }
    for (const auto& p : R.privileges) {
        const bool there = leftGrants.count(p) != 0;
        if (there && !lost(p)) continue;
        const std::string t = text(p, true);
        if (t.empty()) {
            Refuse(ObjectKind::Privilege, p.object,
                   "Ez a jogosultság nem adható meg: " + p.privilege + " " + p.object);
            continue;
        }
        Add(kGrants, ObjectKind::Privilege, p.object, Action::Create, t);
    }
    if (!phases_[kRevoke].empty()) phases_[kRevoke].back().commitAfter = true;
    if (!phases_[kGrants].empty()) phases_[kGrants].back().commitAfter = true;
}

void Generator::Filters() {
    const auto text = [&](const Filter& f) {
        return "DECLARE FILTER " + N(f.name) + " INPUT_TYPE " + std::to_string(f.inputType) +
               " OUTPUT_TYPE " + std::to_string(f.outputType) + " ENTRY_POINT " +
               Q(f.entryPoint) + " MODULE_NAME " + Q(f.module);
    };
    const auto rf = ByName(R.filters);
    const auto lf = ByName(L.filters);
    // The engine alters no filter: one that differs is declared again.
    for (const auto& f : L.filters) {
        const Filter* r = Find(rf, f.name);
        if (r != nullptr && text(*r) == text(f)) continue;
        auto& s = Add(kDropRoutines, ObjectKind::Filter, f.name,
                      r == nullptr ? Action::Drop : Action::Rebuild, "DROP FILTER " + N(f.name));
        if (r == nullptr) {
            Lose(s, Loss::DroppedRoutine,
                 "A(z) " + f.name + " szűrő eldobásával a definíciója elvész.");
        } else {
            recreated_.insert(f.name);
        }
    }
    for (const auto& f : R.filters) {
        const Filter* l = Find(lf, f.name);
        if (l != nullptr && text(*l) == text(f)) continue;
        Add(kStubs, ObjectKind::Filter, f.name, l == nullptr ? Action::Create : Action::Rebuild,
            text(f))
            .commitAfter = true;
    }
}

void Generator::Mappings() {
    const auto definition = [&](const Mapping& m) -> std::string {
        std::string text = N(m.name) + " USING ";
        if (m.using_ == "P") {
            text += m.plugin.empty() ? "ANY PLUGIN" : "PLUGIN " + N(m.plugin);
        } else if (m.using_ == "S") {
            text += "ANY PLUGIN SERVERWIDE";
        } else if (m.using_ == "M") {
            text += "MAPPING";
        } else {
            return {};
        }
        if (!m.database.empty()) text += " IN " + N(m.database);
        // The kind of whom it maps (USER, GROUP, ...) is a word of the statement's grammar;
        // written bare, a dialect-1 database takes it too.
        const bool word = !m.fromType.empty() &&
                          std::all_of(m.fromType.begin(), m.fromType.end(), [](char c) {
                              return (c >= 'A' && c <= 'Z') || c == '_';
                          });
        const std::string kind = word ? m.fromType : N(m.fromType);
        text += " FROM " + (m.from == "*" ? "ANY " + kind : kind + " " + N(m.from));
        text += m.toType == 1 ? " TO ROLE" : " TO USER";
        if (!m.to.empty()) text += " " + N(m.to);
        return text;
    };
    const auto lm = ByName(L.mappings);
    const auto rm = ByName(R.mappings);
    for (const auto& m : L.mappings) {
        if (Find(rm, m.name) == nullptr) {
            Add(kDropOthers, ObjectKind::Mapping, m.name, Action::Drop, "DROP MAPPING " + N(m.name));
        }
    }
    // Made after the roles they name; a role that goes is dropped after its mappings.
    for (const auto& m : R.mappings) {
        const Mapping* l = Find(lm, m.name);
        if (l != nullptr && *l == m) continue;
        const std::string text = definition(m);
        if (text.empty()) {
            Refuse(ObjectKind::Mapping, m.name,
                   "A(z) " + m.name + " leképezés módja (" + m.using_ + ") nem írható le.");
            continue;
        }
        Add(kGrants, ObjectKind::Mapping, m.name, l == nullptr ? Action::Create : Action::Alter,
            (l == nullptr ? "CREATE MAPPING " : "ALTER MAPPING ") + text);
    }
}

// A comment as a literal that isql hands over as it is: isql reads a script's CR LF as LF, also
// inside a string, so a comment with a CR is written in hexadecimal.
void Generator::Comments() {
    const auto comment = [&](const std::string& on, const std::string& object,
                             const OptionalText& left, const OptionalText& right, bool fresh) {
        // A comment is data: it is written, and compared, exactly as stored.
        const OptionalText before = fresh ? OptionalText() : left;
        if (before == right) return;
        Add(kComments, ObjectKind::Comment, object, Action::Alter,
            "COMMENT ON " + on + " IS " + (right ? StringLiteral(*right) : std::string("NULL")));
    };
    comment("DATABASE", "adatbázis", L.database.description, R.database.description, false);
    const auto each = [&](const auto& leftItems, const auto& rightItems, const std::string& word,
                          auto onName) {
        const auto l = ByName(leftItems);
        for (const auto& r : rightItems) {
            const auto* found = Find(l, r.name);
            const bool fresh =
                found == nullptr || recreated_.count(r.name) || droppedTables_.count(r.name);
            comment(word + " " + onName(r), r.name, found ? found->description : OptionalText(),
                    r.description, fresh);
        }
    };
    const auto plain = [&](const auto& item) { return N(item.name); };
    each(L.domains, R.domains, "DOMAIN", plain);
    each(L.collations, R.collations, "COLLATION", plain);
    each(L.tables, R.tables, "TABLE", plain);
    each(L.views, R.views, "VIEW", plain);
    each(L.triggers, R.triggers, "TRIGGER", plain);
    each(L.packages, R.packages, "PACKAGE", plain);
    each(L.sequences, R.sequences, "SEQUENCE", plain);
    each(L.exceptions, R.exceptions, "EXCEPTION", plain);
    each(L.roles, R.roles, "ROLE", plain);
    each(L.filters, R.filters, "FILTER", plain);
    {
        // Character sets are never made or dropped: one kept on one side only stands against
        // the engine's own, which has no comment.
        const auto l = ByName(L.characterSets);
        const auto r = ByName(R.characterSets);
        for (const auto& c : L.characterSets) {
            if (Find(r, c.name) == nullptr) {
                comment("CHARACTER SET " + N(c.name), c.name, c.description, OptionalText(), false);
            }
        }
        for (const auto& c : R.characterSets) {
            const auto* found = Find(l, c.name);
            comment("CHARACTER SET " + N(c.name), c.name,
                    found ? found->description : OptionalText(), c.description, false);
        }
    }
    {
        std::map<std::string, const Index*> li;
        for (const auto& i : L.indexes) li[i.name] = &i;
        for (const auto& i : R.indexes) {
            const auto found = li.find(i.name);
            const bool fresh =
                found == li.end() || recreated_.count(i.name) || droppedTables_.count(i.table);
            comment("INDEX " + N(i.name), i.table + "." + i.name,
                    found != li.end() ? found->second->description : OptionalText(), i.description,
                    fresh);
        }
    }
    const auto columns = [&](const auto& leftItems, const auto& rightItems) {
        const auto l = ByName(leftItems);
        for (const auto& r : rightItems) {
            const auto* found = Find(l, r.name);
            const bool fresh =
                found == nullptr || recreated_.count(r.name) || droppedTables_.count(r.name);
            for (const auto& c : r.columns) {
                const Column* lc = nullptr;
                if (found != nullptr) {
                    for (const auto& x : found->columns) {
                        if (x.name == c.name) lc = &x;
                    }
                }
                // Neither side has a comment: nothing to write, and no names to spell.
                if (!c.description && (lc == nullptr || !lc->description)) continue;
                comment("COLUMN " + N(r.name) + "." + N(c.name), r.name + "." + c.name,
                        lc ? lc->description : OptionalText(), c.description,
                        fresh || lc == nullptr || rebuiltColumns_.count({r.name, c.name}));
            }
        }
    };
    columns(L.tables, R.tables);
    columns(L.views, R.views);
    const auto routines = [&](const auto& leftItems, const auto& rightItems, const char* word,
                              auto parameters) {
        const auto l = ByName(leftItems);
        for (const auto& r : rightItems) {
            const auto* found = Find(l, r.name);
            const bool fresh = found == nullptr || recreated_.count(r.name);
            const std::string name = RoutineName(r.package, r.name);
            comment(std::string(word) + " " + name, r.name,
                    found ? found->description : OptionalText(), r.description, fresh);
            const bool redefined = redefinedRoutines_.count(r.name) != 0;
            for (const auto& p : parameters(r)) {
                if (p.name.empty()) continue;
                const Parameter* lp = nullptr;
                if (found != nullptr) {
                    for (const auto& x : parameters(*found)) {
                        if (x.name == p.name) lp = &x;
                    }
                }
                comment(std::string(word) + " PARAMETER " + name + "." + N(p.name),
                        r.name + "." + p.name, lp ? lp->description : OptionalText(), p.description,
                        fresh || redefined || lp == nullptr);
            }
        }
    };
    routines(L.procedures, R.procedures, "PROCEDURE",
             [](const Procedure& p) -> const std::vector<Parameter>& { return p.parameters; });
    std::vector<Function> lf, rf, ll, rl;
    for (const auto& f : L.functions) (f.legacy ? ll : lf).push_back(f);
    for (const auto& f : R.functions) (f.legacy ? rl : rf).push_back(f);
    routines(lf, rf, "FUNCTION",
             [](const Function& f) -> const std::vector<Parameter>& { return f.arguments; });
    each(ll, rl, "EXTERNAL FUNCTION", plain);
    if (!phases_[kComments].empty()) phases_[kComments].back().commitAfter = true;
}

Script Generator::Run() {
    Database();
    Basics();
    Tables();
    Constraints();
    Indexes();
    Code();
    Filters();
    Mappings();
    Privileges();
    Comments();

    // A table changed near the limit of record formats: what would pass it is held back, all of
    // the table's changes (the engine refuses the one that passes it, midway).
    for (auto& [table, places] : formatStatements_) {
        if (data_ == nullptr || places.empty()) continue;
        const auto formats = data_->RecordFormats(table);
        const long long asked = formatChanges_[table];
        if (formats && *formats + asked >= kRecordFormats - kFormatMargin) {
            for (const auto& [phase, place] : places) {
                Statement* s = &phases_[phase][place];
                if (s->loss != Loss::None) continue;
                Lose(*s, Loss::RecordFormatLimit,
                     "A(z) " + table + " tábla " + Count(formats) +
                         " rekordformátumot használt el a 255-ből, és a szkript további " +
                         std::to_string(asked) + " módosítást kér rajta.");
            }
        }
    }

    // Columns moved back to their domain made again, and the copy dropped. A blob or array
    // column is copied into a new column of the domain, which takes its name and its place.
    std::map<std::string, std::pair<const Table*, int>> positioned;  // by table, with a group
    for (const auto& [table, column] : swappedColumns_) {
        const Table* rt = nullptr;
        const Column* rc = nullptr;
        for (const auto& t : R.tables) {
            for (const auto& c : t.columns) {
                if (t.name == table && c.name == column) {
                    rt = &t;
                    rc = &c;
                }
            }
        }
        if (rc == nullptr) continue;
        const std::string& domain = rc->domain;
        group_ = swapGroup_[domain];
        const std::string object = table + "." + column;
        if (!copiedBack_.count(domain)) {
            Add(kDomainSwap, ObjectKind::Column, object, Action::Rebuild,
                "ALTER TABLE " + N(table) + " ALTER " + N(column) + " TYPE " + N(domain));
            continue;
        }
        const std::string temporary = Temporary("KV$B", column, true);
        Column added = *rc;
        added.notNull = false;
        Add(kDomainSwap, ObjectKind::Column, object, Action::Rebuild,
            "ALTER TABLE " + N(table) + " ADD " + ColumnDefinition(added, temporary));
        Add(kDomainSwap, ObjectKind::Column, object, Action::Rebuild,
            "UPDATE " + N(table) + " SET " + N(temporary) + " = " + N(column))
            .commitAfter = true;
        Add(kDomainSwap, ObjectKind::Column, object, Action::Rebuild,
            "ALTER TABLE " + N(table) + " DROP " + N(column));
        Add(kDomainSwap, ObjectKind::Column, object, Action::Rebuild,
            "ALTER TABLE " + N(table) + " ALTER " + N(temporary) + " TO " + N(column))
            .commitAfter = true;
        if (rc->notNull) {
            Add(kDomainSwap, ObjectKind::Column, object, Action::Alter,
                "ALTER TABLE " + N(table) + " ALTER " + N(column) + " SET NOT NULL");
        }
        positioned[table] = {rt, group_};
    }
    // A new table's columns moved back come last; the tables both sides have are put in order
    // with their other changes.
    for (const auto& [table, place] : positioned) {
        if (orders_.count(table)) continue;
        const Table* t = place.first;
        ColumnOrder columns;
        for (const auto& c : t->columns) columns.wanted.push_back(c.name);
        columns.order = columns.wanted;
        for (const auto& [moved, column] : swappedColumns_) {
            if (moved == table && copiedBack_.count(ByName(t->columns).at(column)->domain)) {
                MoveToEnd(columns.order, column);
            }
        }
        Positions(kDomainSwap, table, columns, place.second);
    }
    for (const auto& [domain, copy] : swapped_) {
        group_ = swapGroup_[domain];
        if (copiedBack_.count(domain)) {
            for (const auto& d : R.domains) {
                if (d.name == domain && d.notNull) {
                    Add(kDomainSwap, ObjectKind::Domain, domain, Action::Alter,
                        "ALTER DOMAIN " + N(domain) + " SET NOT NULL");
                }
            }
        }
        Add(kDomainSwap, ObjectKind::Domain, copy, Action::Drop, "DROP DOMAIN " + N(copy))
            .commitAfter = true;
    }
    group_ = 0;

    HoldUpWhatHeldBackCodeUses();

    // A rebuild is held back whole, with the groups joined to it.
    for (auto& list : phases_) {
        for (auto& s : list) s.group = GroupRoot(s.group);
    }
    RefuseUnwritable();
    std::map<int, const Statement*> lossOfGroup;
    for (const auto& list : phases_) {
        for (const auto& s : list) {
            if (s.group != 0 && s.loss != Loss::None && !lossOfGroup.count(s.group)) {
                lossOfGroup[s.group] = &s;
            }
        }
    }
    std::map<int, std::pair<Loss, std::string>> groupLoss;
    for (const auto& [group, s] : lossOfGroup) groupLoss[group] = {s->loss, s->warning};
    std::set<int> failingGroups;
    for (const auto& list : phases_) {
        for (const auto& s : list) {
            if (s.group != 0 && s.failsOnRows) failingGroups.insert(s.group);
        }
    }
    for (auto& list : phases_) {
        for (auto& s : list) {
            if (failingGroups.count(s.group)) s.failsOnRows = true;
            const auto found = groupLoss.find(s.group);
            if (found == groupLoss.end() || s.loss != Loss::None) continue;
            s.loss = found->second.first;
            s.warning = found->second.second;
            s.sharesLoss = true;
        }
    }

    PositionsWaitForTheirTable();

    Script script;
    for (int phase = 0; phase < kPhases; ++phase) {
        auto& list = phases_[phase];
        if (list.empty()) continue;
        // The drops and creates a later phase builds on are committed first.
        list.back().commitAfter = true;
        for (auto& s : list) script.statements.push_back(std::move(s));
    }
    script.refusals = std::move(refusals_);
    script.dialect = dialect_;
    return script;
}

// A table's positions are counted on every change of its columns having run: while one of
// them is held back, so are the positions (written again, they would move the columns on every
// run). They are held back with it, not joined to its group: the rest of that change does not
// wait for them.
void Generator::PositionsWaitForTheirTable() {
    for (const auto& [table, positions] : positionStatements_) {
        const std::set<std::pair<int, std::size_t>> own(positions.begin(), positions.end());
        const Statement* held = nullptr;
        for (const auto& [phase, place] : formatStatements_[table]) {
            if (own.count({phase, place})) continue;
            const Statement& s = phases_[phase][place];
            if (s.loss == Loss::None) continue;
            if (held == nullptr || (s.failsOnRows && !held->failsOnRows)) held = &s;
        }
        if (held == nullptr) continue;
        for (const auto& [phase, place] : positions) {
            Statement& s = phases_[phase][place];
            if (s.loss != Loss::None && (s.failsOnRows || !held->failsOnRows)) continue;
            s.loss = held->loss;
            s.warning = held->warning;
            s.failsOnRows = held->failsOnRows;
            s.sharesLoss = true;
        }
    }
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
    return Generator(left, right, data, options).Run();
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
    // A COMMIT only where a statement ran since the last one.
    bool pending = false;
    const auto commit = [&] {
        if (pending) text += "COMMIT;\n";
        pending = false;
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
                if (s.commitAfter) commit();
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

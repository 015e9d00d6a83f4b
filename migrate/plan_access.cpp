// Privileges, filters, mappings and comments.

#include "migrate/plan.h"

namespace kvarnel::migrate::plan {

// Grants that vanished with their object or grantee are collected into `gone` first. Then each
// LEFT grant that RIGHT lacks is revoked, unless it went along with what it names. Each RIGHT
// grant is made if LEFT lacks it or if it was lost. Revokes land in `kRevoke` and grants in
// `kGrants`.
void Generator::Privileges() {
    // A grant on or to what was dropped went with it.
    std::set<std::string> gone = recreated_;
    // A recreated object or a dropped table loses its grants when it is dropped. So a grant on it
    // that is equal on both sides must still be made again.
    gone.insert(droppedTables_.begin(), droppedTables_.end());
    // A view that goes takes its grants along, also where a table takes its name.
    const auto rightViews = ByName(R.views);
    for (const auto& v : L.views) {
        // A LEFT view missing from RIGHT counts as gone even if a RIGHT table of that name exists.
        // Its grants are then not revoked, and the table's grants are made anew.
        if (Find(rightViews, v.name) == nullptr) gone.insert(v.name);
    }
    const auto lost = [&](const Privilege& p) {
        // A grant is lost in three cases: a grant other than "M" with `objectType` below 20 on a
        // gone object, a grant to a gone grantee unless `granteeType` is 8 or 13, or a column
        // grant on a column listed in `rebuiltColumns_`.
        if (p.privilege != "M" && p.objectType < 20 && gone.count(p.object)) return true;
        if (p.granteeType != 8 && p.granteeType != 13 && gone.count(p.grantee)) return true;
        if (!p.column.empty() && rebuiltColumns_.count({p.object, p.column})) return true;
        return false;
    };
    // RIGHT's objects by name, and each side's grants, looked up once each.
    std::set<std::string> rightNames;
    // Every kind of object goes into one name set. So a name counts as present in RIGHT whatever
    // kind of object carries it there.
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
    // Copying into sets gives logarithmic lookups in the loops below and collapses duplicate
    // grants. This relies on `Privilege` being ordered.
    const std::set<Privilege> leftGrants(L.privileges.begin(), L.privileges.end());
    const std::set<Privilege> rightGrants(R.privileges.begin(), R.privileges.end());
    // Who grants, or granted what is revoked: a grant without a grantor is the database
    // owner's, LEFT's once the script has run. The engine takes SYSDBA, who runs the script,
    // without GRANTED BY, and revokes only what the one it names granted.
    const auto grantedBy = [&](const Privilege& p) -> std::string {
        // With an empty grantor and owner "ADMIN", the suffix is " GRANTED BY " + N("ADMIN"). With
        // grantor "SYSDBA", or no owner known, the suffix is empty.
        const std::string& grantor = p.grantor.empty() ? L.database.owner : p.grantor;
        if (grantor.empty() || grantor == "SYSDBA") return {};
        return " GRANTED BY " + N(grantor);
    };
    const auto text = [&](const Privilege& p, bool grant) -> std::string {
        const std::string what = PrivilegeWhat(p);
        const std::string grantee = Grantee(p);
        // An empty `what` or `grantee` means the grant can't be written. Both callers turn that
        // into a `Refuse`.
        if (what.empty() || grantee.empty()) return {};
        if (grant) {
            std::string t = "GRANT " + what + " TO " + grantee;
            if (p.grantOption != 0) {
                // An "M" grant with an option takes ADMIN OPTION; every other kind takes GRANT
                // OPTION.
                t += p.privilege == "M" ? " WITH ADMIN OPTION" : " WITH GRANT OPTION";
            }
            return t + grantedBy(p);
        }
        return "REVOKE " + what + " FROM " + grantee + grantedBy(p);
    };
    for (const auto& p : L.privileges) {
        // A grant present unchanged in both sides needs no revoke.
        if (rightGrants.count(p)) continue;
        // A lost grant has already gone with its drop, so there is nothing left to revoke.
        if (lost(p)) continue;
        // What goes takes its grants along.
        if (p.objectType < 20 && p.privilege != "M" && !inRight(p.object)) continue;
        if (p.privilege == "M" && !inRight(p.object)) continue;
        if (p.granteeType != 8 && !inRight(p.grantee)) continue;
        const std::string t = text(p, false);
        if (t.empty()) {
            // An unwritable revoke is recorded as refused and skipped, so no empty statement
            // enters the phase.
            Refuse(ObjectKind::Privilege, p.object,
                   "Ez a jogosultság nem vonható vissza: " + p.privilege + " " + p.object);
            continue;
        }
        Add(kRevoke, ObjectKind::Privilege, p.object, Action::Drop, t);
    }
    for (const auto& p : R.privileges) {
        const bool there = leftGrants.count(p) != 0;
        // A grant on both sides is kept unless it was lost. For example, SELECT on table T to U
        // exists in both, but T is recreated: `lost` is true, so the GRANT is written again.
        if (there && !lost(p)) continue;
        const std::string t = text(p, true);
        if (t.empty()) {
            Refuse(ObjectKind::Privilege, p.object,
                   "Ez a jogosultság nem adható meg: " + p.privilege + " " + p.object);
            continue;
        }
        Add(kGrants, ObjectKind::Privilege, p.object, Action::Create, t);
    }
    // Only the last step of a non-empty phase is marked to commit. The emptiness check keeps
    // `back()` off an empty vector.
    if (!phases_[kRevoke].empty()) phases_[kRevoke].back().commitAfter = true;
    if (!phases_[kGrants].empty()) phases_[kGrants].back().commitAfter = true;
}

// Filters are compared by their whole DECLARE FILTER text. One found only in LEFT is dropped and
// its loss is recorded. One that differs is dropped, recorded in `recreated_` and declared again
// from RIGHT.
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
        // Any difference in input or output type, entry point or module makes the two texts
        // differ, and the filter is rebuilt.
        if (r != nullptr && text(*r) == text(f)) continue;
        auto& s = Add(kDropRoutines, ObjectKind::Filter, f.name,
                      r == nullptr ? Action::Drop : Action::Rebuild, "DROP FILTER " + N(f.name));
        if (r == nullptr) {
            Lose(s, Loss::DroppedRoutine,
                 "A(z) " + f.name + " szűrő eldobásával a definíciója elvész.");
        } else {
            // `Privileges` and `Comments` read `recreated_`, so this must run before them for the
            // rebuilt filter's grants and comment to be made again.
            recreated_.insert(f.name);
        }
    }
    for (const auto& f : R.filters) {
        const Filter* l = Find(lf, f.name);
        if (l != nullptr && text(*l) == text(f)) continue;
        // Each declaration is its own step in `kStubs`, with a commit after it.
        Add(kStubs, ObjectKind::Filter, f.name, l == nullptr ? Action::Create : Action::Rebuild,
            text(f))
            .commitAfter = true;
    }
}

// A mapping found only in LEFT is dropped in `kDropOthers`. A RIGHT mapping that is new or differs
// is created or altered in `kGrants`.
void Generator::Mappings() {
    const auto definition = [&](const Mapping& m) -> std::string {
        std::string text = N(m.name) + " USING ";
        // For example, using_ "P", empty plugin, database D, fromType "USER", from "*", toType 0
        // and to X give `N(name) USING ANY PLUGIN IN N(D) FROM ANY USER TO USER N(X)`.
        if (m.using_ == "P") {
            text += m.plugin.empty() ? "ANY PLUGIN" : "PLUGIN " + N(m.plugin);
        } else if (m.using_ == "S") {
            text += "ANY PLUGIN SERVERWIDE";
        } else if (m.using_ == "M") {
            text += "MAPPING";
        } else {
            // Any other `using_` value gives an empty text, which the caller refuses.
            return {};
        }
        if (!m.database.empty()) text += " IN " + N(m.database);
        // The kind of whom it maps (USER, GROUP, ...) is a word of the statement's grammar;
        // written bare, a dialect-1 database takes it too.
        const bool word = !m.fromType.empty() &&
                          std::all_of(m.fromType.begin(), m.fromType.end(), [](char c) {
                              // Only A–Z and underscore pass this test. So "USER" is written bare,
                              // while "User" or a kind containing a digit goes through `N`.
                              return (c >= 'A' && c <= 'Z') || c == '_';
                          });
        const std::string kind = word ? m.fromType : N(m.fromType);
        text += " FROM " + (m.from == "*" ? "ANY " + kind : kind + " " + N(m.from));
        // A `toType` of 1 maps to a role; every other value maps to a user.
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
        // Equality here is of the whole `Mapping`, not of its written text.
        if (l != nullptr && *l == m) continue;
        const std::string text = definition(m);
        if (text.empty()) {
            Refuse(ObjectKind::Mapping, m.name,
                   "A(z) " + m.name + " leképezés módja (" + m.using_ + ") nem írható le.");
            continue;
        }
        // A mapping that exists in LEFT is altered in place rather than dropped and created.
        Add(kGrants, ObjectKind::Mapping, m.name, l == nullptr ? Action::Create : Action::Alter,
            (l == nullptr ? "CREATE MAPPING " : "ALTER MAPPING ") + text);
    }
}

// A comment as a literal that isql hands over as it is: isql reads a script's CR LF as LF, also
// inside a string, so a comment with a CR is written in hexadecimal.
void Generator::Comments() {
    // `comment` writes COMMENT ON only when the comment in place before the script differs from
    // RIGHT's. For a fresh object the old comment is gone, so it counts as none. A fresh object
    // with no RIGHT comment gets no step; one with comment "x" gets `IS` followed by the literal
    // of "x".
    const auto comment = [&](const std::string& on, const std::string& object,
                             const OptionalText& left, const OptionalText& right, bool fresh) {
        // A comment is data: it is written, and compared, exactly as stored.
        const OptionalText before = fresh ? OptionalText() : left;
        if (before == right) return;
        Add(kComments, ObjectKind::Comment, object, Action::Alter,
            "COMMENT ON " + on + " IS " + (right ? StringLiteral(*right) : std::string("NULL")));
    };
    // The database itself is never recreated, so its comment is always compared with LEFT's.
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
    // Only RIGHT's objects are walked. An object found only in LEFT gets no comment step, since
    // its comment goes when it is dropped.
    each(L.filters, R.filters, "FILTER", plain);
    {
        // Character sets are never made or dropped: one kept on one side only stands against
        // the engine's own, which has no comment.
        const auto l = ByName(L.characterSets);
        const auto r = ByName(R.characterSets);
        for (const auto& c : L.characterSets) {
            if (Find(r, c.name) == nullptr) {
                // A character set found only in LEFT is compared against no comment in RIGHT, so
                // any comment it has is set to NULL.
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
            // Unlike tables, a routine is not checked against `droppedTables_`.
            const bool fresh = found == nullptr || recreated_.count(r.name);
            const std::string name = RoutineName(r.package, r.name);
            comment(std::string(word) + " " + name, r.name,
                    found ? found->description : OptionalText(), r.description, fresh);
            // A redefined routine has every parameter comment written afresh, but its own comment
            // is still compared with LEFT's.
            const bool redefined = redefinedRoutines_.count(r.name) != 0;
            for (const auto& p : parameters(r)) {
                // An unnamed parameter can't be named in COMMENT ON, so it is skipped.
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
    // Functions are split by `legacy`. Ordinary functions go through `routines` with their
    // arguments. Legacy ones are commented as EXTERNAL FUNCTION without parameters. Each kind is
    // compared only with the same kind on the other side.
    std::vector<Function> lf, rf, ll, rl;
    for (const auto& f : L.functions) (f.legacy ? ll : lf).push_back(f);
    for (const auto& f : R.functions) (f.legacy ? rl : rf).push_back(f);
    routines(lf, rf, "FUNCTION",
             [](const Function& f) -> const std::vector<Parameter>& { return f.arguments; });
    each(ll, rl, "EXTERNAL FUNCTION", plain);
    // A single commit follows the last comment step, if there is one.
    if (!phases_[kComments].empty()) phases_[kComments].back().commitAfter = true;
}

}  // namespace kvarnel::migrate::plan

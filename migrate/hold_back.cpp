// What a held-back statement holds up: the code that reads what it keeps, followed until
// nothing more waits.

#include "migrate/plan.h"

namespace kvarnel::migrate::plan {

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
    // or drop waits, a domain or table whose drop waits. So does a domain dropped to be made
    // again, with the whole of its swap.
    for (auto& list : phases_) {
        for (auto& s : list) {
            const bool remade = s.action == Action::Rebuild && s.text.starts_with("DROP DOMAIN ");
            if (s.action != Action::Drop && !remade) continue;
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
            case ObjectKind::Trigger:
                for (const auto& g : L.triggers) {
                    if (g.name == s.object) return SourceTokens(g.source.value_or(""));
                }
                break;
            default: break;
        }
        return {};
    };
    // What LEFT's code and computed columns read, by the catalogue: objects, and columns as
    // TABLE.COLUMN (a computed column itself is named so). Without a
    // record of it (a model not read from a database) its source's words stand in: a table's
    // column counts as read when both names occur.
    std::map<std::string, std::set<std::string>> recorded;
    for (const auto& d : L.dependencies) {
        switch (d.dependentKind) {
            case schema::DependencyKind::View:
            case schema::DependencyKind::Trigger:
            case schema::DependencyKind::Procedure:
            case schema::DependencyKind::Function:
            case schema::DependencyKind::PackageHeader:
            case schema::DependencyKind::PackageBody:
            case schema::DependencyKind::Column: break;
            default: continue;
        }
        auto& reads = recorded[d.dependent];
        reads.insert(d.used);
        if (!d.usedColumn.empty()) reads.insert(columnOf(d.used, d.usedColumn));
    }
    struct Reads {
        std::set<std::string> names;
        bool scanned = false;  // names are the source's words
        bool Object(const std::string& name) const { return names.count(name) != 0; }
        bool Column(const std::string& table, const std::string& column) const {
            return scanned ? names.count(table) && names.count(column)
                           : names.count(table + "." + column) != 0;
        }
    };
    const auto readsOf = [&](const Statement& s) -> Reads {
        const auto found = recorded.find(s.object);
        if (found != recorded.end()) return {found->second, false};
        return {sourceOf(s), true};
    };
    const auto waitsNow = [&](const Statement& s, const std::set<int>& lossyGroups) {
        return s.loss != Loss::None || (s.group != 0 && lossyGroups.count(GroupRoot(s.group)));
    };
    // Whether two statements wait as one: held back together, with or without the flag.
    const auto sameGroup = [&](const Statement& a, const Statement& b) {
        return a.group != 0 && GroupRoot(a.group) == GroupRoot(b.group);
    };
    const auto isCode = [](ObjectKind kind) {
        return kind == ObjectKind::View || kind == ObjectKind::Procedure ||
               kind == ObjectKind::Function || kind == ObjectKind::Trigger ||
               kind == ObjectKind::Package;
    };
    // Code on both sides is let go of and made again as one: while a statement of it waits (the
    // definition RIGHT gives it, over something held back), so do its release and the grants
    // and comments made again with it, and LEFT's definition stays whole meanwhile.
    std::set<std::string> onBothSides;
    const auto both = [&](const auto& left, const auto& right) {
        const auto r = ByName(right);
        for (const auto& item : left) {
            if (Find(r, item.name) != nullptr) onBothSides.insert(item.name);
        }
    };
    both(L.views, R.views);
    both(L.procedures, R.procedures);
    both(L.functions, R.functions);
    both(L.triggers, R.triggers);
    const auto keepWhole = [&](const std::set<int>& lossyGroups) {
        for (const auto& name : onBothSides) {
            int group = 0;
            for (const auto kind : {ObjectKind::View, ObjectKind::Procedure, ObjectKind::Function,
                                    ObjectKind::Trigger}) {
                for (Statement* s : of(kind, name)) {
                    if (group != 0 || !waitsNow(*s, lossyGroups)) continue;
                    if (s->group == 0) s->group = ++groups_;
                    group = s->group;
                }
            }
            if (group == 0) continue;
            for (const auto kind : {ObjectKind::View, ObjectKind::Procedure, ObjectKind::Function,
                                    ObjectKind::Trigger}) {
                for (Statement* s : of(kind, name)) join(*s, group);
            }
            // A view's triggers go and come back with it.
            for (const auto& g : L.triggers) {
                if (g.target != TriggerTarget::Table || g.relation != name) continue;
                for (Statement* s : of(ObjectKind::Trigger, g.name)) join(*s, group);
                if (!recreated_.count(g.name)) continue;
                for (Statement* s : of(ObjectKind::Privilege, g.name)) {
                    if (s->action == Action::Create) join(*s, group);
                }
                for (Statement* s : of(ObjectKind::Comment, g.name)) join(*s, group);
            }
            if (!recreated_.count(name)) continue;
            for (Statement* s : of(ObjectKind::Privilege, name)) {
                if (s->action == Action::Create) join(*s, group);
            }
            for (Statement* s : of(ObjectKind::Comment, name)) join(*s, group);
        }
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
        keepWhole(lossyGroups);
        bool followed = false;
        for (const auto& [waiting, waited] : waitsFor_) {
            Statement& w = phases_[waiting.first][waiting.second];
            Statement& d = phases_[waited.first][waited.second];
            if (!waitsNow(d, lossyGroups) || sameGroup(w, d)) continue;
            if (d.group == 0) d.group = ++groups_;
            join(w, d.group);
            followed = true;
        }
        for (const auto& list : phases_) {
            for (const auto& s : list) {
                if (s.group != 0 && s.loss != Loss::None) lossyGroups.insert(GroupRoot(s.group));
            }
        }
        std::vector<std::pair<int, Reads>> held;
        for (auto& list : phases_) {
            for (auto& s : list) {
                // Code of LEFT's whose change waits stays as LEFT has it, with all it reads; a
                // package that stays keeps its body while what it loses waits.
                // A computed column made again is dropped by a step of its rebuild.
                const bool dropped =
                    s.action == Action::Drop ||
                    (s.kind == ObjectKind::Column && s.action == Action::Rebuild);
                if ((!dropped && !isCode(s.kind)) || !waitsNow(s, lossyGroups) || seen.count(&s)) {
                    continue;
                }
                seen.insert(&s);
                // A table whose drop waits keeps its triggers, and they what they read.
                if (s.kind == ObjectKind::Table) {
                    for (const auto& g : L.triggers) {
                        if (g.target != TriggerTarget::Table || g.relation != s.object) continue;
                        const auto found = recorded.find(g.name);
                        Reads reads = found != recorded.end()
                                          ? Reads{found->second, false}
                                          : Reads{SourceTokens(g.source.value_or("")), true};
                        if (reads.names.empty()) continue;
                        if (s.group == 0) s.group = ++groups_;
                        held.emplace_back(s.group, std::move(reads));
                    }
                    continue;
                }
                auto reads = readsOf(s);
                if (reads.names.empty()) continue;
                if (s.group == 0) s.group = ++groups_;
                held.emplace_back(s.group, std::move(reads));
            }
        }
        // LEFT's key or index stays while the one RIGHT makes under its name waits, unless a
        // column it is on changes live.
        const auto keepWhileRemade = [&](ObjectKind kind, const std::string& table,
                                         const std::string& name,
                                         const std::vector<std::string>& columns) {
            int group = 0;
            for (Statement* s : of(kind, columnOf(table, name))) {
                if (s->action == Action::Create && waitsNow(*s, lossyGroups)) group = s->group;
            }
            if (group == 0) return;
            // A change that may run while the new one waits: one not of its group.
            bool underLiveChange = false;
            for (const auto& column : columns) {
                for (const Statement* s : of(ObjectKind::Column, columnOf(table, column))) {
                    const bool changes = s->action == Action::Drop || Retypes(*s);
                    underLiveChange = underLiveChange ||
                                      (changes && (s->group == 0 || GroupRoot(s->group) !=
                                                                        GroupRoot(group)));
                }
            }
            if (underLiveChange) return;
            for (Statement* s : of(kind, columnOf(table, name))) {
                if (s->action == Action::Drop && !waitsNow(*s, lossyGroups)) {
                    join(*s, group);
                    followed = true;
                }
            }
        };
        for (const auto& c : L.constraints) {
            if (c.kind != ConstraintKind::Check) {
                keepWhileRemade(ObjectKind::Constraint, c.table, c.name, c.columns);
            }
        }
        for (const auto& i : L.indexes) {
            keepWhileRemade(ObjectKind::Index, i.table, i.name, i.segments);
        }
        // A key or an index of LEFT's whose drop waits stays over its columns: they are neither
        // retyped nor rebuilt under it; and a key stays while a foreign key on it stays.
        // A statement's group, given one when it has none yet: groups are made only where
        // something joins them, so that a warning of statements without one is told once.
        const auto groupOf = [&](Statement* s) {
            if (s->group == 0) s->group = ++groups_;
            return s->group;
        };
        const auto dropWaits = [&](ObjectKind kind, const std::string& object) -> Statement* {
            for (Statement* s : of(kind, object)) {
                if (s->action == Action::Drop && waitsNow(*s, lossyGroups)) return s;
            }
            return nullptr;
        };
        const auto stayUnder = [&](const std::string& table, const std::vector<std::string>& columns,
                                   Statement* drop) {
            for (const auto& column : columns) {
                for (Statement* s : of(ObjectKind::Column, columnOf(table, column))) {
                    if (!Retypes(*s) || sameGroup(*s, *drop)) continue;
                    join(*s, groupOf(drop));
                    followed = true;
                }
            }
        };
        for (const auto& c : L.constraints) {
            Statement* drop = dropWaits(ObjectKind::Constraint, columnOf(c.table, c.name));
            if (drop == nullptr) continue;
            stayUnder(c.table, c.columns, drop);
            if (c.kind != ConstraintKind::ForeignKey) continue;
            for (const auto& key : L.constraints) {
                if ((key.kind != ConstraintKind::PrimaryKey && key.kind != ConstraintKind::Unique) ||
                    key.table != c.referencedTable || key.columns != c.referencedColumns) {
                    continue;
                }
                for (Statement* s : of(ObjectKind::Constraint, columnOf(key.table, key.name))) {
                    if (s->action != Action::Drop || sameGroup(*s, *drop)) continue;
                    join(*s, groupOf(drop));
                    followed = true;
                }
            }
        }
        for (const auto& i : L.indexes) {
            Statement* drop = dropWaits(ObjectKind::Index, columnOf(i.table, i.name));
            if (drop != nullptr) stayUnder(i.table, i.segments, drop);
        }
        // The name of a key or an index whose drop waits is still taken: the one made under
        // it waits too.
        for (const auto kind : {ObjectKind::Constraint, ObjectKind::Index}) {
            for (auto& [key, statements] : byObject) {
                if (key.first != kind) continue;
                Statement* drop = dropWaits(kind, key.second);
                if (drop == nullptr) continue;
                for (Statement* s : statements) {
                    if (s->action != Action::Create || sameGroup(*s, *drop)) continue;
                    join(*s, groupOf(drop));
                    followed = true;
                }
            }
        }
        // What RIGHT builds on what waits to be made, waits with it: an object that reads, by
        // RIGHT's catalogue, a column or an object whose add or change waits; a key or an index
        // over such a column; a grant or a comment on such an object.
        std::map<std::pair<ObjectKind, std::string>, Statement*> waitingMade;
        for (auto& list : phases_) {
            for (auto& s : list) {
                if (s.action == Action::Drop || !waitsNow(s, lossyGroups)) continue;
                // A column's place waits with any held-back change of its table: nothing is
                // built on it.
                if (s.kind == ObjectKind::Column && s.text.find(" POSITION ") != std::string::npos) {
                    continue;
                }
                waitingMade.emplace(std::pair{s.kind, s.object}, &s);
            }
        }
        const auto madeGroup = [&](std::initializer_list<ObjectKind> kinds,
                                   const std::string& name) -> Statement* {
            for (const auto kind : kinds) {
                const auto found = waitingMade.find({kind, name});
                if (found != waitingMade.end()) return found->second;
            }
            return nullptr;
        };
        const auto waitWith = [&](std::vector<Statement*>& statements, Statement* waited) {
            if (waited == nullptr) return;
            for (Statement* s : statements) {
                if (s->action == Action::Drop || sameGroup(*s, *waited)) continue;
                join(*s, groupOf(waited));
                followed = true;
            }
        };
        const std::initializer_list<ObjectKind> objectKinds = {
            ObjectKind::Table,    ObjectKind::View,     ObjectKind::Procedure,
            ObjectKind::Function, ObjectKind::Package,  ObjectKind::Domain,
            ObjectKind::Sequence, ObjectKind::Exception};
        if (!waitingMade.empty()) {
            std::map<std::string, std::string> constraintTable, indexTable;
            for (const auto& c : R.constraints) constraintTable.emplace(c.name, c.table);
            for (const auto& i : R.indexes) indexTable.emplace(i.name, i.table);
            for (const auto& d : R.dependencies) {
                const bool routine = d.usedKind == schema::DependencyKind::Procedure ||
                                     d.usedKind == schema::DependencyKind::Function ||
                                     d.usedKind == schema::DependencyKind::PackageHeader;
                Statement* group = d.usedColumn.empty() || routine
                                       ? madeGroup(objectKinds, d.used)
                                       : madeGroup({ObjectKind::Column},
                                                   columnOf(d.used, d.usedColumn));
                // A packaged routine, named PACKAGE.NAME, is made with its package.
                const auto dot = d.used.find('.');
                if (group == nullptr && routine && dot != std::string::npos) {
                    group = madeGroup({ObjectKind::Package}, d.used.substr(0, dot));
                }
                if (group == nullptr) continue;
                // The dependant's statements, by the kind the catalogue gives it.
                static const std::map<schema::DependencyKind, ObjectKind> statementKind = {
                    {schema::DependencyKind::View, ObjectKind::View},
                    {schema::DependencyKind::Procedure, ObjectKind::Procedure},
                    {schema::DependencyKind::Function, ObjectKind::Function},
                    {schema::DependencyKind::Trigger, ObjectKind::Trigger},
                    {schema::DependencyKind::PackageHeader, ObjectKind::Package},
                    {schema::DependencyKind::PackageBody, ObjectKind::Package},
                    {schema::DependencyKind::Column, ObjectKind::Column},
                    {schema::DependencyKind::Domain, ObjectKind::Domain}};
                const auto kind = statementKind.find(d.dependentKind);
                if (kind != statementKind.end()) {
                    waitWith(of(kind->second, d.dependent), group);
                    continue;
                }
                switch (d.dependentKind) {
                    case schema::DependencyKind::Check: {
                        const auto table = constraintTable.find(d.dependent);
                        if (table != constraintTable.end()) {
                            waitWith(of(ObjectKind::Constraint, columnOf(table->second, d.dependent)),
                                     group);
                        }
                        break;
                    }
                    case schema::DependencyKind::Index: {
                        const auto table = indexTable.find(d.dependent);
                        if (table != indexTable.end()) {
                            waitWith(of(ObjectKind::Index, columnOf(table->second, d.dependent)),
                                     group);
                        }
                        break;
                    }
                    default: break;
                }
            }
            const auto overColumns = [&](const std::string& table,
                                         const std::vector<std::string>& columns) {
                for (const auto& column : columns) {
                    Statement* group = madeGroup({ObjectKind::Column}, columnOf(table, column));
                    if (group != nullptr) return group;
                }
                return static_cast<Statement*>(nullptr);
            };
            for (const auto& c : R.constraints) {
                Statement* group = overColumns(c.table, c.columns);
                if (group == nullptr && c.kind == ConstraintKind::ForeignKey) {
                    group = overColumns(c.referencedTable, c.referencedColumns);
                }
                waitWith(of(ObjectKind::Constraint, columnOf(c.table, c.name)), group);
            }
            for (const auto& i : R.indexes) {
                waitWith(of(ObjectKind::Index, columnOf(i.table, i.name)), overColumns(i.table, i.segments));
            }
            for (const auto kind : {ObjectKind::Privilege, ObjectKind::Comment}) {
                for (auto& [key, statements] : byObject) {
                    if (key.first != kind) continue;
                    Statement* group = madeGroup(objectKinds, key.second);
                    if (group == nullptr) group = madeGroup({ObjectKind::Column}, key.second);
                    if (group == nullptr && kind == ObjectKind::Privilege) {
                        // Granted to a routine, a trigger or a view that waits.
                        for (const Statement* s : statements) {
                            for (const auto& token : SourceTokens(s->text)) {
                                if (group == nullptr) {
                                    group = madeGroup({ObjectKind::Procedure, ObjectKind::Function,
                                                       ObjectKind::View, ObjectKind::Trigger,
                                                       ObjectKind::Package},
                                                      token);
                                }
                            }
                        }
                    }
                    waitWith(statements, group);
                }
            }
        }
        // What is quiet or let go of only for writes of tables' rows waits once every write of
        // every one of those tables waits.
        std::map<std::pair<ObjectKind, std::string>, std::pair<std::set<std::string>, const Quiet*>>
            quietObjects;
        for (const auto& q : quiet_) {
            auto& entry = quietObjects[{q.kind, q.object}];
            entry.first.insert(q.table);
            entry.second = &q;
        }
        for (const auto& [key, entry] : quietObjects) {
            Statement* write = nullptr;
            bool allWait = true;
            for (const auto& table : entry.first) {
                const auto writes = rowWrites_.find(table);
                if (writes == rowWrites_.end()) continue;
                for (const auto& at : writes->second) {
                    Statement& w = phases_[at.first][at.second];
                    if (!waitsNow(w, lossyGroups)) allWait = false;
                    if (!allWait) break;
                    write = &w;
                }
            }
            if (!allWait || write == nullptr) continue;
            const int group = groupOf(write);
            std::vector<Statement*> statements;
            for (const auto& at : entry.second->statements) {
                statements.push_back(&phases_[at.first][at.second]);
            }
            if (statements.empty()) statements = of(key.first, key.second);
            for (Statement* s : statements) {
                if (waitsNow(*s, lossyGroups)) continue;
                join(*s, group);
                followed = true;
            }
        }
        // A table keeps a column: while a new column's add waits, the drop of the last of the
        // old ones waits with it (the engine drops no table's last column).
        for (const auto& lt : L.tables) {
            const auto rt = std::find_if(R.tables.begin(), R.tables.end(),
                                         [&](const Table& t) { return t.name == lt.name; });
            if (rt == R.tables.end() || lt.columns.empty()) continue;
            Statement* add = nullptr;
            for (const auto& c : rt->columns) {
                for (Statement* s : of(ObjectKind::Column, columnOf(lt.name, c.name))) {
                    if (s->action == Action::Create && waitsNow(*s, lossyGroups)) add = s;
                }
            }
            if (add == nullptr) continue;
            // The column kept: the first of the primary key's, else the first.
            std::string kept = lt.columns.front().name;
            for (const auto& c : L.constraints) {
                if (c.table == lt.name && c.kind == ConstraintKind::PrimaryKey && !c.columns.empty()) {
                    kept = c.columns.front();
                }
            }
            Statement* keptDrop = nullptr;
            bool allGo = true;
            for (const auto& c : lt.columns) {
                Statement* drop = nullptr;
                for (Statement* s : of(ObjectKind::Column, columnOf(lt.name, c.name))) {
                    if (s->action == Action::Drop) drop = s;
                }
                if (drop == nullptr || sameGroup(*drop, *add)) allGo = false;
                if (c.name == kept) keptDrop = drop;
            }
            if (!allGo || keptDrop == nullptr) continue;
            join(*keptDrop, groupOf(add));
            followed = true;
            // The column kept keeps its keys and indexes.
            const auto on = [&](const std::vector<std::string>& columns) {
                return std::find(columns.begin(), columns.end(), kept) != columns.end();
            };
            for (const auto& c : L.constraints) {
                if (c.table != lt.name || !on(c.columns)) continue;
                for (Statement* s : of(ObjectKind::Constraint, columnOf(c.table, c.name))) {
                    if (s->action == Action::Drop) join(*s, groupOf(add));
                }
            }
            for (const auto& i : L.indexes) {
                if (i.table != lt.name || !on(i.segments)) continue;
                for (Statement* s : of(ObjectKind::Index, columnOf(i.table, i.name))) {
                    if (s->action == Action::Drop) join(*s, groupOf(add));
                }
            }
        }
        if (held.empty() && !followed) return;
        more = true;
        for (auto& list : phases_) {
            for (auto& s : list) {
                // A column it reads is neither dropped, rebuilt nor retyped under it.
                if (s.kind == ObjectKind::Column && (s.action == Action::Drop || Retypes(s))) {
                    const std::size_t dot = s.object.rfind('.');
                    if (dot == std::string::npos) continue;
                    const std::string table = s.object.substr(0, dot);
                    const std::string column = s.object.substr(dot + 1);
                    for (const auto& [group, reads] : held) {
                        if (reads.Column(table, column)) join(s, group);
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
                for (const auto& [group, reads] : held) {
                    if (reads.Object(s.object)) join(s, group);
                }
            }
        }
    }
}

}  // namespace kvarnel::migrate::plan

// Keys, foreign keys, checks and indexes.

#include "migrate/plan.h"

namespace kvarnel::migrate::plan {

void Generator::Constraints() {
    // The checks of the domains of a copied table's columns let go of meanwhile, like the
    // table's own, LEFT's columns' and the copies' (RIGHT's); a domain made again or changed
    // here has its check handled with it.
    {
        const auto rd = ByName(R.domains);
        const auto ld = ByName(L.domains);
        std::set<std::string> done;
        std::vector<const Table*> copied;
        for (const Model* m : {&L, &R}) {
            for (const auto& t : m->tables) {
                if (copiedTables_.count(t.name)) copied.push_back(&t);
            }
        }
        for (const Table* t : copied) {
            for (const auto& c : t->columns) {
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
                const StatementAt letGo{kBasics, phases_[kBasics].size() - 1};
                Add(kChecks, ObjectKind::Domain, c.domain, Action::Alter,
                    "ALTER DOMAIN " + N(c.domain) + " ADD " + Written(r->checkSource))
                    .commitAfter = true;
                const StatementAt back{kChecks, phases_[kChecks].size() - 1};
                for (const Table* other : copied) {
                    for (const auto& column : other->columns) {
                        if (column.domain != c.domain) continue;
                        quiet_.push_back({ObjectKind::Domain, c.domain, other->name, {letGo, back}});
                        break;
                    }
                }
            }
        }
    }
    const auto lk = ConstraintsByKey(L);
    const auto rk = ConstraintsByKey(R);
    std::set<std::string> dropped;  // LEFT's constraint names
    const auto text = [&](const Constraint& c, const Model& m) { return ConstraintText(c, m); };
    const auto touches = [&](const Constraint& c, bool copies) {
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
            if (copies && copiedTables_.count(c.table)) return true;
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
        const bool same = found != rk.end() && text(*c, L) == text(*found->second, R);
        const bool keep = same && !touches(*c, true);
        if (!keep) dropped.insert(c->name);
        if (!keep && same && !touches(*c, false)) {
            quiet_.push_back({ObjectKind::Constraint, c->table + "." + c->name, c->table, {}});
        }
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
            // Every column of the key new: the rows already there get one and the same value in
            // it, their defaults, which repeats from the second row on; NULL in every column
            // repeats never.
            bool filled = false;
            for (const auto& t : R.tables) {
                if (t.name != c->table || lt == nullptr || !there.empty()) continue;
                for (const auto& column : t.columns) {
                    if (std::find(c->columns.begin(), c->columns.end(), column.name) ==
                        c->columns.end()) {
                        continue;
                    }
                    filled = filled || column.defaultSource || DomainDefault(R, column.domain);
                }
            }
            if (filled || (lt != nullptr && !there.empty())) {
                std::optional<long long> duplicates;
                if (filled) {
                    const auto rows = Rows(c->table);
                    if (rows) duplicates = *rows > 1 ? *rows : 0;
                    Rely(s, RowsOf(c->table), rows);
                } else {
                    const std::vector<std::string>& counted = anyNew ? there : c->columns;
                    const auto collations = NewCollations(c->table, counted);
                    duplicates = data_->Duplicates(c->table, counted, collations);
                    Rely(s, Premise::Duplicates(c->table, counted, collations), duplicates);
                }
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
    }
    for (const auto& [c, at] : foreignAt) {
        const auto key = keyAt.find({c->referencedTable, c->referencedColumns});
        if (key == keyAt.end()) continue;
        waitsFor_.push_back({{at.first, at.second}, {key->second.first, key->second.second}});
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

}  // namespace kvarnel::migrate::plan

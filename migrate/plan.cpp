// The plan put together: each kind of object walked in turn, then what the walks leave to the
// whole (record formats, columns moved back onto domains made again, names the dialect cannot
// write), then the phases in their order.

#include "migrate/plan.h"

namespace kvarnel::migrate::plan {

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

// A foreign key RIGHT has on a column, or to one, whose change is refused cannot be made as
// RIGHT has it (its column and its key's would differ in type): it is refused too, with its
// drop and its own columns' changes, so that LEFT keeps it as it is.
void Generator::RefuseForeignKeysOnRefusedColumns() {
    std::set<std::string> refused;
    for (const auto& r : refusals_) {
        if (r.kind == ObjectKind::Column) refused.insert(r.object);
    }
    if (refused.empty()) return;
    std::map<std::pair<ObjectKind, std::string>, std::vector<Statement*>> byObject;
    for (auto& list : phases_) {
        for (auto& s : list) byObject[{s.kind, s.object}].push_back(&s);
    }
    for (const auto& c : R.constraints) {
        if (c.kind != ConstraintKind::ForeignKey) continue;
        std::string on;
        for (const auto& column : c.columns) {
            if (refused.count(c.table + "." + column)) on = c.table + "." + column;
        }
        for (const auto& column : c.referencedColumns) {
            if (refused.count(c.referencedTable + "." + column)) {
                on = c.referencedTable + "." + column;
            }
        }
        if (on.empty()) continue;
        const std::string mark = Unwritable("a(z) " + c.table + " tábla " + c.name +
                                            " idegen kulcsa a(z) " + on +
                                            " oszlopon áll, amely nem módosítható.");
        for (Statement* s : byObject[{ObjectKind::Constraint, c.table + "." + c.name}]) {
            s->text += mark;
        }
        for (const auto& column : c.columns) {
            for (Statement* s : byObject[{ObjectKind::Column, c.table + "." + column}]) {
                // Its place goes with its rebuild, which moves it.
                const bool moves = s->action == Action::Alter &&
                                   s->text.find(" POSITION ") != std::string::npos;
                if (Retypes(*s) || moves) s->text += mark;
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

    RefuseForeignKeysOnRefusedColumns();
    HoldUpWhatHeldBackCodeUses();

    // A rebuild is held back whole, with the groups joined to it.
    for (auto& list : phases_) {
        for (auto& s : list) s.group = GroupRoot(s.group);
    }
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
    // Last: it takes statements out, which the places kept of them no longer find.
    RefuseUnwritable();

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

}  // namespace kvarnel::migrate::plan

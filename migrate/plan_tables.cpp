// Tables and their columns: added, dropped, altered in place or rebuilt through a copy, and
// put in their order.

#include "migrate/plan.h"

namespace kvarnel::migrate::plan {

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
        // Moved onto a domain with a COLLATE of its own, the column would lose that COLLATE in
        // place (ALTER ... TYPE takes the domain's): copied.
        const bool sameCollation = c.domain.empty()
                                       ? n->domain.empty() || n->collation.empty()
                                       : c.collation == n->collation;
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
        // A narrowing loses only the values that do not fit: counted, none is no loss.
        const auto misfits =
            Narrows(*c.type, *n.type) ? Misfits(l.name, c.name, *n.type) : Misfit{};
        // A string only made shorter, in its own character set: the values too long for it are
        // cut to the new length in the copy itself, which is all that is lost; not under a key,
        // an index or a check, which a cut value may break (two values cut alike repeat).
        const bool cut = misfits && misfits->refused > 0 && IsString(*c.type) &&
                         IsString(*n.type) && c.type->characterSet == n.type->characterSet &&
                         n.type->charLength.has_value() && !FillMayBreak(l.name, c.name);
        const std::string value =
            cut ? "SUBSTRING(" + N(c.name) + " FROM 1 FOR " + std::to_string(*n.type->charLength) +
                      ")"
                : N(c.name);
        auto& update = Add(kTables, ObjectKind::Column, label(c.name), Action::Rebuild,
                           "UPDATE " + table + " SET " + N(temporary) + " = " + value);
        update.commitAfter = true;
        WritesRows(l.name, kTables);
        if (cut) {
            Lose(update, Loss::NarrowedType,
                 NarrowedWarning(label(c.name), *c.type, *n.type, Values(l.name, c.name),
                                 misfits) +
                     " Ezek az új hosszra vágva kerülnek át.");
        } else if (!misfits || misfits->Total() > 0) {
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
        if (Narrows(*c.type, *n.type) && GuardCountsMisfits(*c.type, *n.type)) {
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
                WritesRows(l.name, kTables);
                Lose(update, Loss::NotNullOverNulls,
                     "A(z) " + label(c.name) + " oszlop a NOT NULL " + n.domain +
                         " doménre kerül, de " + Count(nulls) + " sora NULL (" +
                         Count(Rows(l.name)) + " sorból): ezek a JOBB oldali alapértéket kapják.");
                FillsNulls(update, l.name, c.name);
            }
            auto& s = *count(Add(kTables, ObjectKind::Column, label(c.name), Action::Alter,
                                 "ALTER TABLE " + table + " ALTER " + column + " TYPE " +
                                     (n.domain.empty() ? Type((*n.type)) : N(n.domain))));
            group_ = 0;
            // In place only over values that all fit, counted; the engine checks none: the
            // guard counts again.
            const auto retyped = retypedDomains_.find(c.domain);
            const DataType& from = retyped != retypedDomains_.end() ? retyped->second : *c.type;
            if (Narrows(from, *n.type) && GuardCountsMisfits(from, *n.type)) {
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
                WritesRows(l.name, kTables);
                Lose(*filled, Loss::NotNullOverNulls,
                     "A(z) " + label(c.name) + " oszlop NOT NULL lesz, de " + Count(nulls) +
                         " sora NULL (" + Count(Rows(l.name)) + " sorból): ezek a JOBB oldali " +
                         "alapértéket kapják.");
                FillsNulls(*filled, l.name, c.name);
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
            // A new column on a domain that is made again stands on the domain's copy meanwhile,
            // and moves to the domain with the other columns there.
            Column onCopy = n;
            if (!computed && c == nullptr && !n.domain.empty() && swapped_.count(n.domain)) {
                onCopy.domain = swapped_[n.domain];
                swappedColumns_.push_back({l.name, n.name});
                if (group_ != 0) JoinGroups(group_, swapGroup_[n.domain]);
                group_ = swapGroup_[n.domain];
            }
            auto& s = *count(Add(late ? kLateColumns : kTables, ObjectKind::Column, label(n.name),
                                 c == nullptr ? Action::Create : Action::Rebuild,
                                 "ALTER TABLE " + table + " ADD " + ColumnDefinition(onCopy, n.name)));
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

}  // namespace kvarnel::migrate::plan

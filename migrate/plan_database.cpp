// The database itself, collations, domains, sequences, exceptions and roles.

#include "migrate/plan.h"

namespace kvarnel::migrate::plan {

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
                            if (!GuardCountsMisfits(d.type, r->type)) continue;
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
                bool mayBreak = false;
                for (const auto& [table, column, n] : holding) {
                    mayBreak = mayBreak || FillMayBreak(table, column);
                }
                for (const auto& [table, column, n] : holding) {
                    auto& fill = Add(kBasics, ObjectKind::Column, table + "." + column,
                                     Action::Alter,
                                     "UPDATE " + N(table) + " SET " + N(column) + " = " +
                                         DefaultValue(rightDefault(table, column)) + " WHERE " +
                                         N(column) + " IS NULL");
                    fill.commitAfter = true;
                    WritesRows(table, kBasics);
                    Lose(fill, Loss::NotNullOverNulls,
                         "A(z) " + d.name + " domén NOT NULL lesz, de oszlopaiban (" +
                             Joined(columns) + ") " + Count(nulls) +
                             " NULL érték van: ezek a JOBB oldali alapértéket kapják." +
                             (mayBreak ? kFillMayBreak : ""));
                    fill.failsOnRows = mayBreak;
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

}  // namespace kvarnel::migrate::plan

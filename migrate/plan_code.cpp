// Views, procedures, functions, packages and triggers: let go of, dropped, made again in the
// order of what each reads.

#include "migrate/plan.h"

namespace kvarnel::migrate::plan {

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
        const bool quieted =
            t.target == TriggerTarget::Table && t.active && copiedTables_.count(t.relation);
        if (quieted) {
            quiet.insert(t.name);
            releasedTriggers.insert(t.name);
        }
        if (r == nullptr || TriggerText(t, false) != TriggerText(*r, false) ||
            droppedTables_.count(t.relation) ||
            (t.target == TriggerTarget::Table && releasedViews.count(t.relation)) ||
            UsesChanged({schema::DependencyKind::Trigger}, t.name,
                        SourceTokens(t.source.value_or("")))) {
            releasedTriggers.insert(t.name);
        } else if (quieted) {
            quiet_.push_back({ObjectKind::Trigger, t.name, t.relation, {}});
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

}  // namespace kvarnel::migrate::plan

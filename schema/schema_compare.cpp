/*
 * Compares two schema models and returns a flat list of findings: an object that exists on only
 * one side, or one attribute of a matched object whose text differs, with the left and right
 * texts. Objects are first put into maps keyed mostly by name. Constraints are keyed by name or,
 * when the engine named them, by content. Indexes that back a constraint take that constraint's
 * key. Each matched pair is diffed through a Differ that appends to a shared output vector, while
 * comment differences collect in their own vector and are appended last. The whole list is then
 * stable-sorted by kind group. NormalizeSource and TypeText turn source and types into comparable
 * text.
 */
#include "schema/schema_compare.h"

#include "schema/catalogue_names.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string_view>

namespace kvarnel::schema {

namespace {

// Marker shown for the missing side of a value, for an absent optional text, or for a name that
// DDL does not give.
const char* const kNone = "(nincs)";

// The text that Flag reports for each side of a boolean that differs.
std::string YesNo(bool value) { return value ? "igen" : "nem"; }

// Joins with ", " and no trailing separator: {"A","B"} gives "A, B", and an empty vector gives an
// empty string. Lists of columns and keys are compared as these joined texts.
std::string Joined(const std::vector<std::string>& names) {
    std::string text;
    for (const auto& name : names) {
        if (!text.empty()) text += ", ";
        text += name;
    }
    return text;
}

// Keeps an absent text apart from a present one in reports: absent becomes kNone, present becomes
// its normalized source.
std::string Optional(const OptionalText& text) {
    return text ? NormalizeSource(*text) : std::string(kNone);
}

// Splits on '\n' through getline, so a final newline adds no empty line and an empty text gives no
// lines at all. Bodies and labels rely on this after NormalizeSource has turned CR endings into
// LF.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    std::istringstream in(text);
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

// The findings of one object: each attribute that differs becomes one. Values that are equal
// as given are not turned into text, since their texts are equal too.
class Differ {
public:
    // Holds the output vector by reference, so the vector must outlive the Differ. Every finding
    // it pushes carries the kind, name and table given here.
    Differ(std::vector<Finding>& out, ObjectKind kind, std::string name, std::string table)
        : out_(out), kind_(kind), name_(std::move(name)), table_(std::move(table)) {}

    // All other overloads end up here. Equal texts add nothing, so a pair that differs only in a
    // form the caller has already normalized away produces no finding.
    void Value(std::string_view attribute, const std::string& left, const std::string& right) {
        if (left != right) {
            out_.push_back(
                {kind_, name_, table_, Change::Differs, std::string(attribute), left, right});
        }
    }
    // Numbers are compared as numbers and turned into text only once they differ.
    void Value(std::string_view attribute, long long left, long long right) {
        if (left != right) Value(attribute, std::to_string(left), std::to_string(right));
    }
    // Compared as booleans first; only a real difference is rendered as text.
    void Flag(std::string_view attribute, bool left, bool right) {
        if (left != right) Value(attribute, YesNo(left), YesNo(right));
    }
    // Compares the raw optionals, then compares again after normalizing. For example, "a\r\n"
    // against "a" differs raw, but both normalize to "a", so the inner Value finds them equal and
    // records nothing.
    void Text(std::string_view attribute, const OptionalText& left, const OptionalText& right) {
        if (left != right) Value(attribute, Optional(left), Optional(right));
    }
    // Text the user wrote as data (a comment): compared and told exactly as stored.
    void Exact(std::string_view attribute, const OptionalText& left, const OptionalText& right) {
        // Nothing is normalized here, so a difference of one trailing space or a CR still gives a
        // finding.
        if (left != right) Value(attribute, left.value_or(kNone), right.value_or(kNone));
    }
    // A body: one finding at the first line that differs, naming that line on both sides.
    void Body(std::string_view attribute, const OptionalText& left, const OptionalText& right) {
        // When only one side has a body, the finding shows the presence marker against kNone
        // rather than any text.
        if (left.has_value() != right.has_value()) {
            Value(attribute, left ? "(van)" : kNone, right ? "(van)" : kNone);
            return;
        }
        // Both bodies are absent, so there is nothing to compare.
        if (!left) return;
        // Normalizing before splitting means CR LF against LF, or trailing blanks at the end,
        // never count as a differing line.
        const auto a = Lines(NormalizeSource(*left));
        const auto b = Lines(NormalizeSource(*right));
        // Runs to the longer body, and the shorter side shows the end marker. With a = {x, y} and
        // b = {x, y, z}, step i = 2 is the first mismatch and gives attribute "forrás, 3. sor"
        // with "(vége)" against "z", the line number counting from 1.
        for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
            const std::string l = i < a.size() ? a[i] : "(vége)";
            const std::string r = i < b.size() ? b[i] : "(vége)";
            // A line is skipped only when both sides have it and it is equal; running past the end
            // of one side always counts as a difference.
            if (i < a.size() && i < b.size() && a[i] == b[i]) continue;
            out_.push_back({kind_, name_, table_, Change::Differs,
                            std::string(attribute) + ", " + std::to_string(i + 1) + ". sor", l, r});
            // Only the first differing line is reported, so a body yields at most one finding.
            return;
        }
    }

private:
    // Shared with every other Differ and with MatchNamed's one-sided findings, so findings keep
    // their push order.
    std::vector<Finding>& out_;
    ObjectKind kind_;
    std::string name_;
    std::string table_;
};

// Maps each key to a pointer into the vector, so the vector must stay alive and unchanged while
// the map is used. emplace keeps the first item under a duplicate key and silently drops later
// ones.
template <class T, class Key>
std::map<std::string, const T*> ByKey(const std::vector<T>& items, Key key) {
    std::map<std::string, const T*> map;
    for (const auto& item : items) map.emplace(key(item), &item);
    return map;
}

// Walks both maps in key order: only-left, only-right or both.
template <class T, class OnlyLeft, class OnlyRight, class Both>
void Match(const std::map<std::string, const T*>& left,
           const std::map<std::string, const T*>& right, OnlyLeft onlyLeft, OnlyRight onlyRight,
           Both both) {
    // The union of keys in a std::set yields each key once and in ascending order, so the
    // callbacks run in key order whatever order the models list their objects in.
    std::set<std::string> keys;
    for (const auto& [key, item] : left) keys.insert(key);
    for (const auto& [key, item] : right) keys.insert(key);
    for (const auto& key : keys) {
        const auto l = left.find(key);
        const auto r = right.find(key);
        // A key missing from the right must come from the left, so dereferencing l is valid here,
        // and the same holds the other way round below.
        if (r == right.end()) {
            onlyLeft(*l->second);
        } else if (l == left.end()) {
            onlyRight(*r->second);
        } else {
            both(*l->second, *r->second);
        }
    }
}

// The default matcher: each side's object is reported under its own name.
template <class T>
void MatchNamed(std::vector<Finding>& out, ObjectKind kind, const std::vector<T>& left,
                const std::vector<T>& right, std::function<std::string(const T&)> table,
                std::function<void(Differ&, const T&, const T&)> compare) {
    // Objects are matched purely by their name member, so a renamed object shows up as one
    // only-left and one only-right finding.
    const auto name = [](const T& item) { return item.name; };
    Match<T>(
        ByKey(left, name), ByKey(right, name),
        [&](const T& l) {
            // One-sided findings leave the attribute and both values empty.
            out.push_back({kind, l.name, table(l), Change::OnlyLeft, "", "", ""});
        },
        [&](const T& r) {
            out.push_back({kind, r.name, table(r), Change::OnlyRight, "", "", ""});
        },
        [&](const T& l, const T& r) {
            // Differences are labelled with the left object's name and table; for a matched pair
            // the names are equal anyway.
            Differ d(out, kind, l.name, table(l));
            compare(d, l, r);
        });
}

// A model's constraints or indexes by the name of their table, each table's in the model's
// order.
template <class T>
class ByTable {
public:
    // Stores pointers into items, so the model's vector must outlive this grouping. Within each
    // table the pointers keep the vector's order.
    explicit ByTable(const std::vector<T>& items) {
        for (const auto& item : items) groups_[item.table].push_back(&item);
    }
    const std::vector<const T*>& Of(const std::string& table) const {
        // A function-local static empty vector lets a table with no entries still return a valid
        // reference instead of a dangling temporary.
        static const std::vector<const T*> none;
        const auto found = groups_.find(table);
        return found == groups_.end() ? none : found->second;
    }

private:
    std::map<std::string, std::vector<const T*>> groups_;
};

bool IsGeneratedIndexName(const std::string& name) {
    // An index counts as engine-named when IsGeneratedName accepts its name with any of these
    // three prefixes. Labels and given names then depend on the constraint the index backs rather
    // than on the name itself.
    return IsGeneratedName(name, "RDB$PRIMARY") || IsGeneratedName(name, "RDB$FOREIGN") ||
           IsGeneratedName(name, "RDB$");
}

const char* ConstraintKindText(ConstraintKind kind) {
    // Gives the DDL keyword of each kind. It also feeds content keys, so two constraints of
    // different kinds never share a content key.
    switch (kind) {
        case ConstraintKind::PrimaryKey: return "PRIMARY KEY";
        case ConstraintKind::Unique: return "UNIQUE";
        case ConstraintKind::ForeignKey: return "FOREIGN KEY";
        case ConstraintKind::Check: return "CHECK";
    }
    // Reached only for a value outside the enumerators.
    return "";
}

// What a constraint is, whatever its name: a table has one primary key; a unique or foreign key
// is told by its columns, a check by its condition.
std::string ConstraintContent(const Constraint& c) {
    // A primary key's content leaves out its columns, so two primary keys on one table always
    // share a content key and their column difference is reported as an attribute. A unique key on
    // T(A, B) gives "T\nUNIQUE\nA, B", and a check gives "T\nCHECK\n" followed by its normalized
    // condition.
    if (c.kind == ConstraintKind::PrimaryKey) return c.table + "\n" + "PRIMARY KEY";
    std::string key = c.table + "\n" + ConstraintKindText(c.kind) + "\n";
    if (c.kind == ConstraintKind::Check) return key + Optional(c.checkSource);
    return key + Joined(c.columns);
}

// The key a constraint is matched by: a named one (but a primary key) by its name, an
// engine-named one by what it is.
std::string ConstraintKey(const Constraint& c) {
    // A primary key is always keyed by content, so renaming it still matches, and the new name is
    // reported through the "név" attribute. The literal "name" line keeps name keys apart from
    // content keys, whose second line is a kind keyword, for example "T\nname\nFK_X" against
    // "T\nFOREIGN KEY\nA".
    if (c.kind != ConstraintKind::PrimaryKey && !IsGeneratedName(c.name, "INTEG_")) {
        return c.table + "\n" + "name\n" + c.name;
    }
    return ConstraintContent(c);
}

// A constraint the user named on one side and the engine on the other is one constraint under
// two names: each of a's named constraints that b has nothing of its name for takes one of b's
// engine-named constraints of the same content that a has nothing for, under a's key.
void PairNamedWithEngineNamed(const std::map<std::string, const Constraint*>& a,
                              std::map<std::string, const Constraint*>& b) {
    // Holds b's engine-named entries that a has no key for, grouped by content, each list in b's
    // key order.
    std::map<std::string, std::vector<std::string>> unmatched;  // b's keys by content
    for (const auto& [key, c] : b) {
        if (IsGeneratedName(c->name, "INTEG_") && !a.count(key)) {
            unmatched[ConstraintContent(*c)].push_back(key);
        }
    }
    for (const auto& [key, c] : a) {
        // Only a's user-named constraints that are still unmatched look for a partner, and since b
        // lacks their key, the later emplace cannot collide.
        if (IsGeneratedName(c->name, "INTEG_") || b.count(key)) continue;
        const auto found = unmatched.find(ConstraintContent(*c));
        // The list can already be empty because an earlier constraint of a with the same content
        // took its last candidate.
        if (found == unmatched.end() || found->second.empty()) continue;
        // Re-keys b's entry under a's key so that Match pairs them. For example, left UQ_A with
        // key "T\nname\nUQ_A" and right INTEG_5 with key "T\nUNIQUE\nA" share the content
        // "T\nUNIQUE\nA", so the right one moves to "T\nname\nUQ_A". The pair is then reported as
        // "név": UQ_A against kNone.
        const auto other = b.find(found->second.front());
        found->second.erase(found->second.begin());
        const Constraint* moved = other->second;
        b.erase(other);
        b.emplace(key, moved);
    }
}

// A constraint's name as DDL gives it; none for the engine's.
std::string GivenName(const Constraint& c) {
    // Engine names are hidden, so two engine-named constraints with different generated names
    // produce no name finding.
    return IsGeneratedName(c.name, "INTEG_") ? std::string(kNone) : c.name;
}

// The report's name of a constraint: its own, or for an engine-named one what it is.
std::string ConstraintLabel(const Constraint& c) {
    // A user-given name is shown as it is.
    if (!IsGeneratedName(c.name, "INTEG_")) return c.name;
    if (c.kind == ConstraintKind::PrimaryKey) return "PRIMARY KEY";
    if (c.kind == ConstraintKind::Check) {
        // For an engine-named check, the first line of the normalized condition serves as its
        // label. A condition "X > 0\nAND Y > 0" is labelled "X > 0", and a present but empty
        // condition has no lines and falls back to "CHECK".
        const auto lines = Lines(Optional(c.checkSource));
        return lines.empty() ? "CHECK" : lines.front();
    }
    // An engine-named unique or foreign key on A and B is labelled "UNIQUE (A, B)" or "FOREIGN KEY
    // (A, B)".
    return std::string(ConstraintKindText(c.kind)) + " (" + Joined(c.columns) + ")";
}

// Each table kind becomes the text compared and reported under "fajta"; an unknown value gives an
// empty text.
std::string TableKindText(TableKind kind) {
    switch (kind) {
        case TableKind::Persistent: return "állandó";
        case TableKind::GlobalTemporaryPreserve: return "GTT ON COMMIT PRESERVE ROWS";
        case TableKind::GlobalTemporaryDelete: return "GTT ON COMMIT DELETE ROWS";
        case TableKind::External: return "külső";
    }
    return "";
}

// Renders one parameter as a single comparable text, so any change to it is one finding. The type
// source is chosen in order: a column reference first, then a domain (with TYPE OF when typeOf is
// set), then the parameter's own type. A domain D with typeOf set and NOT NULL gives "IN TYPE OF D
// NOT NULL".
std::string ParameterText(const Parameter& p) {
    std::string text = p.output ? "OUT " : "IN ";
    if (!p.typeOfTable.empty()) {
        text += "TYPE OF COLUMN " + p.typeOfTable + "." + p.typeOfColumn;
    } else if (!p.domain.empty()) {
        text += (p.typeOf ? "TYPE OF " : "") + p.domain;
    } else {
        text += TypeText(p.type);
    }
    if (p.notNull) text += " NOT NULL";
    if (p.defaultSource) text += " " + NormalizeSource(*p.defaultSource);
    if (!p.mechanism.empty()) text += " " + p.mechanism;
    return text;
}

// Parameters by name (a legacy function's arguments have none: by position), each as one text,
// then their order.
void CompareParameters(Differ& d, const std::vector<Parameter>& left,
                       const std::vector<Parameter>& right) {
    const auto key = [](const Parameter& p) {
        // An unnamed parameter is keyed by "#" and its position, so position 2 gives "#2", and
        // these keys never equal a real name.
        return p.name.empty() ? "#" + std::to_string(p.position) : p.name;
    };
    std::map<std::string, std::string> l, r;
    std::vector<std::string> lo, ro;
    for (const auto& p : left) {
        // Two parameters with the same key keep the last text in the map, but both keys stay in
        // the order list.
        l[key(p)] = ParameterText(p);
        lo.push_back(key(p));
    }
    for (const auto& p : right) {
        r[key(p)] = ParameterText(p);
        ro.push_back(key(p));
    }
    std::set<std::string> names;
    for (const auto& [n, t] : l) names.insert(n);
    for (const auto& [n, t] : r) names.insert(n);
    // One finding per key in the union, named "paraméter " plus the key, with kNone on the side
    // that lacks it.
    for (const auto& n : names) {
        d.Value("paraméter " + n, l.count(n) ? l[n] : kNone, r.count(n) ? r[n] : kNone);
    }
    // The order of the parameters both sides have.
    std::erase_if(lo, [&](const std::string& n) { return !r.count(n); });
    std::erase_if(ro, [&](const std::string& n) { return !l.count(n); });
    d.Value("paraméterek sorrendje", Joined(lo), Joined(ro));
}

// Comments: one finding per object, column or parameter whose description differs.
class Comments {
public:
    // Writes to a vector of its own, which CompareModels appends only after every other finding.
    explicit Comments(std::vector<Finding>& out) : out_(out) {}
    void Compare(const std::string& what, const std::string& table, const OptionalText& left,
                 const OptionalText& right) {
        // Each comment finding is named by the caller's label, for example "tábla T", and carries
        // the table it belongs to.
        Differ d(out_, ObjectKind::Comment, what, table);
        d.Exact("megjegyzés", left, right);
    }

private:
    std::vector<Finding>& out_;
};

void CompareColumns(std::vector<Finding>& out, Comments& comments, const std::string& table,
                    const std::vector<Column>& left, const std::vector<Column>& right,
                    bool typesToo, const std::string& commentWhat) {
    MatchNamed<Column>(
        out, ObjectKind::Column, left, right, [&](const Column&) { return table; },
        [&](Differ& d, const Column& l, const Column& r) {
            // Views pass false, so their columns are compared only for comments and for order.
            if (typesToo) {
                // The domain comes first, and a column's own type is compared only when both sides
                // lack a domain. The type is dereferenced only on that path, so a column without a
                // domain must carry a type.
                d.Value("domén", l.domain.empty() ? kNone : l.domain,
                        r.domain.empty() ? kNone : r.domain);
                if (l.domain.empty() && r.domain.empty()) {
                    // Types are compared as values and rendered only when they differ; if the two
                    // texts are still equal, Value drops the finding.
                    if (*l.type != *r.type) d.Value("típus", TypeText(*l.type), TypeText(*r.type));
                }
                d.Flag("NOT NULL", l.notNull, r.notNull);
                d.Text("alapérték", l.defaultSource, r.defaultSource);
                // A column of its own type has its COLLATE in the type already.
                if (!l.domain.empty() || !r.domain.empty()) {
                    d.Value("COLLATE", l.collation.empty() ? kNone : l.collation,
                            r.collation.empty() ? kNone : r.collation);
                }
                d.Text("számított érték", l.computedSource, r.computedSource);
                d.Flag("IDENTITY", l.identity, r.identity);
                // The start value is compared only when both columns are identity columns, because
                // a flag difference has already been reported above.
                if (l.identity && r.identity) {
                    d.Value("IDENTITY kezdőérték", l.identityStart, r.identityStart);
                }
            }
            if (l.description != r.description) {
                // Labelled like "oszlop T.C", or "nézetoszlop V.C" for a view.
                comments.Compare(commentWhat + " " + table + "." + l.name, table, l.description,
                                 r.description);
            }
        });
    // The order of the columns both sides have.
    std::set<std::string> inLeft, inRight;
    for (const auto& c : left) inLeft.insert(c.name);
    for (const auto& c : right) inRight.insert(c.name);
    std::vector<std::string> lo, ro;
    for (const auto& c : left) {
        if (inRight.count(c.name)) lo.push_back(c.name);
    }
    for (const auto& c : right) {
        if (inLeft.count(c.name)) ro.push_back(c.name);
    }
    // The order finding is attached to the table or view itself, named by it with an empty table
    // field, so it groups with that object's own findings.
    Differ d(out, typesToo ? ObjectKind::Table : ObjectKind::View, table, "");
    d.Value("oszlopok sorrendje", Joined(lo), Joined(ro));
}

}  // namespace

std::map<std::string, const Constraint*> ConstraintsByKey(
    const std::vector<const Constraint*>& constraints) {
    // Builds every constraint's key first, so that constraints sharing a key can be numbered
    // apart.
    std::vector<std::pair<std::string, const Constraint*>> keyed;
    keyed.reserve(constraints.size());
    for (const Constraint* c : constraints) keyed.emplace_back(ConstraintKey(*c), c);
    // Everything a constraint holds beyond its key. It serves as a tie-break so that duplicate
    // keys are numbered in the same order on both sides, whatever order each model lists them in.
    const auto whole = [](const Constraint& c) {
        return Joined({Joined(c.columns), c.referencedTable, Joined(c.referencedColumns),
                       c.updateRule, c.deleteRule, Optional(c.checkSource)});
    };
    // Sorting also puts equal keys next to each other, which the numbering below needs.
    std::sort(keyed.begin(), keyed.end(), [&](const auto& a, const auto& b) {
        if (a.first != b.first) return a.first < b.first;
        return whole(*a.second) < whole(*b.second);
    });
    std::map<std::string, const Constraint*> byKey;
    for (std::size_t i = 0, n = 0; i < keyed.size(); ++i) {
        // n counts how far into a run of equal keys the loop is. Two engine-named foreign keys on
        // T(A), one referencing U and one V, both key as "T\nFOREIGN KEY\nA"; the U one sorts
        // first and keeps that key, and the V one gets "T\nFOREIGN KEY\nA\n#1".
        n = i > 0 && keyed[i].first == keyed[i - 1].first ? n + 1 : 0;
        byKey.emplace(n == 0 ? keyed[i].first : keyed[i].first + "\n#" + std::to_string(n),
                      keyed[i].second);
    }
    return byKey;
}

std::string NormalizeSource(const std::string& text) {
    // Removes only layout differences: CR LF and a lone CR become LF outside literals, and
    // trailing blanks and line ends at the very end are dropped. Literals, words and line comments
    // are copied byte for byte, so line ends inside a quoted text are kept as data.
    std::string result;
    result.reserve(text.size());
    // Copies text[from, to) as it is and goes on after it.
    std::size_t i = 0;
    const auto keep = [&](std::size_t to) {
        // Clamped so that scanners running past the end still copy only up to the last character.
        to = std::min(to, text.size());
        result.append(text, i, to - i);
        i = to;
    };
    const auto through = [&](char quote) {
        // A quoted text from its opening quote to its closing one; a doubled quote is one.
        std::size_t k = i + 1;
        while (k < text.size()) {
            if (text[k] == quote) {
                if (k + 1 < text.size() && text[k + 1] == quote) {
                    k += 2;
                    continue;
                }
                return k + 1;
            }
            ++k;
        }
        // An unterminated literal runs to the end of the text. For example, 'it''s' skips the
        // doubled quote and returns the index just after the last quote.
        return k;
    };
    while (i < text.size()) {
        const char c = text[i];
        // A q or Q followed by a quote opens an alternative-quote literal, but only when the
        // letter does not continue a word. Words are otherwise consumed whole by the word branch
        // below.
        if ((c == 'q' || c == 'Q') && i + 2 < text.size() && text[i + 1] == '\'' &&
            (i == 0 || !(std::isalnum(static_cast<unsigned char>(text[i - 1])) ||
                         text[i - 1] == '_' || text[i - 1] == '$'))) {
            const char open = text[i + 2];
            // An opening bracket is closed by its partner; any other delimiter closes itself.
            // q'{it's}' is therefore kept whole, and its inner quote does not start a literal.
            const char close = open == '(' ? ')' : open == '[' ? ']' : open == '{' ? '}'
                             : open == '<' ? '>' : open;
            std::size_t k = i + 3;
            while (k + 1 < text.size() && !(text[k] == close && text[k + 1] == '\'')) ++k;
            keep(k + 2);
        } else if (c == '\'' || c == '"') {
            keep(through(c));
        } else if (c == '\r') {
            // A line end, CR LF or a CR alone: the engine ends a line comment at either.
            result += '\n';
            // Steps over both characters of CR LF so that only one LF is written.
            i += i + 1 < text.size() && text[i + 1] == '\n' ? 2 : 1;
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
            // A comment: its line ends are layout, like the text around it.
            const std::size_t end = text.find("*/", i + 2);
            // An unterminated comment runs to the end of the text.
            const std::size_t stop = end == std::string::npos ? text.size() : end + 2;
            for (; i < stop; ++i) {
                if (text[i] == '\r') {
                    result += '\n';
                    // Inside a comment, CR LF also becomes a single LF.
                    if (i + 1 < stop && text[i + 1] == '\n') ++i;
                    continue;
                }
                result += text[i];
            }
        } else if (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$') {
            // A whole word, so that a q inside one never starts a literal.
            std::size_t k = i;
            while (k < text.size() && (std::isalnum(static_cast<unsigned char>(text[k])) ||
                                       text[k] == '_' || text[k] == '$')) {
                ++k;
            }
            keep(k);
        } else {
            // A line comment's text holds no quote that counts; it ends at a LF or a CR.
            if (c == '-' && i + 1 < text.size() && text[i + 1] == '-') {
                // Copies the comment up to its line end but not through it, and continue leaves
                // that CR or LF to the main loop, which converts a CR. When there is no line end,
                // npos is clamped to the end.
                keep(std::min(text.find_first_of("\r\n", i), text.size()));
                continue;
            }
            result += c;
            ++i;
        }
    }
    // Only the end of the whole text is trimmed, so "a \r\n  " becomes "a", while blanks at the
    // end of inner lines stay.
    while (!result.empty() &&
           (result.back() == ' ' || result.back() == '\t' || result.back() == '\n' ||
            result.back() == '\r')) {
        result.pop_back();
    }
    return result;
}

std::string BlobSegmentText(const DataType& t) {
    // A non-positive or default segment length adds nothing, so a blob that merely restates the
    // default compares equal to one that leaves it out.
    if (t.segmentLength <= 0 || t.segmentLength == kDefaultBlobSegment) return {};
    return " SEGMENT SIZE " + std::to_string(t.segmentLength);
}

std::string TypeText(const DataType& t) {
    std::string text;
    const auto sized = [&](const char* name, int size) {
        return std::string(name) + "(" + std::to_string(size) + ")";
    };
    // Character types are sized by charLength when it is set, otherwise by length.
    const int chars = t.charLength.value_or(t.length);
    // A negative scale or a subType of 1 or 2 marks the integer types below as NUMERIC or DECIMAL.
    const bool exact = t.scale < 0 || (t.subType == 1 || t.subType == 2);
    switch (t.fieldType) {
        case 7:
        case 8:
        case 16:
            // For example, fieldType 8 with subType 2, precision 9 and scale -2 gives
            // "DECIMAL(9,2)". A subType 1 with scale 0 and precision 0 fails the inner test and
            // stays "INTEGER".
            if (exact && (t.scale < 0 || t.precision > 0)) {
                text = std::string(t.subType == 2 ? "DECIMAL" : "NUMERIC") + "(" +
                       std::to_string(t.precision) + "," + std::to_string(-t.scale) + ")";
            } else {
                text = t.fieldType == 7 ? "SMALLINT" : t.fieldType == 8 ? "INTEGER" : "BIGINT";
            }
            break;
        case 10: text = "FLOAT"; break;
        case 27:
            // Dialect 1's NUMERIC and DECIMAL beyond 9 digits: a double with a scale.
            text = t.scale < 0 ? "DOUBLE PRECISION (" + std::to_string(-t.scale) + " tizedesjegy)"
                               : "DOUBLE PRECISION";
            break;
        case 12: text = "DATE"; break;
        case 13: text = "TIME"; break;
        case 35: text = "TIMESTAMP"; break;
        case 23: text = "BOOLEAN"; break;
        case 14: text = sized("CHAR", chars); break;
        case 37: text = sized("VARCHAR", chars); break;
        case 40: text = sized("CSTRING", chars); break;
        case 261:
            text = "BLOB SUB_TYPE " + std::to_string(t.subType) + BlobSegmentText(t);
            break;
        // An unknown type code is shown by its number, so two unknown codes still compare by
        // value.
        default: text = "típus " + std::to_string(t.fieldType); break;
    }
    // Each dimension is written as lower:upper, so {(1,10),(0,3)} gives " [1:10, 0:3]".
    if (!t.dimensions.empty()) {
        text += " [";
        for (std::size_t i = 0; i < t.dimensions.size(); ++i) {
            if (i > 0) text += ", ";
            text += std::to_string(t.dimensions[i].first) + ":" +
                    std::to_string(t.dimensions[i].second);
        }
        text += "]";
    }
    if (!t.characterSet.empty()) text += " CHARACTER SET " + t.characterSet;
    // A collation named the same as the character set is left out, so "UTF8 COLLATE UTF8" and
    // plain "UTF8" compare equal.
    if (!t.collation.empty() && t.collation != t.characterSet) text += " COLLATE " + t.collation;
    return text;
}

std::vector<Finding> CompareModels(const Model& left, const Model& right) {
    std::vector<Finding> out;
    // Comment findings are kept apart here and appended only after all other sections have run.
    std::vector<Finding> commentFindings;
    Comments comments(commentFindings);
    // Most object kinds are not table-bound and leave the table field empty.
    const auto noTable = [](const auto&) { return std::string(); };

    {
        // Database-level attributes are reported under a fixed name with no table.
        Differ d(out, ObjectKind::Database, "adatbázis", "");
        d.Value("SQL dialektus", left.database.dialect, right.database.dialect);
        d.Value("alapértelmezett karakterkészlet", left.database.defaultCharacterSet,
                right.database.defaultCharacterSet);
        d.Value("LINGER", left.database.linger, right.database.linger);
        comments.Compare("adatbázis", "", left.database.description, right.database.description);
        // The character sets the user changed on either side; one changed on one side only
        // stands against the engine's own on the other.
        std::map<std::string, std::pair<const CharacterSet*, const CharacterSet*>> sets;
        // Pairs the models' character-set entries by name; a side that has no entry leaves its
        // pointer null.
        for (const auto& c : left.characterSets) sets[c.name].first = &c;
        for (const auto& c : right.characterSets) sets[c.name].second = &c;
        for (const auto& [name, both] : sets) {
            const auto& [l, r] = both;
            // A missing side stands for the engine's own default, shown as the set's name. A set
            // listed only on the left with UNICODE_CI is reported as UNICODE_CI against UTF8 when
            // the set is named UTF8.
            d.Value(name + " alapértelmezett rendezése", l ? l->defaultCollation : name,
                    r ? r->defaultCollation : name);
            comments.Compare("karakterkészlet " + name, "", l ? l->description : OptionalText(),
                             r ? r->description : OptionalText());
        }
    }

    MatchNamed<Domain>(out, ObjectKind::Domain, left.domains, right.domains, noTable,
                       [&](Differ& d, const Domain& l, const Domain& r) {
                           // Types are compared as rendered text, so two types that render the
                           // same count as equal.
                           d.Value("típus", TypeText(l.type), TypeText(r.type));
                           d.Flag("NOT NULL", l.notNull, r.notNull);
                           d.Text("alapérték", l.defaultSource, r.defaultSource);
                           d.Text("CHECK", l.checkSource, r.checkSource);
                           comments.Compare("domén " + l.name, "", l.description, r.description);
                       });
    MatchNamed<Collation>(
        out, ObjectKind::Collation, left.collations, right.collations, noTable,
        [&](Differ& d, const Collation& l, const Collation& r) {
            // Both sides of each attribute go to Value as they are stored.
            d.Value("karakterkészlet", l.characterSet, r.characterSet);
            d.Value("alap", l.baseCollation, r.baseCollation);
            d.Value("jellemzők", l.attributes, r.attributes);
            d.Text("egyedi jellemzők", l.specificAttributes, r.specificAttributes);
            comments.Compare("rendezés " + l.name, "", l.description, r.description);
        });

    // Tables, each with its columns, constraints and indexes. Each side's constraints and
    // indexes are grouped by table once, in the model's order, rather than searched for each
    // table.
    const ByTable<Constraint> leftConstraints(left.constraints);
    const ByTable<Constraint> rightConstraints(right.constraints);
    const ByTable<Index> leftIndexes(left.indexes);
    const ByTable<Index> rightIndexes(right.indexes);
    // Picks the grouping by the model's address, so it works only for the two models passed in.
    const auto constraintsOf = [&](const Model& m) -> const ByTable<Constraint>& {
        return &m == &left ? leftConstraints : rightConstraints;
    };
    const auto constraintKeys = [&](const Model& m, const std::string& table) {
        // Built anew for each table, so duplicate numbering and pairing stay within one table.
        return ConstraintsByKey(constraintsOf(m).Of(table));
    };
    MatchNamed<Table>(
        out, ObjectKind::Table, left.tables, right.tables, noTable,
        [&](Differ& d, const Table& l, const Table& r) {
            d.Value("fajta", TableKindText(l.kind), TableKindText(r.kind));
            d.Value("külső fájl", l.externalFile, r.externalFile);
            comments.Compare("tábla " + l.name, l.name, l.description, r.description);
            CompareColumns(out, comments, l.name, l.columns, r.columns, true, "oszlop");

            std::map<std::string, const Constraint*> lc = constraintKeys(left, l.name);
            std::map<std::string, const Constraint*> rc = constraintKeys(right, r.name);
            // Pairing runs in both directions, so a user-named constraint on either side can adopt
            // an engine-named one on the other. It must run before the index keys below are built,
            // since they read these re-keyed maps.
            PairNamedWithEngineNamed(lc, rc);
            PairNamedWithEngineNamed(rc, lc);
            Match<Constraint>(
                lc, rc,
                [&](const Constraint& c) {
                    // Constraint findings are filed under their table, with a label rather than
                    // the raw engine name.
                    out.push_back({ObjectKind::Constraint, ConstraintLabel(c), l.name,
                                   Change::OnlyLeft, "", "", ""});
                },
                [&](const Constraint& c) {
                    out.push_back({ObjectKind::Constraint, ConstraintLabel(c), l.name,
                                   Change::OnlyRight, "", "", ""});
                },
                [&](const Constraint& a, const Constraint& b) {
                    // The label comes from the left constraint, so a pairing of UQ_A with an
                    // engine-named one reports under UQ_A.
                    Differ cd(out, ObjectKind::Constraint, ConstraintLabel(a), l.name);
                    cd.Value("név", GivenName(a), GivenName(b));
                    cd.Value("fajta", ConstraintKindText(a.kind), ConstraintKindText(b.kind));
                    cd.Value("oszlopok", Joined(a.columns), Joined(b.columns));
                    cd.Value("hivatkozott tábla", a.referencedTable, b.referencedTable);
                    cd.Value("hivatkozott oszlopok", Joined(a.referencedColumns),
                             Joined(b.referencedColumns));
                    cd.Value("ON UPDATE", a.updateRule, b.updateRule);
                    cd.Value("ON DELETE", a.deleteRule, b.deleteRule);
                    cd.Text("feltétel", a.checkSource, b.checkSource);
                });

            // Indexes: one behind a constraint is matched as that constraint's.
            const auto indexKey = [&](const Model& m, const Index& index) -> std::string {
                // A backing index takes its constraint's key after pairing, so it matches the
                // other side's backing index even if the two index names differ.
                for (const auto& [key, c] : &m == &left ? lc : rc) {
                    if (c->index == index.name) return "constraint\n" + key;
                }
                return "name\n" + index.name;
            };
            const auto indexLabel = [&](const Model& m, const Index& index) -> std::string {
                // A user-named index is labelled by its name; an engine-named one is labelled
                // "<constraint label> indexe" when it backs a constraint.
                if (!IsGeneratedIndexName(index.name)) return index.name;
                for (const Constraint* c : constraintsOf(m).Of(index.table)) {
                    if (c->index == index.name) return ConstraintLabel(*c) + " indexe";
                }
                return index.name;
            };
            // An index's name as DDL gives it: none for the engine's, and none for the index of
            // a named constraint that has the constraint's name (USING INDEX names no other).
            const auto givenIndexName = [&](const Model& m, const Index& index) -> std::string {
                // Hiding engine names and constraint-named indexes means such indexes report a
                // name only when a user-chosen name differs.
                if (IsGeneratedIndexName(index.name)) return kNone;
                for (const Constraint* c : constraintsOf(m).Of(index.table)) {
                    if (c->index == index.name && c->name == index.name) return kNone;
                }
                return index.name;
            };
            std::map<std::string, const Index*> li, ri;
            for (const Index* index : leftIndexes.Of(l.name)) {
                // A second index with the same key is dropped by emplace.
                li.emplace(indexKey(left, *index), index);
            }
            for (const Index* index : rightIndexes.Of(r.name)) {
                ri.emplace(indexKey(right, *index), index);
            }
            // An index behind a constraint comes and goes with it: the constraint's own
            // finding tells it.
            Match<Index>(
                li, ri,
                [&](const Index& i) {
                    // Reported only through its constraint's finding.
                    if (indexKey(left, i).starts_with("constraint")) return;
                    out.push_back({ObjectKind::Index, indexLabel(left, i), l.name, Change::OnlyLeft,
                                   "", "", ""});
                },
                [&](const Index& i) {
                    if (indexKey(right, i).starts_with("constraint")) return;
                    out.push_back({ObjectKind::Index, indexLabel(right, i), l.name,
                                   Change::OnlyRight, "", "", ""});
                },
                [&](const Index& a, const Index& b) {
                    const std::string label = indexLabel(left, a);
                    Differ id(out, ObjectKind::Index, label, l.name);
                    // For a backing index, columns and uniqueness already come from the
                    // constraint's own findings, so they are not repeated here.
                    const bool behindConstraint = indexKey(left, a).starts_with("constraint");
                    id.Value("név", givenIndexName(left, a), givenIndexName(right, b));
                    if (!behindConstraint) {
                        id.Value("oszlopok", Joined(a.segments), Joined(b.segments));
                        id.Flag("UNIQUE", a.unique, b.unique);
                    }
                    id.Text("kifejezés", a.expressionSource, b.expressionSource);
                    id.Flag("DESCENDING", a.descending, b.descending);
                    id.Flag("aktív", a.active, b.active);
                    comments.Compare("index " + label, l.name, a.description, b.description);
                });
        });

    MatchNamed<View>(out, ObjectKind::View, left.views, right.views, noTable,
                     [&](Differ& d, const View& l, const View& r) {
                         // View sources are compared line by line, reporting only the first
                         // differing line.
                         d.Body("forrás", l.source, r.source);
                         comments.Compare("nézet " + l.name, l.name, l.description, r.description);
                         CompareColumns(out, comments, l.name, l.columns, r.columns, false,
                                        "nézetoszlop");
                     });

    MatchNamed<Procedure>(out, ObjectKind::Procedure, left.procedures, right.procedures, noTable,
                          [&](Differ& d, const Procedure& l, const Procedure& r) {
                              // Each flag, parameter set and text is compared in turn on the same
                              // Differ, so all findings carry the procedure's name.
                              d.Flag("SUSPEND-del olvasható", l.selectable, r.selectable);
                              d.Flag("privát", l.isPrivate, r.isPrivate);
                              CompareParameters(d, l.parameters, r.parameters);
                              d.Value("ENGINE", l.engine, r.engine);
                              d.Value("belépési pont", l.entryPoint, r.entryPoint);
                              d.Body("forrás", l.source, r.source);
                              comments.Compare("eljárás " + l.name, "", l.description,
                                               r.description);
                              // Comments are compared only for parameters whose name exists on
                              // both sides; an added or dropped parameter is already reported by
                              // CompareParameters.
                              for (const auto& p : l.parameters) {
                                  for (const auto& q : r.parameters) {
                                      if (p.name == q.name) {
                                          comments.Compare("paraméter " + l.name + "." + p.name, "",
                                                           p.description, q.description);
                                      }
                                  }
                              }
                          });

    // Functions: PSQL and external engine ones, then the legacy UDFs.
    for (const bool legacy : {false, true}) {
        // Copies each side's functions; MatchNamed keeps pointers into these copies, which live
        // only for this pass.
        std::vector<Function> lf, rf;
        std::copy_if(left.functions.begin(), left.functions.end(), std::back_inserter(lf),
                     [&](const Function& f) { return f.legacy == legacy; });
        std::copy_if(right.functions.begin(), right.functions.end(), std::back_inserter(rf),
                     [&](const Function& f) { return f.legacy == legacy; });
        MatchNamed<Function>(
            out, legacy ? ObjectKind::ExternalFunction : ObjectKind::Function, lf, rf, noTable,
            [&](Differ& d, const Function& l, const Function& r) {
                d.Value("modul", l.module, r.module);
                d.Value("belépési pont", l.entryPoint, r.entryPoint);
                d.Value("ENGINE", l.engine, r.engine);
                d.Flag("DETERMINISTIC", l.deterministic, r.deterministic);
                d.Flag("privát", l.isPrivate, r.isPrivate);
                d.Value("visszatérési argumentum", l.returnArgument, r.returnArgument);
                CompareParameters(d, l.arguments, r.arguments);
                d.Body("forrás", l.source, r.source);
                comments.Compare("függvény " + l.name, "", l.description, r.description);
                for (const auto& p : l.arguments) {
                    for (const auto& q : r.arguments) {
                        // Legacy arguments have no names, so empty names are skipped; otherwise
                        // every unnamed argument would be paired with every other one.
                        if (!p.name.empty() && p.name == q.name) {
                            comments.Compare("paraméter " + l.name + "." + p.name, "",
                                             p.description, q.description);
                        }
                    }
                }
            });
    }

    MatchNamed<Filter>(out, ObjectKind::Filter, left.filters, right.filters, noTable,
                       [&](Differ& d, const Filter& l, const Filter& r) {
                           // All filter attributes are compared as stored, with no normalization.
                           d.Value("INPUT_TYPE", l.inputType, r.inputType);
                           d.Value("OUTPUT_TYPE", l.outputType, r.outputType);
                           d.Value("modul", l.module, r.module);
                           d.Value("belépési pont", l.entryPoint, r.entryPoint);
                           comments.Compare("szűrő " + l.name, "", l.description, r.description);
                       });

    MatchNamed<Package>(out, ObjectKind::Package, left.packages, right.packages, noTable,
                        [&](Differ& d, const Package& l, const Package& r) {
                            // The header and the body each give at most one finding, at their
                            // first differing line.
                            d.Body("fej", l.headerSource, r.headerSource);
                            d.Body("törzs", l.bodySource, r.bodySource);
                            comments.Compare("csomag " + l.name, "", l.description, r.description);
                        });

    MatchNamed<Trigger>(out, ObjectKind::Trigger, left.triggers, right.triggers, noTable,
                        [&](Differ& d, const Trigger& l, const Trigger& r) {
                            // The trigger's table is an attribute here, not the finding's table
                            // field, so trigger findings do not group with their table's findings.
                            d.Value("tábla", l.relation, r.relation);
                            d.Value("BEFORE/AFTER", l.phase, r.phase);
                            d.Value("események", l.events, r.events);
                            d.Value("POSITION", l.position, r.position);
                            d.Flag("aktív", l.active, r.active);
                            d.Value("ENGINE", l.engine, r.engine);
                            d.Value("belépési pont", l.entryPoint, r.entryPoint);
                            d.Body("forrás", l.source, r.source);
                            comments.Compare("trigger " + l.name, "", l.description, r.description);
                        });

    MatchNamed<Sequence>(out, ObjectKind::Sequence, left.sequences, right.sequences, noTable,
                         [&](Differ& d, const Sequence& l, const Sequence& r) {
                             // Compared as numbers and reported only when they differ.
                             d.Value("kezdőérték", l.initialValue, r.initialValue);
                             d.Value("lépésköz", l.increment, r.increment);
                             comments.Compare("szekvencia " + l.name, "", l.description,
                                              r.description);
                         });
    MatchNamed<Exception>(out, ObjectKind::Exception, left.exceptions, right.exceptions, noTable,
                          [&](Differ& d, const Exception& l, const Exception& r) {
                              d.Value("üzenet", l.message, r.message);
                              comments.Compare("kivétel " + l.name, "", l.description,
                                               r.description);
                          });
    MatchNamed<Role>(out, ObjectKind::Role, left.roles, right.roles, noTable,
                     [&](Differ&, const Role& l, const Role& r) {
                         // A role has nothing to compare but its comment, so the Differ goes
                         // unused.
                         comments.Compare("szerepkör " + l.name, "", l.description, r.description);
                     });

    {
        // A mapping's parts as CREATE MAPPING writes them, names unquoted.
        const auto method = [](const Mapping& m) {
            // "P" with an empty plugin gives "ANY PLUGIN", and any code other than P, S or M is
            // shown quoted as it is stored.
            if (m.using_ == "P") return m.plugin.empty() ? std::string("ANY PLUGIN") : "PLUGIN " + m.plugin;
            if (m.using_ == "S") return std::string("ANY PLUGIN SERVERWIDE");
            if (m.using_ == "M") return std::string("MAPPING");
            return "'" + m.using_ + "'";
        };
        MatchNamed<Mapping>(out, ObjectKind::Mapping, left.mappings, right.mappings, noTable,
                            [&](Differ& d, const Mapping& l, const Mapping& r) {
                                d.Value("USING", method(l), method(r));
                                d.Value("IN", l.database.empty() ? kNone : l.database,
                                        r.database.empty() ? kNone : r.database);
                                // A from value of "*" becomes "ANY" plus its type, so type USER
                                // gives "ANY USER"; otherwise it is the type and the value, for
                                // example "USER U".
                                d.Value("FROM",
                                        l.from == "*" ? "ANY " + l.fromType
                                                      : l.fromType + " " + l.from,
                                        r.from == "*" ? "ANY " + r.fromType
                                                      : r.fromType + " " + r.from);
                                // toType 1 is written as ROLE and any other value as USER; an
                                // empty target leaves just the word.
                                d.Value("TO",
                                        std::string(l.toType == 1 ? "ROLE" : "USER") +
                                            (l.to.empty() ? "" : " " + l.to),
                                        std::string(r.toType == 1 ? "ROLE" : "USER") +
                                            (r.to.empty() ? "" : " " + r.to));
                            });
    }

    // Privileges: every grant row is one fact, on one side or on both.
    {
        // RDB$OBJECT_TYPE as the word GRANT writes before a name; relations (tables and
        // views alike) and DDL object classes go without one.
        const auto typed = [](int type, const std::string& name) {
            static const std::map<int, std::string> kWords = {
                {1, "VIEW"},      {2, "TRIGGER"},    {5, "PROCEDURE"}, {7, "EXCEPTION"},
                {8, "USER"},      {9, "DOMAIN"},     {13, "ROLE"},     {14, "SEQUENCE"},
                {15, "FUNCTION"}, {17, "COLLATION"}, {18, "PACKAGE"}};
            const auto word = kWords.find(type);
            // Types 0 and 20 and above give the bare name, a listed type puts its word first, and
            // any other type becomes "#n". Type 5 with name P gives "PROCEDURE P", and type 3
            // gives "#3 P".
            if (type == 0 || type >= 20) return name;
            return (word != kWords.end() ? word->second : "#" + std::to_string(type)) + " " + name;
        };
        const auto text = [&](const Privilege& p) {
            // When the privilege is "M", the object itself is what is granted, so no ON clause
            // follows and the grant option is written as ADMIN OPTION. For example, object R
            // granted to type 8 user U with grantOption 1 gives "GRANT R TO USER U WITH ADMIN
            // OPTION".
            std::string t = p.privilege == "M" ? "GRANT " + p.object : "GRANT " + p.privilege;
            if (!p.column.empty()) t += "(" + p.column + ")";
            if (p.privilege != "M") t += " ON " + typed(p.objectType, p.object);
            t += " TO " + typed(p.granteeType, p.grantee);
            if (p.grantOption != 0) {
                t += p.privilege == "M" ? " WITH ADMIN OPTION" : " WITH GRANT OPTION";
            }
            if (!p.grantor.empty()) t += " GRANTED BY " + p.grantor;
            return t;
        };
        // Grants are compared as whole texts in sets, so duplicate rows collapse. A grant whose
        // option or grantor changed appears as one only-left and one only-right finding.
        std::set<std::string> l, r;
        for (const auto& p : left.privileges) l.insert(text(p));
        for (const auto& p : right.privileges) r.insert(text(p));
        for (const auto& t : l) {
            if (!r.count(t))
                out.push_back({ObjectKind::Privilege, t, "", Change::OnlyLeft, "", "", ""});
        }
        for (const auto& t : r) {
            if (!l.count(t)) {
                out.push_back({ObjectKind::Privilege, t, "", Change::OnlyRight, "", "", ""});
            }
        }
    }

    // Appended after all other findings, so within the Comment group they keep the order in which
    // the sections ran.
    out.insert(out.end(), commentFindings.begin(), commentFindings.end());
    // Grouped by kind in the report's order; tables keep each table's findings together.
    const auto group = [](ObjectKind kind) {
        // Folds related kinds into one group: collations sort with domains, columns, constraints
        // and indexes with tables, and external functions and filters with functions.
        switch (kind) {
            case ObjectKind::Collation: return static_cast<int>(ObjectKind::Domain);
            case ObjectKind::Column:
            case ObjectKind::Constraint:
            case ObjectKind::Index: return static_cast<int>(ObjectKind::Table);
            case ObjectKind::ExternalFunction:
            case ObjectKind::Filter: return static_cast<int>(ObjectKind::Function);
            default: return static_cast<int>(kind);
        }
    };
    // The sort is stable, so findings keep their push order within a group. A table's own
    // findings, its columns, constraints and indexes, which are all pushed in one callback,
    // therefore stay together.
    std::stable_sort(out.begin(), out.end(), [&](const Finding& a, const Finding& b) {
        return group(a.kind) < group(b.kind);
    });
    return out;
}

const char* KindJsonName(ObjectKind kind) {
    // Gives the kind's name for JSON output; a value outside the enumerators gives an empty
    // string.
    switch (kind) {
        case ObjectKind::Database: return "database";
        case ObjectKind::Domain: return "domain";
        case ObjectKind::Collation: return "collation";
        case ObjectKind::Table: return "table";
        case ObjectKind::Column: return "column";
        case ObjectKind::Constraint: return "constraint";
        case ObjectKind::Index: return "index";
        case ObjectKind::View: return "view";
        case ObjectKind::Procedure: return "procedure";
        case ObjectKind::Function: return "function";
        case ObjectKind::ExternalFunction: return "external-function";
        case ObjectKind::Filter: return "filter";
        case ObjectKind::Package: return "package";
        case ObjectKind::Trigger: return "trigger";
        case ObjectKind::Sequence: return "sequence";
        case ObjectKind::Exception: return "exception";
        case ObjectKind::Role: return "role";
        case ObjectKind::Mapping: return "mapping";
        case ObjectKind::Privilege: return "privilege";
        case ObjectKind::Comment: return "comment";
    }
    return "";
}

const char* ChangeJsonName(Change change) {
    // Gives the change's name for JSON output; a value outside the enumerators gives an empty
    // string.
    switch (change) {
        case Change::OnlyLeft: return "only-left";
        case Change::OnlyRight: return "only-right";
        case Change::Differs: return "differs";
    }
    return "";
}

}  // namespace kvarnel::schema

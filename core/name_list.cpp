/*
 * Add appends each name with its decoded UTF-16 text, and the next read (At or IndexOf)
 * stable-sorts the whole list once, so filling a list of n names costs one n log n sort. Lookups
 * binary-search the run that the collation calls equal to the name. Each entry in that run is then
 * tested for equality ignoring case: by Unicode folding when both names are valid UTF-8, otherwise
 * by ASCII case. sorted_ records how much of the list is in order, and Clear resets it.
 */
#include "core/name_list.h"

#include "core/errors.h"
#include "core/utf8.h"

#include <algorithm>
#include <limits>
#include <new>

namespace kvarnel {

namespace {

std::string_view UpToNul(std::string_view name) {
    const auto nul = name.find('\0');
    return nul == std::string_view::npos ? name : name.substr(0, nul);
}

char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

NameList::Entry NameList::MakeEntry(std::string_view name) {
    DecodedName decoded = DecodeUtf8(name);
    return Entry{std::string(name), std::move(decoded.text), decoded.valid};
}

bool NameList::SameIgnoringCase(const NameCollation& rules, const Entry& a, const Entry& b) {
    if (a.utf8 && b.utf8) return rules.SameIgnoringCase(a.text, b.text);
    return std::equal(a.name.begin(), a.name.end(), b.name.begin(), b.name.end(),
                      [](char x, char y) { return AsciiUpper(x) == AsciiUpper(y); });
}

bool NameList::SameIgnoringCase(std::string_view a, std::string_view b) {
    return SameIgnoringCase(CurrentNameCollation(), MakeEntry(a), MakeEntry(b));
}

NameList::NameList(std::shared_ptr<const NameCollation> collation)
    : collation_(std::move(collation)) {}

const NameCollation& NameList::Rules() const noexcept {
    return collation_ ? *collation_ : CurrentNameCollation();
}

void NameList::Add(std::string_view name) {
    // A name ends at its first NUL, so "AB\0C" is stored and looked up as "AB".
    name = UpToNul(name);
    // Count() returns int, so the list holds at most INT_MAX entries; past that, or when
    // allocation fails, Add throws the list's own insertion error.
    if (entries_.size() >= static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        throw Exception("Unable to insert a line");
    }
    try {
        entries_.push_back(MakeEntry(name));
    } catch (const std::bad_alloc&) {
        throw Exception("Unable to insert a line");
    }
}

const std::string& NameList::At(int index) const {
    if (index < 0 || index >= Count()) {
        throw Exception("List index out of bounds (" + std::to_string(index) + ")");
    }
    // Sorts first, so the index counts in sorted order, not in the order names were added.
    Sort();
    return entries_[static_cast<std::size_t>(index)].name;
}

int NameList::IndexOf(std::string_view name) const {
    Sort();
    const Entry wanted = MakeEntry(UpToNul(name));
    const auto last = UpperBound(wanted.text);
    const NameCollation& rules = Rules();
    // Every name equal but for case lies in [LowerBound, UpperBound); the first match wins, which
    // after the stable sort is the earliest one added.
    for (auto at = LowerBound(wanted.text); at < last; ++at) {
        if (SameIgnoringCase(rules, entries_[at], wanted)) return static_cast<int>(at);
    }
    return -1;
}

void NameList::Clear() noexcept {
    entries_.clear();
    sorted_ = 0;
}

void NameList::Sort() const {
    // A list left unchanged since its last sort is not sorted again.
    if (sorted_ == entries_.size()) return;
    const NameCollation& rules = Rules();
    std::stable_sort(entries_.begin(), entries_.end(), [&rules](const Entry& a, const Entry& b) {
        return rules.Compare(a.text, b.text) < 0;
    });
    sorted_ = entries_.size();
}

std::size_t NameList::LowerBound(std::u16string_view text) const {
    const NameCollation& rules = Rules();
    const auto it = std::lower_bound(
        entries_.begin(), entries_.end(), text,
        [&rules](const Entry& e, std::u16string_view t) { return rules.Compare(e.text, t) < 0; });
    return static_cast<std::size_t>(it - entries_.begin());
}

std::size_t NameList::UpperBound(std::u16string_view text) const {
    const NameCollation& rules = Rules();
    const auto it = std::upper_bound(
        entries_.begin(), entries_.end(), text,
        [&rules](std::u16string_view t, const Entry& e) { return rules.Compare(t, e.text) < 0; });
    return static_cast<std::size_t>(it - entries_.begin());
}

}  // namespace kvarnel

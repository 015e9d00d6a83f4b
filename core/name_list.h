#pragma once

// A sorted list of names, kept in the order a sorted list control keeps its entries: ascending,
// ignoring letter case, by a collation (the user's locale's, core/name_collation.h); equal names
// keep their insertion order. Names are UTF-8 bytes and end at their first NUL character.

#include "core/name_collation.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kvarnel {

class NameList {
public:
    // Orders names by the rules in force when it is read (CurrentNameCollation).
    NameList() = default;
    // Orders names by these rules (letter case is always ignored); tests fix the locale so.
    explicit NameList(std::shared_ptr<const NameCollation> collation);

    // Inserts the name at its sorted place, after any equal names; duplicates are kept.
    void Add(std::string_view name);
    int Count() const noexcept { return static_cast<int>(entries_.size()); }
    // Fails with "List index out of bounds (%d)" outside 0..Count()-1.
    const std::string& At(int index) const;
    // The index of the first entry from the start that equals the name ignoring letter case,
    // or -1. Costs a logarithmic number of collator comparisons: every such entry lies in the
    // run that the collation, which ignores case too, calls equal to the name.
    int IndexOf(std::string_view name) const;
    void Clear() noexcept;

    // Update mode: a listing fills the list between these two. The list has no display, so this
    // only keeps count; it never changes the names.
    void BeginUpdate() noexcept { ++updateCount_; }
    void EndUpdate() noexcept {
        if (updateCount_ > 0) --updateCount_;
    }
    bool Updating() const noexcept { return updateCount_ > 0; }

    // Equal but for letter case, by the rule the lookup uses under the rules in force: Unicode
    // case folding, or for bytes that are not UTF-8 their ASCII letters' case only.
    static bool SameIgnoringCase(std::string_view a, std::string_view b);

private:
    struct Entry {
        std::string name;
        std::u16string text;  // the decoded name, the collation's input
        bool utf8;            // name is valid UTF-8, so text holds it without loss
    };

    static Entry MakeEntry(std::string_view name);
    // Equal but for letter case: by Unicode case folding, or for bytes that are not UTF-8 by
    // their ASCII letters' case only.
    static bool SameIgnoringCase(const NameCollation& rules, const Entry& a, const Entry& b);
    const NameCollation& Rules() const noexcept;

    // Names are appended and put in order when next read: a stable sort places each one exactly
    // where an insertion after its equals would, at n log n for a whole listing.
    void Sort() const;
    // The first position whose entry does not sort before text, and the first that sorts after.
    std::size_t LowerBound(std::u16string_view text) const;
    std::size_t UpperBound(std::u16string_view text) const;

    std::shared_ptr<const NameCollation> collation_;  // none: the rules in force
    mutable std::vector<Entry> entries_;
    mutable std::size_t sorted_ = 0;  // entries_[0, sorted_) are in order
    int updateCount_ = 0;
};

}  // namespace kvarnel

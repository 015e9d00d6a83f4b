#pragma once

// The rules by which names are ordered and compared ignoring letter case.
// The rules of the user's locale need a collator and Unicode case tables, which standard C++
// does not have: a program supplies them at start-up (process/locale_names.h), and everything
// below it, the name lists and the client binding among them, asks for the rules in force.

#include <memory>
#include <string_view>

namespace kvarnel {

class NameCollation {
public:
    virtual ~NameCollation() = default;
    // Negative, zero or positive as a sorts before, with or after b; letter case is ignored.
    virtual int Compare(std::u16string_view a, std::u16string_view b) const = 0;
    // Equal but for letter case (Unicode case folding).
    virtual bool SameIgnoringCase(std::u16string_view a, std::u16string_view b) const = 0;
};

// The rules in force: the ones last given to UseNameCollation, else ASCII rules (code-unit order
// with ASCII letters' case ignored).
const NameCollation& CurrentNameCollation() noexcept;
// Puts these rules in force for the whole process. Meant for start-up, before names are read.
void UseNameCollation(std::shared_ptr<const NameCollation> collation);

// The ASCII rules.
std::shared_ptr<const NameCollation> AsciiNameCollation();

}  // namespace kvarnel

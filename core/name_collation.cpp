#include "core/name_collation.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <string>
#include <vector>

namespace kvarnel {

namespace {

char16_t AsciiUpper(char16_t c) noexcept { return c >= u'a' && c <= u'z' ? c - u'a' + u'A' : c; }

class AsciiRules final : public NameCollation {
public:
    int Compare(std::u16string_view a, std::u16string_view b) const override {
        const auto n = std::min(a.size(), b.size());
        for (std::size_t i = 0; i < n; ++i) {
            const char16_t x = AsciiUpper(a[i]);
            const char16_t y = AsciiUpper(b[i]);
            if (x != y) return x < y ? -1 : 1;
        }
        return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
    }
    bool SameIgnoringCase(std::u16string_view a, std::u16string_view b) const override {
        return Compare(a, b) == 0;
    }
};

// The rules in force, read without a lock on every comparison. Rules once in force are kept for
// the rest of the process, since a name list may still be reading them.
std::atomic<const NameCollation*>& Current() {
    static std::atomic<const NameCollation*> current{AsciiNameCollation().get()};
    return current;
}

}  // namespace

std::shared_ptr<const NameCollation> AsciiNameCollation() {
    static const auto rules = std::make_shared<const AsciiRules>();
    return rules;
}

const NameCollation& CurrentNameCollation() noexcept {
    return *Current().load(std::memory_order_acquire);
}

void UseNameCollation(std::shared_ptr<const NameCollation> collation) {
    if (!collation) return;
    static std::mutex mutex;
    static std::vector<std::shared_ptr<const NameCollation>> kept;
    const std::lock_guard lock(mutex);
    kept.push_back(std::move(collation));
    Current().store(kept.back().get(), std::memory_order_release);
}

}  // namespace kvarnel

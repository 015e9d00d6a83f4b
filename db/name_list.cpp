#include "db/name_list.h"

#include "db/errors.h"

#include <algorithm>
#include <limits>
#include <new>

namespace kvarnel {

namespace {

std::string_view UpToNul(std::string_view name) {
    const auto nul = name.find('\0');
    return nul == std::string_view::npos ? name : name.substr(0, nul);
}

QString Decode(std::string_view name) {
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

}  // namespace

NameList::NameList() : NameList(QLocale()) {}

NameList::NameList(const QLocale& locale) : collator_(locale) {
    collator_.setCaseSensitivity(Qt::CaseInsensitive);
}

void NameList::Add(std::string_view name) {
    name = UpToNul(name);
    if (entries_.size() >= static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        throw Exception("Unable to insert a line");
    }
    try {
        entries_.push_back(Entry{std::string(name), Decode(name)});
    } catch (const std::bad_alloc&) {
        throw Exception("Unable to insert a line");
    }
}

const std::string& NameList::At(int index) const {
    if (index < 0 || index >= Count()) {
        throw Exception("List index out of bounds (" + std::to_string(index) + ")");
    }
    Sort();
    return entries_[static_cast<std::size_t>(index)].name;
}

int NameList::IndexOf(std::string_view name) const {
    // The list is sorted by this very comparison, so every entry equal to the name sits in one
    // run and the first of them is the first match from the start.
    Sort();
    const QString text = Decode(UpToNul(name));
    const auto at = LowerBound(text);
    if (at < entries_.size() && collator_.compare(entries_[at].text, text) == 0) {
        return static_cast<int>(at);
    }
    return -1;
}

void NameList::Clear() noexcept {
    entries_.clear();
    sorted_ = 0;
}

void NameList::Sort() const {
    if (sorted_ == entries_.size()) return;
    std::stable_sort(entries_.begin(), entries_.end(), [this](const Entry& a, const Entry& b) {
        return collator_.compare(a.text, b.text) < 0;
    });
    sorted_ = entries_.size();
}

std::size_t NameList::LowerBound(const QString& text) const {
    const auto it = std::lower_bound(
        entries_.begin(), entries_.end(), text,
        [this](const Entry& e, const QString& t) { return collator_.compare(e.text, t) < 0; });
    return static_cast<std::size_t>(it - entries_.begin());
}

}  // namespace kvarnel

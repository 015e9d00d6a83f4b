/*
 * Keeps a list of names and sorts it lazily with a case-insensitive locale collator. Each entry
 * holds the name's raw bytes and its UTF-8 decoded QString. Add appends unsorted. At and IndexOf
 * sort first; IndexOf then binary-searches the range the collator ranks equal and checks each
 * candidate with SameIgnoringCase. sorted_ records the entry count at the last sort, so a new sort
 * runs only after the count changes.
 */
#include "db/name_list.h"

#include "db/errors.h"

#include <QStringDecoder>

#include <algorithm>
#include <limits>
#include <new>

namespace kvarnel {

namespace {

// Cuts at the first NUL byte, e.g. "AB\0C" gives "AB"; a name with no NUL is returned whole.
std::string_view UpToNul(std::string_view name) {
    const auto nul = name.find('\0');
    return nul == std::string_view::npos ? name : name.substr(0, nul);
}

// Only ASCII a to z change, so every other byte compares exactly.
char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

// The stateless decoder decodes each name on its own; utf8 is false when the bytes are not valid
// UTF-8.
NameList::Entry NameList::MakeEntry(std::string_view name) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder(QByteArrayView(name.data(), static_cast<qsizetype>(name.size())));
    return Entry{std::string(name), std::move(text), !decoder.hasError()};
}

// When both names decoded, Qt's case-insensitive comparison decides; otherwise the raw bytes are
// compared with ASCII folding, so names of different byte length never match.
bool NameList::SameIgnoringCase(const Entry& a, const Entry& b) {
    if (a.utf8 && b.utf8) return a.text.compare(b.text, Qt::CaseInsensitive) == 0;
    return std::equal(a.name.begin(), a.name.end(), b.name.begin(), b.name.end(),
                      [](char x, char y) { return AsciiUpper(x) == AsciiUpper(y); });
}

bool NameList::SameIgnoringCase(std::string_view a, std::string_view b) {
    return SameIgnoringCase(MakeEntry(a), MakeEntry(b));
}

NameList::NameList() : NameList(QLocale()) {}

NameList::NameList(const QLocale& locale) : collator_(locale) {
    collator_.setCaseSensitivity(Qt::CaseInsensitive);
}

void NameList::Add(std::string_view name) {
    name = UpToNul(name);
    // Indices are int, so the list stops at INT_MAX entries.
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
    // The bounds check comes before sorting because sorting does not change the count.
    Sort();
    return entries_[static_cast<std::size_t>(index)].name;
}

int NameList::IndexOf(std::string_view name) const {
    Sort();
    // The wanted name is cut at NUL just as Add cuts stored names.
    const Entry wanted = MakeEntry(UpToNul(name));
    const auto last = UpperBound(wanted.text);
    // Among collator-equal entries the first case-insensitive match is returned, which is the
    // earliest added, since the sort is stable.
    for (auto at = LowerBound(wanted.text); at < last; ++at) {
        if (SameIgnoringCase(entries_[at], wanted)) return static_cast<int>(at);
    }
    return -1;
}

void NameList::Clear() noexcept {
    entries_.clear();
    // Zero matches the empty list, so the next Sort returns at once.
    sorted_ = 0;
}

void NameList::Sort() const {
    if (sorted_ == entries_.size()) return;
    // stable_sort keeps collator-equal entries in insertion order. Sort is const yet reorders
    // entries_, so those members must be mutable.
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

std::size_t NameList::UpperBound(const QString& text) const {
    const auto it = std::upper_bound(
        entries_.begin(), entries_.end(), text,
        [this](const QString& t, const Entry& e) { return collator_.compare(t, e.text) < 0; });
    return static_cast<std::size_t>(it - entries_.begin());
}

}  // namespace kvarnel

#include "process/locale_names.h"

#include <QCollator>
#include <QString>
#include <QStringView>

#include <mutex>

namespace kvarnel {

namespace {

QStringView View(std::u16string_view text) {
    return QStringView(text.data(), static_cast<qsizetype>(text.size()));
}

class LocaleRules final : public NameCollation {
public:
    explicit LocaleRules(const QLocale& locale) : collator_(locale) {
        collator_.setCaseSensitivity(Qt::CaseInsensitive);
        // The collator sets itself up on its first use; done here, later comparisons only read.
        collator_.compare(QStringLiteral("a"), QStringLiteral("b"));
    }

    // The collator is shared by every thread that orders names: one comparison at a time.
    int Compare(std::u16string_view a, std::u16string_view b) const override {
        const std::lock_guard<std::mutex> hold(mutex_);
        return collator_.compare(View(a), View(b));
    }
    bool SameIgnoringCase(std::u16string_view a, std::u16string_view b) const override {
        return View(a).compare(View(b), Qt::CaseInsensitive) == 0;
    }

private:
    QCollator collator_;
    mutable std::mutex mutex_;
};

}  // namespace

std::shared_ptr<const NameCollation> LocaleNameCollation(const QLocale& locale) {
    return std::make_shared<const LocaleRules>(locale);
}

void UseUserLocaleNames() { UseNameCollation(LocaleNameCollation(QLocale())); }

}  // namespace kvarnel
